/*
 * Drives a sheet with an outline of playlists beside a table of tracks. The tracks live in a
 * sw::TrackTable, which installTrackTable ties to the view; header clicks and the filter change
 * that table first, and reloadTable then shows its rows, selection and sort order again.
 * m_showingSelection marks a selection being written to the view, so that it is not read back as
 * the user's. The outline is refilled through rebuildOutline, which carries its selection over.
 * Column widths and the outline's share follow the room the sheet gets, through eventFilter.
 */
#include "import/ui/CCDMusicTrackSheet.h"

#include "import/ui/CCDLaunchScriptController.h"
#include "import/ui/TrackTableModel.h"
#include "platform/Strings.h"

#include "ui_MusicTrackSheet.h"
#include "views/CCDImageAndTextCell.h"
#include "views/ColumnWidths.h"

#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStandardItemModel>

#include <algorithm>
#include <functional>

namespace {

// The outline's narrowest: a short playlist name still reads.
constexpr int kOutlineWidth = 140;

} // namespace

CCDMusicTrackSheet::CCDMusicTrackSheet(const QString& formName, QWidget* parent)
    : CCDImportDialogController(parent), m_ui(std::make_unique<Ui::MusicTrackSheet>()),
      m_outline(new QStandardItemModel(this))
{
    m_ui->setupUi(this);
    setObjectName(formName);
    // The widget named _btnOK is the sheet's cancel button; _btnImport is the one that imports.
    setCancelButton(m_ui->_btnOK);
    m_ui->_btnImport->setText(swTr("Import"));
    m_ui->_btnImport->setDefault(true);
    // Stays off until reloadTable finds rows in the table.
    m_ui->_btnImport->setEnabled(false);
    m_ui->_btnUpdateSource->setText(swTr("Reload"));
    m_ui->_checkAutomaticallyRearrangeDataHolders->setText(swTr("Automatically rearrange data holders"));
    m_ui->_searchTextField->setPlaceholderText(swTr("Filter"));
    m_ui->_searchTextField->setClearButtonEnabled(true);
    m_ui->_appleScriptBtn->hide();
    m_ui->_emptyStateText->hide();
    // The tracks' columns want the room; the playlists' names need less.
    m_ui->_splitView->setStretchFactor(0, 0);
    m_ui->_splitView->setStretchFactor(1, 1);
    // Beside a note above them, outline and table keep the height; the note takes its lines.
    m_ui->_splitView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_ui->_splitView->installEventFilter(this);
    setRearrangeCheckBox(m_ui->_checkAutomaticallyRearrangeDataHolders);

    m_ui->_playListsOutlineView->setModel(m_outline);
    // Each playlist's icon at the left edge of its name.
    m_ui->_playListsOutlineView->setItemDelegateForColumn(
        0, new CCDImageAndTextCell(m_ui->_playListsOutlineView));
    connect(m_ui->_playListsOutlineView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { outlineSelectionChanged(); });
    // A click in the outline starts a new choice of tracks.
    connect(m_ui->_playListsOutlineView, &QTreeView::clicked, this, [this] {
        if (trackTable().rowCount() > 0)
            m_ui->_songsTableView->clearSelection();
    });
    // Connected before the fitOutline slot for the same signal; Qt calls slots in the order they
    // were connected, so the selection is settled first and the widths after.
    connect(m_ui->_playListsOutlineView, &QTreeView::collapsed, this, &CCDMusicTrackSheet::outlineCollapsed);
    // A folder opened or closed may bring the outline's scroll bar or take it away.
    connect(m_ui->_playListsOutlineView, &QTreeView::expanded, this, [this] { fitOutline(); });
    connect(m_ui->_playListsOutlineView, &QTreeView::collapsed, this, [this] { fitOutline(); });
    connect(m_ui->_searchTextField, &QLineEdit::textChanged, this, &CCDMusicTrackSheet::setFilter);
    connect(m_ui->_btnUpdateSource, &QPushButton::clicked, this, [this] { updateSource(); });
    connect(m_ui->_btnImport, &QPushButton::clicked, this, &CCDMusicTrackSheet::btnImport);
}

CCDMusicTrackSheet::~CCDMusicTrackSheet() = default;

