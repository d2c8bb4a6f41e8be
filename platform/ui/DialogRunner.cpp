#include "platform/ui/DialogRunner.h"

#include "platform/Strings.h"
#include "platform/ui/PackageFileDialog.h"

#include <QDialog>
#include <QGridLayout>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace sw {

namespace {

DialogRunner::Handler* g_handler = nullptr;
QList<QPointer<QDialog>> g_running;

// Keeps the dialog on the list of running ones while it runs.
class Running
{
public:
    explicit Running(QDialog* dialog) : m_dialog(dialog) { g_running.append(dialog); }
    ~Running() { g_running.removeAll(m_dialog); }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    QPointer<QDialog> m_dialog;
};

// Lends the accessory view to the panel for the run and gives it back after,
// so the panel's end does not destroy it.
class Accessory
{
public:
    Accessory(QWidget* view, QFileDialog& panel)
        : m_view(view), m_owner(view ? view->parentWidget() : nullptr)
    {
        if (!view)
            return;
        if (auto* grid = qobject_cast<QGridLayout*>(panel.layout()))
            grid->addWidget(view, grid->rowCount(), 0, 1, grid->columnCount());
        else if (panel.layout())
            panel.layout()->addWidget(view);
        else
            view->setParent(&panel);
        view->show();
    }
    ~Accessory()
    {
        if (!m_view)
            return;
        m_view->hide();
        m_view->setParent(m_owner);
    }
    Accessory(const Accessory&) = delete;
    Accessory& operator=(const Accessory&) = delete;

private:
    QPointer<QWidget> m_view;
    QPointer<QWidget> m_owner;
};

QMessageBox* makeAlert(const AlertRequest& request, QWidget* parent)
{
    auto* box = new QMessageBox(parent);
    static const QMessageBox::Icon icons[] = {QMessageBox::Warning, QMessageBox::Information,
                                              QMessageBox::Critical};
    box->setIcon(icons[request.style]);
    box->setText(request.messageText);
    box->setInformativeText(request.informativeText);
    const QStringList titles = request.buttons.isEmpty() ? QStringList{swTr("OK")} : request.buttons;
    for (int i = 0; i < titles.size(); ++i) {
        // The platform's second button is the one Escape answers.
        const auto role = i == 0   ? QMessageBox::AcceptRole
                          : i == 1 ? QMessageBox::RejectRole
                                   : QMessageBox::DestructiveRole;
        QPushButton* button = box->addButton(titles[i], role);
        button->setProperty("swCode", DialogRunner::AlertFirstButtonReturn + i);
        if (i == 0)
            box->setDefaultButton(button);
    }
    return box;
}

int alertCode(const QMessageBox* box, int fallback)
{
    const QAbstractButton* clicked = box->clickedButton();
    return clicked ? clicked->property("swCode").toInt() : fallback;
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
    Accessory accessory(request.accessoryView, dialog);
    Running running(&dialog);
    FilePanelResult result;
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
    if (g_handler)
        return g_handler->runDialog(dialog, name);
    Running running(dialog);
    dialog->setWindowModality(Qt::ApplicationModal);
    return dialog->exec();
}

void DialogRunner::stopModal(QDialog* dialog, int code)
{
    if (dialog && dialog->isVisible())
        dialog->done(code);
}

void DialogRunner::beginSheet(QDialog* sheet, QWidget* window, const QString& name,
                              std::function<void(int)> didEnd)
{
    if (g_handler) {
        const int code = g_handler->runDialog(sheet, name);
        if (didEnd)
            didEnd(code);
        return;
    }
    if (window && !sheet->parentWidget())
        sheet->setParent(window->window(), sheet->windowFlags() | Qt::Sheet);
    sheet->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    g_running.append(sheet);
    QObject::connect(sheet, &QDialog::finished, sheet, [sheet, didEnd](int code) {
        g_running.removeAll(sheet);
        QObject::disconnect(sheet, &QDialog::finished, sheet, nullptr);
        if (didEnd)
            didEnd(code);
    });
    sheet->open();
}

int DialogRunner::runAlert(const AlertRequest& request)
{
    if (g_handler)
        return g_handler->runAlert(request);
    QMessageBox* box = makeAlert(request, request.window);
    box->setWindowModality(Qt::ApplicationModal);
    Running running(box);
    const int result = box->exec();
    const int code =
        alertCode(box, result == RunAbortedResponse ? RunAbortedResponse : AlertSecondButtonReturn);
    delete box;
    return code;
}

void DialogRunner::beginAlertSheet(const AlertRequest& request, std::function<void(int)> didEnd)
{
    if (g_handler) {
        const int code = g_handler->runAlert(request);
        if (didEnd)
            didEnd(code);
        return;
    }
    QMessageBox* box = makeAlert(request, request.window ? request.window->window() : nullptr);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(request.window ? Qt::WindowModal : Qt::ApplicationModal);
    g_running.append(box);
    QObject::connect(box, &QDialog::finished, box, [box, didEnd](int result) {
        g_running.removeAll(box);
        const int code =
            alertCode(box, result == RunAbortedResponse ? RunAbortedResponse : AlertSecondButtonReturn);
        QObject::disconnect(box, &QDialog::finished, box, nullptr);
        if (didEnd)
            didEnd(code);
    });
    box->open();
}

FilePanelResult DialogRunner::runOpenPanel(const FilePanelRequest& request)
{
    if (g_handler)
        return g_handler->runOpenPanel(request);
    return runPanel(request, false);
}

FilePanelResult DialogRunner::runSavePanel(const FilePanelRequest& request)
{
    if (g_handler)
        return g_handler->runSavePanel(request);
    return runPanel(request, true);
}

bool DialogRunner::isRunningModal()
{
    g_running.removeAll(nullptr);
    return !g_running.isEmpty();
}

void DialogRunner::abortModal()
{
    // Innermost first, so that each run returns to the one around it.
    const auto running = g_running;
    for (auto it = running.crbegin(); it != running.crend(); ++it) {
        if (*it && (*it)->isVisible())
            (*it)->done(RunAbortedResponse);
    }
}

} // namespace sw
