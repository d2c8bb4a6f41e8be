// A whole process the way a user's export runs one: start, build the disc label
// (a photo and 20 shadowed circles of different radii, 6-point blur) and write
// it as PDF. "--texts" builds what a user's label holds instead: an SVG photo
// over the label, a title, a subtitle and 14 track lines in two fonts, and 6
// turned rounded boxes. "--empty" writes the label with nothing on it: what the
// process spends before the first drawing. "--svg" writes the same scene as SVG
// for rsvg-convert, the peer the bench compares with. "--make-photo" writes the
// SVG photo the texts scene uses.
//   sw_disclabel_pdf [--texts] [--empty | --svg] <photo.jpg | photo.svg> <output>
//   sw_disclabel_pdf --make-photo <photo.svg>
#include "document/CCDDocument.h"
#include "foundation/CDDPicture.h"
#include "kernel/components/CFTAText.h"
#include "kernel/components/CFTDefComponentText.h"
#include "kernel/components/CFTFilledBasicShape.h"
#include "kernel/components/CFTPicture.h"
#include "kernel/document/CFTCDDocument.h"
#include "platform/ProcessHeap.h"
#include "platform/picture/Image.h"
#include "platform/text/FontManager.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Both renderings of the circles scene, svg() for the peer and fill() for the document, loop to
// this count and take their geometry from circle(), so a change here alters the two together.
constexpr int kCircles = 20;
// The component takes this as its blur radius, while the SVG filter wants a standard deviation and
// is given half of it, 6 / 2 = 3.
constexpr double kBlur = 6;
constexpr double kOffset = 4;

// x and y are the top-left corner of the bounding square, not the centre: the component is placed
// by its corner, and svg() adds the radius back to get cx and cy.
struct Circle
{
    double x, y, radius;
};

// Lays the circles out in rows of five, with centres 52 apart across and 55 apart down, the radius
// growing by 1.3 a step. For i = 7 the radius is 17.1 and the centre (164, 125), so the corner
// returned is (146.9, 107.9).
Circle circle(int i)
{
    const double radius = 8 + 1.3 * i;
    return {60 + (i % 5) * 52 - radius, 70 + (i / 5) * 55 - radius, radius};
}

// Writes by hand the scene that fill() builds from components, so the photo opacity of 0.8, the
// shadow's 0.6 alpha, its offset and the fill colours have to be kept equal in both places. The
// photo's path is substituted last, so a percent sign followed by a digit in it is not taken for
// one of the other markers.
QByteArray svg(const QString& photo, double side)
{
    QByteArray out =
        QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                       "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"%1pt\" height=\"%1pt\" "
                       "viewBox=\"0 0 %1 %1\">\n"
                       "<filter id=\"s\" x=\"-50%\" y=\"-50%\" width=\"200%\" height=\"200%\">"
                       "<feGaussianBlur in=\"SourceAlpha\" stdDeviation=\"%2\"/>"
                       "<feOffset dx=\"%3\" dy=\"%3\"/>"
                       "<feComponentTransfer><feFuncA type=\"linear\" slope=\"0.6\"/></feComponentTransfer>"
                       "<feMerge><feMergeNode/><feMergeNode in=\"SourceGraphic\"/></feMerge></filter>\n"
                       "<image xlink:href=\"%4\" width=\"%1\" height=\"%1\" opacity=\"0.8\"/>\n")
            .arg(side)
            .arg(kBlur / 2)
            .arg(kOffset)
            .arg(photo)
            .toUtf8();
    for (int i = 0; i < kCircles; ++i) {
        // The fill's last four hex digits are green and blue in one number: green starts at 0x40
        // and rises by 0x0a, blue stays 0x33. For i = 3 that gives 5e33, matching fill()'s green
        // of 0.25 + 0.12 = 0.37. At i = 19 green reaches 0xfe, so it does not carry into a fifth
        // digit.
        const Circle c = circle(i);
        // Our shapes carry the default one-point black outline.
        out += QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"#e6%4\" stroke=\"#000\" "
                              "stroke-width=\"1\" filter=\"url(#s)\"/>\n")
                   .arg(c.x + c.radius)
                   .arg(c.y + c.radius)
                   .arg(c.radius)
                   .arg(QString::number(0x4000 + i * 0x0a00 + 0x33, 16).rightJustified(4, u'0'))
                   .toUtf8();
    }
    return out + "</svg>\n";
}