void CCDMusicTrackSheet::releaseTrackTable()
{
    // The view lets go of the model before it is deleted. With m_tracks null, reloadTable and
    // setReorderingAllowed do nothing until a new table is installed.
    m_ui->_songsTableView->setModel(nullptr);
    delete m_tracks;
    m_tracks = nullptr;
}

void CCDMusicTrackSheet::installTrackTable(sw::TrackTable& table, const QList<sw::TrackColumn>& columns)
{
    m_tracks = new TrackTableModel(table, columns, this);
    QTableView* view = m_ui->_songsTableView;
    view->setModel(m_tracks);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height());
    view->horizontalHeader()->setSectionsClickable(true);
    view->horizontalHeader()->setSortIndicatorShown(true);
    view->horizontalHeader()->setStretchLastSection(true);
    // The track number is narrow; the others take what their texts need.
    view->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // The sheet's own window or the assistant's page: the widths follow the room it gets.
    view->viewport()->installEventFilter(this);
    // setModel gives the view a new selection model, so this connection has to come after it.
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CCDMusicTrackSheet::tableSelectionChanged);
    connect(view->horizontalHeader(), &QHeaderView::sectionClicked, this, &CCDMusicTrackSheet::headerClicked);
    connect(m_tracks, &TrackTableModel::reordered, this, &CCDMusicTrackSheet::reloadTable);
    reloadTable();
}

// The part that can be placed in another window; takeBackImportView brings it home.
QWidget* CCDMusicTrackSheet::getView() const
{
    return m_ui->_importView;
}

QTreeView* CCDMusicTrackSheet::outlineView() const
{
    return m_ui->_playListsOutlineView;
}

QTableView* CCDMusicTrackSheet::songsTableView() const
{
    return m_ui->_songsTableView;
}

QLineEdit* CCDMusicTrackSheet::searchTextField() const
{
    return m_ui->_searchTextField;
}

QPushButton* CCDMusicTrackSheet::importButton() const
{
    return m_ui->_btnImport;
}

QPushButton* CCDMusicTrackSheet::updateSourceButton() const
{
    return m_ui->_btnUpdateSource;
}

QCheckBox* CCDMusicTrackSheet::scriptingCheckBox() const
{
    return m_ui->_appleScriptBtn;
}

// One label serves as empty state and as table note, and whether outline and table are hidden
// tells which it is. isHidden looks at the widget's own setting, so the answer is right before the
// sheet is on screen too.
QString CCDMusicTrackSheet::emptyStateText() const
{
    return m_ui->_emptyStateText->isHidden() || !m_ui->_splitView->isHidden() ? QString()
                                                                              : m_ui->_emptyStateText->text();
}

void CCDMusicTrackSheet::setEmptyStateText(const QString& text)
{
    m_ui->_emptyStateText->setText(text);
    m_ui->_emptyStateText->setHidden(text.isEmpty());
    m_ui->_splitView->setHidden(!text.isEmpty());
}

QString CCDMusicTrackSheet::tableNote() const
{
    return m_ui->_emptyStateText->isHidden() || m_ui->_splitView->isHidden() ? QString()
                                                                             : m_ui->_emptyStateText->text();
}

void CCDMusicTrackSheet::setTableNote(const QString& text)
{
    // The empty state's line, with outline and table left to choose another list; an empty state shown stays.
    if (m_ui->_splitView->isHidden())
        return;
    m_ui->_emptyStateText->setText(text);
    m_ui->_emptyStateText->setHidden(text.isEmpty());
}

void CCDMusicTrackSheet::setFilter(const QString& filter)
{
    applyFilter(filter);
    reloadTable();
}

void CCDMusicTrackSheet::btnImport()
{
    endSheetWithResult(ImportSheetSelectedRows);
}

QList<QStandardItem*> CCDMusicTrackSheet::selectedOutlineItems() const
{
    // In the order the outline lists them, parents before their children.
    const QItemSelectionModel* selection = m_ui->_playListsOutlineView->selectionModel();
    QList<QStandardItem*> items;
    const std::function<void(QStandardItem*)> walk = [&](QStandardItem* parent) {
        for (int row = 0; row < parent->rowCount(); ++row) {
            QStandardItem* item = parent->child(row);
            if (selection->isSelected(item->index()))
                items.append(item);
            walk(item);
        }
    };
    walk(m_outline->invisibleRootItem());
    return items;
}

