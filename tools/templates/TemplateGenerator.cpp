// Makes the templates the new-document assistant offers: documents in
// "<out>/<Category>/<Name>.slvdoc", written whole by the document writer with
// their stored previews. The import categories hold data holders (texts with a
// record format, replaceable pictures) that the assistant fills; "General" sets
// the label sheets its elements are printed on; "Blank" holds empty elements.
// One template is written flat, as a document may be.
//
// sw_templategen --resources <folder> --out <folder> [--stamp <file>]

#include "../common/FixedPictureNames.h"
#include "base/DocumentTypes.h"
#include "base/KernelTypes.h"
#include "document/CCDDocument.h"
#include "foundation/CDDColor.h"
#include "foundation/CDDPicture.h"
#include "import/ImportTextComponent.h"
#include "kernel/catalogues/CCDDesignElementFormat.h"
#include "kernel/components/CFTACircleText.h"
#include "kernel/components/CFTAText.h"
#include "kernel/components/CFTFilledBasicShape.h"
#include "kernel/components/CFTPicture.h"
#include "kernel/components/CFTTextExt.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "platform/picture/Image.h"
#include "platform/text/AttributeName.h"
#include "platform/text/AttributedString.h"
#include "platform/text/Font.h"
#include "printing/PrintedSheetLayout.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// The one font of all templates: 14 points through each element's default text, 9 points in the
// record lists.
const QString kFontName = QStringLiteral("DejaVu Sans");

// Starting point of every element in the templates. An empty paperID asks for no particular label
// sheet; only the "General" templates pass one. The default font is set here because addTitle and
// addCircleList construct their texts from the element's default text, so a change made after
// those calls would come too late for them.
std::unique_ptr<CFTCDDocument> element(documentType type, const QString& paperID = QString())
{
    auto made = std::make_unique<CFTCDDocument>();
    const auto format = CCDDesignElementFormat::designElementFormat(type, QString());
    CCDDocument::setDesignElementFormat(format.get(), made.get(), paperID);
    made->setDocumentType(type);
    made->getDefaultText()->GetText()->SetFont(sw::Font(kFontName, 14));
    return made;
}

// The shape already belongs to the element when it is returned; the pointer is only for further
// settings, as addBackground uses it to switch the outline off. Callers must not delete it.
CFTFilledBasicShape* addShape(CFTCDDocument& to, const QRectF& r, compType type, const CDDColor& color)
{
    auto* made = new CFTFilledBasicShape(r.x(), r.y(), r.width(), r.height(), nullptr);
    made->setType(type);
    made->SetFilled(true);
    made->SetFillColor(&color);
    to.AddObject(made, 0, false);
    return made;
}

// Fixed text: unlike the record and circle lists it carries no record format.
void addTitle(CFTCDDocument& to, const QRectF& r, const QString& title)
{
    auto* text = new CFTAText(r.x(), r.y(), r.width(), r.height(), to.getDefaultText());
    text->SetString(CDDString(title));
    to.AddObject(text, 0, false);
}

// A text filled with one line per imported record in the format; a format with
// a tab gets its columns arranged.
void addRecordList(CFTCDDocument& to, const QRectF& r, const QString& format, const QString& sample)
{
    // The sample is what the list shows as written. The font is put on its full length, since this
    // text is built on its own and does not start from the element's default text.
    sw::AttributedString text(sample);
    text.addAttribute(sw::AttributeName::Font, QVariant::fromValue(sw::Font(kFontName, 9)),
                      sw::TextRange(0, text.length()));
    std::unique_ptr<CFTTextExt> list =
        createImportTextComponent(text, r.size(), format, QStringLiteral("\n"));
    list->SetOrigin(r.x(), r.y());
    // The format decides: "#SN\t#SD" has a tab and gets its columns arranged, "#SN" alone does
    // not.
    list->setNeedAutoAdjustTabstops(format.contains(u'\t'));
    // Ownership passes to the element with release(), so the list must not be touched through the
    // smart pointer afterwards.
    to.AddObject(list.release(), 0, false);
}

