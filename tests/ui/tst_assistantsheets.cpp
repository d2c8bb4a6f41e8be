// The assistant's import page over the application's own sheets and the
// templates the build makes: a music and a photo library written under HOME
// and a folder chosen in the folder sheet's panel, embedded in the page,
// loaded once or each time, their records and pictures in the document a
// finish makes.
#include "ContentRoots.h"
#include "DialogScript.h"
#include "MusicSheetTesting.h"
#include "PhotoAlbumFixture.h"
#include "TestSupport.h"
#include "app/CCDAssistantController.h"
#include "app/CCDAssistantDesignConroller.h"
#include "catalogues/CiPhoto.h"
#include "document/CCDDocument.h"
#include "import/ui/CCDFinderImportDialog.h"
#include "import/ui/CCDiPhotoImportDialog.h"
#include "import/ui/CCDiTunesImportDialog.h"
#include "kernel/components/CFTACircleText.h"
#include "kernel/components/CFTPicture.h"
#include "kernel/components/CFTTextBlock.h"
#include "kernel/components/CFTTextExt.h"
#include "kernel/document/CFTACoreDoc.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "platform/PropertyList.h"
#include "platform/UndoManager.h"
#include "platform/text/TextStorage.h"
#include "tests/import/MusicLibraryFixture.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using sw::test::music::waitForLoader;

namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QPushButton* sheetButton(QDialog* dialog, const char* name)
{
    return dialog->findChild<QPushButton*>(QLatin1String(name));
}

// Chooses the template by its title in the category.
void chooseTemplate(CCDAssistantController& assistant, const QString& category, const QString& title)
{
    assistant.designController()->setCategoryName(category);
    auto* table = assistant.window()->findChild<QListWidget*>(QStringLiteral("designTable"));
    const QList<QListWidgetItem*> found = table->findItems(title, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    table->setCurrentItem(found.front());
    assistant.windowDidUpdate(assistant.window());
}

// The one view the import page shows, filling the page; null otherwise.
QWidget* embeddedView(QDialog* dialog)
{
    auto* container = dialog->findChild<QWidget*>(QStringLiteral("containerView"));
    const QList<QWidget*> views = container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QWidget* shown = nullptr;
    for (QWidget* view : views)
        if (view->isVisible()) {
            if (shown || view->geometry() != QRect(QPoint(), container->size()))
                return nullptr;
            shown = view;
        }
    return shown;
}

// A library sheet of the class on the import page: loaded, its view alone
// filling the page (also once the window grows), neither read again nor
// replaced when the user goes back and returns.
void checkLibraryPage(CCDAssistantController& assistant, QDialog* dialog, const char* sheetClass)
{
    auto* sheet = qobject_cast<CCDImportDialogController*>(assistant.mediaController().value<QObject*>());
    QVERIFY(sheet && sheet->inherits(sheetClass));
    // The sheet (and the loading panel it shows over itself) belongs to the modal window.
    QCOMPARE(sheet->parentWidget(), dialog);
    QVERIFY(!sheet->isVisible());
    QVERIFY(waitForLoader());
    QVERIFY(sheet->isImported());
    QWidget* view = embeddedView(dialog);
    QVERIFY(view);
    QVERIFY(!sheet->isAncestorOf(view));
    dialog->resize(dialog->size() + QSize(200, 120));
    QTRY_COMPARE(embeddedView(dialog), view);

    QTest::mouseClick(sheetButton(dialog, "prevButton"), Qt::LeftButton);
    QVERIFY(!assistant.isImportPage());
    QTest::mouseClick(sheetButton(dialog, "nextButton"), Qt::LeftButton);
    QVERIFY(!BackgroundLoader::shared().isProgressLaunching());
    QCOMPARE(assistant.mediaController().value<QObject*>(), sheet);
    QCOMPARE(embeddedView(dialog), view);
}

// The texts of the record lists with the format, in every design element.
QStringList filledTexts(const CCDDocument& document, const QString& format)
{
    QStringList texts;
    const CFTCDDocumentController* list = document.ftDocumentController();
    for (int i = 0; i < list->count(); ++i)
        for (bool back : {false, true})
            for (CFTComponent* component : list->elementAt(i)->GetComponents(0, back))
                if (auto* text = dynamic_cast<CFTTextExt*>(component);
                    text && component->getClassID() == ComponentClass::kLinkedText &&
                    text->GetFormatString().string() == format)
                    texts << text->GetTextBlock()->getContents()->string();
    return texts;
}

struct Holders
{
    QStringList circleTexts;
    QStringList pictureReferences; // of the replaceable pictures
};

Holders holdersOf(const CCDDocument& document)
{
    Holders out;
    const CFTCDDocumentController* list = document.ftDocumentController();
    for (int i = 0; i < list->count(); ++i)
        for (bool back : {false, true})
            for (CFTComponent* component : list->elementAt(i)->GetComponents(0, back)) {
                if (auto* circle = dynamic_cast<CFTACircleText*>(component); circle && circle->isDataHolder())
                    out.circleTexts << CDDString(*circle->GetText()).string();
                if (auto* picture = dynamic_cast<CFTPicture*>(component); picture && picture->isReplaceable())
                    out.pictureReferences << picture->getDataRef().string();
            }
    return out;
}

} // namespace

