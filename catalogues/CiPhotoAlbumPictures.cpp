/*
 * Lays the pictures of the chosen albums out as one flat list of cells and turns cell numbers into
 * import records, keys and grid positions. changeAlbum builds the list, and the record and key
 * methods look cells up in it through cellAt. A picture without a thumbnail keeps its cell number
 * but is passed over by those lookups. The grid calculations are static and depend only on the
 * sizes and counts they are given.
 */
#include "catalogues/CiPhotoAlbumPictures.h"

#include "base/ArtworkRecord.h"
#include "catalogues/CiPhoto.h"

#include <QSet>
#include <QVariantMap>

#include <algorithm>

namespace sw {

CiPhotoAlbumPictures::CiPhotoAlbumPictures(const CiPhoto& reader) : m_reader(reader) {}

void CiPhotoAlbumPictures::changeAlbum(QList<int> albums)
{
    // Sorts the method's own copy. A picture found in several albums is listed once, under the
    // lowest album number: with albums 5 and 2 chosen, a shared picture belongs to 2.
    std::sort(albums.begin(), albums.end());
    m_cells.clear();
    QSet<QString> listed;
    for (const int album : std::as_const(albums)) {
        const std::optional<QStringList> keys = m_reader.imageKeys(album);
        if (!keys)
            continue;
        listed.reserve(listed.size() + keys->size());
        m_cells.reserve(m_cells.size() + std::size_t(keys->size()));
        for (const QString& key : *keys) {
            // The set's size tells whether the key was new: if it did not grow, the picture
            // already has a cell.
            const qsizetype before = listed.size();
            listed.insert(key);
            if (listed.size() == before)
                continue;
            Picture picture;
            picture.key = key;
            picture.album = album;
            picture.thumbPath = m_reader.thumbPathForKey(key);
            // Without a thumbnail the cell is never handed out by cellAt, so its caption is not
            // looked up.
            if (!picture.thumbPath.isEmpty())
                picture.caption = m_reader.captionForKey(key);
            m_cells.push_back(std::move(picture));
        }
    }
}

// The pointer leads into the cell list and is valid only until the next changeAlbum. Null means
// out of range or no thumbnail.
const CiPhotoAlbumPictures::Picture* CiPhotoAlbumPictures::cellAt(int index) const
{
    if (index < 0 || index >= numberOfImages())
        return nullptr;
    const Picture& picture = m_cells[std::size_t(index)];
    return picture.thumbPath.isEmpty() ? nullptr : &picture;
}

QList<int> CiPhotoAlbumPictures::importedCells(const QList<int>& selected, int cellCount)
{
    // An empty selection stands for all cells, so callers cannot use it to ask for none.
    if (!selected.isEmpty())
        return selected;
    QList<int> all;
    all.reserve(std::max(cellCount, 0));
    for (int cell = 0; cell < cellCount; ++cell)
        all.append(cell);
    return all;
}

QVariantList CiPhotoAlbumPictures::records(const QList<int>& cells, const RecordOf& recordOf) const
{
    QVariantList records;
    for (const int index : cells) {
        // The limit counts records made, not cells visited: cells without a thumbnail or without a
        // record do not use it up.
        if (records.size() == kImportLimit)
            break;
        if (const Picture* picture = cellAt(index))
            if (std::optional<QVariantMap> record = recordOf(*picture))
                records.append(*record);
    }
    return records;
}

QVariantList CiPhotoAlbumPictures::getImageNames(const QList<int>& cells) const
{
    return records(cells, [this](const Picture& picture) -> std::optional<QVariantMap> {
        QVariantMap record;
        const QString album = m_reader.albumName(picture.album);
        // A null name or title leaves its key out of the record, while an empty one is stored.
        if (!album.isNull())
            record.insert(QStringLiteral("Album Name"), album);
        if (!picture.caption.isNull())
            record.insert(QStringLiteral("Title"), picture.caption);
        return record;
    });
}

QVariantList CiPhotoAlbumPictures::getImages(const QList<int>& cells) const
{
    return records(cells, [this](const Picture& picture) -> std::optional<QVariantMap> {
        // Asked of the reader's present state, not the one changeAlbum saw. After a reload the key
        // may have no path any more, and the picture is then left out.
        const QString image = m_reader.imagePathForKey(picture.key);
        if (image.isEmpty())
            return std::nullopt;
        QVariantMap record;
        record.insert(QStringLiteral("Thumb Path"), picture.thumbPath);
        record.insert(sw::ArtworkRecord::ImagePath, image);
        return record;
    });
}

QStringList CiPhotoAlbumPictures::selectedImageKeys(const QList<int>& cells) const
{
    QStringList keys;
    for (const int index : cells)
        if (const Picture* picture = cellAt(index))
            keys.append(picture->key);
    return keys;
}

int CiPhotoAlbumPictures::columnsForWidth(int width, int currentColumns, bool growing)
{
    // A leftover of 70 pixels adds a column while the view grows but not while it shrinks. The
    // final comparison with the current count keeps growing from removing a column and shrinking
    // from adding one.
    const int threshold = growing ? 50 : 100;
    int columns = std::max(width, 0) / kCellWidth;
    if (std::max(width, 0) % kCellWidth > threshold || columns == 0)
        ++columns;
    return growing ? std::max(columns, currentColumns) : std::min(columns, currentColumns);
}

int CiPhotoAlbumPictures::cellAtPoint(const QPointF& point, int columns, int cellCount)
{
    // Negative positions are refused first, since the conversion below rounds towards zero and
    // would put a point just outside the edge into column or row 0.
    if (columns <= 0 || point.x() < 0 || point.y() < 0)
        return -1;
    const qint64 column = qint64(point.x() / kCellWidth);
    const qint64 row = qint64(point.y() / kCellHeight);
    // Without this test a point to the right of the last column would count as a cell of the next
    // row.
    if (column >= columns)
        return -1;
    const qint64 index = row * columns + column;
    return index < cellCount ? int(index) : -1;
}

QList<int> CiPhotoAlbumPictures::rubberBandCells(const QPointF& start, const QPointF& current, int columns,
                                                 int cellCount)
{
    const int from = cellAtPoint(start, columns, cellCount);
    const int to = cellAtPoint(current, columns, cellCount);
    if (from < 0 || to < 0)
        return {};
    // The two corners may be dragged in any direction. With 4 columns, cells 6 and 9 span rows 1
    // to 2 and columns 1 to 2, which gives 5, 6, 9 and 10; with only 10 cells, number 10 is
    // dropped. Both corners must lie on existing cells, or nothing is selected.
    const int top = std::min(from / columns, to / columns);
    const int bottom = std::max(from / columns, to / columns);
    const int left = std::min(from % columns, to % columns);
    const int right = std::max(from % columns, to % columns);
    QList<int> cells;
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column)
            if (row * columns + column < cellCount)
                cells.append(row * columns + column);
    return cells;
}

QString CiPhotoAlbumPictures::iconForAlbumType(const QString& albumType)
{
    // Only a null type, one that is absent, means the library. An empty but present type falls
    // through to the plain album icon.
    if (albumType.isNull())
        return QStringLiteral("library");
    if (albumType == QLatin1String("Special Roll"))
        return QStringLiteral("roll");
    if (albumType == QLatin1String("Special Month"))
        return QStringLiteral("Cal");
    if (albumType == QLatin1String("Folder"))
        return QStringLiteral("folder");
    return QStringLiteral("album");
}

} // namespace sw
