#include "import/ui/CCDImportMediaController.h"

#include "import/ImportSettings.h"
#include "import/ui/CCDCustomImportFormatController.h"
#include "import/ui/CCDDragTextImageView.h"
#include "import/ui/CCDImportDialogController.h"
#include "platform/ui/ActionRouter.h"

#include <QComboBox>
#include <QSplitter>
#include <QTableView>

namespace {
constexpr int kOtherTag = 100;
} // namespace

CCDImportMediaController::CCDImportMediaController(const QString& paneName, QObject* parent)
    : QObject(parent), m_model(paneName)
{
}

CCDImportMediaController::~CCDImportMediaController() = default;

QWidget* CCDImportMediaController::view() const
{
    return m_view;
}

CCDDragTextImageView* CCDImportMediaController::importObjectView() const
{
    return m_importObjectView;
}

QComboBox* CCDImportMediaController::formatsPopUp() const
{
    return m_importDataFormatsPopUp;
}

QTableView* CCDImportMediaController::fieldTable() const
{
    return m_fieldTable;
}

QSplitter* CCDImportMediaController::splitView() const
{
    return m_splitView;
}

void CCDImportMediaController::setUpPane(const PaneParts& parts)
{
    m_view = parts.view;
    m_splitView = parts.splitView;
    m_importDataFormatsPopUp = parts.formatsPopUp;
    m_fieldTable = parts.fieldTable;
    m_importObjectView = parts.preview;
    if (!m_importObjectView && m_splitView) {
        m_importObjectView = new CCDDragTextImageView(m_splitView);
        m_splitView->addWidget(m_importObjectView);
    }
    if (m_importDataFormatsPopUp)
        connect(m_importDataFormatsPopUp.data(), &QComboBox::activated, this,
                [this](int index) { importDataFormatsPopUp(index); });
    updateFormatsMenu();
    updateControls();
}

void CCDImportMediaController::updateFormatsMenu()
{
    if (!m_importDataFormatsPopUp)
        return;
    QComboBox* popUp = m_importDataFormatsPopUp;
    popUp->clear();
    for (const ImportFormat& format : m_model.dataFormats()) {
        if (format.description.isEmpty())
            popUp->insertSeparator(popUp->count());
        else
            popUp->addItem(format.description, QVariant::fromValue(popUp->count()));
    }
    popUp->addItem(tr("Other..."), kOtherTag);
}

void CCDImportMediaController::importDataFormatsPopUp(int index)
{
    if (!m_importDataFormatsPopUp || index < 0)
        return;
    if (m_importDataFormatsPopUp->itemData(index).toInt() == kOtherTag
        && index == m_importDataFormatsPopUp->count() - 1) {
        if (!m_customImportFormatController)
            m_customImportFormatController = new CCDCustomImportFormatController(m_view);
        m_customImportFormatController->showDialogForImportController(this, m_view ? m_view->window() : nullptr,
                                                                      ImportPaneModel::lastFormatTitle());
    } else {
        const QString title = m_importDataFormatsPopUp->itemText(index);
        for (const ImportFormat& format : m_model.dataFormats())
            if (format.description == title) {
                m_model.chooseFormat(format);
                break;
            }
    }
    updateControls();
}

void CCDImportMediaController::customImportFormatEditorSheetDidEnd(int returnCode)
{
    if (!m_importDataFormatsPopUp)
        return;
    QString title = ImportPaneModel::lastFormatTitle();
    if (returnCode == 1) {
        m_model.validateDataFormats();
        updateFormatsMenu();
        title = m_customImportFormatController ? m_customImportFormatController->formatName() : QString();
    }
    const int found = title.isEmpty() ? -1 : m_importDataFormatsPopUp->findText(title);
    m_importDataFormatsPopUp->setCurrentIndex(found >= 0 ? found : 0);
    importDataFormatsPopUp(m_importDataFormatsPopUp->currentIndex());
}

void CCDImportMediaController::updateControls()
{
    if (m_importDataFormatsPopUp)
        m_importDataFormatsPopUp->setEnabled(m_model.hasImportedData());
    if (m_importObjectView)
        m_importObjectView->setDataText(importData(), m_model.dataFormatString(), m_model.delimiter());
}

sw::AttributedString CCDImportMediaController::importData()
{
    return m_model.importData();
}

void CCDImportMediaController::saveObjectViewHeight()
{
    if (!m_splitView || m_splitView->count() < 2)
        return;
    const QList<int> sizes = m_splitView->sizes();
    ImportSettings::saveSplitPosition(importDataSourceName(), sizes.value(0), sizes.value(1));
}

void CCDImportMediaController::loadObjectViewHeight()
{
    if (!m_splitView || m_splitView->count() < 2)
        return;
    if (const auto stored = ImportSettings::splitPosition(importDataSourceName()))
        m_splitView->setSizes({stored->first, stored->second});
}

void CCDImportMediaController::directoryImportSheetDidEnd(QWidget*, int result, CCDImportDialogController* sheet)
{
    const ImportDataSource* refill = m_model.directoryImportSheetDidEnd(sheet, result);
    updateFormatsMenu();
    updateControls();
    emit importedDataChanged();
    if (refill) {
        // The sender is the QObject that answers the refill's questions.
        QObject* sender = refill == static_cast<const ImportDataSource*>(sheet) ? static_cast<QObject*>(sheet)
                                                                                 : static_cast<QObject*>(this);
        sendToResponders(QStringLiteral("rearrangeDataHolders:"), sender);
    }
}

bool CCDImportMediaController::sendToResponders(const QString& selector, QObject* sender)
{
    return sw::ActionRouter::sendAction(selector, nullptr, sender);
}
