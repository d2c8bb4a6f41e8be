// Export data of a design element or some of its components: PDF through the
// off-screen renderer, bitmaps (TIFF, JPEG) drawn here, the disc printers'
// picture, random pattern images, picture placement, and the data the export
// writes.
#include "document/CCDDocument.h"

#include "document/DocumentPackage.h"
#include "document/ExportFormats.h"
#include "document/ExportOptions.h"
#include "foundation/CCRenderingView.h"
#include "foundation/CDDDrawer.h"
#include "kernel/document/CFTCDDocument.h"
#include "platform/Log.h"
#include "platform/picture/Image.h"
#include "platform/picture/PictureOutput.h"
#include "printing/DiscLabelImage.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QPen>

#include <atomic>
#include <climits>
#include <cmath>

namespace {

// The most pixels an export may have (a gigabyte at 32 bits a pixel).
constexpr double kMaxPixels = double(1 << 28);

// Zero or a negative value means no resolution was asked for. The fallback keeps the scale dpi /
// 72 used further down above zero.
int resolutionOf(int dpi)
{
    return dpi > 0 ? dpi : sw::ExportOptions::kDefaultResolution;
}

// Accepts a null error, so code that finds a problem need not know whether its caller wants the
// message.
bool setError(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

// What is drawn and the area of the element it covers.
struct Content
{
    // In points. For a whole element it starts at (0, 0) and includes the bleed on both sides; for
    // a selection it is the components' bounds in the element's own coordinates.
    QRectF rect;
    // The pointers in both lists are borrowed from the element or the request; nothing here owns
    // or deletes the components.
    std::vector<CFTComponent*> front;
    std::vector<CFTComponent*> back;
    // Set when the request names no components. The renderers derive the bleed, the cut marks and
    // the opaque white ground from it.
    bool whole = false;
};

// Decides what a request covers, for both the PDF and the bitmap path. Any returned content has a
// positive size and implies a non-null element, so callers use the element afterwards without
// testing it again. On failure the error is already set.
std::optional<Content> contentOf(const CFTCDDocument* element, const CCDDocument::ExportRequest& request,
                                 QString* error)
{
    if (!element) {
        // Design elements are indexed from 0 but counted from 1 in messages: index 0 is reported
        // as element 1.
        setError(error, QStringLiteral("there is no design element %1").arg(request.designElement + 1));
        return std::nullopt;
    }
    Content content;
    // A selection has no trim edges: bleed and marks belong to the whole element.
    const double b = request.components ? 0.0 : std::max(0.0, request.bleedsSize);
    // The pointer decides, not the length of the list: a non-null pointer is treated as a
    // selection.
    if (request.components) {
        double left = 0, top = 0, right = 0, bottom = 0;
        CFTACoreDoc::GetBoundForComponents(&left, &top, &right, &bottom, *request.components);
        content.rect = QRectF(left, top, right - left, bottom - top);
        content.front = *request.components;
    } else {
        // The bleed lies on both sides of each axis: a 340 point wide element with a 9 point bleed
        // gives 340 + 2 * 9 = 358 points.
        content.rect = QRectF(0, 0, element->getDocumentSizeX() + 2 * b, element->getDocumentSizeY() + 2 * b);
        content.front = element->GetComponents(0, false);
        content.back = element->GetComponents(0, true);
        content.whole = true;
    }
    // Written as a negated comparison so that a NaN size is refused too: every comparison with NaN
    // is false.
    if (!(content.rect.width() > 0 && content.rect.height() > 0) || !content.rect.isValid()) {
        setError(error, QStringLiteral("there is nothing to export"));
        return std::nullopt;
    }
    return content;
}

// Converts a size in points (72 to the inch) to whole pixels, rounding up so that no part of the
// edge is lost: 340 points at 300 dpi are 1416.67, hence 1417 pixels. Returns nothing, with the
// error set, when the size is empty or too large.
std::optional<QSize> pixelsFor(const QSizeF& points, int dpi, QString* error)
{
    const double s = dpi / 72.0;
    // The small subtraction absorbs floating-point noise: 72 points at 300 dpi should be 300
    // pixels, and a product a hair above 300 would otherwise be rounded up to 301.
    const double w = std::ceil(points.width() * s - 1e-6), h = std::ceil(points.height() * s - 1e-6);
    // Tested while the values are still doubles, since converting an infinite, NaN or out-of-range
    // double to int is undefined.
    if (!std::isfinite(w) || !std::isfinite(h) || w < 1 || h < 1) {
        setError(error, QStringLiteral("there is nothing to export"));
        return std::nullopt;
    }
    // The area limit is inclusive: 16384 × 16384 is exactly 1 << 28 and passes. The limits on each
    // side also stop a very long strip whose area alone would be allowed.
    if (w * h > kMaxPixels || w > INT_MAX / 8 || h > INT_MAX / 8) {
        setError(error, QStringLiteral("the image would be %1 × %2 pixels, more than an export may have; "
                                       "choose a lower resolution")
                            .arg(qint64(w))
                            .arg(qint64(h)));
        return std::nullopt;
    }
    return QSize(int(w), int(h));
}

// Copies the pointers into a vector of the base type the renderers take; a vector of derived
// pointers does not convert by itself. The components stay shared.
std::vector<CDDDrawableComponent*> drawable(const std::vector<CFTComponent*>& list)
{
    return std::vector<CDDDrawableComponent*>(list.begin(), list.end());
}

// Each mark lies in the bleed on a trim line and stops short of the corner;
// a bleed too narrow to hold one gets none.
void drawCutMarks(QPainter& painter, double b, double w, double h)
{
    const double gap = sw::ExportOptions::kCutMarkGap;
    if (!(b > gap))
        return;
    painter.save();
    // The flat cap ends a line exactly at its end point, so the mark does not reach into the gap
    // before the trim corner.
    painter.setPen(QPen(Qt::black, 0.5, Qt::SolidLine, Qt::FlatCap));
    // The painter's origin must already be the trimmed corner, with w and h the trimmed size, so
    // negative coordinates fall in the bleed. The two loops draw eight marks, two at each corner.
    for (double y : {0.0, h}) {
        painter.drawLine(QPointF(-b, y), QPointF(-gap, y));
        painter.drawLine(QPointF(w + gap, y), QPointF(w + b, y));
    }
    for (double x : {0.0, w}) {
        painter.drawLine(QPointF(x, -b), QPointF(x, -gap));
        painter.drawLine(QPointF(x, h + gap), QPointF(x, h + b));
    }
    painter.restore();
}

// Returns an empty array when the writer fails, never a partly written image. A negative quality
// leaves the writer's own default in force.
QByteArray encode(const QImage& image, const char* format, int quality)
{
    QByteArray data;
    // TIFF is stored uncompressed: room for it up front, as growing a buffer this large copies it.
    if (qstrcmp(format, "tiff") == 0)
        data.reserve(
            qsizetype(std::min<qint64>(qint64(image.width()) * image.height() * 3 + 65536, INT_MAX / 2)));
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    return writer.write(image) ? data : QByteArray();
}

// One counter for the whole process, shared by all documents, so the pattern type moves on from
// one random image to the next whichever document asks.
std::atomic<int>& randomCycle()
{
    static std::atomic<int> cycle{0};
    return cycle;
}

} // namespace

// ---- PDF

QByteArray CCDDocument::PDFDataForComponents(const ExportRequest& request, QString* error) const
{
    const CFTCDDocument* element = designByIndex(request.designElement);
    const std::optional<Content> content = contentOf(element, request, error);
    if (!content)
        return {};
    // Has to follow the same rule as contentOf, which has already added this bleed to the
    // rectangle.
    const double b = content->whole ? std::max(0.0, request.bleedsSize) : 0.0;
    // A bleed too narrow for the marks gets none (they would run backwards).
    const bool cutMarks = request.printCutMarks && b > sw::ExportOptions::kCutMarkGap;
    CCRenderingView view(QRectF(QPointF(0, 0), content->rect.size()), float(b), drawable(content->front),
                         drawable(content->back), nullptr, cutMarks, 0, false, false, true, false,
                         float(resolutionOf(request.imageResolution)), element);
    // The view was built with a rectangle at the origin. Its bounds take the content's own
    // rectangle, which for a selection starts at the selection's corner rather than at zero.
    view.setBounds(content->rect);
    element->validateObjectsValue();
    QString refusal;
    QByteArray data = view.PDFData(&refusal);
    // The renderer's reason is passed on unaltered, because writeExport compares the message with
    // PictureOutput::cancellation() to recognise an export the user stopped.
    if (data.isEmpty())
        setError(error, refusal.isEmpty() ? QStringLiteral("the PDF could not be made") : refusal);
    return data;
}

// ---- bitmaps

QImage CCDDocument::BitmapImageRepForComponents(const ExportRequest& request, QString* error) const
{
    CFTCDDocument* element = designByIndex(request.designElement);
    const std::optional<Content> content = contentOf(element, request, error);
    if (!content)
        return {};
    const int dpi = resolutionOf(request.imageResolution);
    const std::optional<QSize> pixels = pixelsFor(content->rect.size(), dpi, error);
    if (!pixels)
        return {};
    // A whole element is drawn on white paper and needs no alpha. A selection keeps transparency
    // around its components, so it needs the alpha channel and a transparent fill.
    QImage image(*pixels, content->whole ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    // QImage reports a failed allocation as a null image, so this has to be tested before filling
    // or painting it.
    if (image.isNull()) {
        setError(error, QStringLiteral("there is not enough memory for a %1 × %2 pixel image")
                            .arg(pixels->width())
                            .arg(pixels->height()));
        return {};
    }
    image.fill(content->whole ? Qt::white : Qt::transparent);
    // Its size in points is what it shows: the pixels at the resolution.
    const int dotsPerMetre = int(std::lround(dpi / 0.0254));
    // QImage stores resolution per metre: 300 dpi becomes 300 / 0.0254 = 11811.02, rounded to
    // 11811.
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);

    const double s = dpi / 72.0;
    const double b = content->whole ? std::max(0.0, request.bleedsSize) : 0.0;
    element->validateObjectsValue();
    // Takes the painter as a parameter because it is used twice: handed to PictureOutput::prepare,
    // then run on the real image.
    const auto draw = [&](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.scale(s, s);
        // A point is first shifted by the bleed, then by the content's corner, and scaled last.
        // With a 9 point bleed at 300 dpi the trim corner (0, 0) lands at pixel 9 * 300 / 72 =
        // 37.5. For a selection starting at x = 100 the bleed is 0 and x = 100 lands at pixel 0.
        painter.translate(-content->rect.topLeft());
        painter.translate(b, b);
        CDDDrawer drawer(false, &painter);
        drawer.m_dScale = s;
        // The back is painted first so that the front lies over it. A selection has all its
        // components in front and leaves this list empty.
        if (!content->back.empty())
            element->DrawComponents(content->back, &drawer, false, nullptr);
        element->DrawComponents(content->front, &drawer, false, nullptr);
    };
    // Its pictures from outside made first, together.
    sw::PictureOutput prepared = sw::PictureOutput::prepare(image, draw, QStringLiteral("the image"));
    // Painting is attempted only once the preparation is ready; if either step fails, the reason
    // is read from the same refusal().
    if (!prepared.ready() || !prepared.draw([&] {
            QPainter painter(&image);
            draw(painter);
            // Runs after draw, whose scale and translation are still on the painter: that is what
            // puts the marks' origin at the trim corner. Taking the bleed off again gives the
            // trimmed size, 358 - 2 * 9 = 340.
            if (request.printCutMarks && content->whole)
                drawCutMarks(painter, b, content->rect.width() - 2 * b, content->rect.height() - 2 * b);
        })) {
        setError(error, prepared.refusal());
        return {};
    }
    return image;
}

QByteArray CCDDocument::TIFFDataForComponents(const ExportRequest& request, QString* error) const
{
    // A null image means the bitmap function has already set the error, so it is not overwritten
    // here.
    const QImage image = BitmapImageRepForComponents(request, error);
    if (image.isNull())
        return {};
    QByteArray data = encode(image, "tiff", -1);
    if (data.isEmpty())
        setError(error, QStringLiteral("the TIFF image could not be made"));
    return data;
}

QByteArray CCDDocument::JPEGDataForComponents(const ExportRequest& request, double compressionFactor,
                                              QString* error) const
{
    const QImage image = BitmapImageRepForComponents(request, error);
    if (image.isNull())
        return {};
    // The factor runs from 0 to 10 and becomes a JPEG quality from 0 to 100: 7.25 gives 73, and 12
    // is clamped to 10 and gives 100. A NaN or infinite factor counts as 7, quality 70.
    const double factor = std::isfinite(compressionFactor) ? std::clamp(compressionFactor, 0.0, 10.0) : 7.0;
    QByteArray data = encode(image, "jpeg", int(std::lround(factor * 10)));
    if (data.isEmpty())
        setError(error, QStringLiteral("the JPEG image could not be made"));
    return data;
}

// Only the size of rect is used, as the label size; its position has no effect. The request's
// bleed and cut marks are not read either.
QImage CCDDocument::BMPDataForComponents(const ExportRequest& request, const QRectF& rect,
                                         QString* error) const
{
    const CFTCDDocument* element = designByIndex(request.designElement);
    if (!element) {
        setError(error, QStringLiteral("there is no design element %1").arg(request.designElement + 1));
        return {};
    }
    const double W = element->getDocumentSizeX(), H = element->getDocumentSizeY();
    if (!(W > 0 && H > 0) || !(rect.width() > 0 && rect.height() > 0)) {
        setError(error, QStringLiteral("there is nothing to print"));
        return {};
    }
    const int dpi = resolutionOf(request.imageResolution);
    // Called only for its check and its message; the size it works out is not used.
    if (!pixelsFor(rect.size(), dpi, error))
        return {};
    DiscLabelImageRequest disc;
    disc.document = element;
    disc.elementSize = QSizeF(W, H);
    disc.labelSize = rect.size();
    // The outline in the element's own place: the window onto it is centred by the renderer.
    disc.outline = documentSurfacePathForRect(QRectF(0, 0, W, H), element, 0.0);
    disc.dpi = dpi;
    // Declared outside the condition because disc keeps a pointer to it, which must stay valid
    // until render returns.
    std::vector<CDDDrawableComponent*> components;
    if (request.components) {
        components = drawable(*request.components);
        disc.components = &components;
    }
    QString refusal;
    QImage image = DiscLabelImage::render(disc, &refusal);
    if (image.isNull())
        setError(error, refusal.isEmpty() ? QStringLiteral("the disc picture could not be made") : refusal);
    return image;
}

// ---- random patterns

std::shared_ptr<sw::Image> CCDDocument::createRandomImageWithSize(const QSizeF& size) const
{
    // The type is advanced before use and runs 0, 1, 2, 0 and so on, so the first image after a
    // reset has type 1.
    int type = randomCycle().load();
    type = (type + 1) % 3;
    randomCycle().store(type);
    QSizeF used = size;
    if (!(size.width() > 0 || size.height() > 0)) {
        const CFTCDDocument* element = ftDocument();
        if (!element)
            return nullptr;
        used = QSizeF(element->getDocumentSizeX(), element->getDocumentSizeY());
    }
    CCRenderingView view(QRectF(QPointF(0, 0), used), type);
    const QByteArray pdf = view.PDFData();
    return pdf.isEmpty() ? nullptr : sw::Image::fromData(pdf);
}

// Reports the type used last, without advancing it.
int CCDDocument::randomImageCycle()
{
    return randomCycle().load();
}

void CCDDocument::resetRandomImageCycle()
{
    randomCycle().store(0);
}

// ---- picture placement

QRectF CCDDocument::imageRectForImage(const QSizeF& imageSize, const QRectF& container) const
{
    // The result is relative to the container's own corner: the container's position is not added.
    // On each axis the picture takes the smaller of its own size and the container's, and is
    // centred where it is smaller, so it is never enlarged.
    const double iw = imageSize.width(), ih = imageSize.height();
    double W = container.width(), H = container.height();
    // Both tests include equality, so a square picture or a square container matches either
    // orientation and nothing is swapped.
    const bool sameOrientation = (W >= H && iw >= ih) || (H >= W && ih >= iw);
    // The container is turned to suit the picture: for a 100 × 400 picture, a 300 × 200 container
    // becomes 200 × 300, and the result is (50, 0, 100, 300).
    if (!sameOrientation)
        std::swap(W, H);
    if (iw >= W && ih >= H)
        return QRectF(0, 0, W, H);
    if (W > iw && H > ih)
        return QRectF((W - iw) / 2, (H - ih) / 2, iw, ih);
    if (W > iw)
        return QRectF((W - iw) / 2, 0, iw, H);
    // Left for a picture at least as wide as the container but lower: 400 × 100 in 300 × 200 gives
    // (0, 50, 300, 100).
    return QRectF(0, (H - ih) / 2, W, ih);
}

// ---- the export

QByteArray CCDDocument::dataRepresentationOfType(const QString& type, QString* error)
{
    namespace options = sw::ExportOptions;
    // The document's own type is handled before the format table is asked, and it holds all pages;
    // the formats below write the current design element.
    if (type == kDocumentType)
        return documentDataForComponents(nullptr);
    const sw::ExportFormat* format = sw::exportFormat(type);
    if (!format) {
        setError(error, QStringLiteral("“%1” is not a format the document can be written in").arg(type));
        return {};
    }
    // The stored export settings count only while saveDocumentTo has m_export set. Any other
    // caller gets the plain values.
    const options::Settings settings = m_export ? options::settingsForType(type) : options::notExporting();
    return format->write(*this, currentDesignElementIndex(), settings, error);
}

bool CCDDocument::writeExport(const QString& path, const QString& type)
{
    // A missing folder is all there is to say: the name typed with it may be no name at all.
    if (const QString refusal = sw::ExportOptions::folderRefusal(path); !refusal.isEmpty()) {
        fail(refusal);
        return false;
    }
    const QString name = QFileInfo(path).fileName();
    QString why;
    // Not used again by name: it has to stay alive while the data is made on the next line.
    const sw::PictureOutput::Naming naming(name);
    const QByteArray data = dataRepresentationOfType(type, &why);
    // The user would not have it without the pictures it leaves out: nothing more to say.
    if (data.isEmpty() && why == sw::PictureOutput::cancellation()) {
        // saveDocumentTo shows an alert only when there is an error text, so clearing it lets a
        // cancelled export end silently.
        m_lastError.clear();
        return false;
    }
    // Empty data never reaches the file, because the write is skipped. Whichever step failed has
    // left its reason in why.
    if (data.isEmpty() ||
        !sw::DocumentPackage::writeFlat(path, data, &why, sw::DocumentPackage::Replacing::Exported)) {
        fail(QStringLiteral("The design element could not be exported to “%1”: %2.").arg(name, why));
        return false;
    }
    m_lastError.clear();
    return true;
}
