#pragma once
// The folder import sheet without its views: the folder tree read on the
// loader and handed over whole, the folders selected in the tree, their files
// in the list, and what an import takes. The sheet's widgets show it and pass
// on the tree's selection and the list's clicks and filter text.

#include "import/CCDDirectoryItem.h"
#include "import/FileRecordList.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <memory>

namespace sw {

class FinderImportModel
{
public:
    // A folder's tree as the loader built it.
    struct LoadedTree
    {
        QString path;
        std::shared_ptr<CCDDirectoryItem> root;
    };

    // The loading work, on the loader's thread: the tree's first level, the
    // root named with the path's last component.
    static LoadedTree readFolder(const QString& path);

    // Whether the sheet asks for a folder: always when told to, else while no
    // folder has been read or the one read is gone.
    bool needsFolderPanel(bool ask) const;
    // Where the folder panel opens: the folder read when told to ask, else home.
    QString panelStartFolder(bool ask) const;

    // Takes a new tree (main thread): it replaces the old one only now, its
    // root becomes the selected folder and the list is refilled.
    void takeTree(LoadedTree tree);
    const QString& rootFolder() const { return m_rootFolder; }
    CCDDirectoryItem* root() const { return m_root.get(); }
    bool isImported() const { return m_imported; }

    // The tree's selected folders, in ascending row order (items of the
    // current tree); the list then shows their files one folder after another.
    void setSelectedFolders(const QList<CCDDirectoryItem*>& folders);
    const QList<CCDDirectoryItem*>& selectedFolders() const { return m_selected; }

    FileRecordList& files() { return m_files; }
    const FileRecordList& files() const { return m_files; }
    QVariantList getData() const { return m_files.getData(); }

    // After a folder's rows collapse: whether its own row becomes the selection,
    // that is when every selected row lies strictly between its row and the next
    // row at its level (also when nothing is selected).
    static bool selectsCollapsedRow(int collapsedRow, int nextRowAtSameLevel, const QList<int>& selectedRows);

private:
    QString m_rootFolder;
    std::shared_ptr<CCDDirectoryItem> m_root;
    bool m_imported = false;
    QList<CCDDirectoryItem*> m_selected;
    FileRecordList m_files;
};

} // namespace sw