// The photo over the whole label, under everything else.
void addPhoto(CFTCDDocument* element, const QString& photo, float opacity)
{
    CDDPicture data(sw::Image::fromFile(photo));
    auto* picture = new CFTPicture(data);
    picture->SetOrigin(0, 0);
    picture->SetSize(element->getWidth(), element->getHeight());
    picture->SetOpacity(opacity);
    element->AddObject(picture, 0, false);
}

// The component form of svg(): a change to a colour, an opacity or the shadow in one needs the
// same change in the other, or the two programs being compared no longer draw the same scene.
void fill(CFTCDDocument* element, const QString& photo)
{
    addPhoto(element, photo, 0.8f);
    const CDDColor shadowColor(0, 0, 0, 0.6);
    for (int i = 0; i < kCircles; ++i) {
        const Circle c = circle(i);
        auto* shape = new CFTFilledBasicShape(c.x, c.y, 2 * c.radius, 2 * c.radius, nullptr);
        shape->setType(kCompCircle);
        const CDDColor fillColor(0.9, 0.25 + i * 0.04, 0.2, 1);
        shape->SetFilled(true);
        shape->SetFillColor(&fillColor);
        shape->SetHasShadow(true);
        // The vertical offset is negated here, while the SVG's feOffset takes it as positive
        // because SVG's y axis points down.
        shape->SetShadowOffset(kOffset, -kOffset);
        shape->SetShadowBlurRadius(kBlur);
        shape->SetShadowColor(&shadowColor);
        element->AddObject(shape, 0, false);
    }
}

// ---- what a user's label holds

constexpr int kPhotoSide = 500;
constexpr int kPhotoCurves = 120;
constexpr int kTracks = 14;
constexpr int kBoxes = 6;

// A photo as SVG: a gradient sky, the picture itself (an embedded JPEG) and
// translucent curves over it.
QByteArray photoSvg()
{
    QImage image(400, 400, QImage::Format_RGB32);
    // Red runs past 255 towards the lower right and wraps: at x = y = 399 it is 2394 / 8 = 299,
    // which becomes 43. Green and blue reach at most 239.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 5 + y) / 8 % 256, (y * 3) / 5, (x + 2 * y) / 5 % 256));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file suffix to tell it from.
    image.save(&buffer, "JPG", 85);
    // The root's width and height pair must stay written just so and come first in the text, since
    // textsSvg() searches for it. The base64 data is joined on after the substitution, as bytes,
    // so it is never scanned for markers.
    QByteArray out = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                    "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"%1\" height=\"%1\" "
                                    "viewBox=\"0 0 %1 %1\">\n"
                                    "<defs><linearGradient id=\"sky\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
                                    "<stop offset=\"0\" stop-color=\"#1d3b6e\"/><stop offset=\"1\" "
                                    "stop-color=\"#f2b86b\"/></linearGradient>"
                                    "<radialGradient id=\"sun\" cx=\"0.5\" cy=\"0.5\" r=\"0.5\"><stop "
                                    "offset=\"0\" stop-color=\"#fff6c8\"/>"
                                    "<stop offset=\"1\" stop-color=\"#ffb347\" stop-opacity=\"0\"/>"
                                    "</radialGradient></defs>\n"
                                    "<rect width=\"%1\" height=\"%1\" fill=\"url(#sky)\"/>\n"
                                    "<image x=\"50\" y=\"50\" width=\"400\" height=\"400\" "
                                    "xlink:href=\"data:image/jpeg;base64,")
                         .arg(kPhotoSide)
                         .toUtf8() +
                     jpeg.toBase64() + "\"/>\n<circle cx=\"380\" cy=\"120\" r=\"90\" fill=\"url(#sun)\"/>\n";
    for (int i = 0; i < kPhotoCurves; ++i) {
        // The steps 37 and 53 share no factor with 500, so the 120 starting points are spread
        // about and none repeats. For i = 20 the curve starts at (240, 60). The path ends where it
        // began, and %10 and %11 are read as two-digit markers, not as %1 with a digit after it.
        const int x = (i * 37) % kPhotoSide, y = (i * 53) % kPhotoSide;
        out += QStringLiteral("<path d=\"M%1 %2 C%3 %4 %5 %6 %7 %8 S%9 %10 %1 %2 Z\" fill=\"%11\" "
                              "fill-opacity=\"0.35\" stroke=\"#fff\" stroke-opacity=\"0.5\"/>\n")
                   .arg(x)
                   .arg(y)
                   .arg(x + 40)
                   .arg(y - 30)
                   .arg(x + 70)
                   .arg(y + 20)
                   .arg(x + 50)
                   .arg(y + 60)
                   .arg(x - 10)
                   .arg(y + 50)
                   .arg(QColor::fromHsv(i * 29 % 360, 160, 220).name())
                   .toUtf8();
    }
    return out + "</svg>\n";
}

