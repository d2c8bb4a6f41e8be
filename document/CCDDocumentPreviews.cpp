// Rendering design elements outside the canvas: the printable outline, the
// element image stored as a package preview, the thumbnail, the cached
// foreground, and the previews of saved documents, cached by file.
#include "document/CCDDocument.h"

#include "document/DocumentData.h"
#include "document/DocumentPackage.h"
#include "foundation/CDDArchive.h"
#include "foundation/CDDDrawer.h"
#include "foundation/EmbeddedImageCache.h"
#include "kernel/catalogues/CCDDesignElementFormat.h"
#include "kernel/catalogues/CCDLabelFormat.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "platform/PlistTree.h"
#include "platform/picture/Image.h"
#include "platform/picture/PictureOutput.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPen>
#include <QTransform>

#include <cmath>
#include <map>
#include <sys/stat.h>
#include <tuple>

namespace {

constexpr char kDocumentPreview[] = "Document Preview";
const QString kPreviewPath = QStringLiteral("Document Preview Path");
const QString kPreviewType = QStringLiteral("Document Type");

// Images larger than this on a side, or than the largest bitmap a picture may
// have, are not rendered.
constexpr double kMaxPixelsPerSide = 16384;
// The cache is emptied when it grows past this many images.
constexpr size_t kMaxCachedPreviews = 2048;

// One saved state of a document file: a re-save (a new package swapped in, or
// a rewritten file) changes it.
struct FileStamp
{
    qint64 device = 0;
    qint64 inode = 0;
    qint64 size = 0;
    qint64 seconds = 0;
    qint64 nanoseconds = 0;

    friend bool operator<(const FileStamp& a, const FileStamp& b)
    {
        return std::tie(a.device, a.inode, a.size, a.seconds, a.nanoseconds) <
               std::tie(b.device, b.inode, b.size, b.seconds, b.nanoseconds);
    }
};

std::optional<FileStamp> stampOf(const QString& path)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return FileStamp{qint64(info.st_dev), qint64(info.st_ino), qint64(info.st_size),
                     qint64(info.st_mtim.tv_sec), qint64(info.st_mtim.tv_nsec)};
}

// The document's own stamp: a package's "doc.thread" and folder, else the file.
std::optional<std::pair<FileStamp, FileStamp>> documentStamp(const QString& path)
{
    const std::optional<FileStamp> outer = stampOf(path);
    if (!outer)
        return std::nullopt;
    const std::optional<FileStamp> thread = stampOf(path + u'/' + sw::DocumentPackage::kThreadName);
    return std::make_pair(*outer, thread.value_or(FileStamp{}));
}

// Path, file state and rendering kind, kept apart; the entries are in element order.
struct PreviewKey
{
    QString path;
    std::pair<FileStamp, FileStamp> stamp;
    int dpi = 0; // 0: the stored previews
    bool frame = false;

    bool operator<(const PreviewKey& other) const
    {
        return std::tie(path, stamp, dpi, frame) < std::tie(other.path, other.stamp, other.dpi, other.frame);
    }
};

using Entries = std::vector<CCDDocument::PreviewEntry>;

std::map<PreviewKey, Entries>& previewCache()
{
    static std::map<PreviewKey, Entries> cache;
    return cache;
}

const Entries* cached(const PreviewKey& key)
{
    const auto found = previewCache().find(key);
    return found == previewCache().end() ? nullptr : &found->second;
}

void remember(const PreviewKey& key, const Entries& entries)
{
    auto& cache = previewCache();
    if (cache.size() >= kMaxCachedPreviews)
        cache.clear();
    cache[key] = entries;
}

QSize pixelSize(double width, double height)
{
    if (!std::isfinite(width) || !std::isfinite(height) || width <= 0 || height <= 0 ||
        width > kMaxPixelsPerSide || height > kMaxPixelsPerSide ||
        std::ceil(width) * std::ceil(height) * 4 > double(sw::Image::kMaxBitmapBytes))
        return QSize();
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

QImage transparentImage(const QSize& pixels)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (!image.isNull())
        image.fill(Qt::transparent);
    return image;
}

