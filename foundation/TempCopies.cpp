/*
 * Keeps copies of source files in one folder and remembers, per source, the name, size and time of
 * the latest copy. copyOf() answers a copy that is still current, or else picks a free name and
 * copies; find() and remove() resolve a reference by name, by path inside the folder, or through
 * that record. store() writes bytes without recording a source, so its files are found only by
 * name or path. The functions ending in Locked expect the caller to hold g_mutex.
 */
#include "foundation/TempCopies.h"

#include "platform/Log.h"
#include "platform/TempFolder.h"
#include "platform/picture/Image.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <mutex>

namespace sw {

namespace {

struct Copy
{
    QString name; // inside the folder
    qint64 size = -1;
    QDateTime modified;
};

// Not recursive, so the Locked functions must not take it themselves. Where both mutexes are
// needed this one comes first, as in reset() and in copyOf() through freeName(); the opposite
// order could deadlock.
std::mutex g_mutex;
QHash<QString, Copy> g_copies; // canonical source path -> its latest copy

// The number freeName tried last for a name in a folder ("folder/name"), so that the next
// picture of that name starts there rather than at 1: a file system lookup for every name
// taken before made many pictures named alike cost the square of their number.
std::mutex g_numbersMutex;
QHash<QString, int> g_lastNumber;

QString plainName(const QString& path)
{
    const QString name = path.section(u'/', -1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QChar(0)))
        return QString();
    return name;
}

// The extension is what follows the last dot, unless that dot starts the name.
void splitExtension(const QString& name, QString& base, QString& extension)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // The index is -1 without a dot and 0 for ".profile"; both leave the whole name as base.
    // "a.tar.gz" gives "a.tar" and "gz", so its first numbered name is "a.tar-1.gz".
    if (dot <= 0) {
        base = name;
        extension.clear();
    } else {
        base = name.left(dot);
        extension = name.mid(dot + 1);
    }
}

QString sourceKey(const QString& source)
{
    // Different spellings of an existing file, links included, meet in one key. A missing file has
    // no canonical path; its cleaned absolute path then equals the key recorded earlier, provided
    // the path went through no links.
    const QString canonical = QFileInfo(source).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QDir(source).absolutePath()) : canonical;
}

// The folder's file of that name when it exists; the caller holds the mutex.
QString existingInFolder(const QString& dir, const QString& name)
{
    if (dir.isEmpty() || name.isEmpty())
        return QString();
    const QString path = dir + u'/' + name;
    return QFileInfo(path).isFile() ? path : QString();
}

QString currentCopyLocked(const QString& dir, const QString& source)
{
    const QFileInfo info(source);
    if (!info.isFile())
        return QString();
    const auto it = g_copies.constFind(sourceKey(source));
    if (it == g_copies.cend())
        return QString();
    // Either difference means the copy holds older contents; copyOf() then makes a new one under
    // another name.
    if (info.size() != it->size || info.lastModified() != it->modified)
        return QString();
    return existingInFolder(dir, it->name);
}

bool copyLocked(const QString& dir, const QString& source, const QString& name,
                RegularFile::Links links = RegularFile::Links::Follow)
{
    if (dir.isEmpty() || name.isEmpty())
        return false;
    const QFileInfo info(source);
    // The name is tested here too because copyAs() passes one that did not come from freeName();
    // an existing file is not overwritten.
    if (!info.isFile() || QFileInfo::exists(dir + u'/' + name))
        return false;
    QString reason;
    if (!RegularFile::copy(source, dir + u'/' + name, Image::kMaxFileBytes, links, nullptr, &reason)) {
        SW_LOG() << QStringLiteral("picture file '%1' not copied: %2").arg(source, reason);
        return false;
    }
    // Replaces the record of an earlier copy of this source. The older file stays in the folder
    // and can still be found by its name.
    g_copies.insert(sourceKey(source), Copy{name, info.size(), info.lastModified()});
    return true;
}

