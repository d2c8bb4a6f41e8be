// Modal runs, sheets, alerts and file panels: scripted by name in tests, and
// on the screen (offscreen) ended by stopModal, a click, or an abort; a
// document folder is chosen in the open panel, never entered.
#include "DialogScript.h"
#include "TestSupport.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/PackageFileDialog.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using sw::DialogRunner;

namespace {

// Lets the screen answer for the rest of the scope.
class OnScreenRuns
{
public:
    // Without a handler the runs go to real widgets. The old one is put back by the destructor, so
    // it returns even when a failed check leaves the test early.
    OnScreenRuns() : m_saved(DialogRunner::handler()) { DialogRunner::setHandler(nullptr); }
    ~OnScreenRuns() { DialogRunner::setHandler(m_saved); }
    // A copy would put the saved handler back a second time, at the end of its own scope.
    OnScreenRuns(const OnScreenRuns&) = delete;
    OnScreenRuns& operator=(const OnScreenRuns&) = delete;

private:
    DialogRunner::Handler* m_saved;
};

// Runs `step` on the modal widget once it is up.
void whenModal(std::function<void(QWidget*)> step)
{
    // The timer fires only once an event loop turns, which is the modal run's own loop. So this
    // must be called before the run that it is to drive. The step is copied into the lambda, since
    // this function has returned by then.
    QTimer::singleShot(0, [step] {
        // A failed wait leaves the lambda here, so the step is never called with a null widget.
        QTRY_VERIFY(QApplication::activeModalWidget());
        step(QApplication::activeModalWidget());
    });
}

using Role = sw::AlertButton::Role;

sw::AlertRequest alert(const sw::AlertButtons& buttons)
{
    sw::AlertRequest request;
    // The name by which a DialogScript finds its answer. It is not shown to the user.
    request.name = QStringLiteral("review");
    request.messageText = QStringLiteral("Do you want to save the changes?");
    request.buttons = buttons;
    return request;
}

// The order counts: codes are given by position from 1000, so Save answers 1000, Don't Save 1001
// and Cancel 1002.
const sw::AlertButtons kSaveDontSaveCancel{{QStringLiteral("Save"), Role::Accept},
                                           {QStringLiteral("Don't Save"), Role::Destructive},
                                           {QStringLiteral("Cancel"), Role::Reject}};

sw::AlertRequest saveAlert()
{
    return alert(kSaveDontSaveCancel);
}

// Runs the alert on the screen and ends it there: a click on the button of that title, or
// Escape (no title). The code it ends with; the roles its buttons had, by title.
struct OnScreenAnswer
{
    int code = 0;
    QMap<QString, QMessageBox::ButtonRole> roles;
};
OnScreenAnswer answerOnScreen(const sw::AlertRequest& request, const QString& title)
{
    OnScreenAnswer answer;
    // Set up before runAlert(), which does not return until the alert is answered. The answer can
    // be captured by reference because it is still in scope during the whole run.
    whenModal([&answer, title](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        // The roles are read before anything is clicked, while the box is sure to be up.
        for (QAbstractButton* button : box->buttons())
            answer.roles.insert(button->text(), box->buttonRole(button));
        if (title.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Escape);
            // Escape answering no button leaves the alert up: its first button ends the run.
            if (box->isVisible())
                box->buttons().constFirst()->click();
            return;
        }
        // Buttons are found by title because the box may list them in another order than the
        // request. A title that no button has would click nothing and leave the run waiting.
        for (QAbstractButton* button : box->buttons())
            if (button->text() == title)
                button->click();
    });
    answer.code = DialogRunner::runAlert(request);
    return answer;
}

} // namespace

