/*
 * Holds one picture, either a bitmap in memory or a drawing behind VectorImage, and paints it or
 * turns it into pixels. The factory functions decode at once or leave the image pending until
 * ensureLoaded() reads it. decode() sends the bytes to Qt, to the reader for the program's own
 * SVG, or to RemoteVectorImage, whose verdict may come later; hence the functions that ask whether
 * a picture is decided or wait for it. A vector refused as unreadable can give way to a backup
 * file on a later call. draw() has separate routes for undecided pictures, pixels and PDF output.
 */
#include "platform/picture/Image.h"
#include "platform/picture/PictureKinds.h"

#include "platform/Log.h"
#include "platform/RegularFile.h"
#include "platform/picture/ImageRegistry.h"
#include "platform/picture/OwnSvgImage.h"

#include "platform/picture/PdfWriterProbe.h"
#include "platform/picture/PictureNeeds.h"
#include "platform/picture/PictureOutput.h"
#include "platform/picture/PictureWork.h"
#include "platform/picture/RemoteVectorImage.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace sw {

namespace {

// An empty or invalid size passes, so a caller that only had the size a file states must test
// again once the picture is decoded, as decodeBitmap() does. Four bytes per pixel are assumed,
// multiplied in 64 bits.
bool withinLimits(const QSize& size)
{
    if (size.width() <= 0 || size.height() <= 0)
        return true; // unknown until decoded
    return size.width() <= Image::kMaxPixelsPerSide && size.height() <= Image::kMaxPixelsPerSide &&
           qint64(size.width()) * size.height() * 4 <= Image::kMaxBitmapBytes;
}

// A file that states no resolution reads with Qt's default one (and Qt writes
// that default into the files it makes); both mean 72 dpi, the resolution at
// which one pixel is one point. Compared in whole dots per inch, since formats
// that store inches round the value.
double pointsPerPixel(int dotsPerMeter)
{
    static const long defaultDpi = std::lround(QImage(1, 1, QImage::Format_ARGB32).dotsPerMeterX() * 0.0254);
    if (dotsPerMeter <= 0 || std::lround(dotsPerMeter * 0.0254) == defaultDpi)
        return 1.0;
    // At 144 dpi a file states about 5669 dots per metre, which gives close to 0.5: a picture 300
    // pixels wide is then about 150 points wide.
    return 72.0 / (dotsPerMeter * 0.0254);
}

// Why a file was not read: its picture, if any, was not looked at.
QString fileFailure(RegularFile::Failure failure)
{
    switch (failure) {
    case RegularFile::Failure::NotRegular:
        return QStringLiteral("the picture path is not a regular file");
    case RegularFile::Failure::TooLarge:
        return QStringLiteral("the picture file is too large");
    case RegularFile::Failure::CannotOpen:
    case RegularFile::Failure::ReadError:
        break;
    }
    return QStringLiteral("cannot read the picture file");
}

// The whole file, refused beyond kMaxFileBytes; null with a reason otherwise.
// Picture paths may come from outside (documents, the photo library).
std::optional<QByteArray> readPictureFile(const QString& path, QString* error)
{
    RegularFile::Failure failure;
    std::optional<QByteArray> bytes = RegularFile::read(path, Image::kMaxFileBytes, &failure);
    if (!bytes)
        *error = fileFailure(failure);
    return bytes;
}

} // namespace

VectorImage::~VectorImage() = default;

void VectorImage::drawPixels(QPainter& painter, const QRectF& target, const QSize& pixels) const
{
    const QImage drawn = rasterize(pixels);
    if (!drawn.isNull())
        painter.drawImage(target, drawn);
}

// ---- making images

std::unique_ptr<VectorImage> Image::decodeVector(ImageKind kind, const QByteArray& data, QString* error)
{
    const PictureKinds::Kind* row = PictureKinds::find(kind);
    if (!row || row->reader != PictureKinds::Reader::Helper) {
        if (error)
            *error = unsupportedFormatMessage(kind);
        return nullptr;
    }
    return RemoteVectorImage::decode(kind, data, error);
}

bool Image::isDecodableKind(ImageKind kind)
{
    const PictureKinds::Kind* row = PictureKinds::find(kind);
    return row && row->reader != PictureKinds::Reader::None;
}

