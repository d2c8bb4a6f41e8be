// A whole process the way a user's export of a page of SVG pictures runs one:
// start, read the SVG pictures of a folder (the first 50 by name) into a
// grid of picture components on one element, and write the element as PDF.
// Its caches are the application's (XDG_CACHE_HOME chooses where).
//   sw_svgdocument_pdf <folder of .svg> <output.pdf>
#include "document/CCDDocument.h"
#include "foundation/CDDPicture.h"
#include "kernel/components/CFTPicture.h"
#include "kernel/document/CFTCDDocument.h"
#include "platform/ProcessHeap.h"
#include "platform/picture/Image.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

namespace {

constexpr int kPictures = 50;
constexpr int kColumns = 10;
constexpr double kCell = 70;

} // namespace

int main(int argc, char** argv)
{
    sw::ProcessHeap::prepareForImages();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the application names itself: its caches are the application's.
    QCoreApplication::setOrganizationName(QStringLiteral("Quoinmark Software"));
    QCoreApplication::setApplicationName(QStringLiteral("Sleevewright"));
    QGuiApplication application(argc, argv);
    const QStringList args = application.arguments().mid(1);
    if (args.size() != 2) {
        std::fputs("usage: sw_svgdocument_pdf <folder of .svg> <output.pdf>\n", stderr);
        return 2;
    }
    auto element = std::make_unique<CFTCDDocument>();
    element->setDocumentType(kDocumentLabel);
    element->setSize(kColumns * kCell, (kPictures / kColumns) * kCell);
    const QDir folder(args.at(0));
    const QStringList files =
        folder.entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name).mid(0, kPictures);
    int at = 0;
    for (const QString& file : files) {
        CDDPicture data(sw::Image::fromFile(folder.filePath(file)));
        auto* picture = new CFTPicture(data);
        picture->SetOrigin((at % kColumns) * kCell + 5, (at / kColumns) * kCell + 5);
        picture->SetSize(kCell - 10, kCell - 10);
        element->AddObject(picture, 0, false);
        ++at;
    }
    const auto document = CCDDocument::withElement(std::move(element));
    QString error;
    const QByteArray bytes = document->PDFDataForComponents({}, &error);
    if (bytes.isEmpty()) {
        std::fprintf(stderr, "no PDF: %s\n", qPrintable(error));
        return 1;
    }
    QFile out(args.at(1));
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() ? 0 : 1;
}
