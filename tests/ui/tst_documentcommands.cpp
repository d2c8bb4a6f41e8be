// The document commands end to end through the responder chain and real
// windows: New, Open by panel, path, recent list and command line (an open
// file comes to the front; failures named in an alert), Save, Save As,
// Revert, Close with Save / Don't Save / Cancel, and quitting with the
// print controllers' 0/1/2 and the review of edited documents (on the screen,
// Escape keeps them), also while a panel or sheet over a document is on the screen.
#include "DialogScript.h"
#include "DocumentAppTesting.h"
#include "TestSupport.h"
#include "canvas/CCDDocView.h"
#include "platform/Defaults.h"
#include "platform/UndoManager.h"
#include "platform/ui/ActionRouter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <optional>

using apptest::Controller;
using sw::ActionRouter;
using sw::DialogRunner;

namespace {

// Names the receiver outright, so a test does not depend on which window is active. The result
// tells whether the action was taken, not whether it got its way: a close that the user cancels
// still returns true.
bool send(const QString& selector, QObject* target)
{
    return ActionRouter::sendAction(selector, target, nullptr);
}

// Makes the document count as edited through its undo manager and leaves the content alone, so
// that a test can reach the "save changes?" paths. Tests that compare content have to change it
// themselves, as revert() does with an extra design element.
void markEdited(CCDDocument* document)
{
    document->undoManager()->noteChangeWithoutUndo();
}

} // namespace

// The folder and the saved document in it are shared by the whole run, while the menu is made anew
// for each test. Tests open m_saved but do not save over it, since later ones count on its two
// design elements; a test that writes picks a file name of its own. Controllers live on a test's
// stack and refer to the menu, so they are gone before cleanup() deletes it.
class TestDocumentCommands : public QObject
{
    Q_OBJECT
    QTemporaryDir m_folder;
    QString m_saved; // two design elements
    sw::MainMenu* m_menu = nullptr;

    QString path(const QString& name) const { return m_folder.filePath(name); }

private slots:
    void initTestCase() { m_saved = apptest::savedDocument(m_folder.path(), QStringLiteral("Saved"), 1); }
    // Runs before each test function and again before each data row, so a setting such as
    // FTSaveAsFile changed by one row does not reach the next.
    void init()
    {
        // initTestCase() stores the path without looking at it. Checked here, a missing file fails
        // the test before its body runs.
        QVERIFY(!m_saved.isEmpty());
        sw::Defaults::resetShared();
        m_menu = new sw::MainMenu;
    }
    void cleanup()
    {
        delete m_menu;
        // Should the next init() stop at its first check, no new menu is made and cleanup() still
        // runs; with the null pointer its delete does nothing instead of freeing the old menu
        // twice.
        m_menu = nullptr;
    }

    // The first untitled document carries no number and the second gets 2. The "[*]" is Qt's
    // placeholder for the modified mark: windowTitle() returns it as it was set, even though the
    // screen does not show it.
    void newDocumentsAreNumbered()
    {
        Controller controller(*m_menu);
        QVERIFY(send(QStringLiteral("newDocument:"), &controller));
        QVERIFY(send(QStringLiteral("newDocument:"), &controller));
        QCOMPARE(controller.documents().size(), size_t(2));
        QCOMPARE(controller.windowOf(controller.documents()[0].get())->window()->windowTitle(),
                 QStringLiteral("Untitled[*]"));
        QCOMPARE(controller.windowOf(controller.documents()[1].get())->window()->windowTitle(),
                 QStringLiteral("Untitled 2[*]"));
        for (const auto& document : controller.documents())
            QVERIFY(controller.windowOf(document.get())->window()->isVisible());
    }

