/*
 * Shows dialogs, sheets, alerts and file panels, or lets an installed handler answer them, and
 * keeps a list of the runs in progress meanwhile. A request is put on g_runs by beginRun, answered
 * by the screen or by g_handler, and taken off by endRun before its caller or didEnd goes on with
 * the code. The questions about documents in use, waiting callers and modality are answered from
 * that same list. The end of a run also releases the calls left with whenRunEnds. List and handler
 * are plain globals without locking.
 */
#include "platform/ui/DialogRunner.h"

#include "platform/Defaults.h"
#include "platform/Strings.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/PackageFileDialog.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace sw {

namespace {

// Not owned: setHandler just stores the pointer, so the handler has to outlive its installation.
DialogRunner::Handler* g_handler = nullptr;

struct Run
{
    quint64 id = 0;
    QPointer<QWidget> window;   // the window the run works in
    bool holdsCaller = true;    // a caller waits inside it (an open sheet holds none)
    QPointer<QDialog> onScreen; // what abortModal ends; null for handled runs
};
// In order of start, the innermost run last; runWindow and abortModal walk it from the back.
// Sheets may end out of order, so entries are removed by id and not popped.
QList<Run> g_runs;
quint64 g_lastRunId = 0;
std::vector<std::function<void()>> g_whenRunEnds;

// The window a run works in: the one it is modal to, else the window of the
// run it was started inside (the export options inside the export panel).
QWidget* runWindow(const QWidget* dialog, QWidget* window)
{
    // A window given outright wins; the dialog's parent is asked next, and the runs already listed
    // last.
    if (!window && dialog && dialog->parentWidget())
        window = dialog->parentWidget()->window();
    // Open sheets are passed over: a run started while one is up was not started inside it. A
    // waiting run without a window of its own lets the search go on outwards.
    for (auto it = g_runs.crbegin(); !window && it != g_runs.crend(); ++it)
        if (it->holdsCaller)
            window = it->window;
    return window;
}

quint64 beginRun(QDialog* dialog, QWidget* window, bool holdsCaller, bool onScreen)
{
    const quint64 id = ++g_lastRunId;
    // runWindow is evaluated before the append, so a new run cannot find itself as the run around
    // it.
    g_runs.append(Run{id, runWindow(dialog, window), holdsCaller, onScreen ? dialog : nullptr});
    return id;
}

void endRun(quint64 id)
{
    // Ending an id twice is expected: a sheet ends its run when finished and again when destroyed.
    // The second time nothing is removed, and the waiting calls stay for the next real end.
    if (g_runs.removeIf([id](const Run& run) { return run.id == id; }) == 0 || g_whenRunEnds.empty())
        return;
    // From the event loop: the caller of the run goes on first.
    QTimer::singleShot(0, [calls = std::exchange(g_whenRunEnds, {})] {
        // The global list was emptied when the run ended, so a call that registers another one
        // here adds it to the fresh list, to wait for a later run.
        for (const auto& call : calls)
            call();
    });
}

// Keeps the run on the list while its caller waits in it.
class Running
{
public:
    Running(QDialog* dialog, QWidget* window, bool onScreen) : m_id(beginRun(dialog, window, true, onScreen))
    {
    }
    ~Running() { endRun(m_id); }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    quint64 m_id;
};

// A sheet on the screen is a run from its start to its end, or until it is destroyed unended.
quint64 beginSheetRun(QDialog* sheet, QWidget* window)
{
    const quint64 id = beginRun(sheet, window, false, true);
    // Takes the id alone, as the sheet is already being destroyed when this runs.
    QObject::connect(sheet, &QObject::destroyed, [id] { endRun(id); });
    return id;
}

// Lends the accessory view to the panel for the run and gives it back after,
// so the panel's end does not destroy it.
class Accessory
{
public:
    // The owner is noted before the body moves the view into the panel; afterwards parentWidget()
    // would name the panel's side.
    Accessory(QWidget* view, QFileDialog& panel)
        : m_view(view), m_owner(view ? view->parentWidget() : nullptr)
    {
        if (!view)
            return;
        // A new row below the last one, across all columns: in a grid of 4 rows and 3 columns the
        // view goes to row 4, column 0, spanning 3.
        if (auto* grid = qobject_cast<QGridLayout*>(panel.layout()))
            grid->addWidget(view, grid->rowCount(), 0, 1, grid->columnCount());
        else if (panel.layout())
            panel.layout()->addWidget(view);
        else
            view->setParent(&panel);
        // Changing a widget's parent hides it, so it has to be shown again.
        view->show();
    }
    ~Accessory()
    {
        // Null when there was no view or when it was destroyed during the run.
        if (!m_view)
            return;
        m_view->hide();
        // Without an owner, or with one destroyed meanwhile, the view ends up parentless and the
        // caller still has it.
        m_view->setParent(m_owner);
    }
    Accessory(const Accessory&) = delete;
    Accessory& operator=(const Accessory&) = delete;

private:
    QPointer<QWidget> m_view;
    QPointer<QWidget> m_owner;
};

QMessageBox::ButtonRole messageBoxRole(AlertButton::Role role)
{
    switch (role) {
    case AlertButton::Accept:
        return QMessageBox::AcceptRole;
    case AlertButton::Destructive:
        return QMessageBox::DestructiveRole;
    case AlertButton::Reject:
        return QMessageBox::RejectRole;
    case AlertButton::Yes:
        return QMessageBox::YesRole;
    case AlertButton::No:
        return QMessageBox::NoRole;
    }
    return QMessageBox::AcceptRole;
}

// Each button placed by its role in the desktop's order; Escape and the title bar's close answer
// the button that cancels (none: they do nothing).
QMessageBox* makeAlert(const AlertRequest& request, QWidget* parent)
{
    auto* box = new QMessageBox(parent);
    // Indexed by AlertRequest::Style, so the order must match that enum: Critical is 2 and picks
    // the third icon.
    static const QMessageBox::Icon icons[] = {QMessageBox::Warning, QMessageBox::Information,
                                              QMessageBox::Critical};
    box->setIcon(icons[request.style]);
    box->setText(request.messageText);
    box->setInformativeText(request.informativeText);
    const AlertButtons buttons = request.buttons.isEmpty() ? AlertButton::ok() : request.buttons;
    const int cancelling = cancellingButton(buttons);
    for (int i = 0; i < buttons.size(); ++i) {
        QPushButton* button = box->addButton(buttons[i].title, messageBoxRole(buttons[i].role));
        // The code follows the place in the request, not on the screen: the third button carries
        // 1000 + 2 = 1002 wherever its role puts it. alertCode reads it back.
        button->setProperty("swCode", DialogRunner::AlertFirstButtonReturn + i);
        if (i == 0)
            box->setDefaultButton(button);
        if (i == cancelling)
            box->setEscapeButton(button);
    }
    return box;
}

// The code of the button chosen; an alert ended otherwise (aborted) keeps its run's code.
int alertCode(const QMessageBox* box, int result)
{
    // For buttons added by title the result of exec() is no usable code, hence the property. An
    // alert ended by abortModal has no clicked button and yields the -1001 handed to done().
    const QAbstractButton* clicked = box->clickedButton();
    return clicked ? clicked->property("swCode").toInt() : result;
}

// The folder of the user's last choice, per panel name.
const QString kPanelFoldersKey = QStringLiteral("FilePanelFolders");

FilePanelRequest withStartFolder(FilePanelRequest request)
{
    // Tried in turn, each only if it is an existing folder: the directory asked for, the last
    // choice under this name, the usual folder; then home, unchecked.
    if (!request.directory.isEmpty() && QFileInfo(request.directory).isDir())
        return request;
    const QString last =
        Defaults::standard().dictionaryForKey(kPanelFoldersKey).value(request.name).toString();
    const QString usual = QStandardPaths::writableLocation(request.usualFolder);
    if (!last.isEmpty() && QFileInfo(last).isDir())
        request.directory = last;
    else if (!usual.isEmpty() && QFileInfo(usual).isDir())
        request.directory = usual;
    else
        request.directory = QDir::homePath();
    return request;
}

FilePanelResult rememberChoice(const FilePanelRequest& request, FilePanelResult result)
{
    // Cancelled and unnamed panels leave the stored folders as they were.
    if (request.name.isEmpty() || result.code != DialogRunner::OKButton || result.paths.isEmpty())
        return result;
    Defaults& defaults = Defaults::standard();
    QVariantMap folders = defaults.dictionaryForKey(kPanelFoldersKey);
    // Keeps the folder around the first path: /a/b/c.txt stores /a/b, and choosing the folder /a/b
    // stores /a. The whole dictionary is written back, so other panels keep theirs.
    folders.insert(request.name, QFileInfo(result.paths.constFirst()).absolutePath());
    defaults.setObject(folders, kPanelFoldersKey);
    return result;
}

FilePanelResult runPanel(const FilePanelRequest& request, bool save)
{
    PackageFileDialog dialog(request.window, request.title, request.directory, request.fileTypes);
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        if (!request.fileTypes.isEmpty())
            dialog.setDefaultSuffix(request.fileTypes.first());
        if (!request.fileName.isEmpty())
            dialog.selectFile(request.fileName);
    } else if (request.choosesFolders) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog.setFileMode(request.allowsMultipleSelection ? QFileDialog::ExistingFiles
                                                           : QFileDialog::ExistingFile);
    }
    if (!request.prompt.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, request.prompt);
    // Declared after the dialog and so destroyed before it: the view is back with its owner when
    // the dialog deletes its children.
    Accessory accessory(request.accessoryView, dialog);
    Running running(&dialog, request.window, true);
    FilePanelResult result;
    // An aborted panel ends with -1001, which is not Accepted, so it reads as cancelled: code 0
    // and no paths.
    if (dialog.exec() == QDialog::Accepted) {
        result.code = DialogRunner::OKButton;
        result.paths = dialog.chosenPaths();
    }
    return result;
}

} // namespace