// A grey placeholder with a picture frame drawn on it; imported pictures take its place.
std::shared_ptr<sw::Image> placeholder()
{
    // Drawn once, on the first call, and then shared by every replaceable picture of every
    // template.
    static const std::shared_ptr<sw::Image> image = [] {
        QImage bitmap(120, 120, QImage::Format_RGB32);
        bitmap.fill(QColor(200, 200, 205));
        QPainter painter(&bitmap);
        painter.setPen(QPen(QColor(140, 140, 150), 4));
        painter.drawRect(bitmap.rect().adjusted(10, 10, -10, -10));
        painter.drawLine(20, 95, 50, 60);
        painter.drawLine(50, 60, 70, 80);
        painter.drawLine(70, 80, 100, 45);
        return sw::Image::fromBitmap(bitmap);
    }();
    return image;
}

// The replaceable flag is what sets this apart from an ordinary picture; without it the
// placeholder would be plain artwork.
void addReplaceablePicture(CFTCDDocument& to, const QRectF& r)
{
    auto* picture = new CFTPicture(CDDPicture(placeholder()));
    picture->SetOrigin(r.x(), r.y());
    picture->SetSize(r.width(), r.height());
    picture->setReplaceable(true);
    to.AddObject(picture, 0, false);
}

// The circular counterpart of addRecordList: the format describes one record and ", " stands
// between records. A sample should use the same separator, as "Beach, Garden, Mountains" does, to
// look like a filled list.
void addCircleList(CFTCDDocument& to, const QRectF& r, const QString& format, const QString& sample)
{
    auto* circle = new CFTACircleText(r.x(), r.y(), r.width(), r.height(), to.getDefaultText());
    circle->SetString(CDDString(sample));
    circle->SetFormatString(CDDString(format));
    circle->SetDelimeterString(CDDString(QStringLiteral(", ")));
    to.AddObject(circle, 0, false);
}

// The element's area in its own coordinates, in points with the origin at the top left. Callers
// inset it with adjusted(), where the right and bottom margins are negative.
QRectF whole(const CFTCDDocument& e)
{
    return QRectF(0, 0, e.getWidth(), e.getHeight());
}

// An inch is 72 points or 25.4 mm, so a millimetre is about 2.83 points and the 24 mm kept clear
// of the hole about 68.
constexpr double kPointsPerMillimetre = 72 / 25.4;
// Texts and pictures of a disc keep this far from its centre: a user prints a template on
// any label sheet, and the widest hole a sheet cuts is about 43 mm once the print fits the label.
constexpr double kClearOfHoleMm = 24;

// A rectangle given in millimetres from the element's centre.
QRectF fromCentre(const CFTCDDocument& e, double left, double top, double right, double bottom)
{
    // Left and up are negative, right and down positive. So (-50, -13, -24, 13) is a 26 mm square
    // left of the hole, centred on its height.
    const QPointF centre = whole(e).center();
    const double k = kPointsPerMillimetre;
    return QRectF(QPointF(centre.x() + left * k, centre.y() + top * k),
                  QPointF(centre.x() + right * k, centre.y() + bottom * k));
}

// A shape under the whole element: a fill without the outline a new shape has, which would
// show as a frame round an exported element and as marks where a disc touches its square.
// It reaches as far beyond every edge as the widest bleed the print sheet gives by itself,
// so that a printed element keeps its colour, and a disc its round edge, out to the bleed.
void addBackground(CFTCDDocument& to, compType type, const CDDColor& color)
{
    // Callers add the background before anything else, because it covers the whole element and
    // more. Growing the rectangle on all four sides keeps its centre, so a circle stays concentric
    // with the disc.
    const double bleed = PrintedSheetLayout::kPlainPaperBleed;
    addShape(to, whole(to).adjusted(-bleed, -bleed, bleed, bleed), type, color)->SetStroked(false);
}

