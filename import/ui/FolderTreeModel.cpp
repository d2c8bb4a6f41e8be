/*
 * Presents a tree of CCDDirectoryItems as a one-column Qt model whose indexes carry the item
 * pointers. index() walks down by asking a folder for its child and notes that child's folder and
 * row in m_places; parent() climbs back by those notes alone. The root needs no note, as it is
 * always row 0 at the top.
 */
#include "import/ui/FolderTreeModel.h"

#include "import/CCDDirectoryItem.h"
#include "import/ui/FileRecordTable.h"
#include "platform/Strings.h"

using sw::CCDDirectoryItem;

FolderTreeModel::FolderTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

FolderTreeModel::~FolderTreeModel() = default;

void FolderTreeModel::setRoot(CCDDirectoryItem* root)
{
    beginResetModel();
    m_root = root;
    // Both tables are keyed by item address, which an item of the next tree might reuse, so they
    // are emptied with the old root.
    m_places.clear();
    m_icons.clear();
    endResetModel();
}

CCDDirectoryItem* FolderTreeModel::item(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<CCDDirectoryItem*>(index.internalPointer()) : nullptr;
}

QModelIndex FolderTreeModel::rootIndex() const
{
    return m_root ? createIndex(0, 0, m_root) : QModelIndex();
}

QModelIndex FolderTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0)
        return {};
    if (!parent.isValid())
        return row == 0 ? rootIndex() : QModelIndex();
    CCDDirectoryItem* folder = item(parent);
    CCDDirectoryItem* child = folder->childAtIndex(row);
    if (!child)
        return {};
    // Must happen before the index is handed out, or parent() could not place the child.
    m_places.insert(child, {folder, row});
    return createIndex(row, 0, child);
}

QModelIndex FolderTreeModel::parent(const QModelIndex& index) const
{
    const CCDDirectoryItem* child = item(index);
    if (!child || child == m_root)
        return {};
    const auto place = m_places.constFind(child);
    if (place == m_places.constEnd())
        return {};
    CCDDirectoryItem* folder = place->parent;
    if (folder == m_root)
        return rootIndex();
    // The parent's index needs the folder's own row, not the child's: for a child at row 0 of a
    // folder at row 2, the result has row 2.
    const auto above = m_places.constFind(folder);
    return above == m_places.constEnd() ? QModelIndex() : createIndex(above->row, 0, folder);
}

int FolderTreeModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return m_root ? 1 : 0;
    return parent.column() == 0 ? item(parent)->childCount() : 0;
}

int FolderTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

bool FolderTreeModel::hasChildren(const QModelIndex& parent) const
{
    // Counts the children, so a folder without any gets no expander.
    return rowCount(parent) > 0;
}

QVariant FolderTreeModel::data(const QModelIndex& index, int role) const
{
    const CCDDirectoryItem* folder = item(index);
    if (!folder)
        return {};
    if (role == Qt::DisplayRole)
        return folder->name();
    if (role == Qt::DecorationRole) {
        // The icon is looked up once per folder and kept until the next setRoot().
        auto icon = m_icons.constFind(folder);
        if (icon == m_icons.constEnd())
            icon = m_icons.insert(folder, FileRecordTable::pathIcon(folder->path()));
        return *icon;
    }
    return {};
}

QVariant FolderTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return swTr("Folders");
    return {};
}
