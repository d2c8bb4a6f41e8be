// Makes the collages of the content library: ready-made documents of shapes,
// texts and clip art in "<out>/<Theme>/<Name>.slvdoc", each written whole by
// the document writer with its stored previews. Texts use DejaVu Sans; clip
// art is copied into the package from the library this build made (none when
// that library is empty), so nothing outside is referred to.
//
// sw_collagegen --resources <folder> --clipart <folder> --out <folder> [--stamp <file>]

#include "../common/FixedPictureNames.h"
#include "base/DocumentTypes.h"
#include "document/CCDDocument.h"
#include "foundation/CDDColor.h"
#include "foundation/CDDPicture.h"
#include "kernel/catalogues/CCDDesignElementFormat.h"
#include "kernel/components/CFTAText.h"
#include "kernel/components/CFTFilledBasicShape.h"
#include "kernel/components/CFTPicture.h"
#include "kernel/document/CFTCDDocument.h"
#include "platform/picture/Image.h"
#include "platform/text/Font.h"

#include <QCommandLineParser>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

namespace {

// One row of the table below. The theme and name become the folder and file name, while the title
// is the text drawn on the collage, so the two may differ: "Concert" shows "Live Concert".
struct Collage
{
    const char* theme;
    const char* name;
    documentType type;
    const char* title;
    const char* shape; // a basic-shape name
    CDDColor background;
    CDDColor accent;
};

// A row's position matters, because writeCollage takes the clip art at that position modulo the
// number of pictures. With 5 pictures, "Concert" at index 5 gets the first one again. Inserting a
// row therefore shifts the picture of every row after it, unless the library holds a single
// picture.
const Collage kCollages[] = {
    {"Disc Labels",
     "Sunrise",
     kDocumentDiscLabel,
     "Sunrise",
     "Circle",
     {1, 0.85, 0.55, 1},
     {0.95, 0.45, 0.2, 1}},
    {"Disc Labels",
     "Night Drive",
     kDocumentDiscLabel,
     "Night Drive",
     "5-Point Star",
     {0.1, 0.12, 0.3, 1},
     {0.95, 0.9, 0.4, 1}},
    {"Disc Labels", "Waves", kDocumentDiscLabel, "Waves", "Wave", {0.8, 0.93, 1, 1}, {0.1, 0.4, 0.75, 1}},
    {"Disc Labels",
     "Garden",
     kDocumentDiscLabel,
     "Garden",
     "Cloud",
     {0.85, 0.95, 0.8, 1},
     {0.2, 0.55, 0.25, 1}},
    {"Booklets",
     "Holiday",
     kDocumentCover,
     "Holiday",
     "Rounded Rectangle",
     {0.98, 0.95, 0.88, 1},
     {0.7, 0.2, 0.2, 1}},
    {"Booklets",
     "Concert",
     kDocumentCover,
     "Live Concert",
     "8-Point Star",
     {0.15, 0.15, 0.15, 1},
     {0.9, 0.3, 0.5, 1}},
    {"Booklets",
     "Family",
     kDocumentCover,
     "Family Album",
     "Diamond",
     {0.95, 0.9, 0.95, 1},
     {0.5, 0.3, 0.6, 1}},
    {"Tray Cards",
     "Mixtape",
     kDocumentTrayInsert,
     "Mixtape",
     "Arrow",
     {1, 0.97, 0.85, 1},
     {0.3, 0.3, 0.3, 1}},
    {"Tray Cards",
     "Archive",
     kDocumentTrayInsert,
     "Archive",
     "Hexagon",
     {0.9, 0.9, 0.92, 1},
     {0.25, 0.35, 0.5, 1}},
    {"Tray Cards",
     "Road Trip",
     kDocumentTrayInsert,
     "Road Trip",
     "Two-way Arrow",
     {0.92, 0.98, 1, 1},
     {0.85, 0.5, 0.1, 1}},
    {"DVD Covers",
     "Movie Night",
     kDocumentDVDCover,
     "Movie Night",
     "Callout",
     {0.12, 0.1, 0.1, 1},
     {0.95, 0.8, 0.2, 1}},
    {"DVD Covers",
     "Wedding",
     kDocumentDVDCover,
     "Our Wedding",
     "Moon",
     {1, 0.98, 0.96, 1},
     {0.75, 0.6, 0.4, 1}},
};

// Returns a raw pointer that writeCollage passes straight on to AddObject. The colour goes in by
// address, from a row of the table.
CFTFilledBasicShape* shape(const QRectF& r, compType type, const CDDColor& color)
{
    auto* made = new CFTFilledBasicShape(r.x(), r.y(), r.width(), r.height(), nullptr);
    made->setType(type);
    made->SetFilled(true);
    made->SetFillColor(&color);
    return made;
}

// The clip-art PDFs of the library, in a fixed order.
QStringList clipArt(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, {QStringLiteral("*.pdf")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    // The iterator returns files in whatever order the file system lists them. Without the sort,
    // the same index could pick another picture on another machine, and two builds would differ.
    files.sort();
    return files;
}

// Ink that reads on the background: white on dark colours, the usual black on light ones.
CDDColor inkFor(const CDDColor& background)
{
    // Weights the channels by how bright they look, green most. Night Drive's background (0.1,
    // 0.12, 0.3) gives about 0.13 and so white ink; that of Waves (0.8, 0.93, 1) gives about 0.91
    // and so black.
    const double luminance =
        0.2126 * background.red() + 0.7152 * background.green() + 0.0722 * background.blue();
    return luminance < 0.45 ? CDDColor(1, 1, 1, 1) : CDDColor(0, 0, 0, 1);
}

// Where the title, the shape and the picture go, as parts of the element's width and height.
struct Layout
{
    QRectF title; // its height in points
    QRectF shape;
    QRectF picture;
};

Layout layoutFor(documentType type, double w, double h)
{
    // A square of 35% of the shorter edge fits any proportions: the shape ends at 0.93 of the
    // width at most, the picture at 0.9 of the height. The title stops at 0.55 of the width,
    // before the shape starts at 0.58.
    const double side = std::min(w, h) * 0.35;
    if (type != kDocumentDiscLabel)
        return {QRectF(w * 0.1, h * 0.2, w * 0.45, 40), QRectF(w * 0.58, h * 0.12, side, side),
                QRectF(w * 0.1, h * 0.55, side, side)};
    // On a disc the title runs across the top, the shape and the picture either side of the
    // hole, all clear of the widest hole a label sheet cuts (about 43 mm across).
    const double mm = 72 / 25.4;
    // Shape and picture are 28 mm squares (about 79 points) whose inner edges lie 24 mm from the
    // centre. That clears a hole of 21.5 mm radius by 2.5 mm, and their outer edges reach 52 mm.
    const double small = 28 * mm;
    return {QRectF(w * 0.25, h * 0.1, w * 0.5, 40), QRectF(w / 2 + 24 * mm, h / 2 - small / 2, small, small),
            QRectF(w / 2 - 24 * mm - small, h / 2 - small / 2, small, small)};
}

// Builds one element, wraps it in a document and writes it as a package folder. A failure is
// reported on stderr and returned as false, on which main stops.
bool writeCollage(const Collage& collage, const QStringList& pictures, int index, const QString& out)
{
    auto element = std::make_unique<CFTCDDocument>();
    const auto format = CCDDesignElementFormat::designElementFormat(collage.type, QString());
    CCDDocument::setDesignElementFormat(format.get(), element.get(), QString());
    element->setDocumentType(collage.type);
    // Set before the title is made, because the title is constructed from this default text.
    element->getDefaultText()->GetText()->SetFont(sw::Font(QStringLiteral("DejaVu Sans"), 18));

    const double w = element->getWidth();
    const double h = element->getHeight();
    const Layout layout = layoutFor(collage.type, w, h);
    // The background covers the whole element, so it goes in before the things meant to show on
    // it.
    element->AddObject(shape(QRectF(0, 0, w, h), kCompRectangle, collage.background), 0, false);
    element->AddObject(shape(layout.shape, componentTypeByFileName(collage.shape), collage.accent), 0, false);
    if (!pictures.isEmpty()) {
        // A picture that cannot be read is left out and the collage is still written; only writing
        // and renaming count as failures.
        if (const std::shared_ptr<sw::Image> image =
                sw::Image::fromFile(pictures.at(index % pictures.size()))) {
            auto* picture = new CFTPicture(CDDPicture(image));
            picture->SetOrigin(layout.picture.x(), layout.picture.y());
            picture->SetSize(layout.picture.width(), layout.picture.height());
            element->AddObject(picture, 0, false);
        }
    }
    auto* text = new CFTAText(layout.title.x(), layout.title.y(), layout.title.width(), layout.title.height(),
                              element->getDefaultText());
    text->SetString(QString::fromUtf8(collage.title));
    const CDDColor ink = inkFor(collage.background);
    text->SetTextColor(&ink);
    element->AddObject(text, 0, false);

    // The element moves into the document here, so everything that goes through the element
    // pointer has to come before this line.
    std::unique_ptr<CCDDocument> document = CCDDocument::withElement(std::move(element));
    const QString folder = out + u'/' + QString::fromUtf8(collage.theme);
    QDir().mkpath(folder);
    const QString path = folder + u'/' + QString::fromUtf8(collage.name) + QStringLiteral(".slvdoc");
    // The package is a folder, so an earlier run's files could stay in it. A leftover "si0-" file
    // would also make fixPictureNames fail, since QFile::rename does not overwrite.
    QDir(path).removeRecursively();
    if (!document->writeToPath(path)) {
        std::fprintf(stderr, "sw_collagegen: %s: %s\n", qPrintable(path), qPrintable(document->lastError()));
        return false;
    }
    // Works on the files on disk, so it can only follow a successful write.
    if (!fixPictureNames(path)) {
        std::fprintf(stderr, "sw_collagegen: %s: cannot name its pictures\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin when the application object is constructed, so this has to come
    // first. It lets the tool run on a build machine without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption(
        {QStringLiteral("resources"), QStringLiteral("The source resources."), QStringLiteral("folder")});
    parser.addOption(
        {QStringLiteral("clipart"), QStringLiteral("The clip-art pictures."), QStringLiteral("folder")});
    parser.addOption(
        {QStringLiteral("out"), QStringLiteral("The collages folder."), QStringLiteral("folder")});
    parser.addOption({QStringLiteral("stamp"), QStringLiteral("Touched when done."), QStringLiteral("file")});
    parser.process(app);
    // Put into the environment before the first collage is made, so that library code reading the
    // variable later finds it.
    if (parser.isSet(QStringLiteral("resources")))
        qputenv("SW_RESOURCES_DIR", QFile::encodeName(parser.value(QStringLiteral("resources"))));
    const QString out = parser.value(QStringLiteral("out"));
    if (out.isEmpty() || !QDir().mkpath(out)) {
        std::fprintf(stderr, "sw_collagegen: no output folder\n");
        return 1;
    }
    const QStringList pictures = clipArt(parser.value(QStringLiteral("clipart")));
    int index = 0;
    for (const Collage& collage : kCollages) {
        // The first failure ends the run with 1 and leaves the stamp alone, so a build does not
        // take a partial set for a finished one.
        if (!writeCollage(collage, pictures, index++, out))
            return 1;
    }
    if (parser.isSet(QStringLiteral("stamp"))) {
        // Opening for writing is enough to create or empty the file; nothing needs to be written.
        QFile stamp(parser.value(QStringLiteral("stamp")));
        if (!stamp.open(QIODevice::WriteOnly))
            return 1;
    }
    return 0;
}
