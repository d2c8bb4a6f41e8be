/*
 * Keeps three tables of paper formats, a set of filters and one preview in step with each other. A
 * filter or tab change goes to updateFilterForTab, which lists the catalogue again when its tab is
 * in front and then calls showSelection; a row change goes straight to showSelection. Rows are
 * plain indexes into m_filteredLayouts, the recent ids or the custom formats, so a table has to be
 * refilled whenever its list changes. While m_filling is set, the handlers of the pop-ups, tabs
 * and tables ignore signals caused by the code's own changes. A choice ends in a button action,
 * which either stops the modal run with a code or hands the format to the print-view delegate.
 */
#include "printing/ui/CCDPaperSelectionController.h"

#include "foundation/CAEnvironment.h"
#include "kernel/catalogues/CCDDesignElementFormat.h"
#include "kernel/catalogues/CCDPaperFormats.h"
#include "platform/Defaults.h"
#include "platform/Strings.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/SharedObject.h"
#include "printing/PaperFormatLookup.h"
#include "printing/RecentPaperFormats.h"
#include "printing/ui/CCDCustomPaperFormatController.h"
#include "printing/ui/CCDPaperPreview.h"
#include "printing/ui/PrintViewDelegate.h"

#include "ui_PaperSelection.h"

#include <QDialog>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kManufacturerKey = QStringLiteral("FTPaperManufacturer");
const QString kPaperSizeKey = QStringLiteral("FTPaperSize");
const QString kElementKey = QStringLiteral("FTPaperElementType");
constexpr int kFirstElementType = 3;
constexpr int kLastElementType = 35;

// Replaces the whole table with one column of texts, each repeated as a tooltip for names wider
// than the column. Signals are blocked because clearing drops the selection, which would otherwise
// run showSelection on a half-filled table. Afterwards no row is selected, so callers select one
// themselves and refresh the preview.
void fillTable(QTableWidget* table, const QString& column, const QStringList& rows)
{
    const QSignalBlocker blocker(table);
    table->clear();
    table->setColumnCount(1);
    table->setHorizontalHeaderLabels({column});
    table->setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        auto* item = new QTableWidgetItem(rows.at(row));
        item->setToolTip(rows.at(row));
        table->setItem(row, 0, item);
    }
}

// Gives -1 when nothing is selected. The getters pass that on as an ordinary row and rely on their
// range checks to turn it into null.
int selectedRow(const QTableWidget* table)
{
    const QList<QTableWidgetItem*> items = table->selectedItems();
    return items.isEmpty() ? -1 : items.first()->row();
}

// A row outside the table clears the selection, so -1 is the way to select nothing and row 0 of an
// empty table is harmless. Signals stay on here: callers that don't want showSelection to run set
// m_filling first.
void selectRow(QTableWidget* table, int row)
{
    if (row < 0 || row >= table->rowCount()) {
        table->clearSelection();
        return;
    }
    table->selectRow(row);
    table->scrollToItem(table->item(row, 0));
}

} // namespace

QString swNotSelected()
{
    return swTr("Not Selected");
}

CCDPaperSelectionController& CCDPaperSelectionController::sharedPaperSelectionController()
{
    // Its widgets go with the application, not with the process's statics.
    return sw::SharedObject<CCDPaperSelectionController>::get([] { return new CCDPaperSelectionController; });
}

void CCDPaperSelectionController::resetShared()
{
    sw::SharedObject<CCDPaperSelectionController>::reset();
}

// The widgets are built under m_window, but an embedding window may later take the view into its
// own layout. The preview has to exist before awake, which sets its type and shows the first
// selection in it.
CCDPaperSelectionController::CCDPaperSelectionController(QObject* parent)
    : QObject(parent), m_window(std::make_unique<QDialog>()), m_ui(std::make_unique<Ui::PaperSelection>())
{
    m_ui->setupUi(m_window.get());
    m_preview = new CCDPaperPreview(m_ui->_previewHost);
    auto* host = new QVBoxLayout(m_ui->_previewHost);
    host->setContentsMargins(0, 0, 0, 0);
    host->addWidget(m_preview);
    for (QTableWidget* table : {m_ui->_predefinedTableView, m_ui->_recentTableView, m_ui->_customTableView})
        table->horizontalHeader()->setStretchLastSection(true);
    awake();
}

