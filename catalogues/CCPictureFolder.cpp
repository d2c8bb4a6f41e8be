/*
 * Lists what picture folders hold and turns the paths into name and hint maps for a grid, or into
 * a hash that tells whether a listing has changed. The recursive listings share one test for which
 * folders to enter, while directEntries and listingSignature stay at one level. The listings read
 * the disk at each call. Paths from them can go on to pictureItems, which keeps the picture files
 * and leaves the maps to items.
 */
#include "catalogues/CCPictureFolder.h"

#include "platform/picture/PictureFile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace sw {

namespace {

constexpr QDir::Filters kEntries = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;

bool isWalkableFolder(const QFileInfo& info)
{
    // Links are not entered, since one that points to a folder above it would make the walk go
    // round in circles. Packages are listed like files but their contents are left out.
    return info.isDir() && !info.isSymLink() && !CCPictureFolder::isPackage(info.filePath());
}

void walk(const QString& folder, QStringList& out)
{
    QDirIterator it(folder, kEntries);
    while (it.hasNext()) {
        const QString path = it.next();
        // Added before its contents are walked, so a folder comes ahead of what it holds.
        out.append(path);
        if (isWalkableFolder(it.fileInfo()))
            walk(path, out);
    }
}

void walkTree(const QString& folder, int level, QList<CCPictureFolder::SubFolder>& out)
{
    QDirIterator it(folder, kEntries);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!isWalkableFolder(it.fileInfo()))
            continue;
        // The name is indented by three spaces per level, so level 2 puts six in front; the path
        // stays as it is.
        out.append({QString(level * 3, QLatin1Char(' ')) + it.fileName(), path});
        walkTree(path, level + 1, out);
    }
}

} // namespace

bool CCPictureFolder::isPackage(const QString& path)
{
    // Goes by the name alone, in any letter case; whether the path exists or is a folder is not
    // checked.
    return QFileInfo(path).suffix().compare(QLatin1String("slvdoc"), Qt::CaseInsensitive) == 0;
}

QStringList CCPictureFolder::directEntries(const QString& folder)
{
    QStringList out;
    if (folder.isEmpty())
        return out;
    QDirIterator it(folder, kEntries);
    while (it.hasNext())
        out.append(it.next());
    return out;
}

QStringList CCPictureFolder::recursiveEntries(const QString& folder, bool sorted)
{
    QStringList out;
    if (folder.isEmpty())
        return out;
    walk(folder, out);
    // Whole paths are compared, so "a b" sorts between "a" and "a/x" and can part a folder from
    // its contents.
    if (sorted)
        std::sort(out.begin(), out.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return out;
}

QList<CCPictureFolder::SubFolder> CCPictureFolder::subFolderTree(const QString& folder, int level)
{
    QList<SubFolder> out;
    if (!folder.isEmpty())
        walkTree(folder, level, out);
    return out;
}

QStringList CCPictureFolder::withSubFolders(const QString& folder)
{
    // The folder itself comes first, even when it has no subfolders.
    QStringList folders{folder};
    for (const SubFolder& sub : subFolderTree(folder))
        folders.append(sub.path);
    return folders;
}

QStringList CCPictureFolder::collages(const QString& folder)
{
    QStringList out;
    for (const QString& path : recursiveEntries(folder, false)) {
        if (QFileInfo(path).suffix() == QLatin1String("slvdoc"))
            out.append(path);
    }
    return out;
}

QVariantList CCPictureFolder::items(const QString& folder, const QStringList& entries)
{
    QVariantList out;
    const QDir root(folder);
    // For "Birds/Owl.big.svg" below the folder, the name keeps "Birds/" and the hint is "Owl.big":
    // only the last suffix is dropped.
    for (const QString& path : entries)
        out.append(QVariantMap{{QStringLiteral("name"), root.relativeFilePath(path)},
                               {QStringLiteral("hint"), QFileInfo(path).completeBaseName()}});
    return out;
}

QVariantList CCPictureFolder::pictureItems(const QString& folder, const QStringList& entries)
{
    QStringList pictures;
    for (const QString& path : entries) {
        if (isPictureFile(path))
            pictures.append(path);
    }
    return items(folder, pictures);
}

// Covers the names, sizes and modification times of the direct entries, not their contents. The
// order of the folders counts, so compare signatures only for lists in the same order.
QByteArray CCPictureFolder::listingSignature(const QStringList& folders)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString& folder : folders) {
        hash.addData(folder.toUtf8());
        const QFileInfo folderInfo(folder);
        // Tells a missing folder from an empty one, as neither adds any entry lines.
        hash.addData(QByteArrayView(folderInfo.exists() ? "+" : "-"));
        QStringList lines;
        QDirIterator it(folder, kEntries);
        while (it.hasNext()) {
            it.next();
            const QFileInfo& info = it.fileInfo();
            lines.append(info.fileName() + QLatin1Char('\t') + QString::number(info.size()) +
                         QLatin1Char('\t') + QString::number(info.lastModified().toMSecsSinceEpoch()));
        }
        // The iterator promises no order, so without sorting an unchanged folder could give
        // another hash.
        lines.sort();
        for (const QString& line : lines) {
            hash.addData(line.toUtf8());
            hash.addData(QByteArrayView("\n"));
        }
    }
    return hash.result();
}

} // namespace sw