bool Image::hasReadableFileType(const QString& path)
{
    const PictureKinds::Kind* row = PictureKinds::byExtension(QFileInfo(path).suffix());
    return row && row->reader != PictureKinds::Reader::None;
}

QString Image::unsupportedFormatMessage(ImageKind kind)
{
    const PictureKinds::Kind* row = PictureKinds::find(kind);
    return row && row->reader == PictureKinds::Reader::None && row->notRead
               ? QString::fromUtf8(row->notRead)
               : QStringLiteral("unsupported picture format");
}

QString Image::refusalText(const QString& reason, PictureRefusal cause)
{
    QString text =
        reason.trimmed().isEmpty() ? QStringLiteral("the picture cannot be read") : reason.trimmed();
    // The comparisons below need the raw wording, so reason stays untouched and only text is
    // capitalised and given its full stop. The text is not empty here, so a first character
    // exists.
    text[0] = text[0].toUpper();
    if (!text.endsWith(u'.'))
        text += u'.';
    if (reason == unsupportedFormatMessage()) {
        QStringList names;
        for (const PictureKinds::Kind& row : PictureKinds::all())
            if (row.reader != PictureKinds::Reader::None)
                names << QLatin1String(row.name);
        const QString last = names.isEmpty() ? QString() : names.takeLast();
        return text + u' ' +
               QStringLiteral("This program reads %1 pictures.")
                   .arg(names.isEmpty() ? last
                                        : names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last);
    }
    for (const PictureKinds::Kind& row : PictureKinds::all())
        if (row.reader == PictureKinds::Reader::None && row.notRead && reason == QLatin1String(row.notRead))
            return text;
    for (const auto failure :
         {RegularFile::Failure::NotRegular, RegularFile::Failure::TooLarge, RegularFile::Failure::ReadError})
        if (reason == fileFailure(failure))
            return text;
    // Only what the picture itself brought on says something of the file.
    if (cause != PictureRefusal::Unreadable && cause != PictureRefusal::Costly)
        return text;
    return text + QStringLiteral(" It may be damaged or use features this program cannot draw safely.");
}

bool Image::qtReadsAsSvg(const QByteArray& head, const QByteArray& format)
{
    if (format.toLower().startsWith("svg"))
        return true;
    // What the plug-in looks for at the start: compressed SVG, or markup.
    const QByteArray start = head.left(64);
    return start.startsWith("\x1f\x8b") || start.contains("<?xml") || start.contains("<svg") ||
           start.contains("<!--") || start.contains("<!DOCTYPE");
}

std::shared_ptr<Image> Image::fromData(const QByteArray& data, QString* error, const QString& file)
{
    std::shared_ptr<Image> image = fromDataSoon(data, error, file);
    // Off the window's thread the answer is demanded now, and a refused picture becomes null with
    // its reason. On the window's thread the image can be returned undecided, so callers there
    // must still ask isValid() or decided() later.
    if (image && !PictureWork::onWindowThread() && !image->isValid()) {
        if (error)
            *error = image->errorString();
        return nullptr;
    }
    return image;
}

std::shared_ptr<Image> Image::fromDataSoon(const QByteArray& data, QString* error, const QString& file)
{
    std::shared_ptr<Image> image(new Image);
    if (!image->decode(data)) {
        if (error)
            *error = image->m_error;
        return nullptr;
    }
    if (image->m_vector && !file.isEmpty())
        image->m_vector->setLabel(file);
    return image;
}

std::shared_ptr<Image> Image::fromFile(const QString& path, QString* error)
{
    QString reason;
    const std::optional<QByteArray> data = readPictureFile(path, &reason);
    if (!data) {
        if (error)
            *error = reason;
        return nullptr;
    }
    return fromData(*data, error, path);
}

std::shared_ptr<Image> Image::fromOwnFile(const QString& path, QString* error)
{
    QString reason;
    const std::optional<QByteArray> data = readPictureFile(path, &reason);
    std::shared_ptr<Image> image(new Image);
    // Set before decode(), which reads it to choose the reader for SVG and to demand a usable size
    // at once.
    image->m_own = true;
    if (!data || !image->decode(*data)) {
        if (error)
            *error = data ? image->m_error : reason;
        return nullptr;
    }
    return image;
}

std::shared_ptr<Image> Image::referringToFile(const QString& path)
{
    // Nothing is opened here; a path that cannot be read shows up later through m_error, when
    // ensureLoaded() runs.
    std::shared_ptr<Image> image(new Image);
    image->m_file = path;
    image->m_pending = true;
    return image;
}

