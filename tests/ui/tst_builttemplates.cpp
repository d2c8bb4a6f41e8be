// The templates the build makes: each category the assistant offers, what the
// templates hold for it to fill, and a fill of the music track list; with the
// collages, where their texts print and that they read.
#include "ContentRoots.h"
#include "TestSupport.h"
#include "app/AssistantFill.h"
#include "app/AssistantTemplateLibrary.h"
#include "app/CCDAssistantDesignConroller.h"
#include "document/CCDDocument.h"
#include "foundation/CAEnvironment.h"
#include "foundation/CDDDrawer.h"
#include "kernel/catalogues/CCDPaperFormats.h"
#include "kernel/components/CFTACircleText.h"
#include "kernel/components/CFTAText.h"
#include "kernel/components/CFTTextBlock.h"
#include "kernel/components/CFTTextExt.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "platform/Defaults.h"
#include "platform/UndoManager.h"
#include "platform/text/TextStorage.h"
#include "printing/PrintedSheetLayout.h"

#include <QComboBox>
#include <QDirIterator>
#include <QFileInfo>
#include <QLineF>
#include <QListWidget>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Lib = AssistantTemplateLibrary;

namespace {

// Tallies taken over a whole list, so a test compares plain values and need not walk the
// components itself. The outlined and short counts are taken only among components that cover the
// page, so neither can exceed backgrounds.
struct Holders
{
    QStringList formats; // of texts and circle texts, in order
    int columnArranged = 0;
    int replaceable = 0;
    int components = 0;
    int outlinedBackgrounds = 0; // shapes under a whole element that draw an outline
    int backgrounds = 0;         // shapes under the whole element
    int shortBackgrounds = 0;    // of those, ones that stop short of the bleed on some edge
};

// Walks the elements in order and, within each, first the components fetched with back false and
// then those with back true. The order of formats follows from that walk, and contents() compares
// it as an ordered list.
Holders holdersOf(const CFTCDDocumentController& list)
{
    Holders out;
    for (int i = 0; i < list.count(); ++i)
        for (bool back : {false, true})
            for (CFTComponent* component : list.elementAt(i)->GetComponents(0, back)) {
                ++out.components;
                // The cast alone is not enough: a CFTTextExt with another class ID still counts as
                // a component but adds no format string. Circle texts are held to the same idea
                // through isDataHolder().
                if (auto* text = dynamic_cast<CFTTextExt*>(component);
                    text && component->getClassID() == ComponentClass::kLinkedText) {
                    out.formats << text->GetFormatString().string();
                    // The bool adds 0 or 1, so a list with two such texts ends at 2.
                    out.columnArranged += text->needAutoAdjustTabstops();
                } else if (auto* circle = dynamic_cast<CFTACircleText*>(component);
                           circle && circle->isDataHolder()) {
                    out.formats << circle->GetFormatString()->string();
                }
                // This is asked of each component, texts included, and does not depend on the
                // branch taken above.
                out.replaceable += component->isReplaceable();
                // A shape under the whole element is a fill only, reaching into the bleed on every side.
                auto* element = static_cast<CFTCDDocument*>(list.elementAt(i));
                const QRectF bounds(component->GetOriginX(), component->GetOriginY(), component->GetSizeX(),
                                    component->GetSizeY());
                const QRectF page(0, 0, element->getWidth(), element->getHeight());
                // Growing the bounds by 0.01 lets a component that ends exactly on the page edge,
                // or misses it by rounding, still count as covering the page. On a 200 by 150
                // page, bounds of 0,0,200,150 pass and a shape 199 wide is skipped.
                if (!bounds.adjusted(-0.01, -0.01, 0.01, 0.01).contains(page))
                    continue;
                ++out.backgrounds;
                out.outlinedBackgrounds += component->IsStroked();
                // The bleed is taken 0.01 short so that a shape ending exactly at the bleed is not
                // called short through rounding.
                const double bleed = PrintedSheetLayout::kPlainPaperBleed - 0.01;
                // The shape must contain the page grown by the bleed on all four sides at once;
                // missing it on one side is enough to be counted.
                out.shortBackgrounds += !bounds.contains(page.adjusted(-bleed, -bleed, bleed, bleed));
            }
    return out;
}

// ---- what the texts put on paper

constexpr double kPixelsPerPoint = 3;

// Draws the given components of one element over what the image already holds. The image is not
// cleared here, so the caller fills it first: white for a ground to read against, transparent to
// tell ink from nothing.
void drawInto(QImage& image, CFTCDDocument* element, const std::vector<CFTComponent*>& components)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Components are placed in points, so the painter is scaled and the drawer is given the same
    // factor. Both must follow kPixelsPerPoint, by which inkOf also turns pixels back into points.
    painter.scale(kPixelsPerPoint, kPixelsPerPoint);
    CDDDrawer drawer(false, &painter);
    drawer.m_dScale = kPixelsPerPoint;
    element->validateObjectsValue();
    element->DrawComponents(components, &drawer, false, nullptr);
}