// Defined here because the owned dialog, form and custom-list controller are merely declared in
// the header, and a unique_ptr needs the complete type to delete its object.
CCDPaperSelectionController::~CCDPaperSelectionController() = default;

QWidget* CCDPaperSelectionController::view() const
{
    return m_ui->_view;
}

// First fills every list and pop-up, then connects the signals, so that set-up does not run the
// handlers on unfinished state. The recent list is loaded before its table is filled from it.
void CCDPaperSelectionController::awake()
{
    m_window->setWindowTitle(swTr("Paper Formats"));
    m_ui->_tabView->setTabText(CatalogueTab, swTr("Formats"));
    m_ui->_tabView->setTabText(RecentTab, swTr("Recent"));
    m_ui->_tabView->setTabText(CustomTab, swTr("Custom"));
    m_ui->_searchTextField->setPlaceholderText(swTr("Search"));
    RecentPaperFormats::shared().load();
    reloadRecent();
    reloadCustom();
    m_ui->_tabView->setCurrentIndex(CatalogueTab);
    // Seeds a filter key when it has no stored value and leaves an earlier choice alone. The
    // stored titles are not applied to the pop-ups here; setCurrentFormat does that.
    sw::Defaults& defaults = sw::Defaults::standard();
    for (const QString& key : {kManufacturerKey, kPaperSizeKey, kElementKey}) {
        if (!defaults.hasStoredValue(key))
            defaults.setObject(swTr("All"), key);
    }
    // Has to come before the first filtering, which reads the pop-ups' current texts and index.
    fillPopups();
    m_preview->setDocType(kFirstElementType);
    updateFilterForTab(CatalogueTab);

    for (QComboBox* popup : {m_ui->_btnManufacturer, m_ui->_btnPaperSize, m_ui->_btnElement})
        connect(popup, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_filling)
                updateTable();
        });
    // This handler does not look at m_filling, so code that changes the search field has to block
    // the field's signals instead.
    connect(m_ui->_searchTextField, &QLineEdit::textChanged, this, &CCDPaperSelectionController::setFilter);
    connect(m_ui->_tabView, &QTabWidget::currentChanged, this, [this](int tab) {
        if (!m_filling)
            updateFilterForTab(tab);
    });
    for (QTableWidget* table : {m_ui->_predefinedTableView, m_ui->_recentTableView, m_ui->_customTableView})
        connect(table, &QTableWidget::itemSelectionChanged, this, [this] {
            if (!m_filling)
                showSelection();
        });
    // Made after the custom table was first filled, because it works on that table and its
    // buttons. Until this point m_customList is null.
    m_customList = std::make_unique<CCDCustomPaperFormatController>(
        this, CustomPaperFormatOutlets{m_ui->_customTableView, m_ui->_createBtn, m_ui->_editBtn,
                                       m_ui->_deleteBtn, m_ui->_customizeBtn});
    connect(m_ui->_btnAdd, &QPushButton::clicked, this, &CCDPaperSelectionController::btnAdd);
    connect(m_ui->_btnReplase, &QPushButton::clicked, this, &CCDPaperSelectionController::btnReplace);
    connect(m_ui->_btnCancel, &QPushButton::clicked, this, &CCDPaperSelectionController::btnCancel);
    connect(m_ui->_btnClearCurrentRecent, &QPushButton::clicked, this,
            &CCDPaperSelectionController::btnDelete);
    connect(m_ui->_btnClearAllRecent, &QPushButton::clicked, this,
            &CCDPaperSelectionController::btnClearRecent);
    // The temporary shared pointer lives to the end of the full expression, so the format stays
    // valid throughout the call.
    connect(m_ui->_btnSendToDeveloper, &QPushButton::clicked, this,
            [this] { CAEnvironment::sendPaperFormat(getSelectedFormat().get()); });
    updateButtons();
}

