/*
 * Drives one import pane: a popup of text formats, a preview of the imported records in the chosen
 * format, and a table of fields to drag. setUpPane wires up the widgets a subclass supplies, any
 * of which may be absent. Data arrives when a sheet begun by showSheet ends in
 * directoryImportSheetDidEnd; the model takes the records, then the menu and controls are
 * refreshed. A change of format, from the popup or the custom format editor, passes through
 * importDataFormatsPopUp into the model and ends in updateControls.
 */
#include "import/ui/CCDImportMediaController.h"

#include "import/ImportSettings.h"
#include "import/ui/CCDCustomImportFormatController.h"
#include "import/ui/CCDDragTextImageView.h"
#include "import/ui/CCDImportDialogController.h"
#include "import/ui/ImportFieldTableModel.h"
#include "platform/Log.h"
#include "platform/Strings.h"
#include "platform/ui/ActionRouter.h"
#include "views/InterfaceImages.h"

#include <QComboBox>
#include <QHeaderView>
#include <QSplitter>
#include <QTableView>

namespace {
// Marks the popup's last item, which opens the format editor and carries no format; items with a
// format have tag 0.
constexpr int kOtherTag = 100;
// The preview's share of a pane's height under pictures (a splitter scales the sizes it is given).
constexpr int kPreviewShare = 1000;
// A popup item's import format (its represented object) and its tag.
constexpr int kFormatRole = Qt::UserRole;
constexpr int kTagRole = Qt::UserRole + 1;
} // namespace

CCDImportMediaController::CCDImportMediaController(const QString& paneName, QObject* parent)
    : QObject(parent), m_model(paneName), m_fieldTableModel(new ImportFieldTableModel(m_model, this))
{
}

CCDImportMediaController::~CCDImportMediaController()
{
    // A view never placed in the side panel is the pane's own.
    if (m_view && !m_view->parentWidget())
        delete m_view;
}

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
    // A form without a preview of its own gets one as the splitter's last part; it needs the
    // splitter to live in.
    if (!m_importObjectView && m_splitView) {
        m_importObjectView = new CCDDragTextImageView(m_splitView);
        m_splitView->addWidget(m_importObjectView);
    }
    if (m_splitView) {
        // Without stored heights the preview takes what the sources leave, or
        // its share beside a grid of pictures.
        m_splitView->setStretchFactor(0, parts.picturesShare);
        // With a picturesShare of 3 the sizes are 3000 and 1000, so the pictures take three
        // quarters of the height. With 0 the first part does not stretch and the preview gets the
        // extra height.
        m_splitView->setStretchFactor(1, 1);
        if (parts.picturesShare > 0)
            m_splitView->setSizes({parts.picturesShare * kPreviewShare, kPreviewShare});
    }
    if (m_fieldTable) {
        m_fieldTable->setModel(m_fieldTableModel);
        m_fieldTable->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_fieldTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
        m_fieldTable->setDragEnabled(true);
        m_fieldTable->setDragDropMode(QAbstractItemView::DragOnly);
        m_fieldTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_fieldTable->verticalHeader()->hide();
        m_fieldTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
        m_fieldTable->horizontalHeader()->setStretchLastSection(true);
        fitFieldTable();
    }
    // Follows the default sizes above, so that stored heights replace them.
    loadObjectViewHeight();
    // activated comes only from the user's choice, so the setCurrentIndex calls in this class do
    // not run the handler by themselves.
    if (m_importDataFormatsPopUp)
        connect(m_importDataFormatsPopUp.data(), &QComboBox::activated, this,
                [this](int index) { importDataFormatsPopUp(index); });
    updateFormatsMenu();
    updateControls();
}

void CCDImportMediaController::fitFieldTable()
{
    // Rows of one text line; a short list shows whole, a long one at least four rows.
    const int row = m_fieldTable->fontMetrics().height() + 6;
    m_fieldTable->verticalHeader()->setMinimumSectionSize(row);
    m_fieldTable->verticalHeader()->setDefaultSectionSize(row);
    const int rows = m_fieldTableModel->rowCount();
    const int chrome = m_fieldTable->horizontalHeader()->sizeHint().height() + 2 * m_fieldTable->frameWidth();
    if (rows <= kFieldRowsShownWhole) {
        // Equal minimum and maximum fix the height, so the splitter or layout cannot stretch a
        // short list.
        m_fieldTable->setMinimumHeight(chrome + rows * row);
        m_fieldTable->setMaximumHeight(chrome + rows * row);
    } else {
        m_fieldTable->setMinimumHeight(chrome + 4 * row);
        // Lifts the limit that an earlier, shorter list may have left.
        m_fieldTable->setMaximumHeight(QWIDGETSIZE_MAX);
    }
}