class TestDialogRunner : public QObject
{
    Q_OBJECT

private slots:
    void scriptedAlerts_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("first button") << 1000;
        QTest::newRow("second button") << 1001;
        QTest::newRow("third button") << 1002;
    }
    void scriptedAlerts()
    {
        QFETCH(int, code);
        DialogScript script;
        // One answer serves one request, which is why the sheet further down gets an answer of its
        // own.
        script.answer(QStringLiteral("review"), code);
        QCOMPARE(DialogRunner::runAlert(saveAlert()), code);
        // The script keeps the request it was given, so this shows that the buttons arrive
        // unchanged and in order.
        QCOMPARE(script.alerts().value(0).buttons, kSaveDontSaveCancel);

        int ended = 0;
        script.answer(QStringLiteral("review"), code);
        // Under a script the completion is called before beginAlertSheet() returns, so the code
        // can be compared on the next line.
        DialogRunner::beginAlertSheet(saveAlert(), [&](int result) { ended = result; });
        QCOMPARE(ended, code);
        QVERIFY(script.finished());
        QCOMPARE(script.seen(), QStringList({"review", "review"}));
    }

    void scriptedDialogIsDriven()
    {
        DialogScript script;
        QDialog dialog;
        auto* field = new QLineEdit(&dialog);
        // The callback gets the dialog itself and can work its fields. What it returns becomes the
        // code of the run.
        script.drive(QStringLiteral("name"), [](QDialog* shown) {
            shown->findChild<QLineEdit*>()->setText(QStringLiteral("typed"));
            return int(DialogRunner::OKButton);
        });
        script.answer(QStringLiteral("sheet"), 7);
        QCOMPARE(DialogRunner::runModal(&dialog, QStringLiteral("name")), int(DialogRunner::OKButton));
        QCOMPARE(field->text(), QStringLiteral("typed"));
        int ended = -1;
        // The same dialog is run again under another name, which shows that answers go by name and
        // not by dialog. Starting from -1 makes a completion that was never called visible.
        DialogRunner::beginSheet(&dialog, nullptr, QStringLiteral("sheet"), [&](int code) { ended = code; });
        QCOMPARE(ended, 7);
    }

    void scriptedPanels()
    {
        DialogScript script;
        // The path is only handed back in the result, so the test creates no such file.
        script.answerPanel(QStringLiteral("open"), DialogRunner::OKButton, {QStringLiteral("/tmp/a.slvdoc")});
        script.answerPanel(QStringLiteral("save"), DialogRunner::CancelButton);
        sw::FilePanelRequest open;
        open.name = QStringLiteral("open");
        open.fileTypes = QStringList{QStringLiteral("slvdoc")};
        const sw::FilePanelResult opened = DialogRunner::runOpenPanel(open);
        QCOMPARE(opened.code, int(DialogRunner::OKButton));
        QCOMPARE(opened.paths, QStringList{"/tmp/a.slvdoc"});
        sw::FilePanelRequest save;
        save.name = QStringLiteral("save");
        QCOMPARE(DialogRunner::runSavePanel(save).code, int(DialogRunner::CancelButton));
    }

    // A panel asked for no folder opens where the user last chose in it, else
    // where such files are usually kept; never in the process's working folder.
    void panelsOpenWhereTheUserKeepsSuchFiles()
    {
        const QString home = sw::test::homePath();
        QVERIFY(QDir(home).mkpath(QStringLiteral("Pictures")));
        QVERIFY(QDir(home).mkpath(QStringLiteral("Albums/2026")));
        sw::FilePanelRequest pictures;
        pictures.name = QStringLiteral("InsertPicture");
        // Only the picture panel names a usual folder. The project panel leaves it unset, to show
        // what is used then.
        pictures.usualFolder = QStandardPaths::PicturesLocation;
        sw::FilePanelRequest project;
        project.name = QStringLiteral("ChooseProject");
        DialogScript script;
        // The first run chooses a file in Albums/2026, the only choice made in this test: the
        // other three runs are cancelled.
        script.answerPanel(pictures.name, DialogRunner::OKButton,
                           {home + QStringLiteral("/Albums/2026/a.png")});
        script.answerPanel(pictures.name, DialogRunner::CancelButton);
        script.answerPanel(project.name, DialogRunner::CancelButton);
        script.answerPanel(project.name, DialogRunner::CancelButton);
        DialogRunner::runOpenPanel(pictures);
        DialogRunner::runOpenPanel(pictures);
        DialogRunner::runOpenPanel(project);
        project.directory = home + QStringLiteral("/Albums");
        DialogRunner::runOpenPanel(project);
        QStringList folders;
        for (const sw::FilePanelRequest& seen : script.panels())
            folders << seen.directory;
        // In order: the first picture panel opens in Pictures and the second in Albums/2026, where
        // the choice was made. The project panel opens at home, as the choice belongs to the other
        // panel's name, and last in the folder it asks for itself.
        QCOMPARE(folders,
                 (QStringList{home + QStringLiteral("/Pictures"), home + QStringLiteral("/Albums/2026"), home,
                              home + QStringLiteral("/Albums")}));
    }

    void unscriptedRequestFailsWithoutWaiting()
    {
        DialogScript script;
        // An answer for a name that is never asked for stays unused, which is why finished() is
        // false at the end.
        script.answer(QStringLiteral("expected"), 1000);
        // Covers the failure the script reports while runAlert() is in progress, before the
        // comparison on that line is made. It must stand directly before it, since it applies to
        // the next check only.
        QEXPECT_FAIL("", "an unscripted alert fails the test", Continue);
        // The alert ends as aborted and does not wait for a click that nobody would make.
        QCOMPARE(DialogRunner::runAlert(saveAlert()), int(DialogRunner::RunAbortedResponse));
        QCOMPARE(script.seen(), QStringList{"review"});
        QVERIFY(!script.finished());
    }

    void stopModalEndsTheRun()
    {
        OnScreenRuns screen;
        QDialog dialog;
        // Queued first, because runModal() blocks until the step calls stopModal(). The code 42
        // matches no button, so it can only have come from that call.
        whenModal([&dialog](QWidget* modal) {
            QCOMPARE(modal, &dialog);
            QVERIFY(DialogRunner::isRunningModal());
            DialogRunner::stopModal(&dialog, 42);
        });
        QCOMPARE(DialogRunner::runModal(&dialog, QStringLiteral("dialog")), 42);
        QVERIFY(!DialogRunner::isRunningModal());
    }

    void sheetsOnScreenEndWithTheirCode()
    {
        OnScreenRuns screen;
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Made on the heap because beginSheet() gives it the window as parent, and a Qt parent
        // deletes its children.
        auto* sheet = new QDialog;
        int ended = 0;
        DialogRunner::beginSheet(sheet, &window, QStringLiteral("sheet"), [&](int code) { ended = code; });
        QCOMPARE(sheet->parentWidget(), &window);
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        // On the screen beginSheet() returns with the sheet still up, so the completion has not
        // been called yet. While it is up, it counts as a modal run.
        QVERIFY(DialogRunner::isRunningModal());
        // endSheet() calls the completion before it returns, so both the code and the end of the
        // run can be checked at once.
        DialogRunner::endSheet(sheet, 3);
        QCOMPARE(ended, 3);
        QVERIFY(!DialogRunner::isRunningModal());

        int alertCode = 0;
        sw::AlertRequest request = saveAlert();
        // With the window set, the box becomes its child, which is how findChild() gets hold of it
        // below.
        request.window = &window;
        DialogRunner::beginAlertSheet(request, [&](int code) { alertCode = code; });
        auto* box = window.findChild<QMessageBox*>();
        QVERIFY(box);
        QCOMPARE(box->windowModality(), Qt::WindowModal);
        for (QAbstractButton* button : box->buttons()) {
            // The second button of the request, so the sheet must end with 1000 + 1 = 1001. The
            // click calls the completion directly, with no event loop in between.
            if (button->text() == QStringLiteral("Don't Save"))
                button->click();
        }
        QCOMPARE(alertCode, 1001);
    }

    void abortEndsNestedRuns()
    {
        OnScreenRuns screen;
        QDialog outer;
        QDialog inner;
        int innerCode = 0;
        // The step runs inside the outer loop and starts the inner run there. The abort is queued
        // before that run, so it fires in the inner loop, with both dialogs up. The one call must
        // end both runs.
        whenModal([&](QWidget*) {
            whenModal([](QWidget*) { DialogRunner::abortModal(); });
            innerCode = DialogRunner::runModal(&inner, QStringLiteral("inner"));
        });
        QCOMPARE(DialogRunner::runModal(&outer, QStringLiteral("outer")),
                 int(DialogRunner::RunAbortedResponse));
        QCOMPARE(innerCode, int(DialogRunner::RunAbortedResponse));
    }

    // Every alert the application asks, on the screen: each button answers its own code whatever
    // place the desktop gives it, by the role its meaning has; Escape answers the button that
    // cancels, else the one that declines, else a notice's only button.
    void alertsOnScreenAnswerByMeaning_data()
    {
        QTest::addColumn<sw::AlertButtons>("buttons");
        QTest::addColumn<QList<int>>("roles"); // QMessageBox::ButtonRole of each button
        QTest::addColumn<int>("escape");       // the code Escape answers
        using MB = QMessageBox;
        const sw::AlertButtons revert{{QStringLiteral("Revert"), Role::Accept},
                                      {QStringLiteral("Cancel"), Role::Reject}};
        const sw::AlertButtons tryAgain{{QStringLiteral("Try Again..."), Role::Accept},
                                        {QStringLiteral("Cancel"), Role::Reject}};
        const sw::AlertButtons update{{QStringLiteral("Update..."), Role::Accept},
                                      {QStringLiteral("Cancel"), Role::Reject}};
        // Escape answers Cancel, the third button, hence 1002. The destructive button does not
        // take it, although it also declines to save.
        QTest::newRow("closing or quitting with changes")
            << kSaveDontSaveCancel << QList<int>{MB::AcceptRole, MB::DestructiveRole, MB::RejectRole} << 1002;
        QTest::newRow("revert to saved") << revert << QList<int>{MB::AcceptRole, MB::RejectRole} << 1001;
        // There is no button that cancels here, so Escape falls to No, the second one, with 1001.
        QTest::newRow("questions: remove the page, delete a paper, clear recents, abort, another copy")
            << sw::AlertButton::yesNo() << QList<int>{MB::YesRole, MB::NoRole} << 1001;
        QTest::newRow("disc not ready") << tryAgain << QList<int>{MB::AcceptRole, MB::RejectRole} << 1001;
        QTest::newRow("old LightScribe software")
            << update << QList<int>{MB::AcceptRole, MB::RejectRole} << 1001;
        // A request without buttons still shows one, which answers as the first: 1000.
        QTest::newRow("notices") << sw::AlertButtons() << QList<int>{MB::AcceptRole} << 1000;
        QTest::newRow("notices naming OK") << sw::AlertButton::ok() << QList<int>{MB::AcceptRole} << 1000;
    }
    void alertsOnScreenAnswerByMeaning()
    {
        QFETCH(sw::AlertButtons, buttons);
        QFETCH(QList<int>, roles);
        QFETCH(int, escape);
        OnScreenRuns screen;
        // An empty list is expected to appear as a lone OK, so the loop runs once for it. The
        // alert itself is still asked with the empty list.
        const sw::AlertButtons shown = buttons.isEmpty() ? sw::AlertButton::ok() : buttons;
        // Each pass runs the alert anew, as a click ends it, and clicks another button. The code
        // must be 1000 plus the button's place in the request, wherever the style puts it in the
        // box.
        for (int i = 0; i < shown.size(); ++i) {
            const OnScreenAnswer answer = answerOnScreen(alert(buttons), shown[i].title);
            QCOMPARE(answer.code, DialogRunner::AlertFirstButtonReturn + i);
            QCOMPARE(answer.roles.size(), shown.size());
            // The roles were noted by title, while the expected list goes by the request's order.
            QCOMPARE(int(answer.roles.value(shown[i].title)), roles[i]);
        }
        // An empty title makes answerOnScreen() press Escape in place of a click.
        QCOMPARE(answerOnScreen(alert(buttons), QString()).code, escape);
    }

    // The button that cancels, which Escape answers, by meaning (not by place).
    void cancellingButtonByMeaning_data()
    {
        QTest::addColumn<sw::AlertButtons>("buttons");
        QTest::addColumn<int>("index");
        QTest::newRow("Save, Don't Save, Cancel") << kSaveDontSaveCancel << 2;
        // Cancel wins although it stands first and Don't Save follows. Together with the row
        // above, where it is last, this shows that the place does not matter.
        QTest::newRow("Cancel before Don't Save")
            << sw::AlertButtons{kSaveDontSaveCancel[2], kSaveDontSaveCancel[1]} << 0;
        QTest::newRow("Yes, No") << sw::AlertButton::yesNo() << 1;
        // A lone button is taken as the cancelling one, since nothing else could end the alert.
        // Two buttons that both act, as in the next row, give -1.
        QTest::newRow("OK alone") << sw::AlertButton::ok() << 0;
        QTest::newRow("two that act")
            << sw::AlertButtons{{QStringLiteral("Save")}, {QStringLiteral("Print")}} << -1;
        QTest::newRow("none") << sw::AlertButtons() << -1;
    }
    void cancellingButtonByMeaning()
    {
        QFETCH(sw::AlertButtons, buttons);
        QFETCH(int, index);
        QCOMPARE(sw::cancellingButton(buttons), index);
    }

    void openPanelChoosesDocumentFolder_data()
    {
        QTest::addColumn<bool>("byEntering");
        QTest::newRow("selected and accepted") << false;
        QTest::newRow("entered by double click") << true;
    }
    void openPanelChoosesDocumentFolder()
    {
        QFETCH(bool, byEntering);
        QTemporaryDir folder;
        // A document is a folder with files in it, so a plain file dialog would open it like any
        // other folder.
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("Cover.slvdoc")));
        QFile inside(folder.filePath(QStringLiteral("Cover.slvdoc/index.xml")));
        QVERIFY(inside.open(QIODevice::WriteOnly));
        inside.close();
        const QString package = folder.filePath(QStringLiteral("Cover.slvdoc"));

        OnScreenRuns screen;
        whenModal([package, byEntering](QWidget* modal) {
            auto* dialog = qobject_cast<sw::PackageFileDialog*>(modal);
            QVERIFY(dialog);
            if (byEntering) {
                // Sends the signal that entering the folder gives, and neither selects nor accepts
                // anything. The signal alone must end the panel with the document as its choice.
                emit dialog->directoryEntered(package);
            } else {
                dialog->selectFile(package);
                dialog->accept();
            }
        });
        sw::FilePanelRequest request;
        request.name = QStringLiteral("open");
        request.directory = folder.path();
        // Extensions are given without the dot. This one is what sets the document folder apart
        // from an ordinary one.
        request.fileTypes = QStringList{QStringLiteral("slvdoc")};
        const sw::FilePanelResult result = DialogRunner::runOpenPanel(request);
        QCOMPARE(result.code, int(DialogRunner::OKButton));
        // The result is the folder itself and not the index.xml inside it, in both rows.
        QCOMPARE(result.paths, QStringList{package});
    }

    void openPanelLendsItsAccessory_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void openPanelLendsItsAccessory()
    {
        QFETCH(bool, accept);
        QTemporaryDir folder;
        QWidget owner;
        // The check box belongs to the owner, and the panel only borrows it. Left behind in the
        // dialog, it would be deleted together with it.
        auto* box = new QCheckBox(QStringLiteral("Recursively"), &owner);
        OnScreenRuns screen;
        whenModal([box, accept, &folder](QWidget* modal) {
            auto* dialog = qobject_cast<sw::PackageFileDialog*>(modal);
            QVERIFY(dialog);
            // The owner is never shown, so the box can only be visible by having been moved into
            // the panel.
            QVERIFY(dialog->isAncestorOf(box));
            QVERIFY(box->isVisible());
            // Clicked before the panel ends either way, so the check after the run shows that its
            // state survives a cancelled panel too.
            box->click();
            if (accept) {
                dialog->selectFile(folder.path());
                dialog->accept();
            } else {
                dialog->reject();
            }
        });
        sw::FilePanelRequest request;
        request.name = QStringLiteral("folders");
        request.directory = folder.path();
        request.choosesFolders = true;
        request.accessoryView = box;
        const sw::FilePanelResult result = DialogRunner::runOpenPanel(request);
        QCOMPARE(result.code, int(accept ? DialogRunner::OKButton : DialogRunner::CancelButton));
        // Given back whole, to be read after the panel.
        QCOMPARE(box->parentWidget(), &owner);
        QVERIFY(box->isChecked());
    }

    // Highlighting a document folder in the save panel offers to save over it,
    // not to open it, and the panel lists it as a document.
    void savePanelShowsDocumentFolderAsDocument()
    {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("Cover.slvdoc")));
        // A plain folder beside the document, to show that only the latter is treated as something
        // to save over.
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("Pictures")));
        const QString package = folder.filePath(QStringLiteral("Cover.slvdoc"));
        QString kind;
        QString name;
        QStringList titles;
        OnScreenRuns screen;
        whenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<sw::PackageFileDialog*>(modal);
            QVERIFY(dialog);
            // The model, the views and the fields are found by type or by the object names of Qt's
            // own file dialog, so this holds only for the widget dialog, not for a native panel.
            auto* model = dialog->findChild<QFileSystemModel*>();
            QVERIFY(model);
            // The file system model reads folders in the background, so an index can be missing or
            // empty at first. Highlighting before this wait could select nothing.
            QTRY_VERIFY(model->index(package).isValid() && model->index(package).data().isValid());
            QPushButton* save = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))
                                    ->button(QDialogButtonBox::Save);
            // Highlighted in the list, as a click does.
            auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
            QVERIFY(list);
            // A view accepts only indexes of its own model. If a proxy stands between the list and
            // the file system model, the index is mapped through it first. The button's text is
            // noted after each highlight, as the next one may change it.
            const auto highlight = [&](const QString& path) {
                auto* proxy = list->model();
                QModelIndex index = model->index(path);
                if (proxy != model)
                    index = static_cast<QAbstractProxyModel*>(proxy)->mapFromSource(index);
                list->setCurrentIndex(index);
                titles << save->text();
            };
            // The plain folder comes first and turns the button to Open. The document has to turn
            // it back to Save, which the order of the two titles proves.
            highlight(folder.filePath(QStringLiteral("Pictures")));
            highlight(package);
            // Read after the document was highlighted last, so the field must hold its full name,
            // extension included.
            name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            kind = dialog->iconProvider()->type(QFileInfo(package));
            // Cancelling ends the run without a choice. What was noted is kept in locals outside
            // the step and compared once the dialog is gone.
            dialog->reject();
        });
        sw::FilePanelRequest request;
        request.name = QStringLiteral("save");
        request.directory = folder.path();
        request.fileTypes = QStringList{QStringLiteral("slvdoc")};
        QCOMPARE(DialogRunner::runSavePanel(request).code, int(DialogRunner::CancelButton));
        QCOMPARE(titles, QStringList({QStringLiteral("&Open"), QStringLiteral("&Save")}));
        QCOMPARE(kind, QStringLiteral("Sleevewright Document"));
        QCOMPARE(name, QStringLiteral("Cover.slvdoc"));
    }

    void savePanelAddsTheExtension()
    {
        QTemporaryDir folder;
        OnScreenRuns screen;
        whenModal([&folder](QWidget* modal) {
            auto* dialog = qobject_cast<sw::PackageFileDialog*>(modal);
            QVERIFY(dialog);
            // The name is given without an extension and no such file exists, so the ".slvdoc" in
            // the result can only come from the request's file types.
            dialog->selectFile(folder.filePath(QStringLiteral("Label")));
            dialog->accept();
        });
        sw::FilePanelRequest request;
        request.name = QStringLiteral("save");
        request.directory = folder.path();
        request.fileTypes = QStringList{QStringLiteral("slvdoc")};
        const sw::FilePanelResult result = DialogRunner::runSavePanel(request);
        QCOMPARE(result.code, int(DialogRunner::OKButton));
        QCOMPARE(result.paths, QStringList{folder.filePath(QStringLiteral("Label.slvdoc"))});
    }
};

SW_TEST(TestDialogRunner)
#include "tst_dialogrunner.moc"
