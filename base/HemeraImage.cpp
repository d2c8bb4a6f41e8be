#include "base/HemeraImage.h"

#include "base/ImageUtils.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSize>
#include <QString>
#include <QtEndian>
#include <cstring>

namespace {

constexpr char kSignature[8] = {'\x89', 'H', 'P', 'I', '\r', '\n', '\x1a', '\n'};
constexpr qsizetype kHeaderSize = 28;
constexpr qsizetype kPictureEntry = 12;
constexpr qsizetype kMaskEntry = 20;

// Clip art is a few thousand pixels a side. Larger parts are refused: the
// decoders' memory, the composite (mask-sized, 32-bit) and the time to scale
// the picture onto a pathologically shaped mask all grow with them.
constexpr int kAllocationLimitMB = 256;
constexpr int kMaxSide = 16384;

bool withinLimits(const QSize& size)
{
    return size.width() <= kMaxSide && size.height() <= kMaxSide &&
           qint64(size.width()) * size.height() * 4 <= qint64(kAllocationLimitMB) * 1024 * 1024;
}

// Keeps the decoders' allocation limit in force while a file is read: lowers a
// larger (or disabled) process-wide limit for the duration and then restores it.
class AllocationLimitScope
{
public:
    AllocationLimitScope() : previous_(QImageReader::allocationLimit())
    {
        changed_ = previous_ == 0 || previous_ > kAllocationLimitMB;
        if (changed_)
            QImageReader::setAllocationLimit(kAllocationLimitMB);
    }
    ~AllocationLimitScope()
    {
        if (changed_)
            QImageReader::setAllocationLimit(previous_);
    }
    AllocationLimitScope(const AllocationLimitScope&) = delete;
    AllocationLimitScope& operator=(const AllocationLimitScope&) = delete;

private:
    int previous_;
    bool changed_;
};

// The bytes of the part whose offset and length stand at entry; empty when the
// part does not lie wholly inside the file. Shares file's storage.
QByteArray partAt(const QByteArray& file, qsizetype entry)
{
    const auto* header = reinterpret_cast<const uchar*>(file.constData()) + entry;
    const quint64 offset = qFromLittleEndian<quint32>(header);
    const quint64 length = qFromLittleEndian<quint32>(header + 4);
    const auto size = quint64(file.size());
    if (length == 0 || offset > size || length > size - offset)
        return QByteArray();
    return QByteArray::fromRawData(file.constData() + offset, qsizetype(length));
}

QImage decodeBitmap(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return QImage();
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead())
        return QImage();
    // The parts are bitmaps; vector pictures are not clip-art parts.
    const QByteArray format = reader.format();
    if (format == "svg" || format == "svgz")
        return QImage();
    if (const QSize announced = reader.size(); announced.isValid() && !withinLimits(announced))
        return QImage();
    QImage image;
    if (!reader.read(&image) || !withinLimits(image.size()))
        return QImage();
    return image;
}

} // namespace

QImage loadHemeraImageFromData(const QByteArray& data)
{
    if (data.size() < kHeaderSize || std::memcmp(data.constData(), kSignature, sizeof kSignature) != 0)
        return QImage();

    AllocationLimitScope limit;
    const QImage picture = decodeBitmap(partAt(data, kPictureEntry));
    if (picture.isNull())
        return QImage();
    QImage mask = decodeBitmap(partAt(data, kMaskEntry));
    if (mask.isNull())
        return picture;
    convertMaskImage(&mask);

    QImage result(mask.size(), QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return picture;
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(result.rect(), picture);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(result.rect(), mask);
    painter.end();
    return result;
}

QImage loadHemeraImage(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    return loadHemeraImageFromData(file.readAll());
}