    void openByPanelOnce()
    {
        Controller controller(*m_menu);
        DialogScript script;
        // Two answers are queued because the panel is shown twice, both times choosing the same
        // file.
        script.answerPanel(QStringLiteral("openDocument"), DialogRunner::OKButton, {m_saved});
        script.answerPanel(QStringLiteral("openDocument"), DialogRunner::OKButton, {m_saved});
        QVERIFY(send(QStringLiteral("openDocument:"), &controller));
        QCOMPARE(controller.documents().size(), size_t(1));
        CCDDocument* document = controller.documents().front().get();
        QCOMPARE(document->designElementsCount(), 2u);
        QMainWindow* window = controller.windowOf(document)->window();
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Saved[*]"));
        // The panel filters by the bare extension, without a dot.
        QCOMPARE(script.panels().first().fileTypes, QStringList{QStringLiteral("slvdoc")});

        // Again: the open one comes to the front, no second copy.
        window->hide();
        // The window was hidden just before, so finding it visible afterwards shows that this
        // second open brought it back rather than that it had simply stayed up.
        QVERIFY(send(QStringLiteral("openDocument:"), &controller));
        QCOMPARE(controller.documents().size(), size_t(1));
        QVERIFY(window->isVisible());

        // The recent list shows it and opens it.
        controller.applicationDidFinishLaunching();
        QMenu* recent = m_menu->recentDocumentsMenu();
        QCOMPARE(recent->actions().first()->text(), QStringLiteral("Saved.slvdoc"));
        // The item shows the short file name but carries the full path. The path is canonical, so
        // the comparison also holds where the temporary folder is reached through a symbolic link.
        QCOMPARE(ActionRouter::representedObject(recent->actions().first()).toString(),
                 QFileInfo(m_saved).canonicalFilePath());
        QVERIFY(script.finished());
    }

    // Print and Export are the document's: they reach it past its window.
    void documentCommandsReachTheDocument()
    {
        Controller controller(*m_menu);
        CCDDocument* document = controller.openUntitledDocumentOfType(CCDDocument::kDocumentType, true);
        QMainWindow* window = controller.windowOf(document)->window();
        window->activateWindow();
        // The lookups below are given no target and start from the active window, so they would
        // find nothing of this document if they ran before the window became active.
        QVERIFY(QTest::qWaitForWindowActive(window));
        // Three stops along one chain: printing and exporting are answered by the document, saving
        // by its window controller, and New by the application's controller at the end.
        for (const char* selector : {"printDocument:", "saveDocumentTo:"})
            QCOMPARE(ActionRouter::targetForAction(QLatin1String(selector)), document);
        QCOMPARE(ActionRouter::targetForAction(QStringLiteral("saveDocument:")),
                 controller.windowOf(document));
        QCOMPARE(ActionRouter::targetForAction(QStringLiteral("newDocument:")), &controller);
    }

