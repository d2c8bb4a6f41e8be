#pragma once
// A sun fading into a blue sky, for the tests that hold a PDF (an export, a
// print) against the screen: a picture whose radial gradient runs from opaque
// yellow to transparent orange over a blue box, as an SVG, as the clip-art
// generator makes a catalogue picture of it (rsvg-convert's PDF), and with an
// opaque gradient that a PDF keeps as vectors. The screen's drawing and the
// PDF's read back at one resolution are compared pixel by pixel inside the
// sun's disc.

#include "foundation/CDDDrawer.h"
#include "foundation/CDDPicture.h"
#include "kernel/components/CFTFilledBasicShape.h"
#include "kernel/components/CFTPicture.h"
#include "kernel/document/CFTCDDocument.h"
#include "platform/picture/Image.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace fadecheck {

enum class Form { Svg, Catalogue, OpaqueSvg };

inline QByteArray sunSvg(bool fades)
{
    return QByteArray(
               R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
               R"(<defs><radialGradient id="sun" cx="0.5" cy="0.5" r="0.5">)"
               R"(<stop offset="0" stop-color="#ffe040"/>)"
               R"(<stop offset="1" stop-color="#ff6000" stop-opacity=")") +
           (fades ? "0" : "1") +
           R"("/></radialGradient></defs>)"
           R"svg(<circle cx="50" cy="50" r="50" fill="url(#sun)"/></svg>)svg";
}

// A photo (an embedded JPEG) under the sun, as a user's picture holds one:
// what the picture weighs in a PDF is mostly the photo.
inline QByteArray photoUnderSunSvg(bool fades)
{
    QImage photo(400, 400, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb((x * 5 + y) / 8 % 256, (y * 3) / 5 % 256, (x + 2 * y) / 5 % 256));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPG", 85);
    QByteArray svg = sunSvg(fades);
    svg.insert(svg.indexOf("<circle"),
               R"(<image width="100" height="100" xlink:href="data:image/jpeg;base64,)" + jpeg.toBase64() +
                   R"("/>)");
    svg.insert(svg.indexOf(" width="), R"( xmlns:xlink="http://www.w3.org/1999/xlink")");
    return svg;
}

// The forms as test rows: whether each goes into a PDF as pixels.
inline void rows()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<bool>("asPixels");
    QTest::newRow("gradient SVG") << int(Form::Svg) << true;
    QTest::newRow("catalogue picture") << int(Form::Catalogue) << true;
    QTest::newRow("opaque gradient SVG") << int(Form::OpaqueSvg) << false;
}

// The catalogue's form needs rsvg-convert.
inline bool canMake(Form form)
{
    return form != Form::Catalogue ||
           !QStandardPaths::findExecutable(QStringLiteral("rsvg-convert")).isEmpty();
}

// The picture in the form; null when it cannot be made.
inline std::shared_ptr<sw::Image> sun(Form form)
{
    QByteArray bytes = sunSvg(form != Form::OpaqueSvg);
    if (form == Form::Catalogue) {
        QProcess convert;
        convert.start(QStringLiteral("rsvg-convert"), {QStringLiteral("-f"), QStringLiteral("pdf")});
        convert.write(bytes);
        convert.closeWriteChannel();
        if (!convert.waitForFinished(30000) || convert.exitCode() != 0)
            return nullptr;
        bytes = convert.readAllStandardOutput();
    }
    return sw::Image::fromData(bytes);
}

// Where the sun stands on its element, points.
inline QRectF sunRect(const QSizeF& element)
{
    const double side = std::min(element.width(), element.height()) - 12;
    return QRectF((element.width() - side) / 2, 6, side, side);
}

