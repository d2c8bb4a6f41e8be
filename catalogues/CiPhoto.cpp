/*
 * Finds and loads the photo library, then answers questions about its albums and images. A load
 * produces a read-only state that is published through an atomic shared pointer; each query first
 * takes its own reference to that state and works on it to the end, whatever reload happens
 * meanwhile. The text of the last load error lies outside that state, under a mutex of its own.
 * The process-wide reader is created on first use and guarded by a separate lock.
 */
#include "catalogues/CiPhoto.h"

#include "catalogues/CiPhotoLibrary.h"
#include "catalogues/ShotwellLibrary.h"
#include "platform/Log.h"
#include "platform/PropertyList.h"
#include "platform/Strings.h"

#include <QDir>
#include <QFileInfo>

#include <mutex>

namespace sw {

namespace {

std::mutex& sharedMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::unique_ptr<CiPhoto>& sharedReader()
{
    static std::unique_ptr<CiPhoto> reader;
    return reader;
}

// Only "~" and "~/…" are expanded: "~/Photos" becomes the home folder plus "/Photos". A form such
// as "~name/Photos" stays as it is.
QString expandTilde(const QString& path)
{
    if (path == QLatin1String("~"))
        return QDir::homePath();
    if (path.startsWith(QLatin1String("~/")))
        return QDir::homePath() + path.mid(1);
    return path;
}

} // namespace

// The lock covers only the creation. The returned reference is used without it, so nobody may keep
// one across deleteSharedInstance.
CiPhoto& CiPhoto::sharedInstance()
{
    const std::lock_guard lock(sharedMutex());
    std::unique_ptr<CiPhoto>& reader = sharedReader();
    if (!reader)
        reader = std::make_unique<CiPhoto>();
    return *reader;
}

void CiPhoto::deleteSharedInstance()
{
    const std::lock_guard lock(sharedMutex());
    sharedReader().reset();
}

CiPhoto::CiPhoto()
{
    reloadData();
}

CiPhoto::~CiPhoto() = default;

bool CiPhoto::reloadData()
{
    QString error;
    // The load runs without holding the error lock, so loadError does not wait for it. A failed
    // load stores null: the earlier albums are then gone from queries, though a caller still
    // holding the old state can go on using it.
    m_library.store(iPhotoAlbum(&error));
    const std::lock_guard lock(m_errorMutex);
    m_loadError = error;
    return true;
}

QString CiPhoto::databasePath()
{
    const QString home = QDir::homePath();
    const std::optional<QVariant> preferences =
        PropertyList::readFile(home + QStringLiteral("/Library/Preferences/com.apple.iPhoto.plist"));
    const QVariant root =
        preferences ? preferences->toMap().value(QStringLiteral("RootDirectory")) : QVariant();
    // A missing preferences file, a value that is no string and an empty string all lead to the
    // default folder below.
    if (root.typeId() == QMetaType::QString && !root.toString().isEmpty())
        return QDir(expandTilde(root.toString())).filePath(QStringLiteral("AlbumData.xml"));
    return home + QStringLiteral("/Pictures/iPhoto Library/AlbumData.xml");
}

std::shared_ptr<const CiPhotoLibrary> CiPhoto::iPhotoAlbum(QString* error)
{
    const QString path = databasePath();
    QString why;
    // The choice depends only on whether the album file exists. If it exists but cannot be read,
    // the load fails with that reason and Shotwell's library is not tried instead.
    std::shared_ptr<const CiPhotoLibrary> library;
    // The album file first when there is one; else Shotwell's library.
    if (QFileInfo(path).isFile()) {
        library = CiPhotoLibrary::load(path, &why);
        if (!library)
            why = QStringLiteral("%1: %2").arg(path, why);
    } else {
        const QString shotwell = ShotwellLibrary::databasePath();
        library = ShotwellLibrary::load(shotwell, ShotwellLibrary::thumbnailFolder(), {}, &why);
        // An empty reason is left empty, without the path in front, because callers take any text
        // here as a library that was found but not readable.
        if (!library && !why.isEmpty())
            why = QStringLiteral("%1: %2").arg(shotwell, why);
    }
    if (!library) {
        SW_LOG() << QStringLiteral("can't load AlbumData.xml from '%1'").arg(path);
        SW_DEBUG_LOG() << why;
        if (error)
            *error = why;
    }
    return library;
}

QString CiPhoto::missingLibraryText()
{
    // Only the presence of a file is tested. A library that is there but broken gives an empty
    // text here, and loadError holds the reason.
    if (QFileInfo(databasePath()).isFile() || QFileInfo(ShotwellLibrary::databasePath()).isFile())
        return QString();
    return swTr("No photo library was found at %1, nor a Shotwell library at %2.")
        .arg(databasePath(), ShotwellLibrary::databasePath());
}

QString CiPhoto::loadError() const
{
    const std::lock_guard lock(m_errorMutex);
    return m_loadError;
}

int CiPhoto::albumsCount() const
{
    const auto current = library();
    return current ? int(current->albums.size()) : 0;
}

// The result points into the given library, so the caller must hold its shared pointer for as long
// as it uses the album.
const CiPhotoAlbum* CiPhoto::album(const CiPhotoLibrary& library, int album) const
{
    if (album < 0 || std::size_t(album) >= library.albums.size())
        return nullptr;
    return &library.albums[std::size_t(album)];
}

QString CiPhoto::albumName(int number) const
{
    const auto current = library();
    const CiPhotoAlbum* found = current ? album(*current, number) : nullptr;
    return found ? found->name : QString();
}

QString CiPhoto::albumType(int number) const
{
    const auto current = library();
    const CiPhotoAlbum* found = current ? album(*current, number) : nullptr;
    return found ? found->albumType : QString();
}

std::optional<QStringList> CiPhoto::imageKeys(int number) const
{
    const auto current = library();
    const CiPhotoAlbum* found = current ? album(*current, number) : nullptr;
    // No value stands both for an album that does not exist and for one without a key list; an
    // empty list is a different answer.
    return found ? found->keyList : std::nullopt;
}

std::shared_ptr<const CiPhotoAlbumList> CiPhoto::albumsTree() const
{
    const auto current = library();
    if (!current)
        return std::make_shared<const CiPhotoAlbumList>();
    // This pointer shares ownership of the whole library but points at its top-level list, so
    // holding the list keeps the albums it refers to alive after a reload.
    return std::shared_ptr<const CiPhotoAlbumList>(current, &current->topLevel);
}

qsizetype CiPhoto::indexOfObjectInAlbumsArray(const CiPhotoAlbum* album) const
{
    const auto current = library();
    const qsizetype index = current ? current->indexOf(album) : -1;
    return index < 0 ? kNotFound : index;
}

QString CiPhoto::inLibraryFolder(const CiPhotoLibrary& library, const QString& path) const
{
    // A null path stays null. Joined to the folder it would become the folder's own path and look
    // like a picture.
    if (path.isNull() || QDir::isAbsolutePath(path))
        return path;
    return QDir(library.folder).filePath(path);
}

QString CiPhoto::imagePathForKey(const QString& key) const
{
    const auto current = library();
    if (!current)
        return QString();
    // An unknown key yields a default entry, whose path is empty, so it ends like an image without
    // a path.
    const QString path = inLibraryFolder(*current, current->images.value(key).imagePath);
    return path.isEmpty() ? QString() : resolvedPathForAlias(path);
}

QString CiPhoto::thumbPathForKey(const QString& key) const
{
    const auto current = library();
    return current ? inLibraryFolder(*current, current->images.value(key).thumbPath) : QString();
}

QString CiPhoto::captionForKey(const QString& key) const
{
    const auto current = library();
    return current ? current->images.value(key).caption : QString();
}

QStringList CiPhoto::albumsTreeNodeNames() const
{
    QStringList names;
    const auto current = library();
    if (!current)
        return names;
    // Depth first without recursion: a stack of the albums still to list.
    std::vector<std::pair<const CiPhotoAlbum*, int>> pending;
    // Pushed in reverse so that the first album is popped first. With A and B at the top and C
    // inside A, the stack gives A, then C indented four blanks, then B.
    for (auto it = current->topLevel.rbegin(); it != current->topLevel.rend(); ++it)
        pending.emplace_back(*it, 0);
    while (!pending.empty()) {
        const auto [album, level] = pending.back();
        pending.pop_back();
        names.append(QString(level * 4, u' ') + album->name);
        for (auto it = album->folders.rbegin(); it != album->folders.rend(); ++it)
            pending.emplace_back(*it, level + 1);
    }
    return names;
}

QString CiPhoto::resolvedPathForAlias(const QString& path)
{
    // The system allows as many links in a row; more means a loop.
    constexpr int kMaxLinks = 40;
    QString current = path;
    // Each turn follows one link. A chain of 40 links still resolves on the last turn; with 41, or
    // in a loop, the original path is returned. A chain ending at a missing file also gives back
    // the original path, not the missing target.
    for (int link = 0; link <= kMaxLinks; ++link) {
        const QFileInfo info(current);
        if (!info.isSymLink())
            return link > 0 && info.exists() ? current : path;
        current = info.symLinkTarget();
    }
    return path;
}

} // namespace sw
