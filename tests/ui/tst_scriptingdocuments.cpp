// The scripted document suite and the scripted assistant on an application
// controller with real document windows and a stand-in assistant; the suite's
// answers as a script receives them over a session bus of the test's own.
#include "DialogScript.h"
#include "DocumentAppTesting.h"
#include "ScriptingBus.h"
#include "TestSupport.h"
#include "app/CCDMainWindowController.h"
#include "app/NewDocumentAssistant.h"
#include "app/ScriptingAdaptor.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "platform/Defaults.h"
#include "platform/UndoManager.h"
#include "platform/ui/ActionRouter.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// Gives the first entry of that name, or an empty map when there is none, whose fields then read
// as empty. A saved document goes by its file's name: Scripted.slvdoc is found as "Scripted".
QVariantMap entryNamed(const QVariantList& documents, const QString& name)
{
    for (const QVariant& entry : documents)
        if (entry.toMap().value(QStringLiteral("name")) == name)
            return entry.toMap();
    return {};
}

} // namespace

// Commands are tested along two routes. Calls made straight on m_suite pass an empty message and
// use the returned value; commands sent through m_scripts travel over the bus and may be answered
// later. The adaptor and the bus last for the whole run, while the controller and its windows are
// set up anew for each test.
class TestScriptingDocuments : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    ScriptingBus m_scripts{QStringLiteral("scriptingdocuments")};
    apptest::WindowTestEnvironment m_env;
    // The object that carries the adaptor and that is put on the bus. As the adaptor's parent it
    // is also the reason why m_suite is never deleted here.
    QObject m_application;
    ScriptingAdaptor* m_suite = nullptr;
    bool m_onBus = false;

    // Gives queued work its turn without waiting for anything that is not pending yet.
    void settle() { QCoreApplication::processEvents(); }

    // The answer to the command, once it has come.
    QVariant answered(const QString& command, const QVariantList& arguments = {})
    {
        // The service that answers lives in this same process, so the wait has to keep the event
        // loop turning; a blocking wait would stop the very code that is to reply. After 60
        // seconds without an answer the result is an invalid variant.
        const QDBusPendingCall call = m_scripts.send(command, arguments);
        if (!QTest::qWaitFor([&call] { return call.isFinished(); }, 60000))
            return {};
        return ScriptingBus::answerOf(call);
    }

