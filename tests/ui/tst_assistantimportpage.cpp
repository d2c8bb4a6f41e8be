// The assistant's import page over stand-in sheets: each category's own
// sheet made once and embedded, the libraries loaded once and the folder each
// time, and a finish on the import page filling the template.
#include "ContentRoots.h"
#include "DialogScript.h"
#include "TestSupport.h"
#include "app/CCDAssistantController.h"
#include "app/CCDAssistantDesignConroller.h"
#include "app/CCDAssistantImportConroller.h"
#include "document/CCDDocument.h"
#include "foundation/CAEnvironment.h"
#include "import/ui/CCDImportDialogController.h"
#include "kernel/components/CFTTextBlock.h"
#include "kernel/components/CFTTextExt.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "platform/Defaults.h"
#include "platform/text/TextStorage.h"

#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Answers with fixed content and counts its loads. isImported() turns true with the first load,
// and the record carries the category number, so a filled text tells which sheet it came from.
class StandInSheet : public CCDImportDialogController
{
public:
    explicit StandInSheet(int category) : category(category) { view->setObjectName("sheetView"); }
    bool isImported() const override { return loads > 0; }
    QVariantList getData() const override
    {
        return {QVariantMap{{QStringLiteral("Name"), QStringLiteral("Record of %1").arg(category)}}};
    }
    QVariantList getArtWorks() const override
    {
        // The path is empty because the tests just ask whether there are any pictures, not what
        // they show.
        return {QVariantMap{{QStringLiteral("Image Path"), QString()}}};
    }

    const int category;
    // Raised by the load function in Made::row(), not by the sheet itself.
    int loads = 0;
    // Starts as a child of the sheet. The page moves it into its container and is expected to give
    // it back when another category is shown.
    QWidget* view = new QWidget(this);
};

// Stand-ins for the music and photo libraries, loaded once, and the folder, loaded at every setup.
struct Made
{
    // Plain pointers for looking at the sheets; the owner is whoever called make. They may be read
    // just as long as that owner lives.
    std::vector<StandInSheet*> sheets;
    // Copied when Made is constructed, thus before install() can replace the sources.
    const std::vector<CCDAssistantImportConroller::Source> installed = CCDAssistantImportConroller::sources();

    // Describes one source. Category 2 plays the folder: it reloads and offers no pictures. The
    // make function notes the sheet's address before moving the pointer out, as it would be null
    // afterwards. It also captures this, so a Made has to outlive its use as a source. The casts
    // in view and load hold because make creates nothing but StandInSheet.
    CCDAssistantImportConroller::Source row(int category)
    {
        return {
            .category = category,
            .reloads = category == 2,
            .pictures = category != 2,
            .make =
                [this, category] {
                    auto sheet = std::make_unique<StandInSheet>(category);
                    sheets.push_back(sheet.get());
                    return std::unique_ptr<CCDImportDialogController>(std::move(sheet));
                },
            .view = [](CCDImportDialogController& sheet) { return static_cast<StandInSheet&>(sheet).view; },
            .load = [](CCDImportDialogController& sheet) { ++static_cast<StandInSheet&>(sheet).loads; }};
    }
    void install() { CCDAssistantImportConroller::setSources({row(0), row(1), row(2)}); }
    // Puts the real sources back even when a failed check returns early from a test, so later
    // tests do not call into a destroyed Made.
    ~Made() { CCDAssistantImportConroller::setSources(installed); }
};

// Writes a real document rather than a placeholder, because the assistant has to open it and fill
// its text holder. The false result of a failed write reaches the caller.
bool writeMusicTemplate(const QString& path)
{
    auto list = std::make_unique<CFTCDDocumentController>();
    auto* element = new CFTCDDocument;
    auto* text = new CFTTextExt;
    text->InitWithOneTextBlockHavingOrigin({.x = 10, .y = 10, .width = 200, .height = 100});
    text->SetFormatString(CDDString(QStringLiteral("#SN")));
    text->SetDelimeterString(CDDString(QStringLiteral("\n")));
    element->AddObject(text, 0, false);
    list->AddDocument(element);
    list->m_currentIndex = 0;
    QDir().mkpath(QFileInfo(path).path());
    return CCDDocument::withList(std::move(list))->writeToPath(path);
}

} // namespace