// Four pictures in a square around the middle; on a disc, in its four corners round the hole.
void addFourPictures(CFTCDDocument& e)
{
    if (e.getDocumentType() == kDocumentDiscLabel) {
        // The inner corner of each picture lies on the diagonal, so its distance from the centre
        // is split evenly over x and y: 24 / √2 is about 17 mm each way. With 18 mm sides the
        // outer corner is at about 35 mm each way, or 49.5 mm from the centre. Enlarging the side
        // pushes that corner towards the circular text at the edge.
        const double side = 18 * kPointsPerMillimetre;
        // The inner corners clear of the hole, the outer ones inside the title ring.
        const double inner = kClearOfHoleMm * kPointsPerMillimetre / std::sqrt(2.0);
        const QPointF centre = whole(e).center();
        for (int i = 0; i < 4; ++i) {
            // The remainder of i picks the column and the quotient the row: 0 is top left, 1 top
            // right, 2 bottom left, 3 bottom right.
            const double x = i % 2 == 0 ? centre.x() - inner - side : centre.x() + inner;
            const double y = i / 2 == 0 ? centre.y() - inner - side : centre.y() + inner;
            addReplaceablePicture(e, QRectF(x, y, side, side));
        }
        return;
    }
    // Sizes follow the shorter edge, so the group fits any proportions. The gap lies on both sides
    // of the centre lines: with a shorter edge of 340 points, a side is 68, the gap 10.2 and the
    // space between two pictures 20.4. The group then spans 2.3 sides, or 46% of that edge.
    const double side = std::min(e.getWidth(), e.getHeight()) * 0.2;
    const double cx = e.getWidth() / 2;
    const double cy = e.getHeight() / 2;
    const double gap = side * 0.15;
    for (int i = 0; i < 4; ++i) {
        const double x = i % 2 == 0 ? cx - gap - side : cx + gap;
        const double y = i / 2 == 0 ? cy - gap - side : cy + gap;
        addReplaceablePicture(e, QRectF(x, y, side, side));
    }
}

// Sample texts laid out as a filled list would be: one record per line, a tab between columns.
// Each has to match the format it is used with, so kTracks goes with the one-column "#SN" and the
// other two with two-column formats.
const QString kTracks = QStringLiteral("Track one\nTrack two\nTrack three");
const QString kTrackTimes = QStringLiteral("Track one\t3:20\nTrack two\t4:05\nTrack three\t2:48");
const QString kFiles = QStringLiteral("Notes.txt\t12 KB\nPhotos.zip\t4.2 MB\nReport.pdf\t310 KB");

using Elements = std::vector<std::unique_ptr<CFTCDDocument>>;

// A row of the table at the end. It holds a function rather than finished elements, so that
// nothing is built during static initialisation: the elements are made from main, once the
// environment and the application object are in place.
struct Template
{
    const char* category;
    const char* name;
    // True writes a single file, false a package folder with its pictures beside "doc.thread".
    bool flat;
    std::function<Elements()> make;
};

// The make functions return their elements in document order, and the first becomes the current
// one, so here the document starts on the label.
Elements musicAlbum()
{
    Elements out;
    auto label = element(kDocumentDiscLabel);
    addBackground(*label, kCompRectangle, {0.6, 0.75, 0.9, 1});
    const double w = label->getWidth();
    const double h = label->getHeight();
    // The cover left of the hole, the tracks right of it.
    addReplaceablePicture(*label, fromCentre(*label, -50, -13, -kClearOfHoleMm, 13));
    addTitle(*label, QRectF(w * 0.3, h * 0.08, w * 0.4, h * 0.1), QStringLiteral("Album Title"));
    // The farthest corner, 52 mm across and 24 mm down, is about 57.3 mm from the centre, still
    // within the 60 mm radius of a 120 mm disc. Widening or lengthening the list soon puts that
    // corner beyond the edge.
    addRecordList(*label, fromCentre(*label, kClearOfHoleMm, -20, 52, 24), QStringLiteral("#SN"), kTracks);
    out.push_back(std::move(label));

    auto cover = element(kDocumentCover);
    // The picture stops 60 points above the bottom edge. The title takes the strip from 50 to 20
    // points above it, which leaves 10 points between them and a margin of 20 below.
    addReplaceablePicture(*cover, whole(*cover).adjusted(20, 20, -20, -60));
    addTitle(*cover, QRectF(20, cover->getHeight() - 50, cover->getWidth() - 40, 30),
             QStringLiteral("Album Title"));
    out.push_back(std::move(cover));
    return out;
}