// The element's sky and, over it, the sun.
inline void paint(CFTCDDocument* element, std::shared_ptr<sw::Image> picture)
{
    const QSizeF size(element->getDocumentSizeX(), element->getDocumentSizeY());
    auto* sky = new CFTFilledBasicShape(-20, -20, size.width() + 40, size.height() + 40, nullptr);
    sky->SetFilled(true);
    const CDDColor blue(0.1, 0.3, 0.8, 1);
    sky->SetFillColor(&blue);
    element->AddObject(sky, 0, false);
    auto* sun = new CFTPicture(CDDPicture(std::move(picture)));
    const QRectF rect = sunRect(size);
    sun->SetOrigin(rect.x(), rect.y());
    sun->SetSize(rect.width(), rect.height());
    element->AddObject(sun, 0, false);
}

// The element as the canvas draws it, at dpi, on white.
inline QImage onScreen(CFTCDDocument* element, double dpi)
{
    const double s = dpi / 72;
    QImage image(int(std::ceil(element->getDocumentSizeX() * s)),
                 int(std::ceil(element->getDocumentSizeY() * s)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(s, s);
    CDDDrawer drawer(true, &painter);
    drawer.m_dScale = s;
    element->DrawComponents(element->GetComponents(0, true), &drawer, false, nullptr);
    element->DrawComponents(element->GetComponents(0, false), &drawer, false, nullptr);
    return image;
}

// The largest difference of a colour channel between the two drawings inside
// the sun's disc (points of the element), the printed one found at offset
// (pixels) in its page; with where it is, for the message.
struct Difference
{
    int worst = 0;
    QString where;
};

inline Difference compare(const QImage& screen, const QImage& printed, const QPoint& offset,
                          const QRectF& sun, double dpi)
{
    const double s = dpi / 72;
    const QPointF centre = sun.center() * s;
    const double radius = sun.width() / 2 * s - 2;
    Difference difference;
    for (int y = int(centre.y() - radius); y <= int(centre.y() + radius); y += 2) {
        for (int x = int(centre.x() - radius); x <= int(centre.x() + radius); x += 2) {
            if (std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y()) > radius)
                continue;
            const QPoint at = QPoint(x, y) + offset;
            if (!screen.valid(x, y) || !printed.valid(at)) {
                difference.worst = 255;
                difference.where = QStringLiteral("(%1, %2) is off the page").arg(x).arg(y);
                return difference;
            }
            const QRgb a = screen.pixel(x, y), b = printed.pixel(at);
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b))});
            if (d > difference.worst) {
                difference.worst = d;
                difference.where = QStringLiteral("(%1, %2): screen %3, PDF %4")
                                       .arg(x)
                                       .arg(y)
                                       .arg(QColor(a).name(), QColor(b).name());
            }
        }
    }
    return difference;
}

// The root mean square of the colour channels' differences (0 to 1) inside
// the sun's disc: for pictures whose sharp detail (a photo's) may fall a
// pixel apart in the two drawings.
inline double rmse(const QImage& screen, const QImage& printed, const QRectF& sun, double dpi)
{
    const double s = dpi / 72;
    const QPointF centre = sun.center() * s;
    const double radius = sun.width() / 2 * s - 2;
    double sum = 0;
    int count = 0;
    for (int y = int(centre.y() - radius); y <= int(centre.y() + radius); ++y) {
        for (int x = int(centre.x() - radius); x <= int(centre.x() + radius); ++x) {
            if (std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y()) > radius)
                continue;
            if (!screen.valid(x, y) || !printed.valid(x, y))
                return 1;
            const QRgb a = screen.pixel(x, y), b = printed.pixel(x, y);
            for (const int d : {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b)})
                sum += d * d / (255.0 * 255.0);
            count += 3;
        }
    }
    return count ? std::sqrt(sum / count) : 1;
}

// Near the rim the screen shows the sky through the fade.
inline bool fadesIntoTheSky(const QImage& screen, const QRectF& sun, double dpi)
{
    const double s = dpi / 72;
    const QRgb rim = screen.pixel(int(sun.left() * s + 4), int(sun.center().y() * s));
    return qBlue(rim) > qRed(rim);
}

} // namespace fadecheck