// One line of text with its box, shared by fillTexts() and textsSvg(). x and y are the box's
// top-left corner, and size is the font's point size.
struct Line
{
    QString text;
    QString family;
    double size;
    double x, y, width, height;
};

// The title, the subtitle and the track list, in the label's top and bottom halves.
std::vector<Line> lines()
{
    std::vector<Line> out{
        {QStringLiteral("Summer Sessions"), QStringLiteral("DejaVu Serif"), 24, 80, 40, 200, 30},
        {QStringLiteral("Live at the Harbour Hall · 2026"), QStringLiteral("DejaVu Sans"), 11, 80, 72, 200,
         14}};
    // Tracks run across two columns before going down: even i at x = 60, odd at 180, a new row
    // every 13 points. The last, i = 13, lands at (180, 278). Boxes of 116 by 11 leave gaps of 4
    // and 2 points between neighbours.
    for (int i = 0; i < kTracks; ++i)
        out.push_back({QStringLiteral("%1. Session track %1").arg(i + 1), QStringLiteral("DejaVu Sans"), 9,
                       60.0 + (i % 2) * 120, 200.0 + (i / 2) * 13, 116, 11});
    return out;
}

// The corner and size are those before turning, and the angle is in radians.
struct Box
{
    double x, y, width, height, angle;
};

// Two rows of three, turned a little further one after another: i = 4 sits at (125, 150) with an
// angle of 0.75.
Box box(int i)
{
    return {30.0 + (i % 3) * 95, 110.0 + (i / 3) * 40, 60, 26, 0.15 * (i + 1)};
}

// In label points, as SVG's rx takes it. The component wants a fraction instead, which for a 60 by
// 26 box is 6 / 13, about 0.46.
constexpr double kCorner = 6;

// The SVG twin of fillTexts(). It returns nothing when the photo cannot be opened or lacks the
// size written by photoSvg(), and main then exits with 1, so only a photo made with "--make-photo"
// or sized the same way will do.
QByteArray textsSvg(const QString& photo, double side)
{
    QFile file(photo);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The photo can be pasted in as it stands because photoSvg() writes no XML declaration. Its
    // viewBox is kept, so its 500 units scale to the new size.
    QByteArray inner = file.readAll();
    // The photo's own root becomes a nested drawing stretched over the label.
    const qsizetype size =
        inner.indexOf(QStringLiteral("width=\"%1\" height=\"%1\"").arg(kPhotoSide).toUtf8());
    if (size < 0)
        return {};
    // The length is counted in characters but used as bytes, which agree because the attributes
    // are plain ASCII: 24 for a side of 500.
    inner.replace(size, QStringLiteral("width=\"%1\" height=\"%1\"").arg(kPhotoSide).size(),
                  QStringLiteral("x=\"0\" y=\"0\" width=\"%1\" height=\"%1\" preserveAspectRatio=\"none\"")
                      .arg(side)
                      .toUtf8());
    QByteArray out =
        QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                       "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"%1pt\" height=\"%1pt\" "
                       "viewBox=\"0 0 %1 %1\">\n")
            .arg(side)
            .toUtf8() +
        inner;
    for (int i = 0; i < kBoxes; ++i) {
        // SVG's rotate takes degrees and turns about the origin unless given a point, so the angle
        // is converted and the box's centre passed along.
        const Box b = box(i);
        out += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" fill=\"#3380e6\" "
                              "stroke=\"#000\" transform=\"rotate(%6 %7 %8)\"/>\n")
                   .arg(b.x)
                   .arg(b.y)
                   .arg(b.width)
                   .arg(b.height)
                   .arg(kCorner)
                   .arg(b.angle * 180 / M_PI)
                   .arg(b.x + b.width / 2)
                   .arg(b.y + b.height / 2)
                   .toUtf8();
    }
    // SVG places text by its baseline, so the font size is added to the box's top: the title at y
    // = 40 with size 24 is written at 64. The text is escaped and substituted last.
    for (const Line& line : lines())
        out += QStringLiteral("<text x=\"%1\" y=\"%2\" font-family=\"%3\" font-size=\"%4\">%5</text>\n")
                   .arg(line.x)
                   .arg(line.y + line.size)
                   .arg(line.family)
                   .arg(line.size)
                   .arg(line.text.toHtmlEscaped())
                   .toUtf8();
    return out + "</svg>\n";
}