std::shared_ptr<Image> Image::readingOnDemand(std::function<QByteArray()> read)
{
    std::shared_ptr<Image> image(new Image);
    image->m_read = std::move(read);
    image->m_pending = bool(image->m_read);
    return image;
}

std::shared_ptr<Image> Image::fromBitmap(const QImage& bitmap, const QSizeF& points)
{
    // Null comes back for a null or oversized bitmap. Without a size in points one pixel counts as
    // one point. There are no encoded bytes, so encodedData() stays empty for such an image.
    if (bitmap.isNull() || !withinLimits(bitmap.size()))
        return nullptr;
    std::shared_ptr<Image> image(new Image);
    image->m_kind = ImageKind::Bitmap;
    image->setBitmap(bitmap, points.isEmpty() ? QSizeF(bitmap.size()) : points);
    return image;
}

Image::~Image()
{
    // The registry was given this pointer by setName() and would otherwise keep it after the
    // object is gone.
    if (!m_name.isEmpty())
        ImageRegistry::remove(this, m_name);
}

// Called before the picture is looked at. The first call on a pending image reads and decodes it;
// later calls only check whether the backup has to step in.
void Image::ensureLoaded() const
{
    if (!m_pending) {
        fallBack();
        return;
    }
    // Cleared before the reading, so a failed read is not tried again and a call back into this
    // image does not start a second one.
    m_pending = false;
    if (m_read) {
        const QByteArray data = std::exchange(m_read, nullptr)();
        if (data.isEmpty())
            m_error = unsupportedFormatMessage();
        else
            decode(data);
    } else if (const std::optional<QByteArray> data = readPictureFile(m_file, &m_error)) {
        decode(*data);
    }
    if (m_vector)
        m_vector->setLabel(m_file.isEmpty() ? m_name : m_file);
    // Read when first drawn, inside a document: nobody else would say why it shows nothing.
    if (!m_error.isEmpty())
        SW_LOG() << "The picture" << (m_file.isEmpty() ? m_name : m_file) << "is not shown:" << m_error;
}

void Image::setFallbackFile(const QString& path)
{
    m_fallback = path;
}

void Image::fallBack() const
{
    // The backup is for a picture that was looked at and found unreadable. While the look is still
    // going on, or after a refusal for another cause, nothing changes.
    if (m_fallback.isEmpty() || !m_vector || !m_vector->decided() ||
        m_vector->refusalCause() != PictureRefusal::Unreadable)
        return;
    // Taking the path out of the member makes this a single attempt, whatever its outcome.
    const QString file = std::exchange(m_fallback, QString());
    // A backup beside a document's own files: a link there may point anywhere.
    const std::optional<QByteArray> data =
        RegularFile::read(file, kMaxFileBytes, nullptr, nullptr, RegularFile::Links::Refuse);
    if (!data)
        return;
    // decode() overwrites the bytes and the kind even when it fails, so they are put aside for the
    // way back.
    std::unique_ptr<VectorImage> was = std::move(m_vector);
    const QByteArray encoded = m_encoded;
    const ImageKind kind = m_kind;
    m_error.clear();
    if (!decode(*data)) {
        // Nothing better there: the picture stays as it was refused.
        m_vector = std::move(was);
        m_encoded = encoded;
        m_kind = kind;
        // The restored vector tells the refusal through errorString(), so the error of the backup
        // is dropped; left in place it would be reported first.
        m_error.clear();
        return;
    }
    SW_LOG() << QStringLiteral("The picture %1 is read from its folder's backup: its own file cannot be read")
                    .arg(file);
    // Keeps arrivals() rising across the swap: with 3 arrivals on the old vector and none on the
    // new, the sum goes from 3 to 4.
    m_arrivalsBefore += was->arrivals() + 1;
    // Held on to, so that a pointer handed out earlier by vector() does not dangle.
    m_fellBackFrom = std::move(was);
    m_pdfLoss.reset();
    if (m_vector)
        m_vector->setLabel(file);
}

