/*
 * Shows the preferences and hands each change straight to the controller, so there is no OK step
 * and nothing to collect on closing. The constructor fills the controls from the controller first
 * and connects them afterwards; from then on a user's action runs through a signal to the
 * controller. The print resolution has two controls, a slider and a text field, that keep each
 * other in step. One shared window, made by the show hook, is hidden and shown again until it is
 * deleted.
 */
#include "foundation/ui/CCDMainPropertiesWindow.h"

#include "foundation/CCDMainPropertiesController.h"
#include "ui_Preferences.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QLocale>
#include <QPointer>
#include <QSignalBlocker>

namespace {
// The QPointer turns null by itself when the window is deleted, by whatever path, so the show hook
// then makes a new one.
QPointer<CCDMainPropertiesWindow>& sharedSlot()
{
    static QPointer<CCDMainPropertiesWindow> window;
    return window;
}
} // namespace

CCDMainPropertiesWindow::CCDMainPropertiesWindow(CCDMainPropertiesController& controller, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::Preferences>()), m_controller(controller)
{
    m_ui->setupUi(this);
    // The ids given here are the numbers the controller stores and returns: 0 millimeters, 1
    // inches, 2 points.
    m_units = new QButtonGroup(this);
    m_units->addButton(m_ui->_unitsMillimeters, 0);
    m_units->addButton(m_ui->_unitsInches, 1);
    m_units->addButton(m_ui->_unitsPoints, 2);
    m_orderFirstName = new QButtonGroup(this);
    m_orderFirstName->addButton(m_ui->_orderFirstNameRow0, 0);
    m_orderFirstName->addButton(m_ui->_orderFirstNameRow1, 1);
    // Filling comes before connecting: in the other order each setChecked or setValue that changes
    // a control would be stored as if the user had made it.
    awakeFromNib();
    connectControls();
}

CCDMainPropertiesWindow::~CCDMainPropertiesWindow() = default;

void CCDMainPropertiesWindow::awakeFromNib()
{
    m_ui->_autofillCheck->setChecked(m_controller.autofill());
    m_ui->_snapCheck->setChecked(m_controller.snap());
    m_ui->_vectorPrintingCheck->setChecked(!m_controller.vectorPrinting());
    m_ui->_autoPageSizeCheck->setChecked(m_controller.autoPageSize());
    m_ui->_assistantStartCheck->setChecked(m_controller.assistantStart());
    m_ui->_showForegroundObjects->setChecked(m_controller.showForegroundObjects());
    // button() gives null for a number without a button, so an unexpected stored value leaves the
    // choice as the form has it.
    if (QAbstractButton* row = m_orderFirstName->button(m_controller.orderFirstName()))
        row->setChecked(true);
    if (QAbstractButton* unit = m_units->button(m_controller.measurementUnits()))
        unit->setChecked(true);
    m_ui->_appleScriptBtn->setChecked(m_controller.appleScriptImport());
    showResolution(m_controller.printResolution());
    m_ui->_printResolutionSlider->setValue(
        CCDMainPropertiesController::sliderPositionForResolution(m_controller.printResolution()));
    setSizeGripEnabled(false);
}

void CCDMainPropertiesWindow::connectControls()
{
    CCDMainPropertiesController* controller = &m_controller;
    connect(m_ui->_autofillCheck, &QCheckBox::toggled, this,
            [controller](bool on) { controller->autofillCheck(on); });
    connect(m_ui->_snapCheck, &QCheckBox::toggled, this,
            [controller](bool on) { controller->snapCheck(on); });
    connect(m_ui->_vectorPrintingCheck, &QCheckBox::toggled, this,
            [controller](bool on) { controller->vectorPrintingCheck(on); });
    connect(m_ui->_autoPageSizeCheck, &QCheckBox::toggled, this,
            [controller](bool on) { controller->autoPageSizeCheck(on); });
    connect(m_ui->_assistantStartCheck, &QCheckBox::toggled, this,
            [controller](bool on) { controller->assistantCheck(on); });
    connect(m_ui->_showForegroundObjects, &QCheckBox::toggled, this,
            [controller](bool on) { controller->showForegroundCheck(on); });
    connect(m_ui->_appleScriptBtn, &QCheckBox::toggled, this,
            [controller](bool on) { controller->appleScriptCheck(on); });
    connect(m_orderFirstName, &QButtonGroup::idClicked, this,
            [controller](int row) { controller->orderFirstNameCheck(row); });
    connect(m_units, &QButtonGroup::idClicked, this,
            [controller](int tag) { controller->setMeasurementUnits(tag); });
    // The controller turns the position into a resolution and returns it for the text field.
    connect(m_ui->_printResolutionSlider, &QSlider::valueChanged, this,
            [this](int position) { showResolution(m_controller.printResolutionSlider(position)); });
    connect(m_ui->_printResolutionTextField, &QLineEdit::editingFinished, this, [this] {
        const QString typed = m_ui->_printResolutionTextField->text().trimmed();
        bool ok = false;
        // The user's locale is tried first, then plain C notation. In a German locale "72,5" is
        // read by the first and "72.5" by the second, but "1.200" already counts as 1200 in the
        // first.
        double resolution = QLocale().toDouble(typed, &ok);
        if (!ok)
            resolution = typed.toDouble(&ok);
        if (!ok) { // not a number: show the value that stays
            showResolution(m_controller.printResolution());
            return;
        }
        // Without the blocker, moving the slider would come back through valueChanged and replace
        // the typed resolution with the one of the slider's position.
        const QSignalBlocker blocker(m_ui->_printResolutionSlider);
        m_ui->_printResolutionSlider->setValue(m_controller.printResolutionTextField(resolution));
    });
    connect(this, &QDialog::finished, this, [controller] { controller->close(); });
}

void CCDMainPropertiesWindow::showResolution(double resolution)
{
    // Up to ten significant digits without trailing zeros: 72.50 shows as 72.5. setText does not
    // emit editingFinished, so this never stores anything.
    m_ui->_printResolutionTextField->setText(QLocale().toString(resolution, 'g', 10));
}

void CCDMainPropertiesWindow::updateAppleScriptCheck()
{
    // Only the display catches up here; unblocked, toggled would send the value back to the
    // controller as a user's choice.
    const QSignalBlocker blocker(m_ui->_appleScriptBtn);
    m_ui->_appleScriptBtn->setChecked(m_controller.appleScriptImport());
}

void CCDMainPropertiesWindow::install()
{
    CCDMainPropertiesController::WindowHooks hooks;
    hooks.show = [](CCDMainPropertiesController& controller) {
        QPointer<CCDMainPropertiesWindow>& window = sharedSlot();
        if (!window) {
            window = new CCDMainPropertiesWindow(controller);
            // Widgets must be gone before the application object is, hence the deletion at
            // aboutToQuit. With the window as context, the connection disappears if the window is
            // deleted earlier.
            if (QCoreApplication::instance())
                QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, window,
                                 [] { deleteShared(); });
        }
        window->updateAppleScriptCheck();
        window->show();
        window->raise();
        window->activateWindow();
    };
    hooks.close = [] {
        // Hiding emits no finished signal, so this does not lead back into the controller's
        // close().
        if (QPointer<CCDMainPropertiesWindow>& window = sharedSlot())
            window->hide();
    };
    CCDMainPropertiesController::setWindowHooks(std::move(hooks));
}

CCDMainPropertiesWindow* CCDMainPropertiesWindow::sharedWindow()
{
    return sharedSlot();
}

void CCDMainPropertiesWindow::deleteShared()
{
    delete sharedSlot().data();
}
