// The first untitled document after launch and the assistant from the menu:
// every result of a scripted assistant with the preference on and off, the
// first call and later ones, the prepared list handed to the new document
// (edited, with the paper of the first element naming one) and gone after.
#include "DialogScript.h"
#include "DocumentAppTesting.h"
#include "TestSupport.h"
#include "app/NewDocumentAssistant.h"
#include "foundation/CCDMainPropertiesController.h"
#include "kernel/catalogues/CCDPaperFormat.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "platform/Defaults.h"
#include "platform/PrintInfo.h"
#include "platform/ui/ActionRouter.h"

#include <QMainWindow>

#include <QTemporaryDir>

namespace {

// Runs the application's document controller against a scripted assistant and checks what each
// outcome leaves behind: documents, design elements, edited state, paper, and what the user is
// told. FakeAssistant answers from plain fields, so a test fills them in, hands the fake to an
// apptest::Controller and then sends the request. The preference and the shared controllers
// outlive a single test, so they are set before the controller is built and reset around each row.
// One controller asks its assistant at most once here, and the two larger tests confirm this with
// a second request.
class FakeAssistant : public NewDocumentAssistant
{
public:
    // Counts the calls, so a test can tell an assistant that was not asked from one that was asked
    // and cancelled; both can end in the same plain document.
    int showDialog() override
    {
        ++shown;
        return result;
    }
    // Builds a new list on each call: elements at -1 gives no list, 0 gives a list with nothing in
    // it, 3 gives three disc labels. No list and an empty list are separate cases because callers
    // have to cope with both.
    std::unique_ptr<CFTCDDocumentController> ftDocumentController() override
    {
        if (elements < 0)
            return nullptr;
        auto list = std::make_unique<CFTCDDocumentController>();
        for (int i = 0; i < elements; ++i) {
            auto* element = new CFTCDDocument;
            element->setDocumentType(kDocumentDiscLabel);
            // The format is copied, edited and set back, so its other values stay as the new
            // element had them.
            CFTCDDocument::Format edited = element->format();
            // value() gives an empty name past the end of paperIds, so a test that leaves that
            // list empty gets elements naming no paper.
            edited.paperFormatName = paperIds.value(i);
            element->setFormat(edited);
            list->AddDocument(element);
        }
        list->m_currentIndex = 0;
        return list;
    }
    QVariant mediaController() override { return media; }
    QString selectedDocumentPath() const override { return path; }
    QString templatePath() const override { return chosenTemplate; }
    QString templateError() const override { return refusal; }

    int result = Cancel;
    int elements = -1; // -1: no list
    QStringList paperIds;
    QVariant media;
    QString path;
    QString chosenTemplate;
    QString refusal;
    int shown = 0;
};

} // namespace

class TestNewDocument : public QObject
{
    Q_OBJECT
    QTemporaryDir m_folder;
    // Path of a document written once into m_folder. The folder lasts as long as the test object,
    // so every row can open the same file.
    QString m_saved;

    // The preference is written first and the shared properties controller dropped second, so that
    // a controller left from an earlier row does not stand in for the new value.
    void setAssistantStart(bool on)
    {
        sw::Defaults::standard().setBool(on, QStringLiteral("FTAssistantStart"));
        CCDMainPropertiesController::resetShared();
    }

private slots:
    void initTestCase() { m_saved = apptest::savedDocument(m_folder.path(), QStringLiteral("Saved")); }
    // Runs before each data row. A failure here keeps Qt Test from running the row, so no test
    // goes on with an empty path; resetting the defaults keeps one row's preference out of the
    // next.
    void init()
    {
        QVERIFY(!m_saved.isEmpty());
        sw::Defaults::resetShared();
    }
    void cleanup() { CCDMainPropertiesController::resetShared(); }