bool Image::decode(const QByteArray& data) const
{
    m_encoded = data;
    // The row found for the sniffed kind picks the way: a bitmap read in place, a vector, or a
    // refusal. After a failure m_encoded is empty, but m_kind still tells what was found.
    m_kind = PictureKinds::sniff(data);
    const PictureKinds::Kind* row = PictureKinds::find(m_kind);
    if (row && row->reader == PictureKinds::Reader::Here)
        return decodeBitmap(data, row->imageFormat);
    if (!row || row->reader != PictureKinds::Reader::Helper) {
        m_error = unsupportedFormatMessage(m_kind);
        m_encoded.clear();
        return false;
    }
    QString reason;
    // A picture from outside is decided beside the window from now on; one of our own is read now.
    std::unique_ptr<VectorImage> vector = m_own && m_kind == ImageKind::Svg
                                              ? OwnSvgImage::decode(data, &reason)
                                              : decodeVector(m_kind, data, &reason);
    // The size is asked only of our own pictures; one from outside may not be decided yet, and
    // isValid() looks at its size later.
    const QSizeF size = vector && m_own ? vector->size() : QSizeF();
    if (!vector ||
        (m_own && (size.isEmpty() || !std::isfinite(size.width()) || !std::isfinite(size.height())))) {
        m_error = reason.isEmpty() ? QStringLiteral("the picture cannot be read") : reason;
        m_encoded.clear();
        return false;
    }
    m_vector = std::move(vector);
    return true;
}

bool Image::decodeBitmap(const QByteArray& data, const char* format) const
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // The kind comes from the bytes. Left to detect it again, Qt loads and asks every image
    // format plug-in and the libraries they bring (18 objects) even for a named format.
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(true);
    QImage decoded;
    // The size stated by the file is tested before the pixels are read, so an oversized picture is
    // turned away without being decoded. A file that states none passes here and meets the second
    // test below.
    if (!withinLimits(reader.size())) {
        m_error = QStringLiteral("the picture is too large");
    } else if (!reader.read(&decoded) || decoded.isNull()) {
        m_error = QStringLiteral("the picture cannot be read: ") + reader.errorString();
    } else if (!withinLimits(decoded.size())) {
        m_error = QStringLiteral("the picture is too large");
    } else {
        const double ppx = pointsPerPixel(decoded.dotsPerMeterX());
        const double ppy = pointsPerPixel(decoded.dotsPerMeterY());
        setBitmap(decoded, QSizeF(decoded.width() * ppx, decoded.height() * ppy));
        return true;
    }
    m_encoded.clear();
    return false;
}

void Image::setBitmap(const QImage& bitmap, const QSizeF& points) const
{
    m_bitmap = bitmap;
    m_size = points;
}

// ---- name

bool Image::setName(const QString& name)
{
    if (name == m_name)
        return true;
    // The new name is registered before the old one is removed, so a refused name leaves the image
    // under its old one. An empty name just takes the image out of the registry.
    if (!name.isEmpty() && !ImageRegistry::add(this, name))
        return false;
    if (!m_name.isEmpty())
        ImageRegistry::remove(this, m_name);
    m_name = name;
    if (m_vector && m_file.isEmpty())
        m_vector->setLabel(name);
    return true;
}

// ---- what it holds

bool Image::isValid() const
{
    ensureLoaded();
    if (!m_vector)
        return !m_bitmap.isNull() && !m_size.isEmpty();
    // On the window's thread, one still being decided counts as one: its stand-in is drawn.
    return m_vector->refusal().isEmpty() && (PictureWork::onWindowThread() || !m_vector->size().isEmpty());
}

PictureRefusal Image::refusalCause() const
{
    ensureLoaded();
    if (m_vector)
        return m_vector->refusalCause();
    return m_error.isEmpty() ? PictureRefusal::None : PictureRefusal::Unreadable;
}

bool Image::decided() const
{
    // ensureLoaded() may put the backup in place of a refused picture, so an image with an untried
    // backup can be undecided again here.
    ensureLoaded();
    return !m_vector || m_vector->decided();
}

bool Image::waitForLook(const QString& what) const
{
    return waitForLooks({std::const_pointer_cast<Image>(shared_from_this())}, what);
}