class TestAssistantSheets : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_folder;

    // Runs the assistant on the template: to the import page (the folder sheet
    // asking for the folders in turn), `onImportPage` there, then Finish.
    // The document the finish makes; null when the run went otherwise.
    std::unique_ptr<CCDDocument>
    finishOnImportPage(const QString& category, const QString& title, const QStringList& folders,
                       const std::function<void(CCDAssistantController&, QDialog*)>& onImportPage)
    {
        CCDAssistantController assistant;
        assistant.setRecentsSource([] { return QStringList(); });
        DialogScript script;
        script.drive(QStringLiteral("Assistant"), [&](QDialog* dialog) {
            dialog->show();
            chooseTemplate(assistant, category, title);
            QTest::mouseClick(sheetButton(dialog, "nextButton"), Qt::LeftButton);
            if (assistant.isImportPage())
                onImportPage(assistant, dialog);
            QTest::mouseClick(sheetButton(dialog, "nextButton"), Qt::LeftButton); // finish
            return dialog->isVisible() ? -98 : dialog->result();
        });
        for (const QString& folder : folders)
            script.answerPanel(QStringLiteral("FinderImportFolder"), sw::DialogRunner::OKButton, {folder});
        if (assistant.showDialog() != 0 || !script.finished())
            return nullptr;
        return assistant.createWizardDocument();
    }

private slots:
    void initTestCase()
    {
        useContentRoots(m_dir, QStringLiteral(SW_BUILT_LIBRARY));
        QVERIFY(writeFile(CCDiTunesImportDialog::libraryPath(),
                          sw::PropertyList::writeXml(sw::test::music::library())));
        QVERIFY(sw::test::writePhotoAlbumFixture());
        sw::CiPhoto::deleteSharedInstance();
        m_folder = m_dir.filePath(QStringLiteral("files"));
        QVERIFY(writeFile(m_folder + QStringLiteral("/alpha notes.txt"), "alpha"));
        QVERIFY(writeFile(m_folder + QStringLiteral("/beta sheet.csv"), "b,e,t,a"));
    }

    void cleanupTestCase() { sw::CiPhoto::deleteSharedInstance(); }

    void musicLibraryLoadsOnceAndFills()
    {
        const auto document =
            finishOnImportPage(QStringLiteral("Music"), QStringLiteral("Album"), {},
                               [](CCDAssistantController& assistant, QDialog* dialog) {
                                   checkLibraryPage(assistant, dialog, "CCDiTunesImportDialog");
                               });
        QVERIFY(document);
        QCOMPARE(document->designElementsCount(), 2u);
        // The first playlist's tracks as the sheet shows them (by artist).
        QCOMPARE(filledTexts(*document, QStringLiteral("#SN")), QStringList{"Other\nThird\nSong"});
        QVERIFY(!document->undoManager()->canUndo());
    }

    void photoLibraryLoadsOnceAndFills()
    {
        const auto document =
            finishOnImportPage(QStringLiteral("Photos"), QStringLiteral("Photo Album"), {},
                               [](CCDAssistantController& assistant, QDialog* dialog) {
                                   checkLibraryPage(assistant, dialog, "CCDiPhotoImportDialog");
                               });
        QVERIFY(document);
        const Holders holders = holdersOf(*document);
        QCOMPARE(holders.circleTexts.size(), 1);
        QVERIFY2(holders.circleTexts.front().startsWith(QStringLiteral("Picture 0")),
                 qPrintable(holders.circleTexts.front()));
        // The four pictures of each design element, the library's first four.
        QCOMPARE(holders.pictureReferences.size(), 8);
        for (const QString& reference : holders.pictureReferences)
            QVERIFY2(reference.startsWith(sw::test::photoLibraryFolder()), qPrintable(reference));
        QCOMPARE(holders.pictureReferences.mid(0, 4), holders.pictureReferences.mid(4, 4));
        QCOMPARE(QSet<QString>(holders.pictureReferences.begin(), holders.pictureReferences.end()).size(), 4);
    }

    void folderChosenEachTimeAndFills()
    {
        const QString empty = m_dir.filePath(QStringLiteral("empty"));
        QVERIFY(QDir().mkpath(empty));
        const auto document =
            finishOnImportPage(QStringLiteral("Files & Data"), QStringLiteral("File List"), {empty, m_folder},
                               [](CCDAssistantController& assistant, QDialog* dialog) {
                                   auto* sheet = qobject_cast<CCDFinderImportDialog*>(
                                       assistant.mediaController().value<QObject*>());
                                   QVERIFY(sheet);
                                   QCOMPARE(sheet->parentWidget(), dialog);
                                   QVERIFY(embeddedView(dialog));
                                   QVERIFY(waitForLoader());
                                   QCOMPARE(sheet->getData().size(), 0);
                                   // Each return to the page asks for the folder again.
                                   QTest::mouseClick(sheetButton(dialog, "prevButton"), Qt::LeftButton);
                                   QTest::mouseClick(sheetButton(dialog, "nextButton"), Qt::LeftButton);
                                   QVERIFY(waitForLoader());
                                   QCOMPARE(assistant.mediaController().value<QObject*>(), sheet);
                                   QCOMPARE(sheet->getData().size(), 2);
                               });
        QVERIFY(document);
        const QStringList texts = filledTexts(*document, QStringLiteral("#FN\t#FS"));
        QVERIFY(!texts.isEmpty());
        for (const QString& text : texts) {
            QVERIFY2(text.contains(QStringLiteral("alpha notes")), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("beta sheet")), qPrintable(text));
        }
    }
};

SW_TEST(TestAssistantSheets)
#include "tst_assistantsheets.moc"
