// The design page's previews and page strip, and the design element an
// assistant showing presets.
#include "AssistantPreviewPage.h"
#include "ContentRoots.h"
#include "DialogScript.h"
#include "TestSupport.h"
#include "app/CCDAssistantController.h"
#include "app/CCDPagesRadioMode.h"
#include "document/CCDDocument.h"
#include "foundation/CAEnvironment.h"
#include "kernel/catalogues/CCDDesignElementFormat.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "platform/Defaults.h"

#include <QDialog>
#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Writes small template documents into a temporary template root, then drives the design page,
// alone or inside the assistant, and checks which design element becomes active, how many pages
// the strip offers and whether a preview shows. A template is given as a list of type numbers, and
// the expected active indices in the tests are positions in those lists, so changing a list's
// order changes the expectations. The templates are written once at the start and shared by the
// tests, while the remembered category is set back before every test.
bool writeTemplate(const QString& path, const QList<int>& types)
{
    auto list = std::make_unique<CFTCDDocumentController>();
    for (int type : types) {
        auto* element = new CFTCDDocument;
        const auto format = CCDDesignElementFormat::designElementFormat(documentType(type), QString());
        CCDDocument::setDesignElementFormat(format.get(), element, QString());
        list->AddDocument(element);
    }
    // The first element is the current one in the saved document, whatever its type, so a test
    // expecting another index shows that the page made the choice.
    list->m_currentIndex = 0;
    QDir().mkpath(QFileInfo(path).path());
    // The list moves into a temporary document that lives until the write has returned, and a
    // failed write reaches the QVERIFY in initTestCase as false.
    return CCDDocument::withList(std::move(list))->writeToPath(path);
}

using Page = AssistantPreviewPage;

} // namespace