DialogRunner::Handler::~Handler() = default;

void DialogRunner::setHandler(Handler* handler)
{
    g_handler = handler;
}

DialogRunner::Handler* DialogRunner::handler()
{
    return g_handler;
}

int DialogRunner::runModal(QDialog* dialog, const QString& name)
{
    if (g_handler) {
        // Listed as not on the screen: documentsInUse and callerWaits count the run,
        // isRunningModal and abortModal pass it by.
        Running running(dialog, nullptr, false);
        return g_handler->runDialog(dialog, name);
    }
    Running running(dialog, nullptr, true);
    dialog->setWindowModality(Qt::ApplicationModal);
    return dialog->exec();
}

void DialogRunner::stopModal(QDialog* dialog, int code)
{
    // A dialog already hidden is left alone, so a second stop does not end it again with another
    // code.
    if (dialog && dialog->isVisible())
        dialog->done(code);
}

void DialogRunner::beginSheet(QDialog* sheet, QWidget* window, const QString& name,
                              std::function<void(int)> didEnd)
{
    if (g_handler) {
        int code = 0;
        {
            // The inner block ends the run before didEnd is called, so didEnd no longer finds this
            // run holding the document.
            Running running(sheet, window, false);
            code = g_handler->runDialog(sheet, name);
        }
        if (didEnd)
            didEnd(code);
        return;
    }
    // The flags are passed along because setParent with a parent alone would turn the sheet into a
    // child embedded in the window.
    if (window && !sheet->parentWidget())
        sheet->setParent(window->window(), sheet->windowFlags() | Qt::Sheet);
    sheet->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    const quint64 run = beginSheetRun(sheet, window);
    // The sheet is the context of the connection: destroyed unended, it takes the connection with
    // it and didEnd is not called.
    QObject::connect(sheet, &QDialog::finished, sheet, [sheet, didEnd, run](int code) {
        endRun(run);
        // Cuts all connections of finished from the sheet to itself, so a sheet shown again does
        // not call this didEnd a second time.
        QObject::disconnect(sheet, &QDialog::finished, sheet, nullptr);
        if (didEnd)
            didEnd(code);
    });
    sheet->open();
}