// Background list, then foreground list, of side 0; its pictures from outside made first, together,
// or as they are at hand. False when the user stopped making them: it is drawn all the same, with
// what is at hand of them.
bool drawElement(CFTCDDocument* element, QPainter& painter, double viewScale,
                 CCDDocument::PicturesAs pictures)
{
    // Smart fields show the day and page of the drawing, as in an export.
    element->validateObjectsValue();
    const auto draw = [&](QPainter& on) {
        CDDDrawer drawer(false, &on);
        drawer.m_dScale = viewScale;
        element->DrawComponents(element->GetComponents(0, true), &drawer, false, nullptr);
        element->DrawComponents(element->GetComponents(0, false), &drawer, false, nullptr);
    };
    if (pictures == CCDDocument::PicturesAs::AtHand) {
        draw(painter);
        return true;
    }
    const QTransform transform = painter.worldTransform();
    const sw::PictureOutput prepared = sw::PictureOutput::prepare(
        *painter.device(),
        [&](QPainter& looking) {
            looking.setWorldTransform(transform);
            draw(looking);
        },
        QStringLiteral("the preview"), sw::PictureOutput::Leaving::Logged);
    draw(painter);
    return prepared.ready();
}

} // namespace

// ---- outlines

QPainterPath CCDDocument::documentSurfacePathForRect(const QRectF& rect, double innerBleed) const
{
    const CFTCDDocument* element = ftDocument();
    return element ? documentSurfacePathForRect(rect, element, innerBleed) : QPainterPath();
}

QPainterPath CCDDocument::documentSurfacePathForRect(const QRectF& rect, const CFTCDDocument* element,
                                                     double innerBleed)
{
    if (!element)
        return QPainterPath();
    std::unique_ptr<CCDDesignElementFormat> format = CCDDesignElementFormat::designElementFormat(
        element->getDocumentType(), element->format().formatID.string());
    if (!format) {
        format = std::make_unique<CCDDesignElementFormat>();
        format->setDesignType(element->getDocumentType());
    }
    format->setWidth(element->getDocumentSizeX());
    format->setHeight(element->getDocumentSizeY());
    format->setShape(element->format());
    const CCDLabelFormat label =
        CCDLabelFormat::labelFormatWithDesignElementFormat(*format, element->smallDiameter);
    QPainterPath path =
        CCDDesignElementFormat::designSurfacePathForRect(rect, format.get(), &label, 1.0, innerBleed);
    path.setFillRule(Qt::OddEvenFill);
    return path;
}

// ---- images of one element

QImage CCDDocument::createImageWithftDocument(CFTCDDocument* element, int dpi, bool forCollage,
                                              PicturesAs pictures)
{
    return elementImage(element, dpi, forCollage, pictures).image;
}

CCDDocument::ElementImage CCDDocument::elementImage(CFTCDDocument* element, int dpi, bool forCollage,
                                                    PicturesAs pictures)
{
    if (!element || dpi <= 0)
        return {};
    const double s = dpi / 72.0;
    const double width = element->getDocumentSizeX();
    const double height = element->getDocumentSizeY();
    ElementImage drawn{.image = transparentImage(pixelSize(s * width, s * height))};
    QImage& image = drawn.image;
    if (image.isNull())
        return drawn;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(s, s);
    const QPainterPath outline = documentSurfacePathForRect(QRectF(0, 0, width, height), element, 0.0);
    if (!forCollage) {
        painter.fillPath(outline, element->getPaperColor().toQColor());
        painter.setClipPath(outline);
    }
    drawn.stopped = !drawElement(element, painter, s, pictures);
    // Ended before the image is handed over, whether it is copied or moved.
    if (forCollage) {
        painter.end();
        return drawn;
    }
    painter.setClipping(false);
    painter.strokePath(outline, QPen(QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.9f), 2 / s));
    QPen dashed(QColor::fromRgbF(0, 0, 0, 0.5f), 1 / s);
    dashed.setDashPattern({6, 4}); // in pen widths: 6/s and 4/s points
    dashed.setDashOffset(0);
    painter.setPen(dashed);
    for (const _foldLineCoordinates& line : element->GetFoldLinesCoordinates())
        painter.drawLine(QPointF(line.x1, line.y1), QPointF(line.x2, line.y2));
    painter.end();
    return drawn;
}