// The page tests drive setupImportDialog() directly and count the sheets and loads in Made. The
// last test goes the whole way through the assistant's dialog, from the template written here to
// the filled controller.
class TestAssistantImportPage : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        useContentRoots(m_dir);
        QVERIFY(writeMusicTemplate(CAEnvironment::templatePath() + "/Music/songs.slvdoc"));
    }

    void loading_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("loads"); // after three setups
        QTest::addColumn<bool>("pictures");
        // Three setups load a library once and the folder three times, yet each row expects a
        // single sheet.
        QTest::newRow("music library: once") << 0 << 1 << true;
        QTest::newRow("photo library: once") << 1 << 1 << true;
        QTest::newRow("folder: each time") << 2 << 3 << false;
    }

    void loading()
    {
        QFETCH(int, category);
        QFETCH(int, loads);
        QFETCH(bool, pictures);
        // Declared before the page, so the page is gone before the sources it used are swapped
        // back.
        Made made;
        made.install();
        QWidget container;
        container.resize(300, 200);
        CCDAssistantImportConroller page(&container);
        for (int i = 0; i < 3; ++i)
            page.setupImportDialog(category);
        // Even the folder, loaded afresh each time, reuses its sheet.
        QCOMPARE(made.sheets.size(), size_t(1));
        QCOMPARE(made.sheets.front()->loads, loads);
        QCOMPARE(page.mediaControllerIndex(), category);
        QCOMPARE(page.mediaController(), made.sheets.front());
        QCOMPARE(made.sheets.front()->view->parentWidget(), &container);
        // The view is stretched to the container's 300 by 200.
        QCOMPARE(made.sheets.front()->view->size(), container.size());
        QCOMPARE(page.importedData().size(), 1);
        QCOMPARE(page.importedImages().isEmpty(), !pictures);
    }

    // Each source the application installs makes sheets it knows again (the new document's
    // side panel finds the source by its sheet) and shows them.
    void eachSourceKnowsItsSheets()
    {
        // Without this an empty list would skip the loop and the test would pass having checked
        // nothing.
        QVERIFY(!CCDAssistantImportConroller::sources().empty());
        // Taken by reference because the address is compared below; a copy would never equal the
        // entry that sourceOfSheet() finds.
        for (const CCDAssistantImportConroller::Source& source : CCDAssistantImportConroller::sources()) {
            const std::unique_ptr<CCDImportDialogController> sheet = source.make();
            QVERIFY(sheet);
            QCOMPARE(CCDAssistantImportConroller::sourceOfSheet(*sheet), &source);
            QVERIFY(source.view(*sheet));
        }
    }

    void sheetsKeptAcrossCategories()
    {
        Made made;
        made.install();
        QWidget container;
        CCDAssistantImportConroller page(&container);
        page.setupImportDialog(0);
        page.setupImportDialog(2);
        // Going back to category 0 must find the first sheet again: two sheets in total, and the
        // first still loaded once.
        page.setupImportDialog(0);
        QCOMPARE(made.sheets.size(), size_t(2));
        QCOMPARE(made.sheets[0]->loads, 1);
        // Only the current sheet's view is embedded; the other is back with its sheet.
        QCOMPARE(made.sheets[0]->view->parentWidget(), &container);
        QCOMPARE(made.sheets[1]->view->parentWidget(), made.sheets[1]);
        // No source has category 7, so the page ends up without a current sheet and gives no data,
        // although two loaded sheets exist.
        page.setupImportDialog(7);
        QVERIFY(!page.mediaController());
        QVERIFY(page.importedData().isEmpty());
    }

    void withoutSheets()
    {
        // A copy and not a reference, since the next call empties the list it is taken from.
        const std::vector<CCDAssistantImportConroller::Source> installed =
            CCDAssistantImportConroller::sources();
        CCDAssistantImportConroller::setSources({});
        // Restores the sources on every way out, including the early return of a failed QVERIFY.
        const auto restore = qScopeGuard([&] { CCDAssistantImportConroller::setSources(installed); });
        QWidget container;
        CCDAssistantImportConroller page(&container);
        page.setupImportDialog(0);
        QVERIFY(!page.mediaController());
        QVERIFY(page.importedData().isEmpty());
        QVERIFY(page.importedImages().isEmpty());
    }

    void finishOnTheImportPageFills()
    {
        Made made;
        made.install();
        // The value comes first and the key second. It makes the assistant open in Music, where
        // songs.slvdoc is the one template.
        sw::Defaults::standard().setString(QStringLiteral("Music"), QStringLiteral("FTLastTemplateCategory"));
        CCDAssistantController assistant;
        assistant.setRecentsSource([] { return QStringList(); });
        DialogScript script;
        // Registered before showDialog(), because the steps run while that call is showing the
        // dialog.
        script.drive(QStringLiteral("Assistant"), [&](QDialog* dialog) {
            assistant.windowDidUpdate(dialog);
            auto* next = dialog->findChild<QPushButton*>(QStringLiteral("nextButton"));
            next->click(); // to the import page
            // QVERIFY and QCOMPARE leave with a bare return, which a lambda returning a number
            // does not allow, so they sit in a void lambda of their own. A failure there is
            // recorded, and the script still goes on to the second click.
            [&] {
                QVERIFY(assistant.isImportPage());
                QCOMPARE(assistant.mediaController().value<QObject*>(), made.sheets.front());
            }();
            next->click(); // finish
            // A dialog still open after the second click reports -98 in place of its result.
            return dialog->isVisible() ? -98 : dialog->result();
        });
        QCOMPARE(assistant.showDialog(), 0);
        // Finishing fills from the sheet already on the page and makes no second one.
        QCOMPARE(made.sheets.size(), size_t(1));
        const std::unique_ptr<CFTCDDocumentController> list = assistant.ftDocumentController();
        QVERIFY(list);
        // The cast gives null for any other kind of component, which the next check catches before
        // the text is read.
        auto* text = dynamic_cast<CFTTextExt*>(list->elementAt(0)->GetComponents(0, false).front());
        QVERIFY(text);
        // One record needs no delimiter, and the 0 shows that the Music template led to the sheet
        // of category 0.
        QCOMPARE(text->GetTextBlock()->getContents()->string(), QStringLiteral("Record of 0"));
    }
};

SW_TEST(TestAssistantImportPage)
#include "tst_assistantimportpage.moc"
