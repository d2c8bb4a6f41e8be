/*
 * Lists one folder in a single pass and turns what it keeps into variant maps: a record per entry,
 * plus a navigation entry per plain subfolder. The constructor runs the pass, so both lists are
 * finished, or cut short by the stop flag, before a caller sees the object. Child items are made
 * on request from the navigation entries by the same constructor, which is how the tree deepens
 * one level at a time.
 */
#include "import/CCDDirectoryItem.h"

#include "foundation/CAEnvironment.h"
#include "import/AudioTagReader.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>

#include <atomic>

namespace sw {

namespace {

// Shared by all items, so the numbers keep rising from one tree to the next; being atomic, it
// hands distinct numbers to trees built on different threads.
std::atomic<quint64> fileId{0};

QString nextFileId()
{
    // fetch_add returns the value before the addition, so the first record gets 0 + 1 = "1".
    return QString::number(fileId.fetch_add(1) + 1);
}

// Hidden names must be listed because a hidden bundle is still recorded; read() does the
// narrowing.
const QDir::Filters kAllNames = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// A type's description is looked up in the type database's texts, far slower
// than matching the name; a folder holds few types, so each is described once.
QString kindOfFile(const QString& path)
{
    static const QMimeDatabase mimes;
    // One cache per thread, so inserting needs no lock.
    thread_local QHash<QString, QString> comments;
    const QMimeType type = mimes.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    auto found = comments.constFind(type.name());
    if (found == comments.cend())
        found = comments.insert(type.name(), type.comment());
    return *found;
}

} // namespace

CCDDirectoryItem::CCDDirectoryItem(const QString& name, const QString& path) : m_name(name), m_path(path)
{
    read();
}

CCDDirectoryItem::~CCDDirectoryItem() = default;

const QString& CCDDirectoryItem::packageExtension()
{
    static const QString extension = QStringLiteral("slvdoc");
    return extension;
}

// The extension "app" is enough for a file or a folder, while the package extension counts for
// folders only: a regular file "Notes.slvdoc" is an ordinary file.
bool CCDDirectoryItem::isBundleLike(const QString& path, bool isFolder)
{
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.compare(QLatin1String("app"), Qt::CaseInsensitive) == 0)
        return true;
    return isFolder && suffix.compare(packageExtension(), Qt::CaseInsensitive) == 0;
}

CCDDirectoryItem* CCDDirectoryItem::childAtIndex(int index)
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // Slots run parallel to the subfolder entries and start out null. The entries do not change
    // after construction, so this resizes once, and a returned pointer stays valid as long as this
    // item lives.
    if (m_subFolders.size() < std::size_t(m_subFoldersDictionary.size()))
        m_subFolders.resize(std::size_t(m_subFoldersDictionary.size()));
    auto& child = m_subFolders[std::size_t(index)];
    if (!child) {
        const QVariantMap entry = m_subFoldersDictionary.at(index).toMap();
        child = std::make_unique<CCDDirectoryItem>(entry.value(QStringLiteral("Folder Name")).toString(),
                                                   entry.value(QStringLiteral("Folder Path")).toString());
    }
    return child.get();
}

void CCDDirectoryItem::read()
{
    const CAEnvironment& environment = CAEnvironment::sharedEnvironment();
    const QStringList names = QDir(m_path).entryList(kAllNames, QDir::Unsorted);
    for (const QString& fileName : names) {
        const QFileInfo info(m_path + u'/' + fileName); // follows links
        if (!info.exists())
            continue;
        const bool folder = info.isDir();
        const bool bundle = isBundleLike(info.filePath(), folder);
        const bool hidden = fileName.startsWith(u'.');
        if (folder && !bundle) {
            if (hidden)
                continue;
            m_folderContent.append(record(info, true, false));
            // Counts names without making an item. Hidden and special entries are included, so a
            // subfolder holding "a.txt" and ".git" counts 2 although its own read would record
            // only the file.
            const qsizetype children = QDir(info.filePath()).entryList(kAllNames, QDir::Unsorted).size();
            QVariantMap entry;
            entry.insert(QStringLiteral("Folder Path"), info.filePath());
            entry.insert(QStringLiteral("Folder Name"), fileName);
            entry.insert(QStringLiteral("Folder Child Count"), qint64(children));
            m_subFoldersDictionary.append(entry);
        } else if (bundle || (info.isFile() && !hidden)) {
            m_folderContent.append(record(info, false, bundle));
        }
        // Asked after the entry is handled, so a record and its subfolder entry are never
        // separated by a stop.
        if (environment.isTerminateScriptExecutionFlag())
            break;
    }
}

QVariantMap CCDDirectoryItem::record(const QFileInfo& info, bool folder, bool bundle) const
{
    QVariantMap record;
    // Only the last extension goes: "Mix.2020.txt" gives "Mix.2020".
    const QString baseName = info.completeBaseName();
    record.insert(QStringLiteral("Path"), info.filePath());
    record.insert(QStringLiteral("File Name"), baseName);
    const QDateTime created = info.birthTime();
    if (created.isValid())
        record.insert(QStringLiteral("Date Created"), created);
    const QDateTime modified = info.lastModified();
    if (modified.isValid())
        record.insert(QStringLiteral("Date Modified"), modified);
    record.insert(QStringLiteral("File ID"), nextFileId());
    if (folder) {
        record.insert(QStringLiteral("File Extension"), QString());
        record.insert(QStringLiteral("File Name With Ext"), baseName);
        record.insert(QStringLiteral("Folder Name"), baseName);
        record.insert(QStringLiteral("Root Item"), true);
        record.insert(QStringLiteral("File Size"), QString());
        record.insert(QStringLiteral("File Kind"), QStringLiteral("Folder"));
        return record;
    }
    record.insert(QStringLiteral("File Extension"), info.suffix());
    record.insert(QStringLiteral("File Name With Ext"), info.fileName());
    // For a file or bundle this is the containing folder's name, as given to the constructor; for
    // a folder it is the folder's own.
    record.insert(QStringLiteral("Folder Name"), m_name);
    record.insert(QStringLiteral("Root Item"), false);
    if (!bundle)
        record.insert(QStringLiteral("File Size"), getSizeString(info.size()));
    const QString kind = kindOfFile(info.filePath());
    if (!kind.isEmpty())
        record.insert(QStringLiteral("File Kind"), kind);
    return record;
}

} // namespace sw