// Clearing and adding items moves the current index, hence m_filling. In each pop-up "All" is row
// 0, which selectPopupTitle relies on as its fallback.
void CCDPaperSelectionController::fillPopups()
{
    m_filling = true;
    const QString all = swTr("All");
    QComboBox* manufacturer = m_ui->_btnManufacturer;
    manufacturer->clear();
    manufacturer->addItem(all);
    manufacturer->insertSeparator(1);
    const QStringList makers = CCDPaperFormats::getShared().manufacturerArray();
    for (int i = 0; i < makers.size(); ++i) {
        // The last maker is set apart by a separator in front of it; a single maker gets none from
        // this test.
        if (i == makers.size() - 1 && i > 0)
            manufacturer->insertSeparator(manufacturer->count());
        manufacturer->addItem(makers.at(i));
        if (i == 4 || i == 6)
            manufacturer->insertSeparator(manufacturer->count());
    }
    QComboBox* size = m_ui->_btnPaperSize;
    size->clear();
    for (const char* title :
         {"All", "US", "A3", "A4", "A4-Long", "A5", "CD-R Tray C", "HP CD Tray", "Primera CD Tray"})
        size->addItem(swTr(title));
    // This pop-up must stay free of separators, because the filter receives its row number and not
    // its text. Type 3 is at row 1 and type 35 at row 33, so the row is the type minus 2, and row
    // 0 stands for all types.
    QComboBox* element = m_ui->_btnElement;
    element->clear();
    element->addItem(all);
    for (int type = kFirstElementType; type <= kLastElementType; ++type)
        element->addItem(CCDDesignElementFormat::designElementUserName(type, QString()));
    m_filling = false;
}

// ---- the recent and custom lists

void CCDPaperSelectionController::reloadRecent()
{
    fillTable(m_ui->_recentTableView, QStringLiteral("Recent"), RecentPaperFormats::shared().ids());
}

// Rows follow the order of sharedCustomFormats, which formatAtCustomRow depends on to turn a row
// back into a format.
void CCDPaperSelectionController::reloadCustom()
{
    QStringList ids;
    for (const auto& format : CCDPaperFormats::sharedCustomFormats())
        ids.append(format->idString());
    fillTable(m_ui->_customTableView, QStringLiteral("Custom"), ids);
}

QStringList CCDPaperSelectionController::recentArray() const
{
    return RecentPaperFormats::shared().ids();
}

QStringList CCDPaperSelectionController::recentArrayWithMediaType(int mediaType) const
{
    return RecentPaperFormats::shared().recentArrayWithMediaType(mediaType);
}

// Goes from row to id to format, since the recent list holds ids and not formats. The result is
// null for a row outside the list and for an id the lookup does not find.
CCDPaperSelectionController::Format CCDPaperSelectionController::formatAtRecentRow(int row) const
{
    const QStringList ids = RecentPaperFormats::shared().ids();
    return row >= 0 && row < ids.size() ? PaperFormatLookup::formatWithId(ids.at(row)) : nullptr;
}

CCDPaperSelectionController::Format CCDPaperSelectionController::formatAtCustomRow(int row) const
{
    const auto& custom = CCDPaperFormats::sharedCustomFormats();
    return row >= 0 && row < int(custom.size()) ? custom[size_t(row)] : nullptr;
}

// ---- filtering

PaperFormatFilter CCDPaperSelectionController::currentFilter() const
{
    // Manufacturer and size are compared as translated titles, the element type as a pop-up row.
    // The translated "All" goes along so that the filter can recognise the title that excludes
    // nothing.
    return PaperFormatFilter{swTr("All"), m_ui->_btnManufacturer->currentText(),
                             m_ui->_btnPaperSize->currentText(), m_ui->_btnElement->currentIndex(),
                             m_filterString};
}

void CCDPaperSelectionController::updateTable()
{
    updateFilterForTab(currentTab());
}

// On the recent and custom tabs the text is merely remembered. It takes effect when the user goes
// back to the catalogue, because the tab change filters again.
void CCDPaperSelectionController::setFilter(const QString& text)
{
    m_filterString = text;
    updateFilterForTab(currentTab());
}