void fillTexts(CFTCDDocument* element, const QString& photo)
{
    addPhoto(element, photo, 1);
    for (int i = 0; i < kBoxes; ++i) {
        const Box b = box(i);
        auto* shape = new CFTFilledBasicShape(b.x, b.y, b.width, b.height, nullptr);
        shape->setType(kCompRoundedRectangle);
        const CDDColor fillColor(0.2, 0.5, 0.9, 1);
        shape->SetFilled(true);
        shape->SetFillColor(&fillColor);
        // The corner radius is a fraction of half the shorter side.
        shape->SetCurveRadius(kCorner / (0.5 * std::min(b.width, b.height)));
        shape->SetAngle(b.angle);
        element->AddObject(shape, 0, false);
    }
    // One style starts off all the texts; the family and size are then set on the text itself.
    CFTDefComponentText style;
    style.Init();
    for (const Line& line : lines()) {
        auto* text = new CFTAText(line.x, line.y, line.width, line.height, &style);
        text->SetString(CDDString(line.text));
        // A fresh manager for every line, so that no choice carries over from the line before. The
        // change must be set before SetFont() is handed the manager.
        sw::FontManager fonts;
        fonts.setPanelChange({.family = line.family, .styleName = std::nullopt, .pointSize = line.size});
        text->SetFont(&fonts);
        element->AddObject(text, 0, false);
    }
}

} // namespace

int main(int argc, char** argv)
{
    sw::ProcessHeap::prepareForImages();
    // Has to be set before the application object is made, which is when Qt picks its platform; no
    // display is needed then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the application names itself: its caches are the application's, so that a picture's
    // answers are kept for the next export as a user's are.
    QCoreApplication::setOrganizationName(QStringLiteral("Quoinmark Software"));
    QCoreApplication::setApplicationName(QStringLiteral("Sleevewright"));
    QGuiApplication application(argc, argv);
    QStringList args = application.arguments().mid(1);
    // removeAll() both tests for a flag and takes it out, so flags may stand anywhere and only the
    // paths remain to be counted below.
    const bool empty = args.removeAll(QStringLiteral("--empty")) > 0;
    const bool asSvg = args.removeAll(QStringLiteral("--svg")) > 0;
    const bool texts = args.removeAll(QStringLiteral("--texts")) > 0;
    if (args.removeAll(QStringLiteral("--make-photo")) > 0 && args.size() == 1) {
        QFile out(args.at(0));
        const QByteArray bytes = photoSvg();
        return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() ? 0 : 1;
    }
    // Both paths are required even with "--empty", which does not read the photo.
    if (args.size() != 2) {
        std::fputs("usage: sw_disclabel_pdf [--texts] [--empty | --svg] <photo> <output>\n"
                   "       sw_disclabel_pdf --make-photo <photo.svg>\n",
                   stderr);
        return 2;
    }
    CCDDocument document;
    QByteArray bytes;
    if (asSvg) {
        // The side comes from a new document, so the SVG has the size of the label the PDF is made
        // from. "--svg" is tested first, and "--empty" beside it changes nothing.
        const double side = document.ftDocument()->getWidth();
        bytes = texts ? textsSvg(args.at(0), side) : svg(args.at(0), side);
        if (bytes.isEmpty())
            return 1;
    } else if (!empty) {
        if (texts)
            fillTexts(document.ftDocument(), args.at(0));
        else
            fill(document.ftDocument(), args.at(0));
    }
    if (!asSvg) {
        QString error;
        // Empty bytes are how a failed export shows itself; the reason is in the error string.
        bytes = document.PDFDataForComponents({}, &error);
        if (bytes.isEmpty()) {
            std::fprintf(stderr, "no PDF: %s\n", qPrintable(error));
            return 1;
        }
    }
    // Opened only once the bytes are complete, so a failure before this leaves an existing output
    // file as it was.
    QFile out(args.at(1));
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return 1;
    return 0;
}
