#pragma once
// One loaded state of the photo library's album database: its albums in file
// order, its images by key and the album tree. Built whole and never changed
// afterwards, so readers on other threads may share it.

#include "catalogues/CiPhotoAlbum.h"

#include <QHash>
#include <QString>

#include <memory>

namespace sw {

class PlistNode;

struct CiPhotoImage
{
    QString imagePath; // "ImagePath"
    QString thumbPath; // "ThumbPath"
    QString caption;   // "Caption"
};

class CiPhotoLibrary
{
public:
    // Albums nested deeper than this stay out of the tree.
    static constexpr int kMaxNesting = 64;

    // The database file (XML or binary property list); null when it cannot be read.
    static std::shared_ptr<const CiPhotoLibrary> load(const QString& path, QString* error = nullptr);

    // "List of Albums": an album's index here is its album number.
    std::vector<CiPhotoAlbum> albums;
    // "Master Image List".
    QHash<QString, CiPhotoImage> images;
    // The top-level albums of the tree.
    CiPhotoAlbumList topLevel;
    // The folder holding the database: relative picture paths are taken in it.
    QString folder;

    // An album's index in albums for that very node; -1 for any other object.
    qsizetype indexOf(const CiPhotoAlbum* album) const;

private:
    friend class CiPhotoXmlHandler;
    friend class ShotwellLibrary;
    // Links the albums into the tree; albums whose parent is missing, in or
    // under a parent cycle, or nested deeper than kMaxNesting stay out.
    void buildTree();
    // The albums and images of a binary database's root dictionary, then the tree.
    void readTree(PlistNode database);
    void shareImageKeys();
};

} // namespace sw