bool Image::waitForLooks(const std::vector<std::shared_ptr<Image>>& images, const QString& what)
{
    // One Stop is shared by the looks asked for and by the wait itself.
    const auto stop = std::make_shared<PictureWork::Stop>();
    // A picture from outside not decided yet; one whose own file turned out no picture falls back
    // on its backup here, which is waited for in its place.
    const auto undecided = [&images] {
        return std::any_of(images.begin(), images.end(),
                           [](const std::shared_ptr<Image>& image) { return image && !image->decided(); });
    };
    // The looks are asked for up front, before the waiting starts, instead of one after another.
    // Null entries and bitmaps are skipped.
    for (const std::shared_ptr<Image>& image : images)
        if (const VectorImage* vector = image ? image->vector() : nullptr)
            vector->askLook(stop);
    // The name the wait gives: the one picture's file, else how many are read.
    QString named = what;
    if (images.size() == 1 && images.front())
        if (const auto* remote = dynamic_cast<const RemoteVectorImage*>(images.front()->vector()))
            named = remote->waitingFor(what);
    return PictureWork::waitUntil(
        [&] {
            if (!undecided())
                return true;
            // Asked again: one that fell back, or whose work a Stop elsewhere ended.
            for (const std::shared_ptr<Image>& image : images)
                if (const VectorImage* vector = image ? image->vector() : nullptr;
                    vector && !vector->decided())
                    vector->askLook(stop);
            return false;
        },
        named, stop);
}

QString Image::errorString() const
{
    // Does not load: a picture still pending reports no error.
    if (!m_error.isEmpty() || !m_vector)
        return m_error;
    return m_vector->refusal();
}

quint64 Image::arrivals() const
{
    return m_arrivalsBefore + (m_vector ? m_vector->arrivals() : 0);
}

ImageKind Image::kind() const
{
    ensureLoaded();
    return m_kind;
}

QByteArray Image::encodedData() const
{
    ensureLoaded();
    return m_encoded;
}

QSizeF Image::size() const
{
    ensureLoaded();
    return m_vector ? m_vector->size() : m_size;
}

bool Image::isBitmap() const
{
    ensureLoaded();
    return !m_bitmap.isNull();
}

QImage Image::bitmap() const
{
    ensureLoaded();
    return m_bitmap;
}

QSize Image::pixelSize() const
{
    ensureLoaded();
    return m_bitmap.size();
}

const VectorImage* Image::vector() const
{
    ensureLoaded();
    return m_vector.get();
}

// ---- drawing

