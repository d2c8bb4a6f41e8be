#include "import/ui/CCDCustomImportFormatController.h"

#include "import/ui/CCDImportMediaController.h"
#include "platform/ui/DialogRunner.h"

CCDCustomImportFormatController::CCDCustomImportFormatController(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CustomImportFormatEditor"));
}

CCDCustomImportFormatController::~CCDCustomImportFormatController() = default;

void CCDCustomImportFormatController::showDialogForImportController(CCDImportMediaController* pane,
                                                                    QWidget* window, const QString&)
{
    m_importView = pane;
    sw::DialogRunner::beginSheet(this, window, objectName(), [this](int code) {
        if (m_importView)
            m_importView->customImportFormatEditorSheetDidEnd(code == 1 ? 1 : 0);
    });
}

QString CCDCustomImportFormatController::formatName() const
{
    return {};
}

QString CCDCustomImportFormatController::delimiter() const
{
    return QStringLiteral("\n");
}

QString CCDCustomImportFormatController::formatString() const
{
    return {};
}

void CCDCustomImportFormatController::setFormatString(const QString&) {}