    void openFailureIsNamed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // empty: no file
        QTest::newRow("missing") << "Gone.slvdoc" << QByteArray();
        QTest::newRow("unknown type") << "Notes.txt" << QByteArray("text");
        QTest::newRow("damaged") << "Damaged.slvdoc" << QByteArray("not a document");
    }
    // Three ways for an open to fail: no such file, a type the application does not know, and a
    // known type with unreadable content. In each case one alert names the file and no half-opened
    // document stays in the list.
    void openFailureIsNamed()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        const QString file = path(name);
        if (!content.isEmpty()) {
            // The QFile goes out of scope with this block, which flushes and closes it before the
            // open command reads the same path.
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(content);
        }
        Controller controller(*m_menu);
        DialogScript script;
        script.answerPanel(QStringLiteral("openDocument"), DialogRunner::OKButton, {file});
        script.answer(QStringLiteral("openFailed"), DialogRunner::AlertFirstButtonReturn);
        QVERIFY(send(QStringLiteral("openDocument:"), &controller));
        QVERIFY(controller.documents().empty());
        QVERIFY(script.finished());
        // Looks for the file's name and not the full wording, and prints the message when the name
        // is not in it.
        QVERIFY2(script.alerts().first().messageText.contains(name),
                 qPrintable(script.alerts().first().messageText));
    }

    // Two separate scopes, so the first controller is gone before the second one attaches to the
    // same menu.
    void commandLinePaths()
    {
        {
            Controller controller(*m_menu);
            controller.openFiles({m_saved});
            // Exactly one document: a path that opens must not bring an untitled document along
            // with it.
            QCOMPARE(controller.documents().size(), size_t(1));
            QCOMPARE(controller.documents().front()->fileName(), QFileInfo(m_saved).canonicalFilePath());
        }
        {
            // Nothing opens: the error, then a new document to work in.
            Controller controller(*m_menu);
            DialogScript script;
            script.answer(QStringLiteral("openFailed"), DialogRunner::AlertFirstButtonReturn);
            controller.openFiles({path(QStringLiteral("Nowhere.slvdoc"))});
            QCOMPARE(controller.documents().size(), size_t(1));
            // An empty file name marks the document as an untitled one, not a remnant of the path
            // that failed.
            QVERIFY(controller.documents().front()->fileName().isEmpty());
            QVERIFY(script.finished());
        }
    }

    // Follows one document through its life: untitled and edited, saved under a name, closed, then
    // opened again from the recent list. The steps build on each other, so the order matters.
    void saveCloseAndReopen()
    {
        Controller controller(*m_menu);
        DialogScript script;
        CCDDocument* document = controller.openUntitledDocumentOfType(CCDDocument::kDocumentType, true);
        sw::WindowController* window = controller.windowOf(document);
        markEdited(document);
        QVERIFY(window->window()->isWindowModified());
        const QString file = path(QStringLiteral("Label.slvdoc"));
        script.answerPanel(QStringLiteral("saveDocument"), DialogRunner::OKButton, {file});
        QVERIFY(send(QStringLiteral("saveDocument:"), window));
        // With the settings freshly reset a document is written as a folder, not as a single file,
        // hence isDir() and not isFile().
        QVERIFY(QFileInfo(file).isDir());
        QVERIFY(!document->isDocumentEdited());
        QVERIFY(!window->window()->isWindowModified());
        QCOMPARE(window->window()->windowTitle(), QStringLiteral("Label[*]"));

        // Saved and unchanged: closing asks nothing.
        QVERIFY(window->window()->close());
        QVERIFY(controller.documents().empty());

        // The file was not opened from disk before this point, so its place at the head of the
        // list comes from the save.
        QAction* item = m_menu->recentDocumentsMenu()->actions().first();
        item->trigger();
        QCOMPARE(controller.documents().size(), size_t(1));
        QCOMPARE(controller.documents().front()->displayName(), QStringLiteral("Label"));
        QVERIFY(script.finished());
    }

    // Each save names its command in the panel's title and offers both forms of
    // a document; the form chosen is written and followed by later saves.
    void savePanelTitleAndForm_data()
    {
        // The command is sent as a selector; the title is what the save panel must show for it.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("form"); // 0 folder, 1 single file
        QTest::newRow("save as, folder") << "saveDocumentAs:"
                                         << "Save As" << 0;
        QTest::newRow("save as, single file") << "saveDocumentAs:"
                                              << "Save As" << 1;
        QTest::newRow("template") << "saveDocumentAsTemplate:"
                                  << "Save as Template" << 1;
        QTest::newRow("collage") << "saveDocumentAsCollage:"
                                 << "Save as Collage" << 0;
    }
    // Starts each row with the setting on the opposite form, so the choice made in the panel has
    // to change something. For form 0 (folder) FTSaveAsFile starts true, the panel must come up
    // with index 1, the row picks index 0, and afterwards a folder is on disk and the setting is
    // false.
    void savePanelTitleAndForm()
    {
        QFETCH(QString, command);
        QFETCH(QString, title);
        QFETCH(int, form);
        sw::Defaults::standard().setBool(form == 0, QStringLiteral("FTSaveAsFile"));
        Controller controller(*m_menu);
        DialogScript script;
        CCDDocument* document = controller.openUntitledDocumentOfType(CCDDocument::kDocumentType, true);
        // The row's tag goes into the name, so rows do not find each other's files in the shared
        // folder.
        const QString file = path(QStringLiteral("Form %1.slvdoc").arg(QTest::currentDataTag()));
        // Stays -1 if the panel's accessory is not reached, a value that 1 - form cannot take.
        int shown = -1;
        // The callback works on the panel's accessory view before the panel is answered with OK. A
        // failing check inside it leaves just the callback, but QtTest still records the failure
        // for the row.
        script.drivePanel(QStringLiteral("saveDocument"),
                          [&](QWidget* accessory) {
                              auto* formats =
                                  accessory ? accessory->findChild<QComboBox*>(QStringLiteral("_saveFormat"))
                                            : nullptr;
                              QVERIFY(formats);
                              shown = formats->currentIndex();
                              QCOMPARE(formats->count(), 2);
                              formats->setCurrentIndex(form);
                          },
                          DialogRunner::OKButton, {file});
        // Along the window's chain: the window controller answers Save As, the document the others.
        QObject* responder =
            command == "saveDocumentAs:" ? static_cast<QObject*>(controller.windowOf(document)) : document;
        QVERIFY(send(command, responder));
        QVERIFY(script.finished());
        QCOMPARE(script.panels().first().title, title);
        QCOMPARE(shown, 1 - form); // the form the setting held
        QCOMPARE(QFileInfo(file).isDir(), form == 0);
        QCOMPARE(QFileInfo(file).isFile(), form == 1);
        QCOMPARE(sw::Defaults::standard().boolForKey(QStringLiteral("FTSaveAsFile")), form == 1);
    }

    // Cancelling the panel must leave things as they were: still edited, still without a file
    // name.
    void saveAsCancelledKeepsTheDocument()
    {
        Controller controller(*m_menu);
        DialogScript script;
        CCDDocument* document = controller.openUntitledDocumentOfType(CCDDocument::kDocumentType, true);
        markEdited(document);
        script.answerPanel(QStringLiteral("saveDocument"), DialogRunner::CancelButton);
        QVERIFY(send(QStringLiteral("saveDocumentAs:"), controller.windowOf(document)));
        QVERIFY(document->isDocumentEdited());
        QVERIFY(document->fileName().isEmpty());
        QVERIFY(script.finished());
    }

    // The file holds two designs and the test adds a third. Reverting reads the file again and
    // gives 2; cancelling keeps 3.
    void revert_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<unsigned>("designs");
        QTest::newRow("revert") << int(DialogRunner::AlertFirstButtonReturn) << 2u;
        QTest::newRow("cancel") << int(DialogRunner::AlertSecondButtonReturn) << 3u;
    }
    void revert()
    {
        QFETCH(int, answer);
        QFETCH(unsigned, designs);
        Controller controller(*m_menu);
        DialogScript script;
        CCDDocument* document = controller.openDocumentWithContentsOfFile(m_saved, true);
        CCDMainWindowController* window = controller.windowOf(document);
        // A loose action that carries the selector is enough to ask the window controller about
        // the menu item; no real menu is involved.
        QAction revertItem;
        ActionRouter::adopt(&revertItem, QStringLiteral("revertDocumentToSaved:"));
        // Nothing has changed since the file was opened, so there is nothing to go back to and the
        // item is off.
        QVERIFY(!window->validateMenuItem(&revertItem));
        document->addDesignElement(std::make_unique<CFTCDDocument>());
        markEdited(document);
        QVERIFY(window->validateMenuItem(&revertItem));
        script.answer(QStringLiteral("revertToSaved"), answer);
        QVERIFY(send(QStringLiteral("revertDocumentToSaved:"), window));
        QCOMPARE(document->designElementsCount(), designs);
        // The expected count also tells the row apart: with 3 designs the revert was cancelled and
        // the document must still be edited, with 2 it must be unedited.
        QCOMPARE(document->isDocumentEdited(), designs == 3u);
        QVERIFY(script.finished());
    }

    // Revert to Saved reads the file again into the same window, which keeps its zoom and place.
    void revertKeepsZoomAndPlace()
    {
        Controller controller(*m_menu);
        DialogScript script;
        CCDDocument* document = controller.openDocumentWithContentsOfFile(m_saved, true);
        CCDMainWindowController* window = controller.windowOf(document);
        // The scroll bars have usable ranges once the window is laid out on the screen, so the
        // test waits for that before it reads their maximum.
        QVERIFY(QTest::qWaitForWindowExposed(window->window()));
        CCDDocView* canvas = window->canvas();
        // A zoom of the user's own, no fit mode.
        canvas->setZoom100(nullptr);
        // The value is a percentage: 209 is read back below as a zoom of 2.09, which neither the
        // 100% setting nor a fallback to it would give.
        canvas->setZoomByValue(209);
        // A QScrollArea puts its widget inside a viewport, so the area is two parents up from the
        // canvas.
        auto* area = qobject_cast<QScrollArea*>(canvas->parentWidget()->parentWidget());
        QVERIFY(area);
        QScrollBar* across = area->horizontalScrollBar();
        QScrollBar* down = area->verticalScrollBar();
        // A third across and half down: different fractions, so the two directions are not
        // mistaken for each other.
        across->setValue(across->maximum() / 3);
        down->setValue(down->maximum() / 2);
        const QPoint place(across->value(), down->value());
        // With a range of zero both values would be 0 and the comparison at the end would pass
        // without showing anything.
        QVERIFY(place.x() > 0 && place.y() > 0);
        markEdited(document);
        script.answer(QStringLiteral("revertToSaved"), DialogRunner::AlertFirstButtonReturn);
        QVERIFY(send(QStringLiteral("revertDocumentToSaved:"), window));
        QVERIFY(script.finished());
        QVERIFY(!document->isDocumentEdited());
        // The canvas and scroll bars are the pointers taken before the revert, so this also relies
        // on the window keeping its widgets while the document's content is replaced.
        QCOMPARE(canvas->zoom(), 2.09);
        QCOMPARE(QPoint(across->value(), down->value()), place);
    }

    // The window closes in two cases: the save went through, or the changes were given up.
    // Cancelling the save panel counts as cancelling the close, and so does an alert that ends
    // without an answer, so changes are not lost by accident.
    void closeAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saveOK");
        QTest::addColumn<bool>("closed");
        QTest::newRow("save") << int(DialogRunner::AlertFirstButtonReturn) << true << true;
        QTest::newRow("save, panel cancelled") << int(DialogRunner::AlertFirstButtonReturn) << false << false;
        QTest::newRow("don't save") << int(DialogRunner::AlertSecondButtonReturn) << false << true;
        QTest::newRow("cancel") << int(DialogRunner::AlertThirdButtonReturn) << false << false;
        QTest::newRow("alert aborted: cancel") << int(DialogRunner::RunAbortedResponse) << false << false;
    }
    void closeAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, saveOK);
        QFETCH(bool, closed);
        Controller controller(*m_menu);
        DialogScript script;
        CCDDocument* document = controller.openUntitledDocumentOfType(CCDDocument::kDocumentType, true);
        QMainWindow* window = controller.windowOf(document)->window();
        markEdited(document);
        const QString file = path(QStringLiteral("Closing %1.slvdoc").arg(QTest::currentDataTag()));
        script.answer(QStringLiteral("reviewChanges"), answer);
        // Saving an untitled document needs a file name, so a panel follows the alert when Save is
        // chosen. The other answers must not bring one up, and none is scripted for them.
        if (answer == DialogRunner::AlertFirstButtonReturn)
            script.answerPanel(QStringLiteral("saveDocument"),
                               saveOK ? DialogRunner::OKButton : DialogRunner::CancelButton, {file});
        // True in every row, also where the window stays open: the command was handled either way.
        QCOMPARE(send(QStringLiteral("performClose:"), window), true);
        QCOMPARE(controller.documents().empty(), closed);
        QCOMPARE(window->isVisible(), !closed);
        // The "save" row is the one that may leave a file behind; a cancelled panel must not write
        // to the path it was offered.
        QCOMPARE(QFileInfo::exists(file), saveOK);
        QVERIFY(script.finished());
        using Role = sw::AlertButton::Role;
        // The order matters as much as the titles, because the rows above answer by position:
        // first is Save, second Don't Save, third Cancel.
        QCOMPARE(script.alerts().first().buttons,
                 (sw::AlertButtons{{QStringLiteral("Save"), Role::Accept},
                                   {QStringLiteral("Don't Save"), Role::Destructive},
                                   {QStringLiteral("Cancel"), Role::Reject}}));
    }

    // Two documents are open in each row, one edited and one not, so "remaining" is 2 when the
    // quit is called off and 0 when it goes through. Where the print controllers hold it back, the
    // user must not be asked about changes at all.
    void quitReviewsDocuments_data()
    {
        QTest::addColumn<int>("reply");     // the print controllers' answer
        QTest::addColumn<int>("lateReply"); // -1 none, 0 stay, 1 quit
        QTest::addColumn<int>("review");    // the answer about the edited document; 0: not asked
        QTest::addColumn<int>("quits");
        QTest::addColumn<int>("remaining");
        const int dontSave = DialogRunner::AlertSecondButtonReturn;
        const int cancel = DialogRunner::AlertThirdButtonReturn;
        QTest::newRow("printing: cancel") << 0 << -1 << 0 << 0 << 2;
        QTest::newRow("now, don't save") << 1 << -1 << dontSave << 1 << 0;
        // Cancelling the review keeps both documents, the unedited one included.
        QTest::newRow("now, review cancelled") << 1 << -1 << cancel << 0 << 2;
        QTest::newRow("later, then quit") << 2 << 1 << dontSave << 1 << 0;
        QTest::newRow("later, then stay") << 2 << 0 << 0 << 0 << 2;
        // Without a late reply the quit stays pending: nothing is asked, closed or ended.
        QTest::newRow("later, no reply yet") << 2 << -1 << 0 << 0 << 2;
    }
    void quitReviewsDocuments()
    {
        QFETCH(int, reply);
        QFETCH(int, lateReply);
        QFETCH(int, review);
        QFETCH(int, quits);
        QFETCH(int, remaining);
        Controller controller(*m_menu);
        // Sets what the print controllers will answer; it has to be in place before terminate: is
        // sent.
        controller.reply = reply;
        DialogScript script;
        CCDDocument* edited = controller.openUntitledDocumentOfType(CCDDocument::kDocumentType, true);
        markEdited(edited);
        controller.openDocumentWithContentsOfFile(m_saved, true);
        // A 0 means that no question may come, so nothing is queued for it.
        if (review)
            script.answer(QStringLiteral("reviewChanges"), review);
        QVERIFY(send(QStringLiteral("terminate:"), &controller));
        // The reply arrives after terminate: has returned, as it would from a print job that
        // finishes later. With reply 2 and lateReply 1 the review starts here, Don't Save lets the
        // edited document go, and the application quits once.
        if (lateReply >= 0)
            controller.replyToApplicationShouldTerminate(lateReply == 1);
        QCOMPARE(controller.quits, quits);
        QCOMPARE(int(controller.documents().size()), remaining);
        QVERIFY(script.finished());
    }

    // The question about an edited document's changes, on the screen: Escape and Cancel keep the
    // document (and the application running), Don't Save lets it go.
    void questionAboutChangesOnScreen_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("answer"); // a button's title; empty: Escape
        QTest::addColumn<bool>("kept");
        // Two commands with three answers each make six rows. Both commands must ask the same
        // question and treat Escape like Cancel.
        for (const char* command : {"terminate:", "performClose:"}) {
            QTest::addRow("%s Escape", command) << command << QString() << true;
            QTest::addRow("%s Cancel", command) << command << QStringLiteral("Cancel") << true;
            QTest::addRow("%s Don't Save", command) << command << QStringLiteral("Don't Save") << false;
        }
    }
    void questionAboutChangesOnScreen()
    {
        QFETCH(QString, command);
        QFETCH(QString, answer);
        QFETCH(bool, kept);
        Controller controller(*m_menu);
        CCDDocument* document = controller.openUntitledDocumentOfType(CCDDocument::kDocumentType, true);
        QMainWindow* window = controller.windowOf(document)->window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        markEdited(document);
        DialogRunner::Handler* scripted = DialogRunner::handler();
        // With no handler installed the dialogs come up for real, so the test works the message
        // box with key presses and clicks.
        DialogRunner::setHandler(nullptr);
        // A failed check returns from the function early; the guard puts the former handler back
        // on that way out too, so later tests stay scripted.
        const auto restore = qScopeGuard([scripted] { DialogRunner::setHandler(scripted); });
        QString asked;
        // Set up before the command is sent, because send() does not return until the box is
        // answered. The timer fires inside the box's own event loop.
        QTimer::singleShot(0, [&] {
            // The timer may fire before the box is up, so this waits for it instead of looking
            // once.
            QTRY_VERIFY(QApplication::activeModalWidget());
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            asked = box->text();
            if (answer.isEmpty())
                QTest::keyClick(box, Qt::Key_Escape);
            // Finds the button by its title and not its position, so the test reads the box as a
            // user would. For Escape the answer is empty and no button is clicked.
            for (QAbstractButton* button : box->buttons())
                if (!answer.isEmpty() && button->text() == answer)
                    button->click();
        });
        QObject* target =
            command == QLatin1String("terminate:") ? static_cast<QObject*>(&controller) : window;
        QVERIFY(send(command, target));
        // Also fails when no box came up, since the text is then still empty.
        QVERIFY(asked.startsWith(QStringLiteral("Do you want to save the changes")));
        QCOMPARE(controller.documents().size(), size_t(kept ? 1 : 0));
        // Closing a window does not quit here, so one quit is expected for terminate: with Don't
        // Save and none otherwise.
        QCOMPARE(controller.quits, command == QLatin1String("terminate:") && !kept ? 1 : 0);
        if (kept)
            QVERIFY(window->isVisible() && document->isDocumentEdited());
    }

    // A quit arriving while a panel or sheet over a document is on the screen
    // (a session's TERM under File > Export) ends it; the documents are
    // reviewed and closed once the caller waiting in it has gone on, never
    // under it, and the application quits.
    void quitUnderARunOverADocument_data()
    {
        QTest::addColumn<QString>("run");
        QTest::addColumn<bool>("edited");
        QTest::newRow("the export panel") << "export" << false;
        QTest::newRow("the export panel, edited document") << "export" << true;
        QTest::newRow("the print sheet") << "print" << false;
        QTest::newRow("a sheet of the window") << "sheet" << false;
        QTest::newRow("an alert sheet, edited document") << "alert" << true;
    }
    void quitUnderARunOverADocument()
    {
        QFETCH(QString, run);
        QFETCH(bool, edited);
        Controller controller(*m_menu);
        // A guarded pointer, because the document is destroyed during the test: it turns null
        // then, which the checks below use to tell whether the document is still alive.
        QPointer<CCDDocument> document =
            controller.openUntitledDocumentOfType(CCDDocument::kDocumentType, true);
        QMainWindow* window = controller.windowOf(document)->window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        if (edited)
            markEdited(document);
        DialogRunner::Handler* scripted = DialogRunner::handler();
        DialogRunner::setHandler(nullptr);
        // The review script is declared after this guard and therefore destroyed before it, so the
        // handler put back here is the one that remains.
        const auto restore = qScopeGuard([scripted] { DialogRunner::setHandler(scripted); });
        // The review's question, once the run is over, is answered by script.
        std::optional<DialogScript> review;
        // Holds the number of quits right after terminate: returned, while the panel or sheet was
        // still on the stack; -1 means the timer did not get that far.
        int quitsInTheRun = -1;
        QTimer::singleShot(0, [&] {
            // Waits until the run is up. The script is created after that, not before, as it would
            // otherwise answer the panel or sheet that has to be on the screen.
            QTRY_VERIFY(DialogRunner::isRunningModal());
            review.emplace();
            if (edited)
                review->answer(QStringLiteral("reviewChanges"), DialogRunner::AlertSecondButtonReturn);
            QVERIFY(send(QStringLiteral("terminate:"), &controller));
            quitsInTheRun = controller.quits;
        });
        if (run == QLatin1String("export")) {
            QVERIFY(send(QStringLiteral("saveDocumentTo:"), document));
            // The export's caller is back from the panel and still inside the document's command,
            // so the document must have outlived that call. The quit has ended the panel but not
            // yet closed anything.
            QVERIFY(document);
            QCOMPARE(quitsInTheRun, 0);
        } else if (run == QLatin1String("print")) {
            QVERIFY(send(QStringLiteral("printDocument:"), document));
        } else if (run == QLatin1String("sheet")) {
            DialogRunner::beginSheet(new QDialog, window, QStringLiteral("sheet"));
        } else {
            DialogRunner::beginAlertSheet({.name = QStringLiteral("alert"),
                                           .messageText = QStringLiteral("A question"),
                                           .window = window},
                                          [](int) {});
        }
        // Keeps the event loop turning, which lets the postponed review and quit take place after
        // the run has unwound.
        QTRY_COMPARE(controller.quits, 1);
        QVERIFY(!document);
        QVERIFY(controller.documents().empty());
        QVERIFY(!DialogRunner::isRunningModal());
        // An unedited document closes without a question; an edited one is asked about once.
        QCOMPARE(review->seen(), edited ? QStringList{QStringLiteral("reviewChanges")} : QStringList{});
    }

    // The platform tells of the last window only while the application's loop runs.
    void closingTheLastWindowQuits()
    {
        // Counts the quit as the base class does and then ends the event loop with 0, so exec()
        // below returns when the application would have quit.
        struct Quitting : Controller
        {
            using Controller::Controller;
            void quitApplication() override
            {
                Controller::quitApplication();
                QCoreApplication::exit(0);
            }
        } controller(*m_menu);
        controller.terminateAfterLastWindowClosed();
        CCDDocument* first = controller.openUntitledDocumentOfType(CCDDocument::kDocumentType, true);
        CCDDocument* second = controller.openUntitledDocumentOfType(CCDDocument::kDocumentType, true);
        QMainWindow* firstWindow = controller.windowOf(first)->window();
        QMainWindow* secondWindow = controller.windowOf(second)->window();
        int askedAfterFirst = -1;
        // Both closes are queued and take place inside exec(), where the notice of the last window
        // can arrive.
        QTimer::singleShot(0, [&] { firstWindow->close(); });
        QTimer::singleShot(0, [&] {
            // Read before the second window closes: with one window still open, the controller
            // must not have started on a quit.
            askedAfterFirst = controller.asked;
            secondWindow->close();
        });
        // A loop that never ends the test fails it instead.
        QTimer::singleShot(10000, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(askedAfterFirst, 0);
        QCOMPARE(controller.quits, 1);
        QVERIFY(controller.documents().empty());
    }

    // The assistant closes before the document it made shows its window: the
    // notice of the last window closing must not quit the application then.
    void aWindowComingUpInPlaceOfTheLastKeepsTheApplication()
    {
        // The reverse of the test above: a quit ends the loop with 1 and so fails the exit code
        // check.
        struct Quitting : Controller
        {
            using Controller::Controller;
            void quitApplication() override
            {
                Controller::quitApplication();
                QCoreApplication::exit(1);
            }
        } controller(*m_menu);
        controller.terminateAfterLastWindowClosed();
        QMainWindow assistant;
        assistant.show();
        CCDDocument* document = nullptr;
        // Closing the assistant and opening the document happen in one callback, so for a moment
        // no window is open although the application has work to go on with.
        QTimer::singleShot(0, [&] {
            assistant.close();
            document = controller.openUntitledDocumentOfType(CCDDocument::kDocumentType, true);
            markEdited(document);
        });
        // Leaves the loop running for a while after the change of windows, so that a quit that
        // comes late is still caught; then ends it with 0.
        QTimer::singleShot(200, [] { QCoreApplication::exit(0); });
        QCOMPARE(QCoreApplication::exec(), 0);
        // Not even the first step of quitting may be taken, so both the asking and the quitting
        // are checked.
        QCOMPARE(controller.asked, 0);
        QCOMPARE(controller.quits, 0);
        QVERIFY(document);
        QCOMPARE(int(controller.documents().size()), 1);
    }

    void menuValidation()
    {
        Controller controller(*m_menu);
        // Starts from a list known to be empty, so the first check sees the item off and the
        // second sees it turned on by one noted file.
        controller.clearRecentDocuments(nullptr);
        QAction clear;
        ActionRouter::adopt(&clear, QStringLiteral("clearRecentDocuments:"));
        QVERIFY(!controller.validateMenuItem(&clear));
        controller.noteNewRecentDocument(m_saved);
        QVERIFY(controller.validateMenuItem(&clear));
        QAction wizard;
        ActionRouter::adopt(&wizard, QStringLiteral("runWizard:"));
        QVERIFY(!controller.validateMenuItem(&wizard));
        QVERIFY(send(QStringLiteral("clearRecentDocuments:"), &controller));
        QVERIFY(controller.recentDocumentPaths().isEmpty());
        // Clearing does not leave the submenu empty: one action remains, with no path behind it.
        QCOMPARE(m_menu->recentDocumentsMenu()->actions().size(), 1);
    }
};

// The class has Q_OBJECT in a .cpp file, so its meta-object code comes from the .moc file included
// below; QtTest finds the test slots through it.
SW_TEST(TestDocumentCommands)
#include "tst_documentcommands.moc"