// Refills the outline and keeps the selection across it. The items are destroyed by clear, so the
// selection is remembered by each item's Qt::UserRole value: with 3 and 7 selected and just 7 in
// the new outline, 7 is selected. fill has to give each item a value of its own, since items that
// share one are selected together.
void CCDMusicTrackSheet::rebuildOutline(const std::function<void(QStandardItem*)>& fill)
{
    QTreeView* outline = m_ui->_playListsOutlineView;
    QVariantList selected;
    for (const QStandardItem* item : selectedOutlineItems())
        selected.append(item->data(Qt::UserRole));
    {
        // Quietly: the sheet hands the selection to its model once, afterwards.
        const QSignalBlocker blocker(outline->selectionModel());
        m_outline->clear();
        fill(m_outline->invisibleRootItem());
        const std::function<void(QStandardItem*)> reselect = [&](QStandardItem* parent) {
            for (int row = 0; row < parent->rowCount(); ++row) {
                QStandardItem* item = parent->child(row);
                if (selected.contains(item->data(Qt::UserRole)))
                    outline->selectionModel()->select(item->index(), QItemSelectionModel::Select |
                                                                         QItemSelectionModel::Rows);
                reselect(item);
            }
        };
        reselect(m_outline->invisibleRootItem());
    }
    // With its signals blocked the selection model could not tell the view to repaint, so it is
    // done by hand.
    outline->viewport()->update();
    fitOutline();
}

void CCDMusicTrackSheet::selectFirstOutlineRow()
{
    QTreeView* outline = m_ui->_playListsOutlineView;
    const QModelIndex first = m_outline->index(0, 0);
    if (!first.isValid())
        return;
    // Signals are not blocked here, so a changed selection reaches outlineSelectionChanged before
    // the tracks' selection is cleared below.
    outline->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect |
                                                          QItemSelectionModel::Rows);
    outline->scrollTo(first);
    m_ui->_songsTableView->clearSelection();
    outline->setFocus();
}

void CCDMusicTrackSheet::clearSelections()
{
    m_ui->_playListsOutlineView->clearSelection();
    m_ui->_songsTableView->clearSelection();
}

void CCDMusicTrackSheet::reloadTable()
{
    if (!m_tracks)
        return;
    const sw::TrackTable& table = trackTable();
    QTableView* view = m_ui->_songsTableView;
    // Reloading and selecting can both fire selectionChanged; while this is set,
    // tableSelectionChanged ignores it. Otherwise the selection on its way from the table to the
    // view would be written back, half done.
    m_showingSelection = true;
    m_tracks->reload();
    QItemSelection selection;
    // Rows are selected across all columns, since selectedRows in tableSelectionChanged reports a
    // row only when each of its columns is selected.
    for (int row : table.selectedRows())
        selection.select(m_tracks->index(row, 0), m_tracks->index(row, m_tracks->columnCount() - 1));
    view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    m_showingSelection = false;
    if (!table.selectedRows().isEmpty())
        view->scrollTo(m_tracks->index(table.selectedRows().first(), 0));
    const int sorted = m_tracks->sortColumn();
    // Setting the indicator does not count as a header click, so headerClicked is not called
    // again.
    view->horizontalHeader()->setSortIndicator(sorted, table.sortAscending() ? Qt::AscendingOrder
                                                                             : Qt::DescendingOrder);
    // Depends on rows being there, not on rows being selected.
    m_ui->_btnImport->setEnabled(table.rowCount() > 0);
    view->setDragEnabled(table.canReorder());
    view->setAcceptDrops(table.canReorder());
    view->setDragDropMode(table.canReorder() ? QAbstractItemView::DragDrop : QAbstractItemView::NoDragDrop);
    sizeColumnsToTexts();
}

bool CCDMusicTrackSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->_splitView && (event->type() == QEvent::Show || event->type() == QEvent::Resize))
        fitOutline();
    // The texts are measured when the table is shown; a resize just shares out the widths measured
    // last, since the texts have not changed.
    if (watched == m_ui->_songsTableView->viewport() && event->type() == QEvent::Show)
        sizeColumnsToTexts();
    else if (watched == m_ui->_songsTableView->viewport() && event->type() == QEvent::Resize)
        sw::ColumnWidths::apply(m_ui->_songsTableView, m_columnWidths);
    return CCDImportDialogController::eventFilter(watched, event);
}