int DialogRunner::runAlert(const AlertRequest& request)
{
    if (g_handler) {
        Running running(nullptr, request.window, false);
        return g_handler->runAlert(request);
    }
    QMessageBox* box = makeAlert(request, request.window);
    box->setWindowModality(Qt::ApplicationModal);
    Running running(box, request.window, true);
    // The code has to be read before the box, and its buttons with it, is deleted.
    const int code = alertCode(box, box->exec());
    delete box;
    return code;
}

void DialogRunner::beginAlertSheet(const AlertRequest& request, std::function<void(int)> didEnd)
{
    if (g_handler) {
        int code = 0;
        {
            Running running(nullptr, request.window, false);
            code = g_handler->runAlert(request);
        }
        if (didEnd)
            didEnd(code);
        return;
    }
    QMessageBox* box = makeAlert(request, request.window ? request.window->window() : nullptr);
    // Nobody waits to delete this box, so closing does; that deletion is deferred, and the
    // finished handler can still read the clicked button.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(request.window ? Qt::WindowModal : Qt::ApplicationModal);
    const quint64 run = beginSheetRun(box, request.window);
    QObject::connect(box, &QDialog::finished, box, [box, didEnd, run](int result) {
        endRun(run);
        const int code = alertCode(box, result);
        QObject::disconnect(box, &QDialog::finished, box, nullptr);
        if (didEnd)
            didEnd(code);
    });
    box->open();
}