Elements musicTrackList()
{
    Elements out;
    auto cover = element(kDocumentCover);
    addBackground(*cover, kCompRectangle, {0.97, 0.95, 0.9, 1});
    addTitle(*cover, QRectF(20, 16, cover->getWidth() - 40, 30), QStringLiteral("Track List"));
    // The title ends at 46 points (16 + 30), so a list starting at 56 keeps 10 points below it.
    addRecordList(*cover, whole(*cover).adjusted(20, 56, -20, -20), QStringLiteral("#SN\t#SD"), kTrackTimes);
    out.push_back(std::move(cover));

    auto tray = element(kDocumentTrayInsert);
    addRecordList(*tray, whole(*tray).adjusted(30, 20, -30, -20), QStringLiteral("#SN\t#SD"), kTrackTimes);
    out.push_back(std::move(tray));

    auto label = element(kDocumentDiscLabel);
    // A circle here, where the other import templates put a rectangle behind their disc labels.
    addBackground(*label, kCompCircle, {0.85, 0.3, 0.25, 1});
    addTitle(*label, QRectF(label->getWidth() * 0.3, label->getHeight() * 0.15, label->getWidth() * 0.4, 30),
             QStringLiteral("Mix"));
    out.push_back(std::move(label));
    return out;
}

Elements photoAlbum()
{
    Elements out;
    auto cover = element(kDocumentCover);
    addBackground(*cover, kCompRectangle, {1, 0.98, 0.94, 1});
    // The same call arranges the pictures differently on cover and label, because it asks the
    // element for its document type. That works since element() has set the type already.
    addFourPictures(*cover);
    addTitle(*cover, QRectF(20, 16, cover->getWidth() - 40, 30), QStringLiteral("Photo Album"));
    out.push_back(std::move(cover));

    auto label = element(kDocumentDiscLabel);
    addBackground(*label, kCompRectangle, {0.93, 0.96, 1, 1});
    addFourPictures(*label);
    // The circular text runs 8 points inside the element's edge, outside the four pictures, whose
    // outer corners are about 49.5 mm from the centre.
    addCircleList(*label, whole(*label).adjusted(8, 8, -8, -8), QStringLiteral("#PN"),
                  QStringLiteral("Beach, Garden, Mountains"));
    out.push_back(std::move(label));
    return out;
}

Elements fileList()
{
    Elements out;
    auto label = element(kDocumentDiscLabel);
    const double w = label->getWidth();
    const double h = label->getHeight();
    addBackground(*label, kCompRectangle, {0.92, 0.95, 0.92, 1});
    addTitle(*label, QRectF(w * 0.3, h * 0.08, w * 0.4, h * 0.1), QStringLiteral("Backup"));
    // Placed below the hole, where two columns have 64 mm of width. The lower corners, 32 mm
    // across and 50 mm down, are about 59.4 mm from the centre, so there is hardly any room to
    // grow on a 120 mm disc.
    addRecordList(*label, fromCentre(*label, -32, kClearOfHoleMm, 32, 50), QStringLiteral("#FN\t#FS"),
                  kFiles);
    out.push_back(std::move(label));

    auto cover = element(kDocumentCover);
    addTitle(*cover, QRectF(20, 16, cover->getWidth() - 40, 30), QStringLiteral("Contents"));
    addRecordList(*cover, whole(*cover).adjusted(20, 56, -20, -20), QStringLiteral("#FN\t#FS"), kFiles);
    out.push_back(std::move(cover));
    return out;
}

