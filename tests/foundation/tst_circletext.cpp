// Text on a circle: the placing of one glyph, arcs and start angles, and whole
// circle texts drawn into images (kept as circletext-*.png beside the test
// executable), with the boxes recorded for every drawn cluster.
#include "PictureTestSupport.h"
#include "TestSupport.h"
#include "TextKitTesting.h"

#include "foundation/CDDColor.h"
#include "foundation/CDDDrawer.h"
#include "foundation/CDDText.h"
#include "foundation/CircleTextDrawing.h"
#include "platform/text/Font.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kScale = 2;
// A 300 x 300 frame at (10, 10) in a 320 x 320 page.
const QRectF kFrame(10, 10, 300, 300);
const QPointF kCentre = kFrame.center();

sw::TextAttributes look(double size)
{
    sw::TextAttributes attributes;
    attributes.setFont(sw::Font(QStringLiteral("DejaVuSans"), size));
    attributes.setForegroundColor(Qt::black);
    return attributes;
}

struct Drawn
{
    QImage image;
    std::vector<FTAGlyphLocation> glyphs;
};

struct Circle
{
    QString text;
    double size = 24;
    bool inverted = false;
    QRectF frame = kFrame;
    textAlignment align = kTextAlignCenter;
    bool outlineOnly = false;
    double angle = 0;
};

Drawn drawCircle(const Circle& c, const QString& keepAs = {})
{
    CDDText text(true);
    const sw::TextAttributes attributes = look(c.size);
    text.setString(CDDString(c.text), &attributes);
    Drawn drawn;
    drawn.image = QImage(320 * kScale, 320 * kScale, QImage::Format_RGB32);
    drawn.image.fill(Qt::white);
    QPainter painter(&drawn.image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kScale, kScale);
    CDDDrawer drawer(false, &painter);
    drawer.m_dScale = kScale;
    text.drawCircleText({.x = c.frame.x(),
                         .y = c.frame.y(),
                         .w = c.frame.width(),
                         .h = c.frame.height(),
                         .drawer = &drawer,
                         .angle = c.angle,
                         .anchorAngle = c.inverted ? -kPi / 2 : kPi / 2,
                         .inverted = c.inverted,
                         .outlineOnly = c.outlineOnly,
                         .align = c.align,
                         .glyphs = &drawn.glyphs});
    painter.end();
    if (!keepAs.isEmpty())
        drawn.image.save(
            QDir(QCoreApplication::applicationDirPath()).filePath(keepAs + QStringLiteral(".png")));
    return drawn;
}

// The rows of the tests that run both ways.
void normalAndInverted()
{
    QTest::addColumn<bool>("inverted");
    QTest::newRow("normal: along the top") << false;
    QTest::newRow("inverted: along the bottom") << true;
}

double distanceFromCentre(const FTAGlyphLocation& glyph)
{
    return std::hypot(glyph.x - kCentre.x(), glyph.y - kCentre.y());
}

// The middle of a glyph's box: its corner (x, y) plus half its (negative) width
// and its height, turned by its angle.
QPointF boxCentre(const FTAGlyphLocation& glyph)
{
    const double c = std::cos(glyph.angle), s = std::sin(glyph.angle);
    const double dx = glyph.width / 2, dy = glyph.height / 2;
    return QPointF(glyph.x + dx * c - dy * s, glyph.y + dx * s + dy * c);
}

// The ink (non-white pixels) in page points.
QRectF inkedBounds(const QImage& image)
{
    const QRect ink = picturetest::inkBounds(image);
    return ink.isEmpty() ? QRectF() : QRectF(QPointF(ink.topLeft()) / kScale, QSizeF(ink.size()) / kScale);
}

// Dark pixels in each image row of the rectangle (page points).
QList<int> inkPerRow(const QImage& image, const QRectF& rect)
{
    QList<int> rows;
    const QRect pixels = QRectF(rect.topLeft() * kScale, rect.size() * kScale).toAlignedRect();
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        int count = 0;
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            count += qGray(image.pixel(x, y)) < 128;
        rows << count;
    }
    return rows;
}

} // namespace

class TestCircleText : public QObject
{
    Q_OBJECT
private slots:
    void placingOneGlyph_data()
    {
        QTest::addColumn<bool>("forward");
        QTest::addColumn<double>("radius");
        QTest::addColumn<QPointF>("location");
        QTest::addColumn<double>("rotation");
        QTest::addColumn<double>("theta");
        QTest::newRow("top, backwards") << false << 100.0 << QPointF(150, 50) << 3.1400219 << 1.4707963;
        QTest::newRow("top, forwards") << true << 100.0 << QPointF(150, 50) << 3.1400219 << 1.6707963;
        // No chord to follow: the glyph stays where it is, unturned.
        QTest::newRow("radius 0") << false << 0.0 << QPointF(150, 150) << 0.0 << kPi / 2;
    }
    void placingOneGlyph()
    {
        QFETCH(bool, forward);
        QFETCH(double, radius);
        QFETCH(QPointF, location);
        QFETCH(double, rotation);
        QFETCH(double, theta);
        double turned = -1;
        QPointF at;
        double angle = kPi / 2;
        calcAngleAndLocation(turned, at, forward, QPointF(150, 150), radius, radius, QSizeF(10, 12), angle);
        QCOMPARE(at, location);
        QVERIFY2(qAbs(turned - rotation) < 1e-6, qPrintable(QString::number(turned, 'g', 10)));
        QVERIFY2(qAbs(angle - theta) < 1e-6, qPrintable(QString::number(angle, 'g', 10)));
    }

