// A whole process the way a user's export runs one: start, build the disc label
// (a photo and 20 shadowed circles of different radii, 6-point blur) and write
// it as PDF. "--empty" writes the label with nothing on it: what the process
// spends before the first drawing. "--svg" writes the same scene as SVG for
// rsvg-convert, the peer the bench compares with.
//   sw_disclabel_pdf [--empty | --svg] <photo.jpg> <output>
#include "document/CCDDocument.h"
#include "foundation/CDDPicture.h"
#include "kernel/components/CFTFilledBasicShape.h"
#include "kernel/components/CFTPicture.h"
#include "kernel/document/CFTCDDocument.h"
#include "platform/Image.h"
#include "platform/ProcessHeap.h"

#include <QFile>
#include <QGuiApplication>

#include <cstdio>

namespace {

constexpr int kCircles = 20;
constexpr double kBlur = 6;
constexpr double kOffset = 4;

struct Circle
{
    double x, y, radius;
};

Circle circle(int i)
{
    const double radius = 8 + 1.3 * i;
    return {60 + (i % 5) * 52 - radius, 70 + (i / 5) * 55 - radius, radius};
}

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

void fill(CFTCDDocument* element, const QString& photo)
{
    CDDPicture data(sw::Image::fromFile(photo));
    auto* picture = new CFTPicture(data);
    picture->SetOrigin(0, 0);
    picture->SetSize(element->getWidth(), element->getHeight());
    picture->SetOpacity(0.8f);
    element->AddObject(picture, 0, false);
    const CDDColor shadowColor(0, 0, 0, 0.6);
    for (int i = 0; i < kCircles; ++i) {
        const Circle c = circle(i);
        auto* shape = new CFTFilledBasicShape(c.x, c.y, 2 * c.radius, 2 * c.radius, nullptr);
        shape->setType(kCompCircle);
        const CDDColor fillColor(0.9, 0.25 + i * 0.04, 0.2, 1);
        shape->SetFilled(true);
        shape->SetFillColor(&fillColor);
        shape->SetHasShadow(true);
        shape->SetShadowOffset(kOffset, -kOffset);
        shape->SetShadowBlurRadius(kBlur);
        shape->SetShadowColor(&shadowColor);
        element->AddObject(shape, 0, false);
    }
}

} // namespace

int main(int argc, char** argv)
{
    sw::ProcessHeap::prepareForImages();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QStringList args = application.arguments().mid(1);
    const bool empty = args.removeAll(QStringLiteral("--empty")) > 0;
    const bool asSvg = args.removeAll(QStringLiteral("--svg")) > 0;
    if (args.size() != 2) {
        std::fputs("usage: sw_disclabel_pdf [--empty | --svg] <photo.jpg> <output>\n", stderr);
        return 2;
    }
    CCDDocument document;
    QByteArray bytes;
    if (asSvg) {
        bytes = svg(args.at(0), document.ftDocument()->getWidth());
    } else {
        if (!empty)
            fill(document.ftDocument(), args.at(0));
        QString error;
        bytes = document.PDFDataForComponents({}, &error);
        if (bytes.isEmpty()) {
            std::fprintf(stderr, "no PDF: %s\n", qPrintable(error));
            return 1;
        }
    }
    QFile out(args.at(1));
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return 1;
    return 0;
}
