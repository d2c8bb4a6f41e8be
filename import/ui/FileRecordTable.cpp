/*
 * Binds a table view to a FileRecordList, which does the filtering and sorting and keeps the
 * selection, while the table model merely reads from it. A new filter or order goes to the list
 * first; reload() then resets the model, puts the list's selection back into the view and sets the
 * import button. m_showing covers that stretch, so selection signals raised by it are not written
 * back to the list. The list is held by reference and must outlive these objects.
 */
#include "import/ui/FileRecordTable.h"

#include "import/FileRecordList.h"
#include "import/ui/TableRows.h"
#include "platform/Strings.h"
#include "views/CCDImageAndTextCell.h"

#include <QAbstractTableModel>
#include <QEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <algorithm>

namespace {

// The id is the key handed to the list for values and sorting; the title is the source text that
// swTr() translates when the header is drawn.
struct Column
{
    const char* id;
    const char* title;
};

// The order here is the order on screen. The number at 0, the name at kNameColumn and the columns
// after it are addressed by position, so moving an entry means adjusting those uses too.
constexpr Column kColumns[] = {
    {"number", "#"},
    {"fileName", "Name"},
    {"modificationDate", "Date Modified"},
    {"creationDate", "Date Created"},
    {"fileSize", "Size"},
    {"fileKind", "Kind"},
};
constexpr int kColumnCount = int(std::size(kColumns));
constexpr int kNameColumn = 1;
constexpr int kColumnWidth = 110;
constexpr int kColumnPadding = 16;
// Icons are made for the rows drawn; a long scroll should not keep them all.
constexpr int kIconCacheLimit = 2000;

// Reduces an icon to one small pixmap, so that the cache does not hold on to its larger sizes.
QIcon drawnSmall(const QIcon& icon)
{
    return QIcon(icon.pixmap(FileRecordTable::kIconSize, FileRecordTable::kIconSize));
}

} // namespace

// Read-only adapter that stores nothing but icons; row counts and values come from the list at
// each call.
class FileRecordTableModel : public QAbstractTableModel
{
public:
    FileRecordTableModel(const sw::FileRecordList& files, FileRecordTable::IconOf iconOf, QObject* parent)
        : QAbstractTableModel(parent), m_files(files), m_iconOf(std::move(iconOf))
    {
    }

    void reload()
    {
        // The list has already changed by now, so the empty reset only makes the view ask for
        // everything again. Icons survive it, being keyed by path rather than row.
        beginResetModel();
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : m_files.rowCount();
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : kColumnCount;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // The list can shrink before the reset is announced, so a row past its end is answered
        // with nothing.
        if (!index.isValid() || index.row() >= m_files.rowCount())
            return {};
        if (role == Qt::DisplayRole)
            return m_files.value(QLatin1String(kColumns[index.column()].id), index.row());
        // An empty callback is allowed and means no icons; calling it would throw.
        if (role == Qt::DecorationRole && index.column() == kNameColumn && m_iconOf)
            return icon(m_files.recordAt(index.row()).value(QStringLiteral("Path")).toString());
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < kColumnCount)
            return swTr(kColumns[section].title);
        return {};
    }

private:
    QIcon icon(const QString& path) const
    {
        if (path.isEmpty())
            return {};
        auto found = m_icons.constFind(path);
        if (found != m_icons.constEnd())
            return *found;
        // The whole cache goes at the limit instead of single entries, which needs no record of
        // their use. Icons still in view are made again when next drawn.
        if (m_icons.size() >= kIconCacheLimit)
            m_icons.clear();
        const QIcon icon = m_iconOf(path);
        m_icons.insert(path, icon);
        return icon;
    }

    const sw::FileRecordList& m_files;
    FileRecordTable::IconOf m_iconOf;
    mutable QHash<QString, QIcon> m_icons;
};

