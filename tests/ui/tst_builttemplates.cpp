// The templates the build makes: each category the assistant offers, what the
// templates hold for it to fill, and a fill of the music track list.
#include "ContentRoots.h"
#include "TestSupport.h"
#include "app/AssistantFill.h"
#include "app/AssistantTemplateLibrary.h"
#include "app/CCDAssistantDesignConroller.h"
#include "document/CCDDocument.h"
#include "foundation/CAEnvironment.h"
#include "kernel/components/CFTACircleText.h"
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
#include <QListWidget>
#include <QTemporaryDir>

namespace Lib = AssistantTemplateLibrary;

namespace {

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

Holders holdersOf(const CFTCDDocumentController& list)
{
    Holders out;
    for (int i = 0; i < list.count(); ++i)
        for (bool back : {false, true})
            for (CFTComponent* component : list.elementAt(i)->GetComponents(0, back)) {
                ++out.components;
                if (auto* text = dynamic_cast<CFTTextExt*>(component);
                    text && component->getClassID() == 16) {
                    out.formats << text->GetFormatString().string();
                    out.columnArranged += text->needAutoAdjustTabstops();
                } else if (auto* circle = dynamic_cast<CFTACircleText*>(component);
                           circle && circle->isDataHolder()) {
                    out.formats << circle->GetFormatString()->string();
                }
                out.replaceable += component->isReplaceable();
                // A shape under the whole element is a fill only, reaching into the bleed on every side.
                auto* element = static_cast<CFTCDDocument*>(list.elementAt(i));
                const QRectF bounds(component->GetOriginX(), component->GetOriginY(), component->GetSizeX(),
                                    component->GetSizeY());
                const QRectF page(0, 0, element->getWidth(), element->getHeight());
                if (!bounds.adjusted(-0.01, -0.01, 0.01, 0.01).contains(page))
                    continue;
                ++out.backgrounds;
                out.outlinedBackgrounds += component->IsStroked();
                const double bleed = PrintedSheetLayout::kPlainPaperBleed - 0.01;
                out.shortBackgrounds += !bounds.contains(page.adjusted(-bleed, -bleed, bleed, bleed));
            }
    return out;
}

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
    void initTestCase() { useContentRoots(m_dir, QStringLiteral(SW_BUILT_LIBRARY)); }

    void everyCategoryIsOffered()
    {
        QStringList names;
        for (const Lib::Folder& folder : Lib::categoryFolders())
            names << folder.name;
        QCOMPARE(names, Lib::categoryNames());
        QWidget window;
        auto* popUp = new QComboBox(&window);
        auto* table = new QListWidget(&window);
        CCDAssistantDesignConroller page(popUp, table, &window);
        sw::Defaults::standard().removeObjectForKey(QStringLiteral("FTLastTemplateCategory"));
        page.reloadData(true, true);
        QCOMPARE(popUp->count(), 11); // All, -, six categories, -, My Templates, Custom Folder...
        QCOMPARE(page.documentPath(), templatePath(QStringLiteral("Music/Album")));
    }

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

    void generalSetsLabelSheets()
    {
        const std::unique_ptr<CFTCDDocumentController> list =
            Lib::readTemplate(templatePath(QStringLiteral("General/Basic Shapes")), nullptr);
        QVERIFY(list);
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
        for (int i = 1; i <= 3; ++i)
            records << QVariantMap{{QStringLiteral("Name"), QStringLiteral("Song %1").arg(i)},
                                   {QStringLiteral("Total Time"), QStringLiteral("3:0%1").arg(i)}};
        AssistantFill::fillDocumentControllerWithData(list.get(), records);
        const std::unique_ptr<CCDDocument> document = CCDDocument::withList(std::move(list));
        auto* cover = document->designByIndex(0);
        QString text;
        for (CFTComponent* component : cover->GetComponents(0, false))
            if (auto* ext = dynamic_cast<CFTTextExt*>(component); ext && component->getClassID() == 16)
                text = ext->GetTextBlock()->getContents()->string();
        QVERIFY2(text.contains(QStringLiteral("Song 3")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("Track one")));
        QVERIFY(!document->undoManager()->canUndo());
    }
};

SW_TEST(TestBuiltTemplates)
#include "tst_builttemplates.moc"