QString findLocked(const QString& dir, const QString& reference)
{
    if (reference.isEmpty() || dir.isEmpty())
        return QString();
    // A bare name means the folder's own file, not a source of that name in the working directory.
    if (!reference.contains(u'/'))
        return existingInFolder(dir, plainName(reference));
    const QFileInfo info(reference);
    if (info.isAbsolute() && QDir::cleanPath(info.absolutePath()) == QDir::cleanPath(dir))
        return existingInFolder(dir, plainName(reference));
    // Size and time are not compared here, unlike in currentCopyLocked(): the latest copy still
    // answers after its source has changed.
    const auto it = g_copies.constFind(sourceKey(reference));
    return it == g_copies.cend() ? QString() : existingInFolder(dir, it->name);
}

} // namespace

QString TempCopies::folder()
{
    return TempFolder::path();
}

QString TempCopies::copyOf(const QString& source, RegularFile::Links links)
{
    // A link's copy would be that of its target: never handed out for a refused link.
    if (links == RegularFile::Links::Refuse && QFileInfo(source).isSymLink()) {
        SW_LOG() << QStringLiteral("picture file '%1' not copied: a symbolic link, not a file").arg(source);
        return QString();
    }
    const QString dir = folder();
    std::lock_guard lock(g_mutex);
    const QString current = currentCopyLocked(dir, source);
    if (!current.isEmpty())
        return current;
    // Choosing the name and copying happen under one lock, so two calls of this class cannot
    // settle on the same name.
    const QString name = freeName(source, dir);
    return copyLocked(dir, source, name, links) ? dir + u'/' + name : QString();
}

QString TempCopies::currentCopyOf(const QString& source)
{
    const QString dir = folder();
    std::lock_guard lock(g_mutex);
    return currentCopyLocked(dir, source);
}

QString TempCopies::find(const QString& reference)
{
    const QString dir = folder();
    std::lock_guard lock(g_mutex);
    return findLocked(dir, reference);
}

bool TempCopies::copyAs(const QString& source, const QString& name)
{
    const QString dir = folder();
    std::lock_guard lock(g_mutex);
    return copyLocked(dir, source, plainName(name));
}

QString TempCopies::store(const QByteArray& data, const QString& nameHint)
{
    const QString dir = folder();
    std::lock_guard lock(g_mutex);
    const QString name = freeName(nameHint, dir);
    if (dir.isEmpty() || name.isEmpty())
        return QString();
    QFile file(dir + u'/' + name);
    // freeName() only looks and reserves nothing; NewOnly makes the open fail if a file of that
    // name has appeared since.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return QString();
    // A partly written file is deleted, so that its name cannot later resolve to a truncated
    // picture.
    if (file.write(data) != data.size()) {
        file.remove();
        return QString();
    }
    return file.fileName();
}

QString TempCopies::freeName(const QString& fileName, const QString& inFolder)
{
    const QString name = plainName(fileName);
    if (name.isEmpty())
        return QString();
    const QDir dir(inFolder);
    if (!dir.exists(name))
        return name;
    QString base, extension;
    splitExtension(name, base, extension);
    std::lock_guard lock(g_numbersMutex);
    // A new entry starts at 0, so with "photo.jpg" taken the first answer is "photo-1.jpg" and the
    // next call begins at "photo-2.jpg", even if the first was never created. The reference stays
    // valid because the lock keeps others from inserting into the hash.
    int& last = g_lastNumber[dir.absolutePath() + u'/' + name];
    for (;;) {
        QString candidate = base + u'-' + QString::number(++last);
        if (!extension.isEmpty())
            candidate += u'.' + extension;
        if (!dir.exists(candidate))
            return candidate;
    }
}

bool TempCopies::remove(const QString& reference)
{
    const QString dir = folder();
    std::lock_guard lock(g_mutex);
    const QString path = findLocked(dir, reference);
    if (path.isEmpty())
        return true;
    if (!QFile::remove(path))
        return false;
    // The deleted name is free again and may go to another source's copy. A record left behind
    // would then hand out that file for the wrong source.
    const QString name = plainName(path);
    for (auto it = g_copies.begin(); it != g_copies.end();)
        it = it->name == name ? g_copies.erase(it) : std::next(it);
    return true;
}

void TempCopies::reset()
{
    std::lock_guard lock(g_mutex);
    g_copies.clear();
    std::lock_guard numbersLock(g_numbersMutex);
    g_lastNumber.clear();
}

} // namespace sw
