#pragma once
// The photo-album import sheet's grid without its view: the pictures of the
// selected albums, one cell each, and the records an import takes from the
// chosen cells. A picture in several selected albums is listed once, with the
// first album's number; a picture without a thumbnail path keeps its place as
// an empty cell.
//
// An import takes the selected cells when any are selected, whether or not
// their pictures have been drawn yet, and all cells otherwise.

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <vector>

namespace sw {

class CiPhoto;

class CiPhotoAlbumPictures
{
public:
    static constexpr int kImportLimit = 400;
    static constexpr int kCellWidth = 150;
    static constexpr int kCellHeight = 168;

    struct Picture
    {
        QString key;
        int album = -1;
        QString caption;
        QString thumbPath; // empty: the cell stays empty
    };

    explicit CiPhotoAlbumPictures(const CiPhoto& reader);

    // Lists the pictures of those album numbers (taken in ascending order).
    void changeAlbum(QList<int> albums);
    void clearMatrix() { m_cells.clear(); }
    int numberOfImages() const { return int(m_cells.size()); }
    // Null for an empty cell or out of range.
    const Picture* cellAt(int index) const;

    // The cells an import takes; the sheet leaves the grid with nothing
    // selected when it took all of them.
    static QList<int> importedCells(const QList<int>& selected, int cellCount);

    // For those cells in grid order, at most 400: {"Album Name", "Title"}
    // (absent values left out) and {"Thumb Path", "Image Path"} for pictures
    // with a full-size path.
    QVariantList getImageNames(const QList<int>& cells) const;
    QVariantList getImages(const QList<int>& cells) const;
    // Every key of those cells, without a limit.
    QStringList selectedImageKeys(const QList<int>& cells) const;

    // The column count for a container width: its width over 150, one more
    // when the remainder exceeds 50 while growing (100 otherwise) or when none
    // fit; never fewer than the current count while growing, nor more while
    // shrinking.
    static int columnsForWidth(int width, int currentColumns, bool growing);
    // The cell under a point of the grid (cells of 150 by 168 points, no
    // spacing, row by row); -1 outside the cells or beyond the last picture.
    static int cellAtPoint(const QPointF& point, int columns, int cellCount);
    // A rubber band's cells: the rectangle of cells between the cells under
    // its two ends, in grid order; none until both ends are over cells.
    static QList<int> rubberBandCells(const QPointF& start, const QPointF& current, int columns,
                                      int cellCount);

    // The album tree's icon for an "Album Type": "library" when absent,
    // "roll", "Cal", "folder", else "album".
    static QString iconForAlbumType(const QString& albumType);

private:
    using RecordOf = std::function<std::optional<QVariantMap>(const Picture&)>;
    // The records of those cells' pictures, at most kImportLimit.
    QVariantList records(const QList<int>& cells, const RecordOf& recordOf) const;

    const CiPhoto& m_reader;
    std::vector<Picture> m_cells;
};

} // namespace sw
