/*
 * Puts a single-shot timer between a file system watcher and the changed() signal: folder and file
 * notifications both restart the timer, and only its timeout is passed on.
 */
#include "catalogues/CCFolderWatcher.h"

#include <QFileInfo>
#include <QFileSystemWatcher>

namespace sw {

CCFolderWatcher::CCFolderWatcher(QObject* parent) : QObject(parent), m_watcher(new QFileSystemWatcher(this))
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &CCFolderWatcher::changed);
    // Starting a running timer begins its interval again: changes at 0, 200 and 400 ms give one
    // report at 650 ms.
    auto restart = [this] { m_settle.start(); };
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, restart);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, restart);
}

CCFolderWatcher::~CCFolderWatcher() = default;

void CCFolderWatcher::watch(const QStringList& folders)
{
    const QStringList old = m_watcher->directories();
    if (!old.isEmpty())
        m_watcher->removePaths(old);
    QStringList existing;
    for (const QString& folder : folders) {
        // Only folders that exist count towards the limit, so missing ones take no place.
        if (existing.size() >= kMaxFolders)
            break;
        if (QFileInfo(folder).isDir())
            existing.append(folder);
    }
    if (!existing.isEmpty())
        m_watcher->addPaths(existing);
}

QStringList CCFolderWatcher::folders() const
{
    return m_watcher->directories();
}

} // namespace sw