private slots:
    // One adaptor for the run: the bus library finishes setting it up from the event loop.
    void initTestCase()
    {
        m_suite = new ScriptingAdaptor(&m_application);
        // False when the bus could not be started. Tests that need the bus then skip themselves,
        // and those that call the adaptor directly still run.
        m_onBus = m_scripts.start(&m_application);
    }

    void init()
    {
        m_env.start({});
        // The controller is set for the adaptor class as a whole, and it has to be set again
        // because each test starts a new environment.
        ScriptingAdaptor::setDocumentController(m_env.controller);
    }

    void cleanup()
    {
        // Taken back before the environment stops, the reverse of init(), so the adaptor is not
        // left with a controller that is being taken down.
        ScriptingAdaptor::setDocumentController(nullptr);
        m_env.stop();
    }

    // Follows one document from untitled to saved. A document can be addressed by its display name
    // or, once it has a file, by that file's path.
    void documentsAndSave()
    {
        QVERIFY(m_env.openWindow());
        QCOMPARE(m_suite->documents().size(), 1);
        const QVariantMap untitled = m_suite->documents().front().toMap();
        QCOMPARE(untitled.value("path").toString(), QString());
        QCOMPARE(untitled.value("edited"), QVariant(false));
        // An untitled document has no file of its own; an unknown one is not saved.
        QVERIFY(!m_suite->save(QString(), QString(), QDBusMessage()));
        QVERIFY(!m_suite->save(QStringLiteral("Nothing"), m_dir.filePath("x.slvdoc"), QDBusMessage()));
        // A relative path would land in this process's folder, wherever that is.
        QVERIFY(!m_suite->save(untitled.value("name").toString(), QStringLiteral("Relative.slvdoc"),
                               QDBusMessage()));
        // The refusal must also come before anything is written, so the current folder is checked
        // as well as the answer.
        QVERIFY(!QFileInfo::exists(QStringLiteral("Relative.slvdoc")));
        const QString path = m_dir.filePath(QStringLiteral("Scripted.slvdoc"));
        QVERIFY(m_suite->save(untitled.value("name").toString(), path, QDBusMessage()));
        // The document is looked up under its new name, because saving it as Scripted.slvdoc
        // renamed it.
        const QVariantMap saved = entryNamed(m_suite->documents(), QStringLiteral("Scripted"));
        QCOMPARE(saved.value("path").toString(), path);
        QVERIFY(m_env.controller->recentDocumentPaths().contains(path));
        // Its own file, named by its path.
        QVERIFY(m_suite->save(path, QString(), QDBusMessage()));
    }

    // A script may name any absolute path: what is there and is no document
    // stays as it was, in either form of the document.
    void saveLeavesWhatIsNoDocument_data()
    {
        // The two columns are independent: folder says what already stands at the path, flat says
        // in which form the document would be written. The four rows are all their combinations.
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("flat");
        QTest::newRow("a folder of photos, as a package") << true << false;
        QTest::newRow("a folder of photos, as a flat file") << true << true;
        QTest::newRow("a file of settings, as a package") << false << false;
        QTest::newRow("a file of settings, as a flat file") << false << true;
    }
    void saveLeavesWhatIsNoDocument()
    {
        QFETCH(bool, folder);
        QFETCH(bool, flat);
        QVERIFY(m_env.openWindow());
        const QString name = m_suite->documents().front().toMap().value("name").toString();
        // True makes documents save as one flat file, false as a package folder. The setting is
        // shared by the whole process, so the guard removes it even when a failed check leaves the
        // function early.
        sw::Defaults::standard().setBool(flat, QStringLiteral("FTSaveAsFile"));
        const auto restore =
            qScopeGuard([] { sw::Defaults::standard().removeObjectForKey(QStringLiteral("FTSaveAsFile")); });
        QTemporaryDir dir;
        const QString path = dir.filePath(folder ? QStringLiteral("Photos") : QStringLiteral(".profile"));
        // The file whose contents are watched: a picture inside the folder, or the settings file
        // itself.
        const QString file = folder ? path + QStringLiteral("/beach.jpg") : path;
        QDir().mkpath(folder ? path : dir.path());
        QFile written(file);
        QVERIFY(written.open(QIODevice::WriteOnly));
        written.write("kept");
        written.close();

        // A refusal alone would not be enough. The checks after it show that the path is still the
        // same kind of thing, that its bytes are unchanged, and that the document did not take the
        // path as its own.
        QVERIFY(!m_suite->save(name, path, QDBusMessage()));
        QCOMPARE(QFileInfo(path).isDir(), folder);
        QFile kept(file);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("kept"));
        QCOMPARE(m_suite->documents().front().toMap().value("path").toString(), QString());
    }

    // Two open documents on one file would overwrite each other: the second save is refused.
    void noSaveOverAnotherOpenDocument()
    {
        QVERIFY(m_env.openWindow());
        QVERIFY(m_env.openWindow(2)); // another design: its file would differ
        const QVariantList open = m_suite->documents();
        const QString first = open.at(0).toMap().value("name").toString();
        const QString second = open.at(1).toMap().value("name").toString();
        const QString path = m_dir.filePath(QStringLiteral("Shared.slvdoc"));
        QVERIFY(m_suite->save(first, path, QDBusMessage()));
        // Reads what was saved in either form: doc.thread inside the folder for a package, or the
        // file itself when it is flat. A file that cannot be opened gives an empty array.
        const auto written = [&path] {
            QFile file(QFileInfo(path).isDir() ? QDir(path).filePath(QStringLiteral("doc.thread")) : path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray before = written();
        // Without this the later comparison would also hold between two failed reads, both of them
        // empty.
        QVERIFY(!before.isEmpty());
        // The expected warning has to be announced before the call that logs it. The test also
        // fails if it never appears, so the refusal must come for this reason and not for some
        // other one.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("not saved to .*Shared\\.slvdoc.*uses that file"));
        QVERIFY(!m_suite->save(second, path, QDBusMessage()));
        QCOMPARE(written(), before);
        QVERIFY(entryNamed(m_suite->documents(), second).value("path").toString().isEmpty());
        // Its own file is no other document's.
        QVERIFY(m_suite->save(path, QString(), QDBusMessage()));
    }

    // A close or quit arriving while a dialog works on a document waits until
    // it has ended: the caller waiting in the run goes on with the document.
    // Dialogs over another document or over none hold nothing it frees.
    void closeAndQuitWaitForTheDialogsOfTheirDocument_data()
    {
        QTest::addColumn<bool>("quit");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("ofAnother");
        QTest::addColumn<bool>("waits");
        // In the rows that wait, the dialog works on a document that the command would close. A
        // close looks at its own document only, whereas a quit closes them all and so waits for
        // the dialogs of any of them.
        QTest::newRow("close under Page Setup") << false << "PageSetup" << false << true;
        QTest::newRow("close under the export options") << false << "ExportOptions" << false << true;
        QTest::newRow("close under a sheet of its window") << false << "sheet" << false << true;
        QTest::newRow("close under another document's Page Setup") << false << "PageSetup" << true << false;
        QTest::newRow("quit under Page Setup") << true << "PageSetup" << false << true;
        QTest::newRow("quit under the export options") << true << "ExportOptions" << false << true;
        QTest::newRow("quit under a dialog of no document") << true << "free" << false << false;
    }
    // The command is sent from inside the running dialog. What has happened by then is noted while
    // the dialog is still up, and the outcome is checked once it has ended.
    void closeAndQuitWaitForTheDialogsOfTheirDocument()
    {
        QFETCH(bool, quit);
        QFETCH(QString, dialog);
        QFETCH(bool, ofAnother);
        QFETCH(bool, waits);
        if (!m_onBus)
            QSKIP("no session bus of the test's own (dbus-daemon)");
        CCDMainWindowController* window = m_env.openWindow();
        QVERIFY(window);
        // A second window is opened only for the row whose dialog belongs to another document. The
        // command is still aimed at the first.
        CCDMainWindowController* other = ofAnother ? m_env.openWindow(2) : nullptr;
        QVERIFY(!ofAnother || other);
        // Becomes null when the document is destroyed, which is how the end of the test tells that
        // a close really went through.
        QPointer<CCDDocument> document = window->document();
        const int open = int(m_suite->documents().size());
        // Both counts start at -1, a value no real count has, so a dialog that never ran its
        // script cannot pass for one that did.
        int openDuring = -1;
        int quitsDuring = -1;
        // Optional because a pending call cannot be made empty. It is kept outside the lambda
        // since a held command is answered only after the dialog has gone.
        std::optional<QDBusPendingCall> reply;
        // Runs while the dialog is open. A failed check in here leaves the lambda only; the counts
        // then stay at -1 and the comparisons after the dialog fail too.
        const auto scriptAndWait = [&] {
            reply = quit ? m_scripts.send(QStringLiteral("quit"))
                         : m_scripts.send(QStringLiteral("close"), {document->displayName()});
            if (waits) {
                // Arrived, and what it queued has had its turn: held, so not answered.
                QVERIFY(m_scripts.delivered());
                // No answer is expected in this time. The wait gives a command that wrongly went
                // ahead the chance to show itself.
                QTest::qWait(100);
                QVERIFY(!reply->isFinished());
            } else {
                // Here nothing holds the command, so its answer has to come before the dialog is
                // closed.
                QVERIFY(QTest::qWaitFor([&reply] { return reply->isFinished(); }, 60000));
            }
            // Read before the dialog ends, because a held command runs soon after that and would
            // change both numbers.
            openDuring = int(m_suite->documents().size());
            quitsDuring = m_env.controller->quits;
        };
        DialogScript script;
        if (dialog == QLatin1String("PageSetup")) {
            script.drive(QStringLiteral("PageSetup"), [&](QDialog*) {
                scriptAndWait();
                return int(sw::DialogRunner::OKButton);
            });
            // The receiver decides whose dialog it is: the other window when there is one,
            // otherwise the window the command is aimed at.
            QVERIFY(sw::ActionRouter::sendAction(QStringLiteral("runPageLayout:"), other ? other : window,
                                                 nullptr));
        } else if (dialog == QLatin1String("ExportOptions")) {
            // The options are reached through a button in the export panel, so two dialogs are
            // nested here. The command is sent from the inner one, and cancelling both means that
            // nothing is exported. Both scripts must be in place before the action is sent.
            script.drive(QStringLiteral("Export"), [&](QDialog* panel) {
                panel->findChild<QPushButton*>(QStringLiteral("saveOptions"))->click();
                return int(sw::DialogRunner::CancelButton);
            });
            script.drive(QStringLiteral("ExportOptions"), [&](QDialog*) {
                scriptAndWait();
                return int(sw::DialogRunner::CancelButton);
            });
            QVERIFY(sw::ActionRouter::sendAction(QStringLiteral("saveDocumentTo:"), document, nullptr));
        } else if (dialog == QLatin1String("sheet")) {
            script.drive(QStringLiteral("sheet"), [&](QDialog*) {
                scriptAndWait();
                return int(sw::DialogRunner::CancelButton);
            });
            // A plain dialog will do: what ties it to the document is the window it is attached
            // to.
            QDialog sheet;
            sw::DialogRunner::beginSheet(&sheet, window->window(), QStringLiteral("sheet"));
        } else {
            script.drive(QStringLiteral("free"), [&](QDialog*) {
                scriptAndWait();
                return int(sw::DialogRunner::CancelButton);
            });
            // It has no parent and no document, so a quit has nothing to wait for although a
            // dialog is running.
            QDialog free;
            sw::DialogRunner::runModal(&free, QStringLiteral("free"));
        }
        QVERIFY(script.finished());
        // A held command leaves the count alone. One that went ahead has closed one document, or
        // with a quit all of them: under the other document's Page Setup 2 becomes 1, and under
        // the free dialog 1 becomes 0.
        QCOMPARE(openDuring, waits ? open : open - (quit ? open : 1));
        // Only a quit that did not have to wait has been counted while its dialog was up.
        QCOMPARE(quitsDuring, quit && !waits ? 1 : 0);
        QVERIFY(reply);
        // A held command is put off, not dropped: once the dialog has ended it runs and answers
        // true like the others.
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 60000);
        QCOMPARE(ScriptingBus::answerOf(*reply), QVariant(true));
        if (quit)
            QCOMPARE(m_env.controller->quits, 1);
        else
            QVERIFY(!document);
        // Waiting or not, the end state is the same: a close takes away one document and a quit
        // leaves none.
        QCOMPARE(int(m_suite->documents().size()), quit ? 0 : open - 1);
    }

    void openAndClose_data()
    {
        // This column is the expected answer, not just a statement about the disk: in the relative
        // row the file is there and the open is still refused.
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("relative");
        QTest::newRow("a saved document") << true << false;
        QTest::newRow("no such file") << false << false;
        // Relative to this process's folder, which a script does not share.
        QTest::newRow("a saved document by a relative path") << false << true;
    }

    void openAndClose()
    {
        QFETCH(bool, exists);
        QFETCH(bool, relative);
        if (!m_onBus)
            QSKIP("no session bus of the test's own (dbus-daemon)");
        // The relative row saves a real document first, so that the form of the path is the one
        // thing that can make the open fail.
        QString path = exists || relative ? apptest::savedDocument(m_dir.path(), QStringLiteral("Opened"))
                                          : m_dir.filePath(QStringLiteral("missing.slvdoc"));
        if (relative)
            path = QDir::current().relativeFilePath(path);
        QVERIFY(m_env.openWindow());
        // Answered once it has run.
        QCOMPARE(answered(QStringLiteral("open"), {QStringList{path}}), QVariant(exists));
        // The window opened above counts as well: 2 with the file opened, 1 without it.
        QCOMPARE(m_suite->documents().size(), exists ? 2 : 1);
        if (!exists)
            return;
        // A name that matches no open document answers false and closes nothing. The next call
        // finds the document by its path.
        QCOMPARE(answered(QStringLiteral("close"), {QStringLiteral("Nothing")}), QVariant(false));
        QCOMPARE(answered(QStringLiteral("close"), {path}), QVariant(true));
        QCOMPARE(m_suite->documents().size(), 1);
    }

    // An empty list is not a failure: it answers true, and it makes sure that there is a document
    // to show.
    void openNothingComesForward()
    {
        if (!m_onBus)
            QSKIP("no session bus of the test's own (dbus-daemon)");
        QCOMPARE(answered(QStringLiteral("open"), {QStringList()}), QVariant(true));
        QCOMPARE(m_suite->documents().size(), 1); // none open: an untitled one
        // The same call with a document already open adds none, so the count stays at 1.
        QCOMPARE(answered(QStringLiteral("open"), {QStringList()}), QVariant(true));
        QCOMPARE(m_suite->documents().size(), 1);
    }

    // A close answers what became of the document: kept when the user cancels the question about its
    // changes.
    void closeAnswersWhatTheUserChose_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<int>("review"); // the answer to the question about the changes
        QTest::addColumn<bool>("closed");
        // The 0 is never given as an answer: without changes no reply is prepared, because no
        // question should come up.
        QTest::newRow("no changes: no question") << false << 0 << true;
        QTest::newRow("Don't Save") << true << int(sw::DialogRunner::AlertSecondButtonReturn) << true;
        QTest::newRow("Cancel") << true << int(sw::DialogRunner::AlertThirdButtonReturn) << false;
    }
    void closeAnswersWhatTheUserChose()
    {
        QFETCH(bool, edited);
        QFETCH(int, review);
        QFETCH(bool, closed);
        if (!m_onBus)
            QSKIP("no session bus of the test's own (dbus-daemon)");
        CCDMainWindowController* window = m_env.openWindow();
        QVERIFY(window);
        const QPointer<CCDDocument> document = window->document();
        DialogScript answers;
        if (edited) {
            // Marks the document as edited without leaving a step to undo, which is enough to make
            // the close ask. The reply must be ready before the command is sent, since the
            // question appears while its answer is awaited.
            document->undoManager()->noteChangeWithoutUndo();
            answers.answer(QStringLiteral("reviewChanges"), review);
        }
        QCOMPARE(answered(QStringLiteral("close"), {document->displayName()}), QVariant(closed));
        // Holds only when the prepared reply has been used, so an edited document that closed
        // without asking would fail here.
        QVERIFY(answers.finished());
        QCOMPARE(document.isNull(), closed);
    }

    // A quit answers whether the application ends.
    void quitAnswersWhetherItGoesAhead_data()
    {
        QTest::addColumn<int>("reply"); // the application's answer to whether it may end now
        QTest::addColumn<int>("review");
        QTest::addColumn<bool>("quits");
        QTest::newRow("nothing to ask") << int(CCDMainController::TerminateNow) << 0 << true;
        QTest::newRow("changes not kept")
            << int(CCDMainController::TerminateNow) << int(sw::DialogRunner::AlertSecondButtonReturn) << true;
        QTest::newRow("the user cancels")
            << int(CCDMainController::TerminateNow) << int(sw::DialogRunner::AlertThirdButtonReturn) << false;
        // The application refuses before any document is looked at, so no reply about changes is
        // prepared and the document stays open.
        QTest::newRow("a disc being burnt") << int(CCDMainController::TerminateCancel) << 0 << false;
    }
    void quitAnswersWhetherItGoesAhead()
    {
        QFETCH(int, reply);
        QFETCH(int, review);
        QFETCH(bool, quits);
        if (!m_onBus)
            QSKIP("no session bus of the test's own (dbus-daemon)");
        CCDMainWindowController* window = m_env.openWindow();
        QVERIFY(window);
        // Stands for the application's own say, which comes before the question about changes. A
        // quit goes ahead only when both agree.
        m_env.controller->reply = reply;
        DialogScript answers;
        // A row with a review code gets an edited document and a prepared reply. The others leave
        // the document unchanged, so nothing is asked.
        if (review != 0) {
            window->document()->undoManager()->noteChangeWithoutUndo();
            answers.answer(QStringLiteral("reviewChanges"), review);
        }
        QCOMPARE(answered(QStringLiteral("quit")), QVariant(quits));
        QVERIFY(answers.finished());
        QCOMPARE(m_env.controller->quits, quits ? 1 : 0);
        // A quit that goes ahead has closed its documents. One that was refused or cancelled
        // leaves the window's document open.
        QCOMPARE(m_suite->documents().empty(), quits);
    }

    // Not inside the call that asks for it: from the event loop.
    void aQuitRunsOnceTheCallHasReturned()
    {
        m_suite->quit(QDBusMessage());
        // Still 0 right after the call: the quit is merely queued, so the call can return to its
        // sender first. settle() then lets it run.
        QCOMPARE(m_env.controller->quits, 0);
        settle();
        QCOMPARE(m_env.controller->quits, 1);
    }

    void scriptedAssistant_data()
    {
        QTest::addColumn<QVariantMap>("parameters");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("withList");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("documents");
        QTest::addColumn<bool>("edited");
        const QVariantMap photos{{"catName", "Photos"}, {"designElementID", "11"}};
        // The shown column lists what the assistant was opened with, the design element before the
        // category. The last two columns are the number of documents afterwards and whether the
        // new one counts as edited.
        QTest::newRow("finish: the template, edited") << photos << int(NewDocumentAssistant::Finish) << true
                                                      << QStringList{"11", "Photos"} << 1 << true;
        QTest::newRow("finish without a list: none") << photos << int(NewDocumentAssistant::Finish) << false
                                                     << QStringList{"11", "Photos"} << 0 << false;
        // Missing parameters reach the assistant as two empty strings. The Blank result still
        // makes a document, but an unedited one.
        QTest::newRow("no category: the disc label preset")
            << QVariantMap() << int(NewDocumentAssistant::Blank) << true << QStringList{"", ""} << 1 << false;
        QTest::newRow("cancel: nothing") << photos << int(NewDocumentAssistant::Cancel) << true
                                         << QStringList{"11", "Photos"} << 0 << false;
    }

    void scriptedAssistant()
    {
        QFETCH(QVariantMap, parameters);
        QFETCH(int, result);
        QFETCH(bool, withList);
        QFETCH(QStringList, shown);
        QFETCH(int, documents);
        QFETCH(bool, edited);
        apptest::StandInAssistant assistant;
        assistant.result = result;
        assistant.withList = withList;
        // A finished design that yields nothing is told to the user who finished it.
        DialogScript script;
        // Finishing without a list brings up an alert that has to be answered. In the other rows
        // no reply is prepared, since no dialog is expected.
        if (result == NewDocumentAssistant::Finish && !withList)
            script.answer(QStringLiteral("templateWithoutDesign"), sw::DialogRunner::AlertFirstButtonReturn);
        m_env.controller->setAssistant(&assistant);
        m_env.controller->openAssistantWithParameters(parameters);
        QVERIFY(script.finished());
        // Also shows that the assistant was opened exactly once.
        QCOMPARE(assistant.shown, QList<QStringList>{shown});
        QCOMPARE(int(m_env.controller->documents().size()), documents);
        if (documents == 1) {
            CCDDocument* document = m_env.controller->documents().front().get();
            QCOMPARE(document->isDocumentEdited(), edited);
            // A finished template brings two design elements, the blank document has one.
            QCOMPARE(document->designElementsCount(), result == NewDocumentAssistant::Finish ? 2u : 1u);
        }
        // The assistant lives on this function's stack, so the controller must let go of it before
        // the function ends.
        m_env.controller->setAssistant(nullptr);
    }

    // Asking for the assistant while it is already showing ends that showing with Finish and
    // queues the new one. The new parameters are kept until the event loop opens it.
    void aRunningAssistantFinishesFirst()
    {
        apptest::StandInAssistant assistant;
        assistant.running = true;
        assistant.result = NewDocumentAssistant::Cancel;
        m_env.controller->setAssistant(&assistant);
        m_env.controller->openAssistantWithParameters({{"catName", "General"}, {"designElementID", "11"}});
        // Stopped once, and with Finish rather than Cancel. The result set above belongs to the
        // second showing.
        QCOMPARE(assistant.stopped, QList<int>{NewDocumentAssistant::Finish});
        QVERIFY(assistant.shown.isEmpty()); // not inside the stopped showing
        settle();
        QCOMPARE(assistant.shown, (QList<QStringList>{{"11", "General"}}));
        m_env.controller->setAssistant(nullptr);
    }

    // With an assistant at hand that records each showing, the empty list proves that the blank
    // document was made without it. The document also starts out unedited, so closing it would ask
    // nothing.
    void blankDocumentNeverShowsTheAssistant()
    {
        apptest::StandInAssistant assistant;
        m_env.controller->setAssistant(&assistant);
        QVERIFY(m_env.controller->openBlankDocument());
        QVERIFY(assistant.shown.isEmpty());
        QVERIFY(!m_env.controller->documents().front()->isDocumentEdited());
        m_env.controller->setAssistant(nullptr);
    }
};

// The test class is declared in this source file, so its moc output has to be included here for
// the signals and slots machinery to be built.
SW_TEST(TestScriptingDocuments)
#include "tst_scriptingdocuments.moc"