// Tries to keep the user's format selected across a new filtering. The format is remembered as a
// shared pointer before m_filteredLayouts is replaced, since its row number means something else
// afterwards. For example, a format at row 5 that ends up third in the new list is selected again
// at row 2; one that was filtered out gives way to row 0.
void CCDPaperSelectionController::updateFilterForTab(int tab)
{
    if (tab == CatalogueTab) {
        const int row = selectedCatalogueRow();
        const Format before =
            row >= 0 && row < int(m_filteredLayouts.size()) ? m_filteredLayouts[size_t(row)] : nullptr;
        m_filteredLayouts = currentFilter().filter(CCDPaperFormats::getShared().formatArray());
        QStringList ids;
        int again = 0;
        for (size_t i = 0; i < m_filteredLayouts.size(); ++i) {
            ids.append(m_filteredLayouts[i]->idString());
            if (before && m_filteredLayouts[i] == before)
                again = int(i);
        }
        // Holds back the table's own selection signal, so the preview is set once, by the call at
        // the end, after table and list agree again.
        m_filling = true;
        fillTable(m_ui->_predefinedTableView, QStringLiteral("Template"), ids);
        selectRow(m_ui->_predefinedTableView, again);
        m_filling = false;
    }
    showSelection();
}

// The preview merely borrows its format, so m_shown shares ownership for as long as it is on show.
// Without it, a format dropped from the catalogue or the custom list could vanish under the
// preview.
void CCDPaperSelectionController::showSelection()
{
    m_shown = getSelectedFormat();
    m_preview->setFormat(m_shown.get(), this);
    updateButtons();
}

// The popup number is 0 for manufacturer, 1 for size and 2 for element type, and is not
// range-checked. A title that is not listed, such as one stored in another language, falls back to
// row 0.
void CCDPaperSelectionController::selectPopupTitle(int popup, const QString& title)
{
    QComboBox* boxes[] = {m_ui->_btnManufacturer, m_ui->_btnPaperSize, m_ui->_btnElement};
    const int index = boxes[popup]->findText(title);
    boxes[popup]->setCurrentIndex(index < 0 ? 0 : index);
}

// Brings the format with this id into view, looking in the catalogue first and then in the user's
// own formats. The tab, search text and filters are all reset beforehand, so that nothing left
// from earlier use can hide it. An unknown id leaves the catalogue tab in front with the row that
// filtering selected.
void CCDPaperSelectionController::setCurrentFormat(const QString& id, int designElementType)
{
    m_filling = true;
    sw::Defaults& defaults = sw::Defaults::standard();
    const QString titles[] = {defaults.stringForKey(kManufacturerKey), defaults.stringForKey(kPaperSizeKey),
                              defaults.stringForKey(kElementKey)};
    m_ui->_tabView->setCurrentIndex(CatalogueTab);
    m_preview->setDocType(designElementType);
    m_filterString.clear();
    {
        // Clearing the field would otherwise call setFilter, and so filter the table before the
        // pop-ups are set.
        const QSignalBlocker blocker(m_ui->_searchTextField);
        m_ui->_searchTextField->clear();
    }
    for (int popup = 0; popup < 3; ++popup)
        selectPopupTitle(popup, titles[popup].isEmpty() ? swTr("All") : titles[popup]);
    const Format format = PaperFormatLookup::formatWithId(id);
    // The stored filters stay only when the format is listed under all three.
    if (format && !currentFilter().passesFilters(*format)) {
        for (int popup = 0; popup < 3; ++popup)
            selectPopupTitle(popup, swTr("All"));
    }
    m_filling = false;
    // Called after m_filling is released and all three pop-ups have their final titles, so the
    // catalogue is filtered once for the whole change.
    updateFilterForTab(CatalogueTab);
    for (size_t i = 0; format && i < m_filteredLayouts.size(); ++i) {
        if (m_filteredLayouts[i]->idString() == id) {
            selectRow(m_ui->_predefinedTableView, int(i));
            // Needed when the row was selected already: the table then sends no selection signal,
            // and the preview would not be refreshed through it.
            showSelection();
            return;
        }
    }
    if (!format)
        return;
    const auto& custom = CCDPaperFormats::sharedCustomFormats();
    for (size_t i = 0; i < custom.size(); ++i) {
        if (custom[i]->idString() == id) {
            // Both the tab change and the row change would run a handler of their own; the preview
            // is set once afterwards instead.
            m_filling = true;
            m_ui->_tabView->setCurrentIndex(CustomTab);
            selectRow(m_ui->_customTableView, int(i));
            m_filling = false;
            showSelection();
            return;
        }
    }
}