FilePanelResult DialogRunner::runOpenPanel(const FilePanelRequest& asked)
{
    // Resolved before the handler is asked, so a handler sees the same starting folder as the
    // screen would; its choice is remembered likewise.
    const FilePanelRequest request = withStartFolder(asked);
    if (g_handler) {
        Running running(nullptr, request.window, false);
        return rememberChoice(request, g_handler->runOpenPanel(request));
    }
    return rememberChoice(request, runPanel(request, false));
}

FilePanelResult DialogRunner::runSavePanel(const FilePanelRequest& asked)
{
    const FilePanelRequest request = withStartFolder(asked);
    if (g_handler) {
        Running running(nullptr, request.window, false);
        return rememberChoice(request, g_handler->runSavePanel(request));
    }
    return rememberChoice(request, runPanel(request, true));
}

bool DialogRunner::isRunningModal()
{
    // A dialog destroyed meanwhile has cleared its pointer and no longer counts; one merely hidden
    // still does.
    return std::any_of(g_runs.cbegin(), g_runs.cend(), [](const Run& run) { return !run.onScreen.isNull(); });
}

void DialogRunner::abortModal()
{
    // Innermost first, so that each run returns to the one around it.
    const auto running = g_runs;
    // Walks a copy, because done() on a sheet runs endRun at once and changes g_runs during the
    // loop.
    for (auto it = running.crbegin(); it != running.crend(); ++it) {
        if (it->onScreen && it->onScreen->isVisible())
            it->onScreen->done(RunAbortedResponse);
    }
}

QList<QObject*> DialogRunner::documentsInUse()
{
    QList<QObject*> documents;
    for (const Run& run : std::as_const(g_runs)) {
        // A sheet hidden without ending holds nothing.
        if (!run.holdsCaller && !(run.onScreen && run.onScreen->isVisible()))
            continue;
        // A dialog's own window (a sheet's) leads on to the window it belongs to.
        for (QWidget* window = run.window ? run.window->window() : nullptr; window;
             window = window->parentWidget() ? window->parentWidget()->window() : nullptr) {
            // The nearest window with a document settles it: a sheet's window without one leads to
            // its parent's window, and the climb stops there even if the document is already
            // listed.
            if (QObject* document = ActionRouter::document(ActionRouter::windowController(window))) {
                if (!documents.contains(document))
                    documents.append(document);
                break;
            }
        }
    }
    return documents;
}

bool DialogRunner::callerWaits()
{
    return std::any_of(g_runs.cbegin(), g_runs.cend(), [](const Run& run) { return run.holdsCaller; });
}

void DialogRunner::whenRunEnds(std::function<void()> call)
{
    // With no run under way the call stays until some later run has started and ended.
    g_whenRunEnds.push_back(std::move(call));
}

// Without a window it takes that of the run around it. Having no dialog, it cannot be ended by
// abortModal, just by its destructor.
DialogRunner::Holding::Holding(QWidget* window) : m_id(beginRun(nullptr, window, true, false)) {}

DialogRunner::Holding::~Holding()
{
    endRun(m_id);
}

} // namespace sw
