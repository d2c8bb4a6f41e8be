#pragma once
// One level of the folder import's tree: reads its folder when made and keeps
// a record per file, application, package and subfolder, in listing order, and
// an entry per subfolder. Children are read when first asked for and kept, so
// each subfolder is read at most once per tree. Hidden names are skipped except
// applications and packages (bundle-like: extension "app", or a folder with the
// document package's extension); anything neither folder nor regular file
// (FIFO, socket, device, dangling link) is skipped. Links are followed.
//
// Record keys: "Path", "File Extension", "File Name", "File Name With Ext",
// "Folder Name", "Root Item", "Date Created" (only where the file system keeps
// it), "Date Modified", "File Size" (64-bit, none for bundle-like items),
// "File Kind" (by name; "Folder" for folders), "File ID" (one process-wide
// sequence, 1, 2, 3 ... over every record made). A read stops early, keeping
// what it has, when the environment's stop flag is set.
//
// Not thread-safe: one thread builds a tree and hands it over when complete.

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <vector>

class QFileInfo;

namespace sw {

class CCDDirectoryItem
{
public:
    CCDDirectoryItem(const QString& name, const QString& path);
    ~CCDDirectoryItem();
    CCDDirectoryItem(const CCDDirectoryItem&) = delete;
    CCDDirectoryItem& operator=(const CCDDirectoryItem&) = delete;

    const QString& name() const { return m_name; }
    const QString& path() const { return m_path; }
    const QVariantList& folderContent() const { return m_folderContent; }
    // Subfolder entries: "Folder Path", "Folder Name", "Folder Child Count".
    const QVariantList& subFolders() const { return m_subFoldersDictionary; }

    int childCount() const { return int(m_subFoldersDictionary.size()); }
    // Null out of range; read on first request and kept.
    CCDDirectoryItem* childAtIndex(int index);

    // The document package's extension (folders with it are bundle-like).
    static const QString& packageExtension();
    static bool isBundleLike(const QString& path, bool isFolder);

private:
    void read();
    QVariantMap record(const QFileInfo& info, bool folder, bool bundle) const;

    QString m_name;
    QString m_path;
    std::vector<std::unique_ptr<CCDDirectoryItem>> m_subFolders;
    QVariantList m_subFoldersDictionary;
    QVariantList m_folderContent;
};

} // namespace sw
