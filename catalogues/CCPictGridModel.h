#pragma once
// What a thumbnail grid shows: its cells in rows of a column count that
// follows the grid's width, filled from item lists ({"name", "hint", and an
// optional ready-made "image"}) or with placeholders for internet results that
// are still arriving. The grid widget paints and loads from this.

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace sw {

class Image;

struct CCPictCell
{
    QString imageRef; // empty: no reference
    QString imageHint;
    QString toolTip;
    std::shared_ptr<Image> image;
    bool loaded = false;
    bool failed = false; // its picture could not be loaded: not tried again until a refill or retry

    bool isEmpty() const { return imageRef.isEmpty() && !image; }
    bool isPlaceholder() const;
};

class CCPictGridModel
{
public:
    static constexpr double kCellWidth = 74;
    static constexpr double kCellHeight = 90;
    static constexpr double kSpacing = 3;
    static constexpr double kColumnPitch = kCellWidth + kSpacing;
    // How far a plated grid's cells stand right and down from the grid's own layout; hits are
    // looked up that far back and the grid is that much larger. The plate is drawn at its
    // cell's origin rounded up, so its border passes the cell's right and bottom edges by half
    // a point.
    static constexpr double kCellShift = 2.5;
    // The reference of an internet result whose thumbnail is still loading.
    static QString loadingReference();
    // "FULLSIZE_" + name, or with the smallest number from 1 that is free in the registry.
    static QString freeFullSizeName(const QString& name);

    int rows() const { return m_columns > 0 ? int(m_cells.size()) / m_columns : 0; }
    int columns() const { return m_columns; }
    int imagesCount() const { return m_imagesCount; }
    int cellCount() const { return int(m_cells.size()); }
    const CCPictCell& cellAt(int index) const { return m_cells.at(index); }
    CCPictCell& cellAt(int index) { return m_cells[index]; }

    // Refills from the items: a name whose file is missing in the folder, or a
    // library name that leaves it, takes no cell; cells of other folders than
    // the clip-art folder get "PREFIX_FILE" references; ready-made pictures are
    // registered as "FULLSIZE_" + name, numbered from 1 when that is taken.
    void changeBySearch(const QVariantList& items, const QString& folder);
    void clearMatrix();
    // Refills with cells of the references as they are (photo-library keys); an
    // empty reference leaves its cell empty but counted.
    void fillWithReferences(const QStringList& references, const QStringList& hints);

    // One placeholder per internet result.
    void prepareForSearch(int count);
    // The result at index arrived: its cell gets the reference made of the
    // addresses and the thumbnail, when the bytes are a picture.
    void addSearchResult(int index, const QString& imageAddress, const QString& webSite,
                         const QByteArray& thumbnail);
    // Empties the placeholders of the first row that holds any and removes the rows below it.
    void clearLoadingCells();

    // The column count for a new width (see columnsForWidth); returns the width.
    double fitMatrixWithSize(const QSizeF& newSize, const QSizeF& oldSize, bool live);
    // Columns of 77 points; a remainder above 38.5 (growing) or 30.8 points adds
    // one; at least one; while resizing live, a shrink never adds columns and a
    // growth never removes them.
    static int columnsForWidth(double width, double oldWidth, bool live, int currentColumns);

    // A cell's picture could not be loaded: logged the first time only.
    void noteLoadFailure(int index);
    // The files may have changed: failed cells are tried again.
    void retryFailed();

    // The picture's aspect fitted into the container, at its origin; empty for
    // a picture or container without width or height.
    static QRectF imageRectForImage(const QSizeF& picture, const QRectF& container);
    // A dragged full-size picture's image: 196 points wide with the picture's
    // aspect; empty for a picture without width or height.
    static QSizeF fullSizeDragImageSize(const QSizeF& picture);

    // Cell geometry of a grid whose cells are moved by shift right and down:
    // the frame of a cell, and the cell under a point (-1 for none).
    static QRectF cellFrame(int index, int columns, double shift);
    static int cellAtPoint(const QPointF& point, int columns, int count, double shift);
    // The grid's size for its cells (the width at least minWidth).
    static QSizeF gridSize(int count, int columns, double shift);

    // {"Thumb Path", "Image Path"}: the paths of the cells with "PREFIX_FILE" references.
    QVariantList getImages() const;

private:
    void resize(int rows, int columns);

    QList<CCPictCell> m_cells;
    int m_columns = 2;
    int m_imagesCount = 0;
};

} // namespace sw
