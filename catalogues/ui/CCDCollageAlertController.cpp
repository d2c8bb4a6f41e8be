/*
 * Keeps one dialog for the whole run and ties its check box to a stored default. The box is the
 * opposite of the default: checked means the tip is not shown again. Neither showWindow nor runOn
 * looks at that choice, so the caller asks showDialogAtStartupCheck() first.
 */
#include "catalogues/ui/CCDCollageAlertController.h"

#include "platform/Defaults.h"
#include "platform/Strings.h"
#include "platform/ui/DialogRunner.h"
#include "ui_CollageAlert.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>

namespace sw {

namespace {

const QString kShowKey = QStringLiteral("FTShowCollageDialogAtStartUp");

} // namespace

CCDCollageAlertController* CCDCollageAlertController::collageAlert()
{
    static CCDCollageAlertController* shared = new CCDCollageAlertController;
    return shared;
}

CCDCollageAlertController::CCDCollageAlertController()
    : m_window(std::make_unique<QDialog>()), m_ui(std::make_unique<Ui::CollageAlert>())
{
    m_ui->setupUi(m_window.get());
    m_window->setObjectName(QStringLiteral("CollageAlert"));
    m_window->setWindowTitle(swTr("Collages"));
    m_ui->message->setText(swTr(
        "A collage replaces the design of the current page with its own. Undo brings your design back."));
    m_ui->dontShowCheck->setText(swTr("Do not show this message again"));
    m_ui->closeButton->setText(swTr("Close"));

    Defaults& defaults = Defaults::standard();
    // A first run stores true, so the tip starts out enabled and the box unchecked.
    if (!defaults.hasStoredValue(kShowKey)) {
        defaults.setBool(true, kShowKey);
        defaults.synchronize();
    }
    m_show = defaults.boolForKey(kShowKey);
    m_ui->dontShowCheck->setChecked(!m_show);
    // clicked comes from the user's clicks, not from setChecked, so filling in the box does not
    // write the default.
    connect(m_ui->dontShowCheck, &QCheckBox::clicked, this,
            [this] { showDialogAtStartupCheck(m_ui->dontShowCheck); });
    connect(m_ui->closeButton, &QPushButton::clicked, this, [this] { close(m_ui->closeButton); });
}

CCDCollageAlertController::~CCDCollageAlertController() = default;

QCheckBox* CCDCollageAlertController::checkBox() const
{
    return m_ui->dontShowCheck;
}

void CCDCollageAlertController::showDialogAtStartupCheck(QObject*)
{
    m_show = !m_ui->dontShowCheck->isChecked();
    Defaults& defaults = Defaults::standard();
    defaults.setBool(m_show, kShowKey);
    defaults.synchronize();
}

void CCDCollageAlertController::close(QObject*)
{
    // Code 0 becomes the dialog's result, which ends a modal run.
    m_window->done(0);
    m_window->hide();
}

void CCDCollageAlertController::showWindow()
{
    m_window->show();
}

// Centres the tip on the window: an 800 x 600 window at (100, 100) puts a 300 x 200 tip at (350,
// 300). Without a window the tip is not moved.
int CCDCollageAlertController::runOn(QWidget* window)
{
    // Modal to the window but never its child: the tip outlives every document window.
    if (window)
        m_window->move(window->geometry().center() - m_window->rect().center());
    return DialogRunner::runModal(m_window.get(), QStringLiteral("CollageAlert"));
}

} // namespace sw