// ---- selection

int CCDPaperSelectionController::currentTab() const
{
    return m_ui->_tabView->currentIndex();
}

void CCDPaperSelectionController::selectTab(int tab)
{
    m_ui->_tabView->setCurrentIndex(tab);
}

// Reads the filtered formats, whereas recentRows reads the table's items.
QStringList CCDPaperSelectionController::catalogueRows() const
{
    QStringList rows;
    for (const Format& format : m_filteredLayouts)
        rows.append(format->idString());
    return rows;
}

QStringList CCDPaperSelectionController::recentRows() const
{
    QStringList rows;
    for (int row = 0; row < m_ui->_recentTableView->rowCount(); ++row)
        rows.append(m_ui->_recentTableView->item(row, 0)->text());
    return rows;
}

int CCDPaperSelectionController::selectedCatalogueRow() const
{
    return selectedRow(m_ui->_predefinedTableView);
}

// Signals are left on, so the preview and buttons follow as they do after a click.
void CCDPaperSelectionController::selectCatalogueRow(int row)
{
    selectRow(m_ui->_predefinedTableView, row);
}

void CCDPaperSelectionController::selectRecentRow(int row)
{
    selectRow(m_ui->_recentTableView, row);
}

// Asks the table of the tab in front and ignores selections on the other two. The result shares
// ownership, so it stays valid when the lists are filled again; it is null when no row is
// selected.
CCDPaperSelectionController::Format CCDPaperSelectionController::getSelectedFormat() const
{
    switch (currentTab()) {
    case CatalogueTab: {
        const int row = selectedRow(m_ui->_predefinedTableView);
        return row >= 0 && row < int(m_filteredLayouts.size()) ? m_filteredLayouts[size_t(row)] : nullptr;
    }
    case RecentTab:
        return formatAtRecentRow(selectedRow(m_ui->_recentTableView));
    case CustomTab:
        return formatAtCustomRow(selectedRow(m_ui->_customTableView));
    default:
        return nullptr;
    }
}

// The format is fetched before the recent list changes, because on the recent tab the same row
// could then stand for another format. With no format selected the recent list is left alone and
// null is returned.
CCDPaperSelectionController::Format CCDPaperSelectionController::getSelectedFormatAndAddItToRecent()
{
    const Format format = getSelectedFormat();
    if (!format)
        return format;
    RecentPaperFormats::shared().add(format->idString());
    m_filling = true;
    reloadRecent();
    selectRow(m_ui->_recentTableView, 0);
    m_filling = false;
    return format;
}

void CCDPaperSelectionController::addSelectionToRecent()
{
    getSelectedFormatAndAddItToRecent();
}

// Looks at the row alone and skips the format lookup, which keeps it cheap for the print window,
// whose timer asks several times a second.
bool CCDPaperSelectionController::isPaperRowSelected() const
{
    switch (currentTab()) {
    case CatalogueTab:
        return selectedRow(m_ui->_predefinedTableView) >= 0;
    case RecentTab:
        return selectedRow(m_ui->_recentTableView) >= 0;
    case CustomTab:
        return selectedRow(m_ui->_customTableView) >= 0;
    default:
        return false;
    }
}

// The two clearing buttons follow the recent table whichever tab is in front; the others follow
// the current tab.
void CCDPaperSelectionController::updateButtons()
{
    const bool selected = isPaperRowSelected();
    m_ui->_btnAdd->setEnabled(selected);
    m_ui->_btnReplase->setEnabled(selected);
    m_ui->_btnSendToDeveloper->setEnabled(selected && currentTab() == CustomTab);
    m_ui->_btnClearAllRecent->setEnabled(m_ui->_recentTableView->rowCount() > 0);
    m_ui->_btnClearCurrentRecent->setEnabled(selectedRow(m_ui->_recentTableView) >= 0);
}

void CCDPaperSelectionController::selectCustomTab()
{
    m_ui->_tabView->setCurrentIndex(CustomTab);
}