Elements dvdMovie()
{
    Elements out;
    auto cover = element(kDocumentDVDCover);
    addBackground(*cover, kCompRectangle, {0.75, 0.72, 0.85, 1});
    const double w = cover->getWidth();
    const double h = cover->getHeight();
    // Both sides are taken from the width, which keeps the star's box square on a cover of any
    // height. It spans 0.62 to 0.87 of the width and the title below it 0.56 to 0.94, so their
    // centres almost coincide at about 0.75.
    addShape(*cover, QRectF(w * 0.62, h * 0.2, w * 0.25, w * 0.25), componentTypeByFileName("5-Point Star"),
             {0.95, 0.8, 0.2, 1});
    addTitle(*cover, QRectF(w * 0.56, h * 0.65, w * 0.38, 40), QStringLiteral("Movie Title"));
    out.push_back(std::move(cover));

    auto label = element(kDocumentDiscLabel);
    addBackground(*label, kCompRectangle, {0.75, 0.72, 0.85, 1});
    addTitle(*label, QRectF(label->getWidth() * 0.25, label->getHeight() * 0.15, label->getWidth() * 0.5, 30),
             QStringLiteral("Movie Title"));
    out.push_back(std::move(label));
    return out;
}

// Each element names the label sheet it is printed on through the second argument of element(),
// which the import templates leave empty.
Elements generalShapes()
{
    Elements out;
    auto label = element(kDocumentDiscLabel, QStringLiteral("Avery L6015"));
    const double w = label->getWidth();
    const double h = label->getHeight();
    addBackground(*label, kCompRectangle, {1, 0.92, 0.7, 1});
    // The two shapes mirror each other, 0.15 of the width in from either side. Their boxes scale
    // with width and height separately, so the circle is round only on a square element.
    addShape(*label, QRectF(w * 0.15, h * 0.55, w * 0.2, h * 0.2), kCompCircle, {0.3, 0.5, 0.8, 1});
    addShape(*label, QRectF(w * 0.65, h * 0.55, w * 0.2, h * 0.2), componentTypeByFileName("Hexagon"),
             {0.8, 0.35, 0.3, 1});
    addTitle(*label, QRectF(w * 0.25, h * 0.12, w * 0.5, 30), QStringLiteral("Title"));
    out.push_back(std::move(label));

    auto cover = element(kDocumentCover, QStringLiteral("Generic A4 Jewel Case Booklet"));
    addShape(*cover, QRectF(0, 0, cover->getWidth(), cover->getHeight() * 0.3), kCompRectangle,
             {0.3, 0.5, 0.8, 1});
    addTitle(*cover, QRectF(20, cover->getHeight() * 0.4, cover->getWidth() - 40, 30),
             QStringLiteral("Title"));
    out.push_back(std::move(cover));

    auto tray =
        element(kDocumentTrayInsert, QStringLiteral("Generic Letter Jewel Case Cover and Tray Insert"));
    addTitle(*tray, QRectF(30, 20, tray->getWidth() - 60, 30), QStringLiteral("Notes"));
    out.push_back(std::move(tray));
    return out;
}

// The one template written flat, and one without pictures, so it needs no files beside the
// document data.
Elements generalSimple()
{
    Elements out;
    auto label = element(kDocumentDiscLabel, QStringLiteral("Avery L6015"));
    addBackground(*label, kCompCircle, {0.85, 0.92, 0.85, 1});
    addTitle(*label, QRectF(label->getWidth() * 0.25, label->getHeight() * 0.2, label->getWidth() * 0.5, 30),
             QStringLiteral("Label"));
    out.push_back(std::move(label));
    return out;
}

// No background, text or label sheet: just the three element types with their default font.
Elements blank()
{
    Elements out;
    for (documentType type : {kDocumentDiscLabel, kDocumentCover, kDocumentTrayInsert})
        out.push_back(element(type));
    return out;
}

