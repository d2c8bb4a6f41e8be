/*
 * Writes the picture files first and then one property list that points at them, giving up with
 * false at the first failed step. A picture's number, as a string, names its files and keys it in
 * the master list. Albums hold only those keys, so their ranges must stay within the pictures
 * written.
 */
#include "PhotoAlbumFixture.h"

#include "TestSupport.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QImage>
#include <QVariantMap>

namespace sw::test {

namespace {

// The end is exclusive: 5 and 15 give the keys "5" to "14", and 0 and 0 an empty list.
QVariantMap album(const QString& name, qlonglong id, int from, int to, const QString& type = {})
{
    QStringList keys;
    for (int i = from; i < to; ++i)
        keys.append(QString::number(i));
    QVariantMap album{{"AlbumName", name}, {"AlbumId", id}, {"KeyList", keys}};
    // Null, the default, omits the entry; an empty but non-null string would still write one.
    if (!type.isNull())
        album["Album Type"] = type;
    return album;
}

} // namespace

QString photoLibraryFolder()
{
    return homePath() + "/Pictures/iPhoto Library";
}

bool writePicture(const QString& path)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    return QDir().mkpath(QFileInfo(path).path()) && image.save(path);
}

bool writePhotoAlbumFixture()
{
    const QString root = photoLibraryFolder();
    if (!QDir().mkpath(root + "/Thumbs") || !QDir().mkpath(root + "/Originals"))
        return false;
    QImage thumb(40, 30, QImage::Format_RGB32);
    thumb.fill(Qt::darkCyan);
    QVariantMap images;
    for (int i = 0; i < 500; ++i) {
        const QString thumbPath = root + QStringLiteral("/Thumbs/%1.png").arg(i);
        const QString imagePath = root + QStringLiteral("/Originals/%1.png").arg(i);
        // QFile::copy does not overwrite, so a second call over an existing library returns false
        // here.
        if (!thumb.save(thumbPath) || !QFile::copy(thumbPath, imagePath))
            return false;
        images.insert(QString::number(i), QVariantMap{{"Caption", QStringLiteral("Picture %1").arg(i)},
                                                      {"ThumbPath", thumbPath},
                                                      {"ImagePath", imagePath}});
    }
    QVariantMap beach = album("Beach", 2, 0, 10, "Regular");
    // Must match the AlbumId given to "Trips" below.
    beach["Parent"] = qlonglong(5);
    const QVariantList albums{album("Library", 1, 0, 500), album("Trips", 5, 0, 0, "Folder"), beach,
                              album("Hills", 3, 5, 15, "Special Month"),
                              album("Big", 4, 100, 400, "Special Roll")};
    return PropertyList::writeFileAtomically(
        root + "/AlbumData.xml",
        PropertyList::writeXml(QVariantMap{{"List of Albums", albums}, {"Master Image List", images}}));
}

} // namespace sw::test