    void arcsAndStartAngles_data()
    {
        QTest::addColumn<double>("result");
        QTest::addColumn<double>("expected");
        QTest::newRow("circle, backwards")
            << calculateAngleForArcLength(kPi / 2, false, 100, 100, 50) << 1.0707963;
        QTest::newRow("circle, forwards")
            << calculateAngleForArcLength(kPi / 2, true, 100, 100, 50) << 2.0707963;
        QTest::newRow("circle of radius 0") << calculateAngleForArcLength(1.0, true, 0, 0, 50) << 1.0;
        // A quarter of a circle walked as an "ellipse" of nearly equal radii.
        QTest::newRow("ellipse walk")
            << calculateAngleForArcLength(0, true, 100, 100.0000001, 50 * kPi) << 1.571;
        // Longer than the whole ellipse: one turn, no more.
        QTest::newRow("ellipse, one turn at most")
            << calculateAngleForArcLength(0, false, 100, 50, 1e12) << -std::ceil(2 * kPi / 0.001) * 0.001;
        QTest::newRow("start: left at the anchor")
            << calculateStartTextAngle(true, {}, 100, 100, 0.5, 80, kCircleStartAtAnchor) << 0.5;
        QTest::newRow("start: right, ending at the anchor")
            << calculateStartTextAngle(true, {}, 100, 100, 0.5, 80, kCircleEndAtAnchor) << 1.3;
        QTest::newRow("start: centred on the anchor")
            << calculateStartTextAngle(true, {}, 100, 100, 0.5, 80, kCircleCentreOnAnchor) << 0.9;
        QTest::newRow("start: other codes at the anchor")
            << calculateStartTextAngle(true, {}, 100, 100, 0.5, 80, 9) << 0.5;
    }
    void arcsAndStartAngles()
    {
        QFETCH(double, result);
        QFETCH(double, expected);
        QVERIFY2(qAbs(result - expected) < 1e-6, qPrintable(QString::number(result, 'g', 10)));
    }

    // One record per cluster: a combining sequence, a surrogate pair and the
    // "ffi" ligature are one box each.
    void oneRecordPerCluster()
    {
        const Drawn drawn = drawCircle({.text = QStringLiteral("Ae\u0301b\U0001D400c office")});
        QCOMPARE(drawn.glyphs.size(), size_t(10));
    }

    // Normal text reads left to right over the top, centred on it; inverted
    // text left to right along the bottom.
    void readingDirection_data() { normalAndInverted(); }
    void readingDirection()
    {
        QFETCH(bool, inverted);
        const Drawn drawn = drawCircle({.text = QStringLiteral("Sleevewright"), .inverted = inverted},
                                       inverted ? QStringLiteral("circletext-inverted")
                                                : QStringLiteral("circletext-normal"));
        QCOMPARE(drawn.glyphs.size(), size_t(12));
        for (size_t i = 0; i < drawn.glyphs.size(); ++i) {
            const FTAGlyphLocation& g = drawn.glyphs[i];
            QVERIFY(inverted ? g.y > kCentre.y() : g.y < kCentre.y());
            QVERIFY(g.width < 0 && g.height > 0);
            if (i > 0)
                QVERIFY(g.x > drawn.glyphs[i - 1].x);
        }
        // Centred: as far left of the middle as right of it.
        const double left = kCentre.x() - drawn.glyphs.front().x;
        const double right = drawn.glyphs.back().x - kCentre.x();
        QVERIFY2(qAbs(left - right) < 20, qPrintable(QStringLiteral("%1 %2").arg(left).arg(right)));
        // Inverted, the baselines lie 1 point inside the frame's ellipse; not
        // inverted, one ascent inside it, so that no ink reaches past the frame.
        const double baseline = distanceFromCentre(drawn.glyphs.front());
        for (const FTAGlyphLocation& g : drawn.glyphs)
            QVERIFY(qAbs(distanceFromCentre(g) - baseline) < 1e-3);
        if (inverted) {
            QVERIFY(qAbs(baseline - 149) < 1e-3);
        } else {
            QVERIFY(baseline < 150 - 20);
            QVERIFY(inkedBounds(drawn.image).top() >= kFrame.top());
        }
        // Each box lies over its glyph: on the tops' side of the baseline,
        // outwards along the top, inwards along the bottom.
        for (const FTAGlyphLocation& g : drawn.glyphs) {
            const QPointF middle = boxCentre(g);
            const double middleDistance = std::hypot(middle.x() - kCentre.x(), middle.y() - kCentre.y());
            QVERIFY(inverted ? middleDistance < baseline - 5 : middleDistance > baseline + 5);
        }
    }

