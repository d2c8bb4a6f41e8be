// The document controller: untitled names, opening a file once, refusals,
// reverting through the alert, closing and quitting with edited documents,
// and the recent documents.
#include "DocumentTesting.h"
#include "TestSupport.h"
#include "document/CCDDocument.h"
#include "document/DocumentController.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

using documenttest::element;

namespace {

// Drives sw::DocumentController with lambdas in place of its dialogs: a test makes a fresh
// controller that knows one document type, opens or creates documents through it, and checks its
// list of documents, the error text or the recent paths. The alert lambda answers with the index
// of a button in the request, and that index decides whether a revert, a close or a quit goes
// ahead. Recent paths are kept under a key of the shared defaults and so outlive a controller,
// which is why init() removes the key before each test.
std::unique_ptr<sw::DocumentController> controller()
{
    auto made = std::make_unique<sw::DocumentController>();
    made->registerDocumentType(CCDDocument::kDocumentType, {CCDDocument::kExtension},
                               [] { return std::make_unique<CCDDocument>(); });
    return made;
}

// A saved document of `pages` elements.
QString savedDocument(const QString& path, int pages = 1)
{
    CCDDocument document;
    // Counts from 1 because a new document already has one element: for 3 pages the loop adds two.
    for (int i = 1; i < pages; ++i)
        document.addDesignElement(element(10));
    // An empty path reports a failed write.
    return document.writeToPath(path) ? path : QString();
}

} // namespace

class TestDocumentController : public QObject
{
    Q_OBJECT
private slots:
    // Without this, refusedFiles() could find paths left by an earlier test where it expects none,
    // and recentDocuments() would not start from an empty list.
    void init() { sw::Defaults::standard().removeObjectForKey(sw::DocumentController::kRecentDocumentsKey); }

    void untitledNames()
    {
        auto documents = controller();
        QStringList names;
        for (int i = 0; i < 3; ++i)
            names.append(documents->openUntitledDocumentOfType()->displayName());
        // The first name carries no number and the second starts at 2; all three documents stay
        // open, so none of the names becomes free again.
        QCOMPARE(names, (QStringList{QStringLiteral("Untitled"), QStringLiteral("Untitled 2"),
                                     QStringLiteral("Untitled 3")}));
        // Only CCDDocument's type is registered, so another name gives null, and the failed
        // attempt leaves the list at three.
        QVERIFY(!documents->openUntitledDocumentOfType(QStringLiteral("OtherType")));
        QCOMPARE(documents->documents().size(), size_t(3));
    }

    void openingAnOpenFileAnswersItsDocument()
    {
        QTemporaryDir folder;
        const QString path = savedDocument(folder.filePath(QStringLiteral("a.slvdoc")));
        auto documents = controller();
        CCDDocument* first = documents->openDocumentWithContentsOfFile(path);
        QVERIFY(first);
        QCOMPARE(documents->openDocumentWithContentsOfFile(path), first);
        // The same file spelled differently: comparing the paths as plain strings would miss it
        // and open a second document on one file.
        QCOMPARE(documents->openDocumentWithContentsOfFile(folder.path() + QStringLiteral("/./a.slvdoc")),
                 first);
        QCOMPARE(documents->documents().size(), size_t(1));
        QCOMPARE(first->displayName(), QStringLiteral("a"));
    }