// The category becomes the folder and the name the file name, so a pair must be unique:
// writeTemplate removes whatever is already at its path, and a second row with the same pair would
// replace the first.
const Template kTemplates[] = {
    {"Music", "Album", false, musicAlbum},
    {"Music", "Track List", false, musicTrackList},
    {"Photos", "Photo Album", false, photoAlbum},
    {"Files&Data", "File List", false, fileList},
    {"DVD", "Movie", false, dvdMovie},
    {"General", "Basic Shapes", false, generalShapes},
    {"General", "Simple Label", true, generalSimple},
    {"Blank", "Blank", false, blank},
};

// Empty data fails before the file is opened. QSaveFile writes to a temporary file and puts it in
// place on commit, so a failed write leaves no half-written template at the path.
bool writeFlat(CCDDocument& document, const QString& path)
{
    const QByteArray data = document.documentDataForComponents(nullptr);
    QSaveFile out(path);
    return !data.isEmpty() && out.open(QIODevice::WriteOnly) && out.write(data) == data.size() &&
           out.commit();
}

bool writeTemplate(const Template& entry, const QString& out)
{
    auto list = std::make_unique<CFTCDDocumentController>();
    // The vector returned by make() lives until the loop ends, and release() hands each element to
    // the controller, so only null pointers remain to be destroyed with it.
    for (std::unique_ptr<CFTCDDocument>& made : entry.make())
        list->AddDocument(made.release());
    // Selects the first element as current, which is why the order in the make functions matters.
    list->m_currentIndex = 0;
    std::unique_ptr<CCDDocument> document = CCDDocument::withList(std::move(list));
    const QString folder = out + u'/' + QString::fromUtf8(entry.category);
    QDir().mkpath(folder);
    const QString path = folder + u'/' + QString::fromUtf8(entry.name) + u'.' + CCDDocument::kExtension;
    // A package is a folder and a flat template a file, and an earlier run may have left either at
    // this path if the row's flat flag has changed. Each of the two calls removes one kind.
    QDir(path).removeRecursively();
    QFile::remove(path);
    // The picture names are fixed only after a successful package write; a flat file has no folder
    // to go through.
    const bool written =
        entry.flat ? writeFlat(*document, path) : document->writeToPath(path) && fixPictureNames(path);
    if (!written)
        std::fprintf(stderr, "sw_templategen: %s: %s\n", qPrintable(path), qPrintable(document->lastError()));
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to precede the application object, which chooses its platform plugin on construction;
    // "offscreen" needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The writer consults the user defaults; a private store keeps the user's own untouched.
    // Static, so that the folder outlives the store, which writes again at exit.
    static QTemporaryDir config;
    // Set ahead of the application object and all document code, so that no settings are opened
    // from the user's own folder first.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption(
        {QStringLiteral("resources"), QStringLiteral("The source resources."), QStringLiteral("folder")});
    parser.addOption(
        {QStringLiteral("out"), QStringLiteral("The templates folder."), QStringLiteral("folder")});
    parser.addOption({QStringLiteral("stamp"), QStringLiteral("Touched when done."), QStringLiteral("file")});
    parser.process(app);
    if (parser.isSet(QStringLiteral("resources")))
        qputenv("SW_RESOURCES_DIR", QFile::encodeName(parser.value(QStringLiteral("resources"))));
    const QString out = parser.value(QStringLiteral("out"));
    // mkpath also succeeds when the folder exists, so the tool can run again over its earlier
    // output.
    if (out.isEmpty() || !QDir().mkpath(out)) {
        std::fprintf(stderr, "sw_templategen: no output folder\n");
        return 1;
    }
    // Stops at the first template that fails, before the stamp is touched; templates already
    // written stay in place.
    for (const Template& entry : kTemplates)
        if (!writeTemplate(entry, out))
            return 1;
    if (parser.isSet(QStringLiteral("stamp"))) {
        // Reached only when every template was written. Opening for writing creates or empties the
        // file, and no content is needed.
        QFile stamp(parser.value(QStringLiteral("stamp")));
        if (!stamp.open(QIODevice::WriteOnly))
            return 1;
    }
    return 0;
}