FileRecordTable::FileRecordTable(sw::FileRecordList& files, QTableView* table, QLineEdit* search,
                                 QPushButton* import, IconOf iconOf, QObject* parent)
    : QObject(parent), m_files(files), m_table(table), m_import(import),
      m_model(new FileRecordTableModel(files, std::move(iconOf), this)), m_sortSection(kNameColumn)
{
    // The model has to be set before the selection signal is connected below, because setModel()
    // gives the view a new selection model.
    table->setModel(m_model);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setIconSize(QSize(kIconSize, kIconSize));
    // The file's icon at the name's left edge.
    table->setItemDelegateForColumn(kNameColumn, new CCDImageAndTextCell(table));
    // The view must not sort by itself: the order belongs to the list, and headerClicked() passes
    // the clicks on.
    table->setSortingEnabled(false);
    table->verticalHeader()->hide();
    QHeaderView* header = table->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(kNameColumn, Qt::AscendingOrder);
    // The name takes what the other columns leave; the number fits a five-digit row.
    header->setStretchLastSection(false);
    header->setDefaultSectionSize(kColumnWidth);
    header->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
    header->resizeSection(0,
                          table->fontMetrics().horizontalAdvance(QStringLiteral("99999")) + kColumnPadding);
    m_viewport = table->viewport();
    table->viewport()->installEventFilter(this);
    connect(header, &QHeaderView::sectionClicked, this, &FileRecordTable::headerClicked);
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FileRecordTable::tableSelectionChanged);
    // The search field may be null, and so may the import button; the table may not.
    if (search)
        connect(search, &QLineEdit::textChanged, this, [this](const QString& text) {
            m_files.setFilter(text);
            reload();
        });
    reload();
}

FileRecordTable::~FileRecordTable() = default;

bool FileRecordTable::eventFilter(QObject* watched, QEvent* event)
{
    // The viewport is watched rather than the table because it also changes width when a scroll
    // bar comes or goes. The event is passed on in either case.
    if (watched == m_viewport && event->type() == QEvent::Resize)
        fitColumns();
    return QObject::eventFilter(watched, event);
}

void FileRecordTable::fitColumns()
{
    // The columns beside the name share what the number and the name's title leave, each up to
    // its usual width (or its title's): all of them stay in view, their texts elided when narrow.
    QHeaderView* header = m_table->horizontalHeader();
    constexpr int kOthers = kColumnCount - kNameColumn - 1;
    const int spare =
        m_table->viewport()->width() - header->sectionSize(0) - header->sectionSizeHint(kNameColumn);
    // With 400 points in view, 50 for the number and 60 for the name's title, 290 remain and each
    // of the four columns gets 72. With 600 the share is 122, but a column stops at 110 unless its
    // title needs more. The minimum section size also catches a negative remainder.
    const int share = std::max(header->minimumSectionSize(), spare / kOthers);
    for (int section = kNameColumn + 1; section < kColumnCount; ++section)
        header->resizeSection(section,
                              std::min(share, std::max(header->sectionSizeHint(section), kColumnWidth)));
}

QIcon FileRecordTable::pathIcon(const QString& path)
{
    static const QFileIconProvider provider;
    return drawnSmall(provider.icon(QFileInfo(path)));
}

QIcon FileRecordTable::plainFileIcon()
{
    // Asks for the generic file icon, so no path is needed.
    static const QFileIconProvider provider;
    return drawnSmall(provider.icon(QAbstractFileIconProvider::File));
}

void FileRecordTable::reload()
{
    m_showing = true;
    m_model->reload();
    // Must follow the reset, which clears the view's selection.
    sw::selectTableRows(m_table, m_files.selectedRows());
    m_showing = false;
    if (m_import)
        m_import->setEnabled(m_files.rowCount() > 0);
}

void FileRecordTable::deselectAll()
{
    if (m_files.rowCount() == 0)
        return;
    // Clearing the view raises its selection signal with m_showing off, so the list is then handed
    // the same empty selection once more.
    m_files.deselectAll();
    m_table->clearSelection();
}

void FileRecordTable::tableSelectionChanged()
{
    if (!m_showing)
        m_files.setSelectedRows(sw::selectedTableRows(m_table));
}

void FileRecordTable::headerClicked(int section)
{
    if (section < 0 || section >= kColumnCount)
        return;
    const QString column = QLatin1String(kColumns[section].id);
    // The row numbers have no order of their own: the header keeps showing the last one.
    if (column != QLatin1String("number")) {
        // The list decides the direction for the clicked column; it is read back below through
        // sortAscending().
        m_files.didClickTableColumn(column);
        m_sortSection = section;
    }
    // Qt moves the indicator to the clicked section by itself, so it is set again even after a
    // click on the number column.
    m_table->horizontalHeader()->setSortIndicator(
        m_sortSection, m_files.sortAscending() ? Qt::AscendingOrder : Qt::DescendingOrder);
    // False only for the number column, whose click changes no order and needs no reload.
    if (section == m_sortSection)
        reload();
}