void CCDMusicTrackSheet::sizeColumnsToTexts()
{
    m_columnWidths = sw::ColumnWidths::wanted(m_ui->_songsTableView);
    sw::ColumnWidths::apply(m_ui->_songsTableView, m_columnWidths);
}

void CCDMusicTrackSheet::fitOutline()
{
    QSplitter* split = m_ui->_splitView;
    const int total = split->width() - split->handleWidth();
    // Without a size on screen there is nothing to divide; eventFilter calls again on the split
    // view's Show and Resize.
    if (!split->isVisible() || total <= 0)
        return;
    QTreeView* outline = m_ui->_playListsOutlineView;
    const QAbstractItemView* items = outline; // the names' width is public there
    // Room for a scroll bar only when the rows shown (folders' as opened) are more than fit.
    int rows = 0;
    for (QModelIndex row = outline->model()->index(0, 0); row.isValid(); row = outline->indexBelow(row))
        ++rows;
    // Takes each row to be as high as the first: 30 rows of 18 pixels make 540, so a viewport of
    // 400 needs room for the scroll bar.
    const bool scrolls = rows * items->sizeHintForRow(0) > outline->viewport()->height();
    const int names = items->sizeHintForColumn(0) + 2 * outline->frameWidth() +
                      (scrolls ? outline->verticalScrollBar()->sizeHint().width() : 0);
    // The names' width, at least kOutlineWidth and at most a third of the total. Of 900 pixels,
    // names of 120 get 140 and names of 400 get 300; of 360 the third, 120, wins over the minimum.
    const int width = std::min(std::max(names, kOutlineWidth), total / 3);
    split->setSizes({width, total - width});
}

// Without a table the value is not kept, so call this after installTrackTable.
void CCDMusicTrackSheet::setReorderingAllowed(bool allowed)
{
    if (m_tracks)
        m_tracks->setReorderingAllowed(allowed);
}

void CCDMusicTrackSheet::tableSelectionChanged()
{
    if (m_showingSelection)
        return;
    QList<int> rows;
    for (const QModelIndex& index : m_ui->_songsTableView->selectionModel()->selectedRows())
        rows.append(index.row());
    // selectedRows promises no order, so the rows are sorted before they are passed on.
    std::sort(rows.begin(), rows.end());
    applySelectedRows(rows);
}

void CCDMusicTrackSheet::headerClicked(int column)
{
    // The table is told the column's identifier and not its position; reloadTable then shows the
    // new order and its indicator.
    trackTable().clickColumn(m_tracks->identifierOfColumn(column));
    reloadTable();
}

void CCDMusicTrackSheet::outlineCollapsed(const QModelIndex& index)
{
    // When the collapse hides every selected row, the collapsed item takes the selection.
    const QModelIndexList selected = m_ui->_playListsOutlineView->selectionModel()->selectedRows();
    // Climbs from each selected row through its parents, so rows deeper down count as hidden too.
    // With two playlists of the folder selected, the folder takes over; with one more selected
    // outside it, or the folder itself selected, the selection stays. all_of is true for an empty
    // list, so with nothing selected the collapsed item gets selected.
    const bool hidden = std::all_of(selected.begin(), selected.end(), [&index](QModelIndex row) {
        for (row = row.parent(); row.isValid(); row = row.parent()) {
            if (row == index)
                return true;
        }
        return false;
    });
    if (hidden)
        m_ui->_playListsOutlineView->selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void CCDMusicTrackSheet::takeBackImportView()
{
    QWidget* importView = m_ui->_importView;
    if (importView->parentWidget() == m_ui->_view)
        return;
    m_ui->_view->layout()->addWidget(importView);
    // A widget given a new parent is hidden by Qt, so it has to be shown again.
    importView->show();
}

void CCDMusicTrackSheet::launchLoading(BackgroundLoader::Loading loading, const std::optional<QString>& data,
                                       const QString& status)
{
    // The window the view is in now, which need not be this sheet's own when the view has been
    // placed elsewhere.
    QWidget* window = m_ui->_importView->window();
    CCDLaunchScriptController::sharedLaunchScriptController().launchScript(this, std::move(loading), window,
                                                                           data, status);
}