// Splits an element's components for inkOf: what passes here is measured as text, and the rest
// becomes the ground the texts are read against.
bool isText(const CFTComponent* component)
{
    return dynamic_cast<const CFTAText*>(component) || dynamic_cast<const CFTTextExt*>(component);
}

// The widest hole any label sheet of the catalogue cuts into this element, as a diameter on
// the element (a sheet's label is printed at the element's size), or its own large hole.
double largestHole(const CFTCDDocument& element)
{
    // The element's own hole is the starting value, so an element that no catalogue label matches
    // by type still gets that one back.
    const auto& format = element.format();
    const double across = format.outerDiameter > 0 ? format.outerDiameter : element.getWidth();
    double hole = format.innerDiameterLarge;
    // A label's hole is taken as a share of the label's width and applied to the element. A label
    // 120 wide with a hole of 40 gives 80 on an element 240 across. Labels of no width are
    // skipped, as the share would divide by zero.
    for (const CCDPaperFormats::BuiltIn& paper : CCDPaperFormats::getShared().formatArray())
        for (const auto& label : paper->labelArray())
            if (label->labelType() == int(element.getDocumentType()) && label->width() > 0)
                hole = std::max(hole, double(label->holeDiameter()) / label->width() * across);
    return hole;
}

// The channels are first brought from sRGB to linear light and then weighted by how bright the eye
// finds them. The weights add up to 1, so black gives 0 and white gives 1, the range the contrast
// ratio in inkOf is built on.
double relativeLuminance(const QColor& colour)
{
    const auto linear = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

// Averages the red, green and blue of the listed pixels, leaving their alpha out. An empty list
// gives black, since the divisor is held to at least 1.
QColor meanColour(const QImage& image, const QList<QPoint>& pixels)
{
    double r = 0, g = 0, b = 0;
    for (const QPoint& p : pixels) {
        // The images are premultiplied, so a translucent pixel holds its colour darkened by its
        // alpha. Pure red at alpha 204 is stored as 204 and comes back here as 255.
        const QColor c = QColor::fromRgba(qUnpremultiply(image.pixel(p)));
        r += c.redF();
        g += c.greenF();
        b += c.blueF();
    }
    const double n = std::max<qsizetype>(1, pixels.size());
    return QColor::fromRgbF(float(r / n), float(g / n), float(b / n));
}

// One record for each text that left solid ink. Distances are in points and the hole is a radius,
// so nearest and hole can be compared directly.
struct Inked
{
    QString where;       // element and text
    double nearest = 0;  // points from the element's centre to the nearest inked pixel
    double hole = 0;     // the largest hole's radius, points; 0 without a hole
    double contrast = 0; // of the text's ink against what lies under it
};

// Each text of each element drawn alone over what the other components draw.
QList<Inked> inkOf(const QString& path)
{
    QList<Inked> found;
    const std::unique_ptr<CFTCDDocumentController> list = Lib::readTemplate(path, nullptr);
    if (!list)
        return found;
    for (int i = 0; i < list->count(); ++i) {
        auto* element = static_cast<CFTCDDocument*>(list->elementAt(i));
        // The size is cut down to whole pixels, so a width of 340.2 points becomes 1020 pixels,
        // and the last fraction of a pixel at the right and lower edges is not measured.
        const QSize pixels(int(element->getWidth() * kPixelsPerPoint),
                           int(element->getHeight() * kPixelsPerPoint));
        std::vector<CFTComponent*> texts, others;
        // Components fetched with back true are gathered first, so they also stand first in the
        // lists handed to the drawer.
        for (bool back : {true, false})
            for (CFTComponent* component : element->GetComponents(0, back))
                (isText(component) ? texts : others).push_back(component);
        QImage under(pixels, QImage::Format_ARGB32_Premultiplied);
        // White stands for bare paper where no other component draws.
        under.fill(Qt::white);
        drawInto(under, element, others);
        const QPointF centre(element->getWidth() / 2, element->getHeight() / 2);
        for (CFTComponent* text : texts) {
            // Each text gets its own transparent image, so a pixel with any alpha belongs to this
            // text and not to a neighbour.
            QImage alone(pixels, QImage::Format_ARGB32_Premultiplied);
            alone.fill(Qt::transparent);
            drawInto(alone, element, {text});
            Inked inked;
            inked.where = QFileInfo(path).completeBaseName() + QStringLiteral(", element %1, text at %2,%3")
                                                                   .arg(i + 1)
                                                                   .arg(text->GetOriginX())
                                                                   .arg(text->GetOriginY());
            // largestHole gives a diameter and the distances run from the centre, hence the half.
            // Elements without a hole keep 0, which the test also uses to count the texts on
            // discs.
            inked.hole = element->HasInnerHole() ? largestHole(*element) / 2 : 0;
            // Starting from the largest double lets the first inked pixel set the distance.
            inked.nearest = std::numeric_limits<double>::max();
            QList<QPoint> solid;
            for (int y = 0; y < alone.height(); ++y)
                for (int x = 0; x < alone.width(); ++x) {
                    const int alpha = qAlpha(alone.pixel(x, y));
                    if (alpha == 0)
                        continue;
                    // The half takes the middle of the pixel and the division leads back to
                    // points: pixel 0 lies at about 0.17 points, pixel 3 at about 1.17.
                    const QPointF at((x + 0.5) / kPixelsPerPoint, (y + 0.5) / kPixelsPerPoint);
                    inked.nearest = std::min(inked.nearest, QLineF(at, centre).length());
                    // Faint edge pixels from antialiasing count for the distance but not for the
                    // colour.
                    if (alpha > 200)
                        solid << QPoint(x, y);
                }
            const double ink = relativeLuminance(meanColour(alone, solid));
            // The ground is averaged over the very pixels the text inks, so a text on a dark band
            // is judged against that band and not against the whole page.
            const double paper = relativeLuminance(meanColour(under, solid));
            // The lighter value goes on top, so light text on dark and dark on light are judged
            // alike. Equal colours give 1, and black on white gives 1.05 / 0.05 = 21.
            inked.contrast = (std::max(ink, paper) + 0.05) / (std::min(ink, paper) + 0.05);
            // A text without solid pixels has no colour to average, so it is left out rather than
            // reported with the black that meanColour returns for an empty list.
            if (!solid.isEmpty())
                found << inked;
        }
    }
    return found;
}

// Looks for both files and directories, as a document may be either; the flat column of
// contents_data tells the two kinds apart.
QStringList builtDocuments(const QString& folder)
{
    QStringList paths;
    QDirIterator found(folder, {QStringLiteral("*.slvdoc")}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (found.hasNext())
        paths << found.next();
    // QDirIterator promises no order, so sorting keeps the run and its first failure the same from
    // one machine to the next.
    paths.sort();
    return paths;
}

// Turns a name such as Music/Album into the full path below the template root, with the document
// extension added.
QString templatePath(const QString& relative)
{
    return CAEnvironment::templatePath() + u'/' + relative + u'.' + CCDDocument::kExtension;
}

} // namespace

class TestBuiltTemplates : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Qt Test runs this once before the first test and before the data functions, which already
    // ask CAEnvironment for paths. The temporary directory is a member, so it lasts until the test
    // object goes.
    void initTestCase() { useContentRoots(m_dir, QStringLiteral(SW_BUILT_LIBRARY)); }

    void everyCategoryIsOffered()
    {
        QStringList names;
        for (const Lib::Folder& folder : Lib::categoryFolders())
            names << folder.name;
        // Compares names and order together, so a missing, extra or misplaced folder fails.
        QCOMPARE(names, Lib::categoryNames());
        QWidget window;
        auto* popUp = new QComboBox(&window);
        auto* table = new QListWidget(&window);
        CCDAssistantDesignConroller page(popUp, table, &window);
        // A category remembered from an earlier run would change what the page selects, so the key
        // is removed before the reload.
        sw::Defaults::standard().removeObjectForKey(QStringLiteral("FTLastTemplateCategory"));
        page.reloadData(true, true);
        QCOMPARE(popUp->count(), 11); // All, -, six categories, -, My Templates, Custom Folder...
        QCOMPARE(page.documentPath(), templatePath(QStringLiteral("Music/Album")));
    }

    // The types are listed in element order and the formats in the order holdersOf meets them. A
    // flat row is a document stored as a single file rather than as a directory.
    void contents_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<QStringList>("formats");
        QTest::addColumn<int>("columnArranged");
        QTest::addColumn<int>("replaceable");
        QTest::addColumn<bool>("flat");
        QTest::newRow("music album") << "Music/Album" << QList<int>{3, 4} << QStringList{"#SN"} << 0 << 2
                                     << false;
        // Two texts each hold a pair of fields parted by a tab, and both ask for their tab stops
        // to be set, hence the 2.
        QTest::newRow("music track list") << "Music/Track List" << QList<int>{4, 5, 3}
                                          << QStringList{"#SN\t#SD", "#SN\t#SD"} << 2 << 0 << false;
        QTest::newRow("photo album") << "Photos/Photo Album" << QList<int>{4, 3} << QStringList{"#PN"} << 0
                                     << 8 << false;
        QTest::newRow("file list") << "Files&Data/File List" << QList<int>{3, 4}
                                   << QStringList{"#FN\t#FS", "#FN\t#FS"} << 2 << 0 << false;
        QTest::newRow("dvd") << "DVD/Movie" << QList<int>{10, 3} << QStringList{} << 0 << 0 << false;
        QTest::newRow("general shapes")
            << "General/Basic Shapes" << QList<int>{3, 4, 5} << QStringList{} << 0 << 0 << false;
        QTest::newRow("general flat")
            << "General/Simple Label" << QList<int>{3} << QStringList{} << 0 << 0 << true;
        QTest::newRow("blank") << "Blank/Blank" << QList<int>{3, 4, 5} << QStringList{} << 0 << 0 << false;
    }

    void contents()
    {
        QFETCH(QString, relative);
        QFETCH(QList<int>, types);
        QFETCH(QStringList, formats);
        QFETCH(int, columnArranged);
        QFETCH(int, replaceable);
        QFETCH(bool, flat);
        const QString path = templatePath(relative);
        QCOMPARE(QFileInfo(path).isFile(), flat);
        QString error;
        // The error text is kept so that a failed read names its reason; the check on the next
        // line must come before the list is used.
        const std::unique_ptr<CFTCDDocumentController> list = Lib::readTemplate(path, &error);
        QVERIFY2(list, qPrintable(error));
        QList<int> read;
        for (int i = 0; i < list->count(); ++i)
            read << int(static_cast<CFTCDDocument*>(list->elementAt(i))->getDocumentType());
        QCOMPARE(read, types);
        const Holders holders = holdersOf(*list);
        QCOMPARE(holders.formats, formats);
        QCOMPARE(holders.columnArranged, columnArranged);
        QCOMPARE(holders.replaceable, replaceable);
        QCOMPARE(holders.outlinedBackgrounds, 0);
        if (relative.startsWith(QStringLiteral("Blank")))
            QCOMPARE(holders.components, 0);
        else
            QVERIFY(holders.components >= 2 * list->count());
        // Previews for the design page, one per element.
        QCOMPARE(int(CCDDocument::documentPreviewWithPath(path, false).size()), int(types.size()));
    }

    // Full-page backgrounds carry on into the bleed a label sheet prints round each element,
    // so that a disc prints round to its bleed rather than with four flat edges.
    void backgroundsReachIntoTheBleed()
    {
        // Counted over all templates, so that the loop cannot pass merely because no component
        // covered a page.
        int backgrounds = 0;
        QDirIterator found(CAEnvironment::templatePath(), {QStringLiteral("*.slvdoc")},
                           QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (found.hasNext()) {
            const QString path = found.next();
            const std::unique_ptr<CFTCDDocumentController> list = Lib::readTemplate(path, nullptr);
            QVERIFY2(list, qPrintable(path));
            const Holders holders = holdersOf(*list);
            QVERIFY2(holders.shortBackgrounds == 0, qPrintable(path));
            backgrounds += holders.backgrounds;
        }
        QVERIFY(backgrounds >= 5);
    }

    // A user prints what we ship on any label sheet: no text reaches into the widest hole a
    // sheet cuts, and each reads on what lies under it.
    void textsClearTheHoleAndRead_data()
    {
        // The paths come from CAEnvironment, so these rows depend on initTestCase having set the
        // roots.
        QTest::addColumn<QString>("folder");
        QTest::newRow("templates") << CAEnvironment::templatePath();
        QTest::newRow("collages") << CAEnvironment::collagesPath();
    }
    void textsClearTheHoleAndRead()
    {
        QFETCH(QString, folder);
        const QStringList paths = builtDocuments(folder);
        // An empty or wrongly set folder would leave the loop below nothing to check, so a minimum
        // is asked for first.
        QVERIFY(paths.size() >= 8);
        int onDiscs = 0;
        for (const QString& path : paths)
            for (const Inked& inked : inkOf(path)) {
                constexpr double margin = 72 / 25.4; // a millimetre
                // The margin is about 2.83 points. For a hole 41 mm across, the radius is about
                // 58.1 points and the nearest ink must be at least 60.9 away. Without a hole the
                // text must still keep a millimetre from the centre.
                QVERIFY2(inked.nearest >= inked.hole + margin,
                         qPrintable(QStringLiteral("%1: %2 mm from the centre, the hole %3 mm")
                                        .arg(inked.where)
                                        .arg(inked.nearest * 25.4 / 72, 0, 'f', 1)
                                        .arg(inked.hole * 25.4 / 72, 0, 'f', 1)));
                // On white, a ratio of 3 is reached by ink with a luminance of 0.3, as 1.05 / 0.35
                // = 3; anything lighter fails.
                QVERIFY2(inked.contrast >= 3,
                         qPrintable(QStringLiteral("%1: contrast %2").arg(inked.where).arg(inked.contrast)));
                onDiscs += inked.hole > 0;
            }
        // The count starts anew for each folder, so templates and collages must each bring at
        // least four texts on elements with a hole.
        QVERIFY(onDiscs >= 4);
    }

    // The photos that replace a disc's placeholders are printed whole round the hole too.
    void placeholdersClearTheHole()
    {
        for (const QString& path : builtDocuments(CAEnvironment::templatePath())) {
            const std::unique_ptr<CFTCDDocumentController> list = Lib::readTemplate(path, nullptr);
            QVERIFY2(list, qPrintable(path));
            for (int i = 0; i < list->count(); ++i) {
                auto* element = static_cast<CFTCDDocument*>(list->elementAt(i));
                if (!element->HasInnerHole())
                    continue;
                // The hole is taken to be centred on the element, as in inkOf.
                const QPointF centre(element->getWidth() / 2, element->getHeight() / 2);
                const double hole = largestHole(*element) / 2;
                for (CFTComponent* component : element->GetComponents(0, false)) {
                    if (!component->isReplaceable())
                        continue;
                    const QRectF r(component->GetOriginX(), component->GetOriginY(), component->GetSizeX(),
                                   component->GetSizeY());
                    // Clamping the centre into the rectangle gives the rectangle's point nearest
                    // to it. With the centre at 170,170 and a placeholder spanning 10 to 100 and
                    // 150 to 200, that point is 100,170, which is 70 away. A rectangle over the
                    // centre gives 0.
                    const QPointF nearest(std::clamp(centre.x(), r.left(), r.right()),
                                          std::clamp(centre.y(), r.top(), r.bottom()));
                    // Unlike the texts, a placeholder may touch the edge of the hole, as no margin
                    // is added.
                    QVERIFY2(QLineF(nearest, centre).length() >= hole, qPrintable(path));
                }
            }
        }
    }

    void generalSetsLabelSheets()
    {
        const std::unique_ptr<CFTCDDocumentController> list =
            Lib::readTemplate(templatePath(QStringLiteral("General/Basic Shapes")), nullptr);
        QVERIFY(list);
        // Each element must name a paper format, whichever shape it is; only the presence of a
        // name is checked, not which one.
        for (int i = 0; i < list->count(); ++i)
            QVERIFY(!static_cast<CFTCDDocument*>(list->elementAt(i))
                         ->format()
                         .paperFormatName.string()
                         .isEmpty());
    }

    void trackListFilled()
    {
        std::unique_ptr<CFTCDDocumentController> list =
            Lib::readTemplate(templatePath(QStringLiteral("Music/Track List")), nullptr);
        QVERIFY(list);
        QVariantList records;
        // The keys are the field names the fill looks up, and three records give the titles Song 1
        // to Song 3 with times 3:01 to 3:03.
        for (int i = 1; i <= 3; ++i)
            records << QVariantMap{{QStringLiteral("Name"), QStringLiteral("Song %1").arg(i)},
                                   {QStringLiteral("Total Time"), QStringLiteral("3:0%1").arg(i)}};
        // The fill works on the bare list, before a document takes it over. The list pointer is
        // empty after the move on the next line, so the order cannot be turned round.
        AssistantFill::fillDocumentControllerWithData(list.get(), records);
        const std::unique_ptr<CCDDocument> document = CCDDocument::withList(std::move(list));
        auto* cover = document->designByIndex(0);
        QString text;
        // If the element has several linked texts, the last one is the one examined.
        for (CFTComponent* component : cover->GetComponents(0, false))
            if (auto* ext = dynamic_cast<CFTTextExt*>(component);
                ext && component->getClassID() == ComponentClass::kLinkedText)
                text = ext->GetTextBlock()->getContents()->string();
        // Finding the third title shows that the fill went on past the first record; the check
        // below shows that the sample text was replaced and not added to.
        QVERIFY2(text.contains(QStringLiteral("Song 3")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("Track one")));
        // The filled content is the document's starting state, so there must be nothing for the
        // user to undo.
        QVERIFY(!document->undoManager()->canUndo());
    }
};

SW_TEST(TestBuiltTemplates)
#include "tst_builttemplates.moc"