    // Pairs a scripted outcome with the document expected from the first request. Results are 0
    // finished, 1 open, 2 blank, 3 recent and -1 cancelled.
    void firstUntitledDocument_data()
    {
        QTest::addColumn<bool>("preference");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("elements"); // of the prepared list; -1 none
        QTest::addColumn<int>("panel");    // the open panel's answer; -1 not shown
        QTest::addColumn<bool>("shown");   // the assistant ran
        QTest::addColumn<int>("designs");  // design elements of the document answered
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("fromFile");
        // Two elements are on offer, yet one design is expected: with the preference off the
        // assistant is not asked and its list is not used.
        QTest::newRow("preference off") << false << 0 << 2 << -1 << false << 1 << false << false;
        QTest::newRow("finished design") << true << 0 << 3 << -1 << true << 3 << true << false;
        QTest::newRow("finished without a list") << true << 0 << -1 << -1 << true << 1 << false << false;
        QTest::newRow("finished with an empty list") << true << 0 << 0 << -1 << true << 1 << false << false;
        QTest::newRow("open") << true << 1 << -1 << 1 << true << 1 << false << true;
        // A cancelled panel still ends in a plain document, because the first request has to
        // produce one.
        QTest::newRow("open, panel cancelled") << true << 1 << -1 << 0 << true << 1 << false << false;
        // As in the cancelled row, two elements are on offer but one design is expected: a list
        // counts with a finished result, not with these.
        QTest::newRow("blank") << true << 2 << 2 << -1 << true << 1 << false << false;
        QTest::newRow("recent") << true << 3 << -1 << -1 << true << 1 << false << true;
        QTest::newRow("cancelled") << true << -1 << 2 << -1 << true << 1 << false << false;
    }
    void firstUntitledDocument()
    {
        QFETCH(bool, preference);
        QFETCH(int, result);
        QFETCH(int, elements);
        QFETCH(int, panel);
        QFETCH(bool, shown);
        QFETCH(int, designs);
        QFETCH(bool, edited);
        QFETCH(bool, fromFile);
        setAssistantStart(preference);
        DialogScript script;
        // 0 scripts a cancelled panel and -1 scripts no panel at all, so the test has to let 0
        // through.
        if (panel >= 0)
            script.answerPanel(QStringLiteral("openDocument"), panel, {m_saved});
        // A finished design that yields no element is told, then a plain document follows.
        if (preference && result == NewDocumentAssistant::Finish && elements <= 0)
            script.answer(QStringLiteral("templateWithoutDesign"), sw::DialogRunner::AlertFirstButtonReturn);
        FakeAssistant assistant;
        assistant.result = result;
        assistant.elements = elements;
        assistant.path = m_saved;
        // The list is there while the document is made, and only then.
        QList<bool> readyWhileMade;
        sw::MainMenu menu;
        // The controller is given the menu, the assistant and a callback that refers to
        // readyWhileMade. All three are declared before it, so they are destroyed after it.
        apptest::Controller controller(
            menu, [&] { readyWhileMade << (CCDMainController::isReadyFTDocumentController() != nullptr); });
        controller.setAssistant(&assistant);
        // Setting an assistant does not count as launching; the flag turns with the first request
        // below.
        QVERIFY(!controller.bLaunched());

        CCDDocument* document = controller.openUntitledDocumentOfType(CCDDocument::kDocumentType, true);
        QVERIFY(document);
        QVERIFY(controller.bLaunched());
        QCOMPARE(assistant.shown, shown ? 1 : 0);
        // An opened or designed document takes the place of the plain one and is not added beside
        // it.
        QCOMPARE(controller.documents().size(), size_t(1));
        QCOMPARE(int(document->designElementsCount()), designs);
        QCOMPARE(document->isDocumentEdited(), edited);
        QCOMPARE(!document->fileName().isEmpty(), fromFile);
        // A single entry shows that the callback ran once for this document. Three designs expect
        // true; the rows with one design expect false, even where the fake had elements to offer.
        QCOMPARE(readyWhileMade, QList<bool>{designs > 1});
        QVERIFY(!CCDMainController::isReadyFTDocumentController());
        QVERIFY(controller.windowOf(document)->window()->isVisible());
        QVERIFY(script.finished());

        // Later requests are plain untitled documents: the assistant does not run again.
        CCDDocument* second = controller.openUntitledDocumentOfType(CCDDocument::kDocumentType, true);
        QCOMPARE(assistant.shown, shown ? 1 : 0);
        QCOMPARE(second->designElementsCount(), 1u);
        QVERIFY(!second->isDocumentEdited());
        QCOMPARE(controller.documents().size(), size_t(2));
    }

    // The first element that names a paper decides. An empty first name passes the choice to the
    // second, which gives a4; an unknown first name ends the search, so the standard size stays
    // although the second name is a known one.
    void finishedDesignTakesPaperAndImport_data()
    {
        QTest::addColumn<QStringList>("paperIds");
        QTest::addColumn<QSizeF>("paper");
        const QSizeF a4 = CCDPaperFormat::paperSizeBySizeType(3);
        const QSizeF standard = sw::PrintInfo::shared().paperSize;
        QTest::newRow("second element names one") << QStringList{"", "Avery L6015"} << a4;
        QTest::newRow("none named") << QStringList{"", ""} << standard;
        QTest::newRow("named nowhere") << QStringList{"Gone Sheet", "Avery L6015"} << standard;
    }
    void finishedDesignTakesPaperAndImport()
    {
        QFETCH(QStringList, paperIds);
        QFETCH(QSizeF, paper);
        setAssistantStart(true);
        FakeAssistant assistant;
        assistant.result = NewDocumentAssistant::Finish;
        assistant.elements = 2;
        assistant.paperIds = paperIds;
        assistant.media = QStringLiteral("music sheet");
        sw::MainMenu menu;
        apptest::Controller controller(menu);
        controller.setAssistant(&assistant);
        QVariantList imports;
        // Connected before the request, since the document is added and its import announced
        // before that call returns. The inner connection is made as soon as the document is added,
        // in time for the announcement.
        connect(&controller, &sw::DocumentController::documentAdded, this, [&](CCDDocument* added) {
            connect(added, &CCDDocument::initImportSources, this,
                    [&](const QVariant& sheet) { imports << sheet; });
        });
        CCDDocument* document = controller.openUntitledDocumentOfType(CCDDocument::kDocumentType, true);
        QCOMPARE(document->designElementsCount(), 2u);
        QCOMPARE(document->printInfo().paperSize, paper);
        // One entry for two elements: the import is announced once per document, with the
        // assistant's value unchanged.
        QCOMPARE(imports, QVariantList{QStringLiteral("music sheet")});
    }

