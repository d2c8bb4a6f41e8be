/*
 * Measures in two ways how far two drawings of equal size differ. The pixel count lays both on
 * white first, so transparency matters only through the colour it yields; the cell test shrinks
 * both and compares alpha as its own channel. For the cell test, take a size from
 * cellComparisonSize, paint each version through drawing, and pass both images on.
 */
#include "platform/picture/PictureDifference.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace sw::PictureDifference {

namespace {

constexpr int kCompareSide = 128;
constexpr int kCell = 8;
constexpr int kCellTolerance = 32;
constexpr double kCellsOff = 0.01;

int channelDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
}

QImage onWhite(const QImage& image)
{
    QImage result(image.size(), QImage::Format_RGB32);
    result.fill(Qt::white);
    QPainter painter(&result);
    painter.drawImage(0, 0, image);
    return result;
}

} // namespace

Count count(const QImage& a, const QImage& b, int tolerance)
{
    Count result;
    result.pixels = qint64(a.width()) * a.height();
    // Two null images share a size yet still land here: zero pixels, fraction 0, but rmse 255.
    if (a.size() != b.size() || a.isNull()) {
        result.differing = result.pixels;
        result.rmse = 255;
        return result;
    }
    const QImage x = onWhite(a);
    const QImage y = onWhite(b);
    double squares = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column) {
            const int dr = qRed(p[column]) - qRed(q[column]);
            const int dg = qGreen(p[column]) - qGreen(q[column]);
            const int db = qBlue(p[column]) - qBlue(q[column]);
            squares += dr * dr + dg * dg + db * db;
            result.differing += std::max({std::abs(dr), std::abs(dg), std::abs(db)}) > tolerance;
        }
    }
    // Three channels a pixel: black against white throughout gives 3 * 255 * 255 / 3, whose root
    // is 255.
    result.rmse = std::sqrt(squares / (3.0 * double(result.pixels)));
    return result;
}

bool sameInCells(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return false;
    const QSize cells(std::max(1, a.width() / kCell), std::max(1, a.height() / kCell));
    const QImage x = a.scaled(cells, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage y = b.scaled(cells, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int off = 0;
    for (int row = 0; row < cells.height(); ++row)
        for (int column = 0; column < cells.width(); ++column)
            off += channelDistance(x.pixel(column, row), y.pixel(column, row)) > kCellTolerance;
    // 128 by 128 pixels make 256 cells, so the limit is 2.56: two cells off pass, three fail.
    return off <= kCellsOff * cells.width() * cells.height();
}

QSize cellComparisonSize(const QSizeF& size)
{
    const double k = kCompareSide / std::max(size.width(), size.height());
    // A 1000 by 10 picture scales to 128 by 2, and the short side is then raised to 8, one whole
    // cell.
    return QSize(std::max(kCell, int(std::ceil(size.width() * k))),
                 std::max(kCell, int(std::ceil(size.height() * k))));
}

QImage drawing(const QSize& pixels, const std::function<void(QPainter&, const QRectF&)>& draw)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // A painter cannot begin on a null image, so the caller gets it back undrawn, and sameInCells
    // answers false for it.
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    draw(painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    return image;
}

} // namespace sw::PictureDifference
