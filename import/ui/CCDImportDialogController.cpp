/*
 * Carries what the import sheets share: beginning and ending through DialogRunner, the Cancel
 * button and the rearrange option. beginSheetModalForWindow keeps the delegate until the sheet
 * ends, and the end handler gives it the result once. The rearrange option lives in the check box
 * when a sheet has handed one over, else in m_rearrange, which starts from the stored setting.
 */
#include "import/ui/CCDImportDialogController.h"

#include "import/ImportSettings.h"
#include "import/ui/ImportSheetDelegate.h"
#include "platform/Strings.h"
#include "platform/ui/DialogRunner.h"

#include <QCheckBox>
#include <QPushButton>
#include <QResizeEvent>

CCDImportDialogController::CCDImportDialogController(QWidget* parent)
    : QDialog(parent), m_rearrange(ImportSettings::automaticallyRearrangeDataHolders())
{
    setWindowModality(Qt::WindowModal);
}

CCDImportDialogController::~CCDImportDialogController() = default;

QString CCDImportDialogController::sheetName() const
{
    return objectName();
}

void CCDImportDialogController::beginSheetModalForWindow(QWidget* window, ImportSheetDelegate* delegate)
{
    m_delegate = delegate;
    m_window = window;
    sw::DialogRunner::beginSheet(this, window, sheetName(), [this](int code) {
        // A run stopped from outside (quitting) imports nothing.
        const int result = code >= ImportSheetClosed && code <= ImportSheetAllRows ? code : ImportSheetClosed;
        // The delegate is cleared before it is called, so a delegate that begins this sheet again
        // from the callback sets a new one that is not wiped afterwards.
        ImportSheetDelegate* delegate = std::exchange(m_delegate, nullptr);
        if (delegate)
            delegate->directoryImportSheetDidEnd(this, result, this);
    });
}

void CCDImportDialogController::endSheetWithResult(int result)
{
    sw::DialogRunner::endSheet(this, result);
}

bool CCDImportDialogController::automaticallyRearrangeDataHolders() const
{
    // The box's present state wins over m_rearrange. The QPointer turns null when the box is
    // destroyed, and the answer then falls back to the member.
    return m_checkAutomaticallyRearrangeDataHolders ? m_checkAutomaticallyRearrangeDataHolders->isChecked()
                                                    : m_rearrange;
}

void CCDImportDialogController::setAutomaticallyRearrangeDataHolders(bool on)
{
    m_rearrange = on;
    if (m_checkAutomaticallyRearrangeDataHolders)
        m_checkAutomaticallyRearrangeDataHolders->setChecked(on);
}

void CCDImportDialogController::setRearrangeCheckBox(QCheckBox* checkBox)
{
    m_checkAutomaticallyRearrangeDataHolders = checkBox;
    if (!checkBox)
        return;
    checkBox->setChecked(ImportSettings::automaticallyRearrangeDataHolders());
    // Keeps the fallback in step with the box from the start.
    m_rearrange = checkBox->isChecked();
    // clicked, not toggled: the assistant's setAutomaticallyRearrangeDataHolders
    // turns the box on for one import without storing it.
    connect(checkBox, &QCheckBox::clicked, this,
            &CCDImportDialogController::automaticallyRearrangeDataHoldersCheck);
}

void CCDImportDialogController::setCancelButton(QPushButton* button)
{
    button->setText(swTr("Cancel"));
    // Push buttons in a QDialog are auto-default, so without this the Return key could press
    // Cancel.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this] { endSheetWithResult(ImportSheetClosed); });
}

void CCDImportDialogController::automaticallyRearrangeDataHoldersCheck(bool on)
{
    m_rearrange = on;
    // Reached only through the user's click, so this is where the choice becomes the stored
    // setting.
    ImportSettings::setAutomaticallyRearrangeDataHolders(on);
}

void CCDImportDialogController::resizeEvent(QResizeEvent* event)
{
    // The columns are fitted after the base has handled the resize; sheets with tables override
    // fitTableColumns.
    QDialog::resizeEvent(event);
    fitTableColumns();
}