// Does nothing before awake has made the list controller.
void CCDPaperSelectionController::setCustomControlsEnabled(bool enabled)
{
    if (m_customList)
        m_customList->setCustomControlsEnabled(enabled);
}

// Refilling the table drops its selection, so an empty selectId leaves no custom row selected. The
// closing showSelection also replaces m_shown, which releases a format that was deleted or edited.
void CCDPaperSelectionController::customFormatsChanged(const QString& selectId)
{
    m_filling = true;
    reloadCustom();
    const auto& custom = CCDPaperFormats::sharedCustomFormats();
    for (size_t i = 0; i < custom.size() && !selectId.isEmpty(); ++i) {
        if (custom[i]->idString() == selectId) {
            selectRow(m_ui->_customTableView, int(i));
            break;
        }
    }
    m_filling = false;
    showSelection();
}

int CCDPaperSelectionController::selectedCustomRow() const
{
    return selectedRow(m_ui->_customTableView);
}

void CCDPaperSelectionController::selectCustomRow(int row)
{
    selectRow(m_ui->_customTableView, row);
}

// Shows one of the two buttons for a standalone chooser. With a delegate set both stay hidden,
// whatever is asked for.
void CCDPaperSelectionController::setAddElements(bool add)
{
    m_ui->_btnAdd->setVisible(add && !m_printViewDelegate);
    m_ui->_btnReplase->setVisible(!add && !m_printViewDelegate);
}

// Setting null brings back both Add and Replace, so setAddElements has to be called afterwards to
// leave just one.
void CCDPaperSelectionController::setPrintViewDelegate(PrintViewDelegate* delegate)
{
    m_printViewDelegate = delegate;
    for (QPushButton* button :
         {m_ui->_btnSendToDeveloper, m_ui->_btnCancel, m_ui->_btnAdd, m_ui->_btnReplase})
        button->setVisible(!delegate);
}

void CCDPaperSelectionController::setSelectable(bool selectable)
{
    m_preview->setSelectable(selectable);
}

bool CCDPaperSelectionController::isSelectable() const
{
    return m_preview->isSelectable();
}

// Takes the label from the format in the preview, the one the index was chosen on, and not from
// the selected row.
const CCDLabelFormat* CCDPaperSelectionController::getSelectedLabel() const
{
    const int index = m_preview->selectedLabelIndex();
    return index < 0 || !m_preview->format() ? nullptr : m_preview->format()->labelAtIndex(index);
}

int CCDPaperSelectionController::selectedLabelIndex() const
{
    return m_preview->selectedLabelIndex();
}

void CCDPaperSelectionController::selectLabelAtIndex(int index)
{
    m_preview->selectLabelAtIndex(index);
}

void CCDPaperSelectionController::setPaperNameTextFiled(const QString& text)
{
    m_ui->_paperNameTextFiled->setText(text);
}

void CCDPaperSelectionController::setDesignTypeTextFiled(const QString& text)
{
    m_ui->_designElementTypeTextFiled->setText(text);
}

// ---- running and buttons

int CCDPaperSelectionController::runModal(QWidget* window)
{
    // Puts the middle of the chooser over the middle of the window. With the window's centre at
    // (700, 500) and a chooser of 400 by 300, whose own centre is (199, 149), it moves to (501,
    // 351).
    if (window)
        m_window->move(window->geometry().center() - m_window->rect().center());
    return sw::DialogRunner::runModal(m_window.get(), QStringLiteral("PaperSelection"));
}

// The flags are saved first because the chooser becomes a child of the window while the sheet is
// open and has to return to being a separate window afterwards.
void CCDPaperSelectionController::beginSheet(QWidget* window, std::function<void(int)> didEnd)
{
    const Qt::WindowFlags flags = m_window->windowFlags();
    // A window destroyed under the open sheet deletes its children in the order they came: this
    // guard, made before the sheet joins them, ends the sheet and takes the chooser back first.
    QPointer<QObject> guard = window ? new QObject(window->window()) : nullptr;
    if (guard)
        connect(guard, &QObject::destroyed, m_window.get(), [dialog = m_window.get()] { dialog->reject(); });
    sw::DialogRunner::beginSheet(m_window.get(), window, QStringLiteral("PaperSelection"),
                                 [this, flags, guard, didEnd = std::move(didEnd)](int code) {
                                     // The guard is already null here when the window's
                                     // destruction ended the sheet. Otherwise it is disconnected
                                     // before it is deleted, or its destroyed signal would reject
                                     // the dialog a second time.
                                     if (guard) {
                                         QObject::disconnect(guard, nullptr, m_window.get(), nullptr);
                                         delete guard;
                                     }
                                     m_window->hide();
                                     if (m_window->parentWidget())
                                         m_window->setParent(nullptr, flags);
                                     // Called last, when the chooser is hidden and has no parent,
                                     // so that the receiver may open it again at once.
                                     if (didEnd)
                                         didEnd(code);
                                 });
}