    void refusedFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        // In the user's words first: what the file is not; the reason after it.
        QTest::newRow("not a property list")
            << "b.slvdoc" << QByteArray("text")
            << "“b.slvdoc” is not a Sleevewright document: it is not a property list";
        // Empty content means that the test writes no file at all, which is how this row gets a
        // missing one.
        QTest::newRow("missing") << "c.slvdoc" << QByteArray()
                                 << "could not be opened: the file does not exist";
        QTest::newRow("unknown type") << "d.txt" << QByteArray("text")
                                      << "“d.txt” is not a Sleevewright document: its type is not known";
    }
    void refusedFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QTemporaryDir folder;
        const QString path = folder.filePath(name);
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        auto documents = controller();
        QString error;
        QVERIFY(!documents->openDocumentWithContentsOfFile(path, &error));
        // The name is looked for separately because the message of the missing file's row does not
        // include it.
        QVERIFY2(error.contains(name) && error.contains(message), qPrintable(error));
        QVERIFY(documents->documents().empty());
        // A file that was refused must not be offered again among the recent ones.
        QVERIFY(documents->recentDocumentPaths().isEmpty());
    }

    void revertAfterAddingAPage_data()
    {
        // The answer is the button's index: 0 is Revert, 1 is Cancel. The file holds 3 pages and
        // the test adds one, so Revert leads back to 3 and Cancel leaves 4.
        QTest::addColumn<int>("answer");
        QTest::addColumn<unsigned>("pages");
        QTest::newRow("revert") << 0 << 3u;
        QTest::newRow("cancel") << 1 << 4u;
    }
    void revertAfterAddingAPage()
    {
        QFETCH(int, answer);
        QFETCH(unsigned, pages);
        QTemporaryDir folder;
        const QString path = savedDocument(folder.filePath(QStringLiteral("a.slvdoc")), 3);
        auto documents = controller();
        QList<sw::AlertButtons> asked;
        documents->setAlertPanel([&](const sw::DocumentAlertRequest& request) {
            // Collected in a list, so that the comparison below also proves the alert was shown
            // exactly once.
            asked.append(request.buttons);
            return answer;
        });
        CCDDocument* document = documents->openDocumentWithContentsOfFile(path);
        QVERIFY(document);
        document->addDesignElement(element(5));
        document->undoManager()->setGroupsByEvent(false);
        // An undo step that does nothing, there to be lost: canUndo() is false after Revert, which
        // empties the stack, and still true after Cancel.
        document->undoManager()->registerUndo(document, [] {});
        QSignalSpy replaced(document, &CCDDocument::listReplaced);
        // The page strip learns of the reverted pages only through this notification.
        int pageCountPosts = 0;
        auto& center = sw::NotificationCenter::defaultCenter();
        // Added after the extra page, so that adding it is not counted, and limited to this
        // document's own posts.
        const auto token = center.addObserver(this, kPageCountChangedNotification, document,
                                              [&](const sw::Notification&) { ++pageCountPosts; });
        QCOMPARE(documents->revertDocumentToSaved(document), answer == 0);
        // The default center outlives this test and the observer writes to a local variable, so it
        // has to be taken out here.
        center.removeObserver(token);
        QCOMPARE(pageCountPosts, answer == 0 ? 1 : 0);
        const sw::AlertButtons revertOrCancel{{QStringLiteral("Revert"), sw::AlertButton::Accept},
                                              {QStringLiteral("Cancel"), sw::AlertButton::Reject}};
        QCOMPARE(asked, QList<sw::AlertButtons>{revertOrCancel});
        QCOMPARE(document->designElementsCount(), pages);
        QCOMPARE(replaced.count(), answer == 0 ? 1 : 0);
        QCOMPARE(document->undoManager()->canUndo(), answer != 0);
        QCOMPARE(document->isDocumentEdited(), answer != 0);
    }

    void closingEditedDocuments_data()
    {
        // The answers 0, 1 and 2 are Save, Don't Save and Cancel, in the order of the buttons
        // checked at the end of the test.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("panelSaves");
        QTest::addColumn<bool>("closed");
        QTest::newRow("save") << 0 << true << true;
        // Save was chosen but no path came back, so nothing could be written and the document
        // stays open with its changes.
        QTest::newRow("save, panel cancelled") << 0 << false << false;
        QTest::newRow("don't save") << 1 << false << true;
        QTest::newRow("cancel") << 2 << false << false;
        // An answer that is none of the buttons (an alert ended otherwise) keeps the work.
        QTest::newRow("no button") << -1 << false << false;
        QTest::newRow("past the buttons") << 3 << false << false;
    }
    void closingEditedDocuments()
    {
        QFETCH(int, answer);
        QFETCH(bool, panelSaves);
        QFETCH(bool, closed);
        QTemporaryDir folder;
        auto documents = controller();
        sw::AlertButtons asked;
        documents->setAlertPanel([&](const sw::DocumentAlertRequest& request) {
            asked = request.buttons;
            return answer;
        });
        const QString target = folder.filePath(QStringLiteral("saved.slvdoc"));
        // An untitled document has no path of its own, so Save has to ask for one; nullopt stands
        // for a cancelled panel.
        documents->setSavePanel([&](const sw::SavePanelRequest&) {
            return panelSaves ? std::optional<QString>(target) : std::nullopt;
        });
        CCDDocument* document = documents->openUntitledDocumentOfType();
        // Makes the document count as edited without registering an undo step, so that closing it
        // has something to ask about.
        document->undoManager()->noteChangeWithoutUndo();
        QCOMPARE(documents->closeDocument(document), closed);
        // Asks the controller and not the document, which may no longer exist once it was closed.
        QCOMPARE(documents->documents().empty(), closed);
        // The file appears only in the row where the panel gave a path; Don't Save closes the
        // document without writing it.
        QCOMPARE(QFileInfo::exists(target), panelSaves);
        // Each button by its meaning: the desktop places them, Escape answers Cancel.
        QCOMPARE(asked, (sw::AlertButtons{{QStringLiteral("Save"), sw::AlertButton::Accept},
                                          {QStringLiteral("Don't Save"), sw::AlertButton::Destructive},
                                          {QStringLiteral("Cancel"), sw::AlertButton::Reject}}));
    }

    void quitStopsAtACancel()
    {
        auto documents = controller();
        // Three edited documents but only two answers: the Cancel at the second must end the
        // round, since a third question would take from an empty list.
        QList<int> answers = {1, 2}; // don't save the first, cancel at the second
        documents->setAlertPanel([&](const sw::DocumentAlertRequest&) { return answers.takeFirst(); });
        for (int i = 0; i < 3; ++i)
            documents->openUntitledDocumentOfType()->undoManager()->noteChangeWithoutUndo();
        QVERIFY(!documents->reviewUnsavedDocumentsForQuit());
        // The first document stays closed although the quit was called off, so two of the three
        // remain.
        QCOMPARE(documents->documents().size(), size_t(2));
        // Don't Save for each document still open, which lets the second attempt finish.
        documents->setAlertPanel([](const sw::DocumentAlertRequest&) { return 1; });
        QVERIFY(documents->reviewUnsavedDocumentsForQuit());
        QVERIFY(documents->documents().empty());
    }

    void recentDocuments()
    {
        QTemporaryDir folder;
        auto documents = controller();
        QStringList paths;
        for (int i = 0; i < 12; ++i)
            paths.append(savedDocument(folder.filePath(QStringLiteral("d%1.slvdoc").arg(i))));
        for (const QString& path : paths)
            QVERIFY(documents->openDocumentWithContentsOfFile(path));
        QStringList expected;
        // Twelve files were opened and the list keeps the last ten, newest first: d11 down to d2,
        // with d0 and d1 pushed out.
        for (int i = 11; i >= 2; --i)
            expected.append(paths.at(i));
        QCOMPARE(documents->recentDocumentPaths(), expected);
        // Opened again: first. Gone from the disk: left out.
        documents->noteNewRecentDocument(paths.at(5));
        QDir(paths.at(11)).removeRecursively();
        // Opening a listed file again moves its entry and does not double it: d5 leaves its place
        // between d6 and d4 and goes to the front.
        expected.removeAll(paths.at(5));
        expected.prepend(paths.at(5));
        expected.removeAll(paths.at(11));
        QCOMPARE(documents->recentDocumentPaths(), expected);
        // A document saved under a new name is recent too.
        CCDDocument* untitled = documents->openUntitledDocumentOfType();
        const QString saved = folder.filePath(QStringLiteral("new.slvdoc"));
        // The save goes through the document and not through a call on the controller, yet the
        // path has to turn up first in the controller's list.
        QVERIFY(untitled->writeToPath(saved));
        QCOMPARE(documents->recentDocumentPaths().first(), saved);
        documents->clearRecentDocuments();
        QVERIFY(documents->recentDocumentPaths().isEmpty());
    }
};

SW_TEST(TestDocumentController)
#include "tst_documentcontroller.moc"
