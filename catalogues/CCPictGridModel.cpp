/*
 * Holds a thumbnail grid as one flat list of cells, row after row, with a column count and a
 * picture count. Refills build the list in whole rows, so empty cells may pad the last one and the
 * picture count can be below the cell count. An internet search lays out placeholders with
 * prepareForSearch, replaces them by index through addSearchResult and drops the leftovers with
 * clearLoadingCells. A width change keeps the cells in order and only pads them anew. The geometry
 * functions keep no state and work from the numbers passed in.
 */
#include "catalogues/CCPictGridModel.h"

#include "base/ArtworkRecord.h"
#include "foundation/CAEnvironment.h"
#include "foundation/PictureReference.h"
#include "platform/Log.h"
#include "platform/picture/Image.h"
#include "platform/picture/ImageRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <cmath>

namespace sw {

namespace {

int rowsFor(int count, int columns)
{
    // Rounds up: 7 cells in 3 columns give (7 + 2) / 3 = 3 rows.
    return columns > 0 ? (count + columns - 1) / columns : 0;
}

// The name less its last extension, folders kept ("Animals/Owl.svg" gives
// "Animals/Owl"); a leading dot starts no extension.
QString withoutExtension(const QString& name)
{
    // Without a slash this is -1, so the dot of ".svg" at 0 is not above 0 and the name stays
    // whole.
    const qsizetype slash = name.lastIndexOf(u'/');
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > slash + 1 ? name.left(dot) : name;
}

} // namespace

// The name is free at the time of the call but not reserved: give it to an image before asking for
// another.
QString CCPictGridModel::freeFullSizeName(const QString& name)
{
    const QString base = PictureReference::kFullSize + name;
    if (!ImageRegistry::registeredImage(base))
        return base;
    for (int n = 1;; ++n) {
        const QString numbered = base + QString::number(n);
        if (!ImageRegistry::registeredImage(numbered))
            return numbered;
    }
}

bool CCPictCell::isPlaceholder() const
{
    return imageRef == CCPictGridModel::loadingReference();
}

QString CCPictGridModel::loadingReference()
{
    return QStringLiteral("loading");
}

void CCPictGridModel::resize(int rows, int columns)
{
    m_columns = qMax(1, columns);
    m_cells.resize(qsizetype(rows) * m_columns);
}

void CCPictGridModel::changeBySearch(const QVariantList& items, const QString& folder)
{
    // Both paths are cleaned, so a trailing slash or a "." part does not make the same folder look
    // different.
    const bool library = QDir::cleanPath(folder) == QDir::cleanPath(CAEnvironment::clipArtPath());
    QList<CCPictCell> cells;
    for (const QVariant& entry : items) {
        const QVariantMap item = entry.toMap();
        const QString name = item.value(ArtworkRecord::Name).toString();
        CCPictCell cell;
        // A ready-made picture needs no file. Its cell has no reference and counts as filled
        // through its image alone.
        if (const auto image = item.value(ArtworkRecord::Image).value<std::shared_ptr<Image>>()) {
            cell.image = image;
            // A picture that already has a name keeps it.
            if (image->name().isEmpty())
                image->setName(freeFullSizeName(name));
            cell.loaded = true;
        } else {
            const QString file = PictureReference::libraryFile(folder, name);
            if (file.isEmpty() || !QFileInfo::exists(file))
                continue;
            cell.imageRef = library ? name : PictureReference::fileName(file);
        }
        const QString hint = item.value(ArtworkRecord::Hint).toString();
        cell.imageHint = hint.isEmpty() ? withoutExtension(name) : hint;
        cells.append(std::move(cell));
    }
    // Counted before the padding: 5 pictures in 2 columns count as 5 while the list grows to 6
    // cells.
    m_imagesCount = int(cells.size());
    cells.resize(qsizetype(rowsFor(m_imagesCount, m_columns)) * m_columns);
    m_cells = std::move(cells);
}

void CCPictGridModel::fillWithReferences(const QStringList& references, const QStringList& hints)
{
    QList<CCPictCell> cells(qsizetype(rowsFor(int(references.size()), m_columns)) * m_columns);
    for (qsizetype i = 0; i < references.size(); ++i) {
        cells[i].imageRef = references.at(i);
        // A hint list shorter than the references gives empty hints for the rest.
        cells[i].imageHint = hints.value(i);
    }
    m_imagesCount = int(references.size());
    m_cells = std::move(cells);
}

void CCPictGridModel::clearMatrix()
{
    m_cells.clear();
    m_imagesCount = 0;
}

void CCPictGridModel::prepareForSearch(int count)
{
    m_imagesCount = qMax(0, count);
    m_cells = QList<CCPictCell>(qsizetype(rowsFor(m_imagesCount, m_columns)) * m_columns);
    for (int i = 0; i < m_imagesCount; ++i)
        m_cells[i].imageRef = loadingReference();
}

void CCPictGridModel::addSearchResult(int index, const QString& imageAddress, const QString& webSite,
                                      const QByteArray& thumbnail)
{
    // The grid may have shrunk or been cleared since the search began, so an index without a cell
    // is ignored.
    if (index < 0 || index >= cellCount())
        return;
    const QString reference = PictureReference::needLoadName(imageAddress, webSite);
    // A picture already registered under this reference is used again, and the thumbnail bytes are
    // then not read.
    std::shared_ptr<Image> image = ImageRegistry::registeredImage(reference);
    if (!image) {
        image = Image::fromData(thumbnail);
        if (image && image->isValid())
            image->setName(reference);
        else
            image.reset();
    }
    CCPictCell& cell = m_cells[index];
    // Replaces the placeholder reference even when the thumbnail is no picture, so
    // clearLoadingCells() keeps this cell.
    cell.imageRef = reference;
    // An invalid thumbnail leaves the cell without picture: it draws the placeholder's.
    cell.image = image;
    cell.loaded = bool(image);
    cell.toolTip = QUrl(imageAddress).fileName();
}

// Relies on results having filled the cells from the front, since pictures below the first row
// with a placeholder would go too. With 10 results expected in 4 columns and 5 arrived, cells 5 to
// 7 are emptied, the third row is removed and the count becomes 5.
void CCPictGridModel::clearLoadingCells()
{
    for (int row = 0; row < rows(); ++row) {
        bool found = false;
        for (int column = 0; column < m_columns; ++column) {
            CCPictCell& cell = m_cells[row * m_columns + column];
            if (cell.isPlaceholder()) {
                cell = CCPictCell();
                found = true;
            }
        }
        if (found) {
            m_cells.resize(qsizetype(row + 1) * m_columns);
            int pictures = 0;
            for (const CCPictCell& cell : std::as_const(m_cells))
                pictures += cell.isEmpty() ? 0 : 1;
            m_imagesCount = pictures;
            return;
        }
    }
}

int CCPictGridModel::columnsForWidth(double width, double oldWidth, bool live, int currentColumns)
{
    // At 190 points two columns leave 36: growing, that is under 38.5 and gives 2; shrinking, it
    // is over 30.8 and gives 3. An unchanged width takes the shrinking threshold.
    const double threshold = width > oldWidth ? kColumnPitch / 2 : kColumnPitch * 0.4;
    int n = int(std::trunc(width / kColumnPitch));
    if (width - kColumnPitch * n > threshold)
        ++n;
    n = qMax(1, n);
    // A live growth to 160 points works out at 2 columns, but a grid that has 3 keeps them.
    if (live) {
        if (oldWidth > width)
            n = qMin(n, currentColumns);
        else
            n = qMax(n, currentColumns);
    }
    return n;
}

double CCPictGridModel::fitMatrixWithSize(const QSizeF& newSize, const QSizeF& oldSize, bool live)
{
    const int n = columnsForWidth(newSize.width(), oldSize.width(), live, m_columns);
    if (n != m_columns) {
        // The cells keep their order: pictures flow into the new rows.
        QList<CCPictCell> cells = m_cells;
        // Old padding is removed first, or it would be carried along as if it were pictures: 5
        // pictures padded to 6 cells would take two rows of 5 columns instead of one. The count
        // check keeps empty cells that stand for an empty reference.
        while (!cells.isEmpty() && cells.last().isEmpty() && cells.size() > m_imagesCount)
            cells.removeLast();
        m_columns = n;
        cells.resize(qsizetype(rowsFor(int(cells.size()), n)) * n);
        m_cells = std::move(cells);
    }
    return newSize.width();
}

void CCPictGridModel::noteLoadFailure(int index)
{
    // The flag also keeps the log to one line per failure; after retryFailed() a new failure is
    // logged again.
    if (index < 0 || index >= cellCount() || m_cells[index].failed)
        return;
    m_cells[index].failed = true;
    SW_LOG() << QStringLiteral("No ClipArt image reference '%1' found").arg(m_cells[index].imageRef);
}

void CCPictGridModel::retryFailed()
{
    for (CCPictCell& cell : m_cells)
        cell.failed = false;
}

QRectF CCPictGridModel::imageRectForImage(const QSizeF& picture, const QRectF& container)
{
    // Written as negated comparisons so that NaN sizes are turned away as well as zero and
    // negative ones.
    if (!(picture.width() > 0) || !(picture.height() > 0) || !(container.width() > 0) ||
        !(container.height() > 0))
        return {};
    const double aspect = picture.width() / picture.height();
    // A picture relatively wider than the container is limited by the width: 200 x 100 in 74 x 74
    // becomes 74 x 37. Otherwise the height limits it.
    if (aspect > container.width() / container.height())
        return {container.topLeft(), QSizeF(container.width(), container.width() / aspect)};
    return {container.topLeft(), QSizeF(container.height() * aspect, container.height())};
}

QSizeF CCPictGridModel::fullSizeDragImageSize(const QSizeF& picture)
{
    constexpr double kWidth = 196;
    if (!(picture.width() > 0) || !(picture.height() > 0))
        return {};
    // A 392 x 98 picture has aspect 4 and becomes 196 x 49.
    return {kWidth, kWidth / (picture.width() / picture.height())};
}

QVariantList CCPictGridModel::getImages() const
{
    QVariantList images;
    for (const CCPictCell& cell : m_cells) {
        const QString path = PictureReference::filePath(cell.imageRef);
        // Cells with other kinds of reference, and padding cells, are passed over, so positions in
        // the result need not match cell indexes.
        if (!cell.imageRef.startsWith(PictureReference::kFile) || path.isEmpty())
            continue;
        images.append(QVariantMap{{QStringLiteral("Thumb Path"), path}, {ArtworkRecord::ImagePath, path}});
    }
    return images;
}

QRectF CCPictGridModel::cellFrame(int index, int columns, double shift)
{
    if (index < 0 || columns <= 0)
        return {};
    const double rowPitch = kCellHeight + kSpacing;
    // Index 5 in 3 columns is column 2 of row 1, so without shift its corner is at (154, 93).
    return {(index % columns) * kColumnPitch + shift, (index / columns) * rowPitch + shift, kCellWidth,
            kCellHeight};
}

int CCPictGridModel::cellAtPoint(const QPointF& point, int columns, int count, double shift)
{
    const double x = point.x() - shift;
    const double y = point.y() - shift;
    // Tested before the conversion to int, which rounds towards zero and would put a point at -10
    // into column 0.
    if (x < 0 || y < 0 || columns <= 0)
        return -1;
    const double rowPitch = kCellHeight + kSpacing;
    const int column = int(x / kColumnPitch);
    const int row = int(y / rowPitch);
    // Points in the spacing hit nothing: x = 75 lies in column 0 but past its 74 points. A column
    // beyond the last must be refused too, or the index would name a cell of the next row.
    if (x - column * kColumnPitch >= kCellWidth || y - row * rowPitch >= kCellHeight || column >= columns)
        return -1;
    const int index = row * columns + column;
    return index < count ? index : -1;
}

QSizeF CCPictGridModel::gridSize(int count, int columns, double shift)
{
    const int rows = columns > 0 ? (count + columns - 1) / columns : 0;
    // The last column and row have no spacing after them: 3 columns and 2 rows measure 228 x 183
    // before the shift. Without rows the height is 0, shift left out.
    const double width = columns * kColumnPitch - kSpacing + shift;
    const double height = rows > 0 ? rows * (kCellHeight + kSpacing) - kSpacing + shift : 0;
    return {width, height};
}

} // namespace sw
