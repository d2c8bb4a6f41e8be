/*
 * Presents a TrackTable as a Qt model, finding columns by identifier and reading cells from the
 * table on demand. Changes made to the table elsewhere show only after reload(). A drag starts in
 * mimeData(), which remembers the data object and its rows; canDropMimeData() accepts just that
 * object, and dropMimeData() moves the rows, reloads and emits reordered().
 */
#include "import/ui/TrackTableModel.h"

#include "import/ImportPasteboard.h"
#include "platform/PasteboardTypes.h"
#include "platform/Strings.h"

#include <QApplication>
#include <QFont>
#include <QMimeData>

#include <algorithm>

namespace {

QString titleOf(const QString& identifier)
{
    if (identifier == QLatin1String("number"))
        return QStringLiteral("#");
    static const QHash<QString, const char*> titles{
        {QStringLiteral("name"), "Name"},          {QStringLiteral("duration"), "Duration"},
        {QStringLiteral("artist"), "Artist"},      {QStringLiteral("album"), "Album"},
        {QStringLiteral("year"), "Year"},          {QStringLiteral("composer"), "Composer"},
        {QStringLiteral("File Name"), "File Name"}};
    // An identifier without a title here is shown as it stands, untranslated.
    const auto it = titles.constFind(identifier);
    return it == titles.constEnd() ? identifier : swTr(*it);
}

// The platform's small system font: 11 points where the system font has 13.
QFont smallSystemFont()
{
    QFont font = QApplication::font();
    // A 13-point font gives 11 points, a 10-point one about 8.5.
    font.setPointSizeF(font.pointSizeF() * 11.0 / 13.0);
    return font;
}

} // namespace

// The table is held by reference, so it must outlive the model.
TrackTableModel::TrackTableModel(sw::TrackTable& table, QList<sw::TrackColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_table(table), m_columns(std::move(columns))
{
}

TrackTableModel::~TrackTableModel() = default;

// A full reset makes the views drop their selection and current cell; a caller that wants rows to
// stay selected has to select them again.
void TrackTableModel::reload()
{
    beginResetModel();
    endResetModel();
}

QString TrackTableModel::identifierOfColumn(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns.at(column).identifier : QString();
}

int TrackTableModel::sortColumn() const
{
    for (int column = 0; column < m_columns.size(); ++column) {
        const QString& key = m_columns.at(column).key;
        // An empty key stands for the playlist track id. The first column that matches wins.
        if ((key.isEmpty() ? sw::TrackTable::kPlaylistTrackId : key) == m_table.sortKey())
            return column;
    }
    return -1;
}

int TrackTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_table.rowCount();
}

int TrackTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant TrackTableModel::data(const QModelIndex& index, int role) const
{
    // Guards against an index made before the table shrank.
    if (!index.isValid() || index.row() >= m_table.rowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_table.text(index.row(), identifierOfColumn(index.column()));
    case Qt::FontRole:
        return smallSystemFont();
    default:
        return {};
    }
}

QVariant TrackTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return titleOf(identifierOfColumn(section));
}

Qt::ItemFlags TrackTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Rows can be dragged but take no drop themselves. For a drop between rows Qt asks the flags
    // of the invalid root index, so the drop flag goes there. Forbidding reordering stops the
    // drop, not the drag.
    if (index.isValid() && m_table.canReorder())
        flags |= Qt::ItemIsDragEnabled;
    else if (!index.isValid() && m_reorderingAllowed && m_table.canReorder())
        flags |= Qt::ItemIsDropEnabled;
    return flags;
}

QStringList TrackTableModel::mimeTypes() const
{
    return {sw::PasteboardTypes::mimeType(sw::PasteboardTypes::SongsList)};
}

QMimeData* TrackTableModel::mimeData(const QModelIndexList& indexes) const
{
    // Only the rows of one playlist in number order leave the table.
    if (!m_table.canReorder())
        return nullptr;
    QList<int> rows;
    for (const QModelIndex& index : indexes) {
        // A selected row comes as one index per column: with five columns row 2 arrives five times
        // and is kept once.
        if (index.isValid() && !rows.contains(index.row()))
            rows.append(index.row());
    }
    QVariantList tracks;
    for (int row : std::as_const(rows))
        tracks.append(m_table.record(row));
    auto* data = new QMimeData;
    if (!ImportPasteboard::setSongsList(*data, tracks)) {
        delete data;
        return nullptr;
    }
    // The QPointer empties itself when the finished drag's data is deleted, so no later object can
    // pass for this drag.
    m_dragData = data;
    m_draggedRows = rows;
    return data;
}

// The object's identity decides, not its contents, so a songs list from elsewhere is refused
// although its type matches. A row of -1, which Qt gives for the space below the rows, passes.
bool TrackTableModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int,
                                      const QModelIndex& parent) const
{
    // Between rows only: a drop onto a row is no place in the playlist.
    return action == Qt::MoveAction && m_reorderingAllowed && m_table.canReorder() && data &&
           data == m_dragData && !parent.isValid() && row <= m_table.rowCount() && !m_draggedRows.isEmpty();
}

bool TrackTableModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                   const QModelIndex& parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    // Below the last row counts as after it.
    const int dropRow = row < 0 ? m_table.rowCount() : row;
    // Emptied before the move, so one drag cannot be dropped twice: canDropMimeData() refuses an
    // empty row list.
    const QList<int> dragged = std::exchange(m_draggedRows, {});
    m_dragData = nullptr;
    if (!m_table.moveRows(dragged, dropRow))
        return false;
    // The model is reset before the signal, so listeners already find the new order.
    reload();
    emit reordered();
    return true;
}