QImage Image::rasterized(const QSize& pixels) const
{
    ensureLoaded();
    if (pixels.isEmpty() || !withinLimits(pixels))
        return QImage();
    if (m_vector)
        return m_vector->rasterize(pixels);
    if (m_bitmap.isNull())
        return QImage();
    // A bitmap already of that size is returned without scaling; otherwise it is stretched to fit,
    // so the caller has to keep the proportions.
    if (m_bitmap.size() == pixels)
        return m_bitmap;
    return m_bitmap.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage Image::drawnFor(const QSize& pixels, const QString& what) const
{
    ensureLoaded();
    const auto* remote = dynamic_cast<const RemoteVectorImage*>(m_vector.get());
    // Waiting matters just to remote vectors; the rest, and sizes that are empty or too large, go
    // to rasterized(), which returns a null image for such sizes.
    if (!remote || pixels.isEmpty() || !withinLimits(pixels))
        return rasterized(pixels);
    return waitForLook(what) && isValid() ? remote->drawnFor(pixels, what) : QImage();
}

void Image::draw(QPainter& painter, const QRectF& target, const QRectF& source) const
{
    ensureLoaded();
    // An output looked over: what it will take of a picture from outside is asked for.
    PictureNeeds* needs = PictureNeeds::of(painter);
    if (needs && m_vector)
        m_vector->need(*needs);
    // An output drawn: it may have been stopped.
    if (!needs && m_vector && !PictureOutput::drawingPicture())
        return;
    if (!isValid() || target.isEmpty())
        return;
    const QSizeF size = this->size();
    // Still being read: on screen its stand-in over the target; nothing in an output, where what
    // it will take of the whole picture over the target is asked with its look.
    if (size.isEmpty()) {
        if (!needs)
            drawRasterized(painter, target);
        else if (m_vector && source.isEmpty())
            m_vector->render(painter, target);
        return;
    }
    // An empty source stands for the whole picture; otherwise it is given in points, in the units
    // of size().
    const QRectF src = source.isEmpty() ? QRectF(QPointF(0, 0), size) : source;
    if (src.isEmpty())
        return;
    if (m_vector) {
        // A vector is drawn whole, placed so that the source part lands on the target, and the
        // clip hides the rest. With a picture 200 wide, source x 100 to 200 and a target 50 wide
        // at x 10, sx is 0.5 and the whole runs from x -40 to 60, with the source part at 10 to
        // 60.
        const double sx = target.width() / src.width();
        const double sy = target.height() / src.height();
        const QRectF whole(target.x() - src.x() * sx, target.y() - src.y() * sy, size.width() * sx,
                           size.height() * sy);
        painter.save();
        painter.setClipRect(target, Qt::IntersectClip);
        const auto render = [&](QPainter& on) { m_vector->render(on, whole); };
        // What the PDF writer would lose is asked only of vectors that go to it.
        const bool pixels = m_vector->drawnAsPixels(painter);
        const PdfWriterProbe::Loss loss =
            !pixels && PdfWriterProbe::writesPdf(painter) ? pdfLoss() : PdfWriterProbe::Loss::None;
        // Lost blends mean that the whole is drawn as pixels; lost fades go through
        // drawKeepingFades(), with a size that reaches the far corner of the drawing; in the
        // remaining case the vectors are rendered directly.
        if (pixels || loss == PdfWriterProbe::Loss::Blends)
            drawRasterized(painter, whole);
        else if (loss == PdfWriterProbe::Loss::Fades)
            PdfWriterProbe::drawKeepingFades(painter, render, QSizeF(whole.right(), whole.bottom()));
        else
            render(painter);
        painter.restore();
        return;
    }
    // Points to pixels: a bitmap 300 wide shown as 150 points gives 2, so a source x of 10 starts
    // at pixel 20. isValid() has ruled out an empty size, so there is no division by zero.
    const double px = m_bitmap.width() / size.width();
    const double py = m_bitmap.height() / size.height();
    painter.drawImage(target, m_bitmap,
                      QRectF(src.x() * px, src.y() * py, src.width() * px, src.height() * py));
}

QSize Image::devicePixels(const QPainter& painter, const QRectF& target)
{
    const QTransform device = painter.deviceTransform();
    // hypot() gives the scale along each axis even under rotation, where m11 alone would shrink: a
    // quarter turn has m11 0 and m12 1, and the width keeps its length.
    double w = target.width() * std::hypot(device.m11(), device.m12());
    double h = target.height() * std::hypot(device.m21(), device.m22());
    const double pixels = w * h;
    if (!(pixels > 0) || !std::isfinite(pixels))
        return {};
    if (pixels > double(kMaxRasterizedPixels)) {
        // Both sides shrink by the same factor, so the proportions hold: at four times the limit f
        // is 0.5 and each side is halved.
        const double f = std::sqrt(double(kMaxRasterizedPixels) / pixels);
        w *= f;
        h *= f;
    }
    return {std::max(1, int(std::ceil(w))), std::max(1, int(std::ceil(h)))};
}

// The whole drawing as pixels at the painter's resolution.
void Image::drawRasterized(QPainter& painter, const QRectF& whole) const
{
    const QSize pixels = devicePixels(painter, whole);
    if (pixels.isEmpty())
        return;
    // In a pass that collects needs, the pixel size is noted and nothing is painted.
    if (PictureNeeds* needs = PictureNeeds::of(painter)) {
        if (m_vector && withinLimits(pixels))
            m_vector->needDrawing(*needs, pixels);
        return;
    }
    if (m_vector && withinLimits(pixels)) {
        m_vector->drawPixels(painter, whole, pixels);
        return;
    }
    const QImage drawn = rasterized(pixels);
    if (!drawn.isNull())
        painter.drawImage(whole, drawn);
}

bool Image::keepsLookInPdf() const
{
    ensureLoaded();
    if (!m_vector)
        return true;
    // Fades do not count against it, since draw() keeps them with drawKeepingFades().
    return m_vector->vectorsFaithful() && pdfLoss() != PdfWriterProbe::Loss::Blends;
}

PdfWriterProbe::Loss Image::pdfLoss() const
{
    // Asked of vectors at hand that look as the picture does: the answer stands.
    if (!m_vector->vectorsDecided())
        return PdfWriterProbe::Loss::None;
    if (!m_pdfLoss) {
        const QSizeF size = m_vector->size();
        m_pdfLoss = PdfWriterProbe::loss(
            [&](QPainter& painter) { m_vector->render(painter, QRectF(QPointF(0, 0), size)); }, size);
    }
    return *m_pdfLoss;
}

} // namespace sw