    // Unlike the first untitled request, the menu command makes nothing after a cancel or a
    // finished design without elements, so those rows expect 0 documents.
    void assistantFromTheMenu_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("elements");
        QTest::addColumn<int>("documents");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<QString>("told");    // the alert shown, its message; empty: none
        QTest::addColumn<QString>("refusal"); // why the assistant's template gave no list
        QTest::newRow("finished design") << 0 << 2 << 1 << true << QString() << QString();
        QTest::newRow("finished without a list: told, nothing made")
            << 0 << -1 << 0 << false
            << QStringLiteral("The template \u201cParty Cover\u201d holds no design element: no document was "
                              "made from it.")
            << QString();
        QTest::newRow("finished with an empty list: told, nothing made")
            << 0 << 0 << 0 << false
            << QStringLiteral("The template \u201cParty Cover\u201d holds no design element: no document was "
                              "made from it.")
            << QString();
        // A file that is no document is said to be none, in the words an open uses.
        const QString refused = QStringLiteral(
            "\u201cParty Cover.slvdoc\u201d is not a Sleevewright document: it is not a property list "
            "(invalid UTF-8).");
        // Both columns hold the same text: the assistant's refusal is expected to reach the user
        // word for word, in place of the general message about a template without design elements.
        QTest::newRow("finished, the template no document: told why")
            << 0 << -1 << 0 << false << refused << refused;
        QTest::newRow("open") << 1 << -1 << 1 << false << QString() << QString();
        QTest::newRow("blank") << 2 << -1 << 1 << false << QString() << QString();
        QTest::newRow("recent") << 3 << -1 << 1 << false << QString() << QString();
        QTest::newRow("cancelled: nothing") << -1 << 2 << 0 << false << QString() << QString();
    }
    void assistantFromTheMenu()
    {
        QFETCH(int, result);
        QFETCH(int, elements);
        QFETCH(int, documents);
        QFETCH(bool, edited);
        QFETCH(QString, told);
        QFETCH(QString, refusal);
        setAssistantStart(true);
        DialogScript script;
        if (result == NewDocumentAssistant::Open)
            script.answerPanel(QStringLiteral("openDocument"), sw::DialogRunner::OKButton, {m_saved});
        if (!told.isEmpty())
            script.answer(QStringLiteral("templateWithoutDesign"), sw::DialogRunner::AlertFirstButtonReturn);
        FakeAssistant assistant;
        assistant.result = result;
        assistant.elements = elements;
        assistant.refusal = refusal;
        assistant.path = m_saved;
        // The general message names the template by its file name without folder or extension, so
        // this path appears there as Party Cover.
        assistant.chosenTemplate = QStringLiteral("/templates/Covers/Party Cover.cdt");
        sw::MainMenu menu;
        apptest::Controller controller(menu);
        controller.setAssistant(&assistant);

        // Before any untitled request: the menu's assistant spends the first-call rule.
        QVERIFY(sw::ActionRouter::sendAction(QStringLiteral("runWizard:"), &controller, nullptr));
        QCOMPARE(assistant.shown, 1);
        // Holds after a cancel too, although no document was made.
        QVERIFY(controller.bLaunched());
        QCOMPARE(int(controller.documents().size()), documents);
        // front() needs at least one document, and the rows that make none have no edited state to
        // compare.
        if (documents)
            QCOMPARE(controller.documents().front()->isDocumentEdited(), edited);
        QCOMPARE(script.alerts().size(), told.isEmpty() ? 0 : 1);
        if (!told.isEmpty())
            QCOMPARE(script.alerts().front().messageText, told);
        QVERIFY(!CCDMainController::isReadyFTDocumentController());

        // A plain document is added without asking the assistant: after a cancel the count goes
        // from 0 to 1, after a finished design from 1 to 2.
        QVERIFY(sw::ActionRouter::sendAction(QStringLiteral("newDocument:"), &controller, nullptr));
        QCOMPARE(assistant.shown, 1);
        QCOMPARE(int(controller.documents().size()), documents + 1);
        QVERIFY(script.finished());
    }

    // The preference is on but no assistant is set. The request must still give an untitled
    // document with one design, not fail or return nothing.
    void withoutAssistantPlainDocument()
    {
        setAssistantStart(true);
        sw::MainMenu menu;
        apptest::Controller controller(menu);
        CCDDocument* document = controller.openUntitledDocumentOfType(CCDDocument::kDocumentType, true);
        QCOMPARE(document->designElementsCount(), 1u);
        QCOMPARE(document->displayName(), QStringLiteral("Untitled"));
    }
};

SW_TEST(TestNewDocument)
#include "tst_newdocument.moc"
