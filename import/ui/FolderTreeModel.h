#pragma once
// The folder import sheet's tree: the chosen folder as the single top row and
// its subfolders below, each level read when the view first asks for it.
// Items are the tree's CCDDirectoryItems; setRoot() must be called before the
// tree they belong to goes.

#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>

namespace sw {
class CCDDirectoryItem;
}

class FolderTreeModel : public QAbstractItemModel
{
public:
    explicit FolderTreeModel(QObject* parent = nullptr);
    ~FolderTreeModel() override;

    void setRoot(sw::CCDDirectoryItem* root);
    sw::CCDDirectoryItem* item(const QModelIndex& index) const;
    QModelIndex rootIndex() const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Place
    {
        sw::CCDDirectoryItem* parent = nullptr;
        int row = 0;
    };

    sw::CCDDirectoryItem* m_root = nullptr;
    mutable QHash<const sw::CCDDirectoryItem*, Place> m_places;
    mutable QHash<const sw::CCDDirectoryItem*, QIcon> m_icons;
};
