/*
 * Keeps the folder tree and hands the contents of the selected folders to the file list, one
 * source per folder. Reading touches no model state; takeTree() then installs the result and
 * selects its root. The selection consists of plain pointers into the tree that m_root keeps
 * alive.
 */
#include "import/FinderImportModel.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace sw {

FinderImportModel::LoadedTree FinderImportModel::readFolder(const QString& path)
{
    // Cleaning drops a trailing slash, with which fileName() would be empty.
    const QString clean = QDir::cleanPath(path);
    return {clean, std::make_shared<CCDDirectoryItem>(QFileInfo(clean).fileName(), clean)};
}

bool FinderImportModel::needsFolderPanel(bool ask) const
{
    return ask || m_rootFolder.isEmpty() || !QFileInfo::exists(m_rootFolder);
}

QString FinderImportModel::panelStartFolder(bool ask) const
{
    return ask && !m_rootFolder.isEmpty() ? m_rootFolder : QDir::homePath();
}

void FinderImportModel::takeTree(LoadedTree tree)
{
    m_rootFolder = tree.path;
    // This may free the old tree while m_selected still points into it, so the selection has to be
    // replaced right afterwards.
    m_root = std::move(tree.root);
    m_imported = true;
    if (m_root)
        setSelectedFolders({m_root.get()});
    else
        setSelectedFolders({});
}

void FinderImportModel::setSelectedFolders(const QList<CCDDirectoryItem*>& folders)
{
    m_selected.clear();
    QList<QVariantList> sources;
    for (CCDDirectoryItem* folder : folders) {
        if (!folder)
            continue;
        m_selected.append(folder);
        sources.append(folder->folderContent());
    }
    m_files.setSources(sources);
}

bool FinderImportModel::selectsCollapsedRow(int collapsedRow, int nextRowAtSameLevel,
                                            const QList<int>& selectedRows)
{
    // With row 3 collapsed and row 8 next at its level, selected rows 4 to 7 pass, while 3 or 8
    // among them gives false.
    return std::all_of(selectedRows.cbegin(), selectedRows.cend(),
                       [&](int row) { return row > collapsedRow && row < nextRowAtSameLevel; });
}

} // namespace sw
