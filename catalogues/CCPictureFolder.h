#pragma once
// Listings of picture folders for the folder, shape, generated-image and
// collage browsers. Links to folders are never followed and document packages
// (".slvdoc") are files, not folders to walk into.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace sw {

class CCPictureFolder
{
public:
    // A sub-folder of the folder menu: its title is indented three blanks per level.
    struct SubFolder
    {
        QString title;
        QString path;
    };

    static bool isPackage(const QString& path);

    // Full paths: the folder's own entries in the order the file system lists them.
    static QStringList directEntries(const QString& folder);
    // Full paths below the folder at any depth, in listing order, or sorted without case.
    static QStringList recursiveEntries(const QString& folder, bool sorted);
    // The folder's sub-folders at any depth, each followed by its own; its own
    // sub-folders are at the given level.
    static QList<SubFolder> subFolderTree(const QString& folder, int level = 1);
    // The folder and its sub-folders at any depth (what a browser of all below it watches).
    static QStringList withSubFolders(const QString& folder);
    // The collages below the folder: extension exactly "slvdoc".
    static QStringList collages(const QString& folder);

    // {"name": the path relative to the folder, "hint": its name without extension}
    // for the picture files among the entries (sw::isPictureFile).
    static QVariantList pictureItems(const QString& folder, const QStringList& entries);
    // Items of every entry, pictures or not.
    static QVariantList items(const QString& folder, const QStringList& entries);

    // Names, sizes and modification times of the folders' direct entries: two
    // equal signatures mean nothing shown changed there.
    static QByteArray listingSignature(const QStringList& folders);
};

} // namespace sw