void CCDPaperSelectionController::endModal(int code)
{
    sw::DialogRunner::stopModal(m_window.get(), code);
    m_window->hide();
}

// Stores the titles as shown, in the current language, because setCurrentFormat looks them up by
// text.
void CCDPaperSelectionController::storeFilters()
{
    sw::Defaults& defaults = sw::Defaults::standard();
    defaults.setObject(m_ui->_btnManufacturer->currentText(), kManufacturerKey);
    defaults.setObject(m_ui->_btnPaperSize->currentText(), kPaperSizeKey);
    defaults.setObject(m_ui->_btnElement->currentText(), kElementKey);
}

// Embedded, it records the format, hands it over and goes back to the preview tab, even when no
// row is selected. Standalone, it ends the run with 3 and records the format just when labels are
// not selectable.
void CCDPaperSelectionController::btnAdd()
{
    storeFilters();
    if (m_printViewDelegate) {
        const Format format = getSelectedFormatAndAddItToRecent();
        // The delegate may replace this chooser's window: keep what it reads.
        PrintViewDelegate* delegate = m_printViewDelegate;
        if (format)
            delegate->setPaperFormat(format.get(), format->paperSize());
        delegate->hidePaperFormats();
        return;
    }
    if (!isSelectable())
        addSelectionToRecent();
    endModal(Add);
}

// With a delegate there is nothing to tell apart, so replacing takes the same way as adding.
// Standalone, the format is recorded whether or not labels are selectable, unlike in btnAdd.
void CCDPaperSelectionController::btnReplace()
{
    if (m_printViewDelegate)
        return btnAdd();
    storeFilters();
    addSelectionToRecent();
    endModal(Replace);
}

void CCDPaperSelectionController::btnCancel()
{
    if (m_printViewDelegate) {
        m_printViewDelegate->hidePaperFormats();
        return;
    }
    showSelection();
    endModal(Cancel);
}

void CCDPaperSelectionController::btnDelete()
{
    sw::AlertRequest request;
    request.name = QStringLiteral("DeleteRecentPrompt");
    request.messageText = swTr("DeleteRecentPrompt");
    request.buttons = sw::AlertButton::yesNo();
    request.window = m_window.get();
    // The prompt ends itself; the chooser's own run goes on.
    if (sw::DialogRunner::runAlert(request) != sw::DialogRunner::AlertFirstButtonReturn)
        return;
    // Row and ids are read after the prompt is answered, so that they match each other at the
    // moment of removal. The refilled table has no selection, which empties the preview if the
    // recent tab is in front.
    const int row = selectedRow(m_ui->_recentTableView);
    const QStringList ids = RecentPaperFormats::shared().ids();
    if (row >= 0 && row < ids.size())
        RecentPaperFormats::shared().remove(ids.at(row));
    reloadRecent();
    showSelection();
}

// Any answer but the first button keeps the list. Afterwards the table is empty, and showSelection
// turns off both clearing buttons.
void CCDPaperSelectionController::btnClearRecent()
{
    sw::AlertRequest request;
    request.name = QStringLiteral("ClearRecentPrompt");
    request.messageText = swTr("ClearRecentPrompt");
    request.buttons = sw::AlertButton::yesNo();
    request.window = m_window.get();
    if (sw::DialogRunner::runAlert(request) != sw::DialogRunner::AlertFirstButtonReturn)
        return;
    RecentPaperFormats::shared().clear();
    reloadRecent();
    showSelection();
}
