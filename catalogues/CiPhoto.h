#pragma once
// The photo library's album database, read only: albums as a list and as a
// tree, each album's image keys, each image's paths and caption. One shared
// reader serves the catalogue, the import sheets and the picture loader.
//
// The database is "AlbumData.xml" in the folder named by "RootDirectory" of
// ~/Library/Preferences/com.apple.iPhoto.plist, else in ~/Pictures/iPhoto Library;
// XML or binary. Without that file the reader reads Shotwell's library instead
// (ShotwellLibrary), the photo manager Linux users keep their photos in. A load builds a whole new state and
// swaps it in atomically, so a reload on a loader thread never disturbs queries on the main thread: each
// query answers from one state, and tree nodes stay alive as long as the list
// they were taken from is held. Picture paths are untrusted text: relative ones
// are taken in the library folder, and the library is never written to.

#include "catalogues/CiPhotoAlbum.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

namespace sw {

class CiPhotoLibrary;

class CiPhoto
{
public:
    // The platform's not-found index.
    static constexpr qsizetype kNotFound = 2147483647;

    static CiPhoto& sharedInstance();
    static void deleteSharedInstance();

    // Loads the database and builds the tree.
    CiPhoto();
    ~CiPhoto();
    CiPhoto(const CiPhoto&) = delete;
    CiPhoto& operator=(const CiPhoto&) = delete;

    // Loads the database again and swaps the new state in; true.
    bool reloadData();
    // Where the database is looked for.
    static QString databasePath();
    // The freshly loaded database with its tree; null when it cannot be loaded
    // (logged; *error says why when a library was there but could not be read).
    static std::shared_ptr<const CiPhotoLibrary> iPhotoAlbum(QString* error = nullptr);
    // Where the views say no library is, when there is none on this machine;
    // empty when there is one.
    static QString missingLibraryText();
    // Why the last load found a library it could not read; empty when none.
    QString loadError() const;

    int albumsCount() const;
    // Null without a database, out of range, or for an album without a name.
    QString albumName(int album) const;
    // The top-level albums; holding the list keeps every node of its tree alive.
    std::shared_ptr<const CiPhotoAlbumList> albumsTree() const;
    // The album number of that very node of the current tree; kNotFound for a
    // node of an earlier state or any other object.
    qsizetype indexOfObjectInAlbumsArray(const CiPhotoAlbum* album) const;
    std::optional<QStringList> imageKeys(int album) const;
    // "Album Type"; null when absent.
    QString albumType(int album) const;

    // Alias (symbolic link) resolved; null when the image has no path.
    QString imagePathForKey(const QString& key) const;
    // As stored (taken in the library folder when relative), not resolved.
    QString thumbPathForKey(const QString& key) const;
    QString captionForKey(const QString& key) const;

    // Album names of the tree, depth first, four blanks more per level.
    QStringList albumsTreeNodeNames() const;

    // The target of a symbolic link, links in a chain followed; the path itself
    // when it is no link, dangles or loops.
    static QString resolvedPathForAlias(const QString& path);

private:
    std::shared_ptr<const CiPhotoLibrary> library() const { return m_library.load(); }
    const CiPhotoAlbum* album(const CiPhotoLibrary& library, int album) const;
    QString inLibraryFolder(const CiPhotoLibrary& library, const QString& path) const;

    std::atomic<std::shared_ptr<const CiPhotoLibrary>> m_library;
    mutable std::mutex m_errorMutex;
    QString m_loadError;
};

} // namespace sw
