#pragma once
// One album of the photo library, as a node of the album tree: the keys the
// reader keeps of the album's dictionary and the albums it contains.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace sw {

struct CiPhotoAlbum
{
    QString name;                             // "AlbumName"; null when absent
    std::optional<QStringList> keyList;       // "KeyList"
    std::optional<qint64> albumId;            // "AlbumId"
    std::optional<qint64> parent;             // "Parent"
    QString albumType;                        // "Album Type"; null when absent
    std::vector<const CiPhotoAlbum*> folders; // the albums inside, in list order
};

using CiPhotoAlbumList = std::vector<const CiPhotoAlbum*>;

} // namespace sw