    // A turned frame turns the text about the frame's centre, boxes included.
    void turnedFrame()
    {
        const Drawn upright = drawCircle({.text = QStringLiteral("Turned")});
        const Drawn turned = drawCircle({.text = QStringLiteral("Turned"), .angle = kPi / 2});
        QCOMPARE(turned.glyphs.size(), upright.glyphs.size());
        for (size_t i = 0; i < upright.glyphs.size(); ++i) {
            const FTAGlyphLocation& a = upright.glyphs[i];
            const FTAGlyphLocation& b = turned.glyphs[i];
            // A quarter turn clockwise on screen: (dx, dy) becomes (-dy, dx).
            QVERIFY(qAbs((b.x - kCentre.x()) + (a.y - kCentre.y())) < 1e-6);
            QVERIFY(qAbs((b.y - kCentre.y()) - (a.x - kCentre.x())) < 1e-6);
            QVERIFY(qAbs(b.angle - a.angle - kPi / 2) < 1e-9);
        }
        // Along the right-hand side now: the ink lies right of the centre.
        QVERIFY(inkedBounds(turned.image).left() > kCentre.x());
    }

    // A "T" stands upright in both: its bar above its stem.
    void upright_data() { normalAndInverted(); }
    void upright()
    {
        QFETCH(bool, inverted);
        const Drawn drawn = drawCircle({.text = QStringLiteral("T"), .size = 60, .inverted = inverted});
        const QRectF ink = inkedBounds(drawn.image);
        QVERIFY(!ink.isEmpty());
        const QList<int> rows = inkPerRow(drawn.image, ink);
        const int quarter = int(rows.size()) / 4;
        int top = 0, bottom = 0;
        for (int i = 0; i < quarter; ++i) {
            top = qMax(top, rows[i]);
            bottom = qMax(bottom, rows[rows.size() - 1 - i]);
        }
        QVERIFY2(top > 2 * bottom, qPrintable(QStringLiteral("top %1 bottom %2").arg(top).arg(bottom)));
    }

    // Further lines run on smaller ellipses: after a line feed, or when the
    // text is longer than the circumference.
    void furtherLinesRunInside_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("firstLine"); // clusters on the outer ellipse
        QTest::newRow("line feed") << QStringLiteral("Outer\nInner") << 5;
        QTest::newRow("overlong text") << QStringLiteral("word ").repeated(40).trimmed() << 0;
    }
    void furtherLinesRunInside()
    {
        QFETCH(QString, text);
        QFETCH(int, firstLine);
        const Drawn drawn = drawCircle({.text = text}, QStringLiteral("circletext-lines-%1").arg(firstLine));
        QVERIFY(!drawn.glyphs.empty());
        const double outer = distanceFromCentre(drawn.glyphs.front());
        const double inner = distanceFromCentre(drawn.glyphs.back());
        QVERIFY2(inner < outer - 20, qPrintable(QStringLiteral("%1 %2").arg(inner).arg(outer)));
        if (firstLine > 0) {
            QCOMPARE(drawn.glyphs.size(), size_t(10)); // the line feed draws nothing
            QVERIFY(qAbs(distanceFromCentre(drawn.glyphs[size_t(firstLine - 1)]) - outer) < 1);
            QVERIFY(qAbs(distanceFromCentre(drawn.glyphs[size_t(firstLine)]) - inner) < 1);
        }
    }

    // Text larger than the frame finds no line: nothing drawn, no box of NaNs.
    void textTooLargeForItsFrame_data() { normalAndInverted(); }
    void textTooLargeForItsFrame()
    {
        QFETCH(bool, inverted);
        const QRectF small(150, 150, 20, 20);
        const Drawn drawn = drawCircle(
            {.text = QStringLiteral("Large\ntext"), .size = 36, .inverted = inverted, .frame = small});
        for (const FTAGlyphLocation& g : drawn.glyphs)
            QVERIFY(std::isfinite(g.x) && std::isfinite(g.y) && std::isfinite(g.width) &&
                    std::isfinite(g.height) && std::isfinite(g.angle));
        if (!inverted) {
            QVERIFY(drawn.glyphs.empty());
            QVERIFY(inkedBounds(drawn.image).isEmpty());
        }
    }

    void emptyTextAndOutline()
    {
        Drawn drawn = drawCircle({.text = QString()});
        QVERIFY(drawn.glyphs.empty());
        QVERIFY(inkedBounds(drawn.image).isEmpty());
        // The outline alone: the dashed guide 1 point inside the frame, no glyphs.
        drawn = drawCircle({.text = QStringLiteral("text"), .outlineOnly = true});
        QVERIFY(drawn.glyphs.empty());
        const QRectF ink = inkedBounds(drawn.image);
        QVERIFY(qAbs(ink.left() - (kFrame.left() + 1)) < 1 && qAbs(ink.right() - (kFrame.right() - 1)) < 1);
    }
};

SW_TEST(TestCircleText)
#include "tst_circletext.moc"