// The temporary directory is a member, so the templates last through all the tests and are removed
// with the object.
class TestAssistantPreviews : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        useContentRoots(m_dir);
        const QString root = CAEnvironment::templatePath();
        // Type 3 sits at index 1 here, at index 1 in "tray and label" and is absent from "no
        // label"; the choice tests rest on these positions.
        QVERIFY(writeTemplate(root + "/General/cover first.slvdoc", {4, 3, 5}));
        QVERIFY(writeTemplate(root + "/General/no label.slvdoc", {4, 5}));
        QVERIFY(writeTemplate(root + "/General/tray and label.slvdoc", {5, 3}));
        QVERIFY(writeTemplate(root + "/Blank/empty.slvdoc", {4, 3}));
    }

    // Qt Test runs this before each test function and each data row. A test that moved to another
    // category, as the Blank one does, therefore can't decide where the next one starts.
    void init() { sw::Defaults::standard().setString(QStringLiteral("General"), "FTLastTemplateCategory"); }

    void chosenTemplate_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("active");
        QTest::addColumn<int>("pages");
        QTest::newRow("the disc label among others") << "cover first" << 1 << 3;
        QTest::newRow("no disc label: the first") << "no label" << 0 << 2;
        QTest::newRow("disc label second") << "tray and label" << 1 << 2;
    }

    // A fresh page settles on type 3 where the template has it and on index 0 otherwise: {4, 3, 5}
    // gives 1, {4, 5} gives 0. The strip has to agree with the page on both the number of pages
    // and the selected one.
    void chosenTemplate()
    {
        QFETCH(QString, name);
        QFETCH(int, active);
        QFETCH(int, pages);
        Page p;
        p.page.reloadData(true, true);
        p.choose(name);
        QCOMPARE(p.page.activeDocument(), active);
        QCOMPARE(p.strip->pageCount(), pages);
        QCOMPARE(p.strip->selectedPage(), active);
        QVERIFY(p.showsPreview());
        const QString path = p.page.documentPath();
        // Valid indices run from 0 to pages - 1. With three pages, index 2 yields a dictionary and
        // index 3 yields none; a path other than the chosen document's yields none even for index
        // 0.
        QVERIFY(p.page.dictionaryForDocumentPath(path, pages - 1));
        QVERIFY(!p.page.dictionaryForDocumentPath(path, pages));
        QVERIFY(!p.page.dictionaryForDocumentPath(path + "x", 0));
    }

    void stripClickIsRemembered()
    {
        Page p;
        p.page.reloadData(true, true);
        p.choose(QStringLiteral("cover first"));
        // Cell 2 of {4, 3, 5} is type 5. The page is then told of the change directly, with the
        // strip as sender.
        p.strip->clickToCell(2);
        p.page.changeDesignElement(p.strip);
        QCOMPARE(p.page.activeDocument(), 2);
        QCOMPARE(p.page.currentDocumentType(), 5);
        // The type last made active is chosen in the next template.
        p.choose(QStringLiteral("tray and label"));
        // Type 5 comes first in {5, 3}, so index 0 is expected where a fresh page would take 1.
        QCOMPARE(p.page.activeDocument(), 0);
        p.choose(QStringLiteral("no label"));
        // In {4, 5} the remembered type 5 is at index 1; without the memory the fallback would be
        // 0.
        QCOMPARE(p.page.activeDocument(), 1);
    }

    // Unlike the test before, nothing calls changeDesignElement here: the click alone has to reach
    // the design controller through the assistant's own connections.
    void stripClickInTheAssistant()
    {
        CCDAssistantController assistant;
        assistant.setRecentsSource([] { return QStringList(); });
        // -1 already means that no document is active, so -2 marks a script that never got as far
        // as reading the value.
        int active = -2;
        DialogScript script;
        script.drive(QStringLiteral("Assistant"), [&](QDialog* dialog) {
            dialog->show();
            dialog->activateWindow();
            // The script's return value comes back from showDialog(), so a window that doesn't
            // become active in time fails the comparison with -1 below.
            if (!QTest::qWaitForWindowActive(dialog))
                return -98;
            auto* table = dialog->findChild<QListWidget*>(QStringLiteral("designTable"));
            table->setCurrentItem(table->findItems(QStringLiteral("cover first"), Qt::MatchExactly).front());
            dialog->findChild<CCDPagesRadioMode*>(QStringLiteral("designElementMatrix"))->clickToCell(2);
            active = assistant.designController()->activeDocument();
            return -1;
        });
        QCOMPARE(assistant.showDialog(), -1);
        QCOMPARE(active, 2);
    }

    // The Blank template holds two elements, yet the page offers no types and an empty strip, and
    // reports -1 as active. The preview still shows, and a change sent from the empty strip must
    // leave the -1 alone.
    void blankShowsNoPages()
    {
        Page p;
        p.page.reloadData(true, true);
        p.page.setCategoryName(QStringLiteral("Blank"));
        QCOMPARE(p.page.documentPath(), CAEnvironment::templatePath() + "/Blank/empty.slvdoc");
        QCOMPARE(p.page.activeDocument(), -1);
        QVERIFY(p.page.availableDocumentTypes().isEmpty());
        QCOMPARE(p.strip->pageCount(), 0);
        QVERIFY(p.showsPreview()); // the first element's
        p.page.changeDesignElement(p.strip);
        QCOMPARE(p.page.activeDocument(), -1);
        QCOMPARE(p.page.currentDocumentType(), 3);
    }

    void noSelectionNoPreview()
    {
        Page p;
        p.page.reloadData(true, true);
        p.table->clearSelection();
        QVERIFY(!p.showsPreview());
        QCOMPARE(p.strip->pageCount(), 0);
    }

    // For "12" both rows expect the first element, which is type 5 in one template and type 4 in
    // the other. On "tray and label" the same template without an ID gives 1, so that pair shows
    // that the ID overrides the usual choice.
    void presets_data()
    {
        QTest::addColumn<QString>("elementID");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("active");
        QTest::newRow("12: the cover") << "12"
                                       << "tray and label" << 0;
        QTest::newRow("12: the cover first") << "12"
                                             << "cover first" << 0;
        QTest::newRow("11: the disc label") << "11"
                                            << "cover first" << 1;
        QTest::newRow("11 without disc label: the first") << "11"
                                                          << "no label" << 0;
        QTest::newRow("none: as chosen") << ""
                                         << "tray and label" << 1;
    }

    void presets()
    {
        QFETCH(QString, elementID);
        QFETCH(QString, name);
        QFETCH(int, active);
        // The row is remembered for the category from the previous choice.
        {
            Page p;
            p.page.reloadData(true, true);
        }
        CCDAssistantController assistant;
        assistant.setRecentsSource([] { return QStringList(); });
        // The remembered row makes the showing start on the named template.
        DialogScript choose;
        // The first showing only selects the row and ends. The same assistant is shown again
        // below, this time with the element ID.
        choose.drive(QStringLiteral("Assistant"), [&](QDialog* dialog) {
            auto* table = dialog->findChild<QListWidget*>(QStringLiteral("designTable"));
            table->setCurrentItem(table->findItems(name, Qt::MatchExactly).front());
            return -1;
        });
        QCOMPARE(assistant.showDialog(), -1);
        int seen = -2;
        DialogScript script;
        script.drive(QStringLiteral("Assistant"), [&](QDialog*) {
            seen = assistant.designController()->activeDocument();
            return -1;
        });
        QCOMPARE(assistant.showDialogWithDesignElement(elementID, QString()), -1);
        // The path is checked before the index, since an equal index in a different template would
        // otherwise pass unnoticed.
        QCOMPARE(assistant.designController()->documentPath(),
                 CAEnvironment::templatePath() + "/General/" + name + ".slvdoc");
        QCOMPARE(seen, active);
    }
};

// The class with Q_OBJECT is declared in a source file, so the moc output has to be included after
// it.
SW_TEST(TestAssistantPreviews)
#include "tst_assistantpreviews.moc"