void CCDImportMediaController::updateFormatsMenu()
{
    if (!m_importDataFormatsPopUp)
        return;
    QComboBox* popUp = m_importDataFormatsPopUp;
    popUp->clear();
    for (const ImportFormat& format : m_model.dataFormats()) {
        if (format.isSeparator()) {
            popUp->insertSeparator(popUp->count());
            continue;
        }
        const QString image = format.delimiter == QLatin1String("\n") ? QStringLiteral("text_format2")
                                                                      : QStringLiteral("text_format");
        // The format travels with its item as a variant map, and ImportFormat::fromVariant reads
        // it back here and in importDataFormatsPopUp. The handler thus does not depend on
        // positions, which separators shift.
        popUp->addItem(sw::InterfaceImages::icon(image), format.description, format.toVariantMap());
        popUp->setItemData(popUp->count() - 1, 0, kTagRole);
    }
    popUp->addItem(swTr("Other..."));
    popUp->setItemData(popUp->count() - 1, kOtherTag, kTagRole);
    // A rebuilt menu (after an import) still shows the format in use, not its first item.
    int shown = -1;
    for (int i = 0; i < popUp->count(); ++i) {
        const auto format = ImportFormat::fromVariant(popUp->itemData(i, kFormatRole));
        if (!format || format->format != m_model.dataFormatString() ||
            format->delimiter != m_model.delimiter())
            continue;
        // The first item with the same format string and delimiter is taken, but one that also
        // bears the last used title replaces it. If items 2 and 5 both match and the title is that
        // of item 5, shown goes from -1 to 2 and then to 5.
        if (shown < 0 || format->description == ImportPaneModel::lastFormatTitle())
            shown = i;
    }
    // When nothing matches, the first item is shown; the model's format is not changed here.
    popUp->setCurrentIndex(shown >= 0 ? shown : 0);
}

void CCDImportMediaController::importDataFormatsPopUp(int index)
{
    if (!m_importDataFormatsPopUp || index < 0)
        return;
    if (m_importDataFormatsPopUp->itemData(index, kTagRole).toInt() == kOtherTag) {
        // The editor is made at the first use and kept. Opening it leaves the model's format
        // alone; the choice is settled in customImportFormatEditorSheetDidEnd.
        if (!m_customImportFormatController)
            m_customImportFormatController = new CCDCustomImportFormatController(m_view);
        m_customImportFormatController->showDialogForImportController(
            this, m_view ? m_view->window() : nullptr, ImportPaneModel::lastFormatTitle());
    } else if (const auto format =
                   ImportFormat::fromVariant(m_importDataFormatsPopUp->itemData(index, kFormatRole))) {
        m_model.chooseFormat(*format);
    }
    updateControls();
}

void CCDImportMediaController::customImportFormatEditorSheetDidEnd(int returnCode)
{
    if (!m_importDataFormatsPopUp)
        return;
    QString title = ImportPaneModel::lastFormatTitle();
    // Code 1 has the model validate its formats and the menu rebuilt before the editor's format is
    // looked up by name, since a new name can be found only in the new menu. Other codes go back
    // to the last used title, so the popup does not stay on "Other...".
    if (returnCode == 1) {
        m_model.validateDataFormats();
        updateFormatsMenu();
        title = m_customImportFormatController ? m_customImportFormatController->formatName() : QString();
    }
    const int found = title.isEmpty() ? -1 : m_importDataFormatsPopUp->findText(title);
    m_importDataFormatsPopUp->setCurrentIndex(found >= 0 ? found : 0);
    // setCurrentIndex does not emit activated, so the handler is called directly to put the format
    // into the model.
    importDataFormatsPopUp(m_importDataFormatsPopUp->currentIndex());
}

void CCDImportMediaController::updateControls()
{
    // A format can be chosen only once there is data to show in it.
    if (m_importDataFormatsPopUp)
        m_importDataFormatsPopUp->setEnabled(m_model.hasImportedData());
    if (m_importObjectView)
        m_importObjectView->setDataText(importData(), m_model.dataFormatString(), m_model.delimiter());
    // After formatting: the text-file pane's offered tags follow the columns formatted,
    // and the table takes the room its rows need.
    m_fieldTableModel->reload();
    if (m_fieldTable)
        fitFieldTable();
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
    // Stored under the pane's source name, the same key loadObjectViewHeight reads, so each pane
    // name has its own heights. A splitter with fewer than two parts has no division to store.
    ImportSettings::saveSplitPosition(importDataSourceName(), sizes.value(0), sizes.value(1));
}

void CCDImportMediaController::loadObjectViewHeight()
{
    if (!m_splitView || m_splitView->count() < 2)
        return;
    if (const auto stored = ImportSettings::splitPosition(importDataSourceName()))
        m_splitView->setSizes({stored->first, stored->second});
}

void CCDImportMediaController::directoryImportSheetDidEnd(QWidget*, int result,
                                                          CCDImportDialogController* sheet)
{
    // A closed sheet changes nothing: no refresh, no signal and no refill.
    if (!sheet || result == ImportSheetClosed)
        return;
    // The answer is the source whose records are to refill the data holders, or null for no
    // refill. The refill is sent last, after the menu, the controls and the signal's listeners
    // have caught up with the new data.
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

void CCDImportMediaController::showSheet(QPointer<CCDImportDialogController>& kept,
                                         const SheetFactory& factory)
{
    // The QPointer turns null if the sheet is destroyed, and the next call makes a new one;
    // otherwise the same sheet comes back with what it had loaded.
    if (!kept) {
        if (!factory) {
            SW_LOG() << "No import sheet is installed for the pane" << importDataSourceName();
            return;
        }
        kept = factory(m_view);
        // A maker may return null, and then nothing is shown and the next call tries again.
        if (!kept)
            return;
    }
    // This pane is the delegate, so the sheet's end arrives in directoryImportSheetDidEnd.
    kept->beginSheetModalForWindow(m_view ? m_view->window() : nullptr, this);
}