QImage CCDDocument::createPreviewImageWithftDocument(CFTCDDocument* element, const QSizeF& frameSize)
{
    const QSize pixels = pixelSize(frameSize.width(), frameSize.height());
    if (!element || pixels.isEmpty())
        return QImage();
    QImage image = transparentImage(pixels);
    const double width = element->getDocumentSizeX();
    const double height = element->getDocumentSizeY();
    const double scale = CCDDesignElementFormat::thumbnailScale(width, height, frameSize);
    if (!std::isfinite(scale) || !(scale > 0))
        return image;
    QPainterPath outline = documentSurfacePathForRect(QRectF(0, 0, width, height), element, 0.0);
    outline = QTransform::fromScale(scale, scale).map(outline);
    const QRectF bounds = outline.boundingRect();
    const QPointF offset((frameSize.width() - bounds.width()) / 2 - bounds.x(),
                         (frameSize.height() - bounds.height()) / 2 - bounds.y());
    outline.translate(offset);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(QPointF(0, 1), CCDDesignElementFormat::thumbnailShadow(outline, pixels));
    painter.fillPath(outline, element->getPaperColor().toQColor());
    painter.setClipPath(outline);
    painter.translate(offset);
    painter.scale(scale, scale);
    drawElement(element, painter, 20.0 / 72.0, PicturesAs::AtHand);
    return image;
}

QImage CCDDocument::cachedDesignViewForComponents(const std::vector<CFTComponent*>& components,
                                                  double scale) const
{
    CFTCDDocument* element = ftDocument();
    if (!element || !(scale > 0))
        return QImage();
    QImage image =
        transparentImage(pixelSize(element->getDocumentSizeX() * scale, element->getDocumentSizeY() * scale));
    if (image.isNull())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    CDDDrawer drawer(false, &painter);
    drawer.m_dScale = scale;
    element->DrawComponents(components, &drawer, false, nullptr);
    return image;
}

// ---- previews of saved documents

std::vector<CCDDocument::PreviewEntry> CCDDocument::documentPreviewWithPath(const QString& path,
                                                                            bool drawFrame)
{
    const auto stamp = path.isEmpty() ? std::nullopt : documentStamp(path);
    if (!stamp)
        return {};
    const PreviewKey key{path, *stamp, 0, false};
    if (const Entries* entries = cached(key))
        return *entries;
    Entries entries;
    const sw::DocumentPackage::DocumentTree read = sw::DocumentPackage::readDocumentTree(path);
    if (read.tree && read.isPackage) {
        for (const QVariant& value : read.tree->root().value(kDocumentPreview).toVariant().toList()) {
            const QVariantMap entry = value.toMap();
            const std::optional<QByteArray> bytes =
                sw::DocumentPackage::readPreview(path, entry.value(kPreviewPath).toString());
            const std::shared_ptr<sw::Image> picture = bytes ? sw::Image::fromData(*bytes) : nullptr;
            if (picture && picture->isBitmap())
                entries.push_back({picture->bitmap(), entry.value(kPreviewType).toInt()});
        }
    }
    if (entries.empty())
        return imageArrayWithPath(path, 72, drawFrame);
    remember(key, entries);
    return entries;
}

std::vector<CCDDocument::PreviewEntry> CCDDocument::imageArrayWithPath(const QString& path, int dpi,
                                                                       bool drawFrame)
{
    const auto stamp = path.isEmpty() ? std::nullopt : documentStamp(path);
    if (!stamp || dpi <= 0)
        return {};
    const PreviewKey key{path, *stamp, dpi, drawFrame};
    if (const Entries* entries = cached(key))
        return *entries;
    sw::DocumentPackage::DocumentTree read = sw::DocumentPackage::readDocumentTree(path);
    if (!read.tree)
        return {};
    const EmbeddedImageCache embedded;
    CDDArchive archive(false, kFlatPackageType);
    // Read in place: no dictionary of the document's records is built.
    archive.AttachTree(std::move(read.tree));
    archive.SetArchivePath(CDDString(path));
    // A list of its own, gone with its elements once the images are made.
    CFTCDDocumentController list;
    list.Serialize(archive);
    const sw::PictureOutput::Naming naming(QFileInfo(path).fileName());
    Entries entries;
    // One Stop is for all the file's pages: those after it are drawn as their pictures are at hand,
    // and none is remembered, so that they are drawn again when next asked for.
    PicturesAs pictures = PicturesAs::Made;
    for (int i = 0; i < list.count(); ++i) {
        auto* element = dynamic_cast<CFTCDDocument*>(list.elementAt(i));
        const ElementImage drawn = elementImage(element, dpi, drawFrame, pictures);
        if (drawn.stopped)
            pictures = PicturesAs::AtHand;
        if (!drawn.image.isNull())
            entries.push_back({drawn.image, int(element->getDocumentType())});
    }
    if (!entries.empty() && pictures == PicturesAs::Made)
        remember(key, entries);
    return entries;
}

void CCDDocument::resetPreviewCache()
{
    previewCache().clear();
}
