/*
 * Reads a PDF page through the loaded reader module and draws it either as a recording of vectors
 * or as pixels. decode() checks the image sizes in the raw bytes, opens the page, then makes one
 * small timed drawing; what that drawing cost decides m_recordable, which render() and
 * vectorsFaithful() follow from then on. The recording and the verdict on its likeness are made on
 * first use inside const methods without a lock, so one picture must not be drawn from two threads
 * at once.
 */
#include "platform/PdfVectorImage.h"

#include "platform/Log.h"
#include "platform/PdfImageScan.h"
#include "platform/PdfReaderModule.h"
#include "platform/PictureDifference.h"
#include "platform/ReaderModule.h"

#include <QLocale>
#include <QPaintDevice>
#include <QPainter>
#include <QPicture>

#include <algorithm>
#include <cmath>

namespace sw {

namespace {

// Damaged PDFs make poppler talk; only debug mode listens.
void popplerMessage(const QString& message)
{
    SW_DEBUG_LOG() << "PDF:" << message;
}

// Either the functions are set, or they are null and the failure says why.
struct Reader
{
    const pdfreader::Functions* functions = nullptr;
    QString failure;
};

// Loaded once for the process.
const Reader& reader()
{
    // A failed load is kept too: it is logged once, and every later PDF is refused with the same
    // reason.
    static const Reader loaded = [] {
        Reader result;
        const auto* functions = static_cast<const pdfreader::Functions*>(
            ReaderModule::load(pdfreader::kLibrary, pdfreader::kEntry, &result.failure));
        // Checked before any function is called, because the layout of the rest of the table
        // depends on the version.
        if (functions && functions->version != pdfreader::kVersion) {
            functions = nullptr;
            result.failure = QStringLiteral("the PDF reader (%1) is of another version")
                                 .arg(QString::fromLatin1(pdfreader::kLibrary));
        }
        if (!functions) {
            SW_LOG() << result.failure;
            return result;
        }
        functions->setMessageHandler(&popplerMessage);
        result.functions = functions;
        return result;
    }();
    return loaded;
}

} // namespace

PdfVectorImage::~PdfVectorImage()
{
    if (m_page)
        m_reader->close(m_page);
}

std::unique_ptr<VectorImage> PdfVectorImage::decode(const QByteArray& data, QString* error)
{
    auto fail = [error](const QString& reason) -> std::unique_ptr<VectorImage> {
        if (error)
            *error = reason;
        return nullptr;
    };
    // Scanned before the module is loaded or the page opened, so a picture with an oversized image
    // is refused before poppler does any work on it.
    const PdfImageScan::Result images = PdfImageScan::scan(data);
    if (images.unchecked)
        return fail(QStringLiteral("the PDF picture gives the size of an image where it cannot be checked"));
    // The bound itself is allowed: 4096 × 4096 is exactly 16,777,216 pixels and passes.
    if (images.largestPixels > PdfBudget::kMaxImagePixels)
        return fail(QStringLiteral("the PDF picture holds an image of %1 × %2 pixels, more than %3")
                        .arg(images.largest.width())
                        .arg(images.largest.height())
                        .arg(QLocale(QLocale::English).toString(PdfBudget::kMaxImagePixels)));
    const Reader& module = reader();
    if (!module.functions)
        return fail(module.failure);
    pdfreader::Page* page = module.functions->open(data, error);
    if (!page)
        return nullptr;
    std::unique_ptr<PdfVectorImage> image(new PdfVectorImage);
    // From here the image owns the page, and its destructor needs both pointers to close it. A
    // refusal further down therefore releases the page by itself.
    image->m_reader = module.functions;
    image->m_page = page;
    image->m_size = module.functions->size(page);
    pdfreader::Spent spent;
    // The size must be set by now, as the resolution is computed from it. The drawing is kept for
    // vectorsFaithful(), and its count of checks measures how much the page draws.
    image->m_firstLook = image->rasterizeWithin(PictureDifference::cellComparisonSize(image->m_size),
                                                PdfBudget::kFirstLookSeconds, &spent);
    if (spent.stopped)
        return fail(QStringLiteral("the PDF picture takes more than %1 s of work to draw")
                        .arg(PdfBudget::kFirstLookSeconds));
    // Images count by their total here, not singly: three of 1500 × 1000 pass the check above, but
    // their 4,500,000 pixels exceed 4,194,304, so the page is drawn as pixels.
    image->m_recordable = spent.checks <= PdfBudget::kMaxRecordedChecks &&
                          images.totalPixels <= PdfBudget::kMaxRecordedImagePixels;
    return image;
}

QSizeF PdfVectorImage::size() const
{
    return m_size;
}

void PdfVectorImage::render(QPainter& painter, const QRectF& target) const
{
    if (target.isEmpty())
        return;
    if (!m_recordable) {
        // Pixels at the device's resolution, no more than a cache may hold.
        const QTransform device = painter.deviceTransform();
        // The length of each transformed axis, so rotation does not matter: a quarter turn at
        // scale 2 has m11 = 0 and m12 = 2, which gives 2.
        QSizeF pixels(target.width() * std::hypot(device.m11(), device.m12()),
                      target.height() * std::hypot(device.m21(), device.m22()));
        const double area = pixels.width() * pixels.height();
        // Written as a negation so that an area that is not a number is turned away as well.
        if (!(area > 0) || !std::isfinite(area))
            return;
        // The root spreads the reduction over both sides and keeps their ratio: at four times the
        // allowed area each side is halved.
        if (area > double(Image::kMaxRasterizedPixels))
            pixels *= std::sqrt(double(Image::kMaxRasterizedPixels) / area);
        const QImage drawn = rasterize(
            QSize(std::max(1, int(std::ceil(pixels.width()))), std::max(1, int(std::ceil(pixels.height())))));
        if (!drawn.isNull())
            painter.drawImage(target, drawn);
        return;
    }
    // The recording does not depend on the target, so one serves every later size and position.
    if (!m_recorded) {
        m_recorded = true;
        QPainter recorder(&m_commands);
        m_reader->record(m_page, recorder);
    }
    painter.save();
    painter.translate(target.topLeft());
    // Maps the page's points onto the target: a page 612 points wide drawn 306 wide is scaled by
    // 0.5.
    painter.scale(target.width() / m_size.width(), target.height() / m_size.height());
    // A recording replays scaled by the device's resolution over its own.
    if (const QPaintDevice* device = painter.device())
        painter.scale(double(m_commands.logicalDpiX()) / device->logicalDpiX(),
                      double(m_commands.logicalDpiY()) / device->logicalDpiY());
    painter.drawPicture(0, 0, m_commands);
    painter.restore();
}

QImage PdfVectorImage::rasterize(const QSize& pixels) const
{
    pdfreader::Spent spent;
    QImage page = rasterizeWithin(pixels, PdfBudget::kDrawingSeconds, &spent);
    if (spent.stopped)
        SW_LOG() << "PDF: a drawing of" << pixels << "pixels was stopped after" << PdfBudget::kDrawingSeconds
                 << "s of work";
    return page;
}

QImage PdfVectorImage::rasterizeWithin(const QSize& pixels, double seconds, pdfreader::Spent* spent) const
{
    if (pixels.isEmpty())
        return QImage();
    // A point is 1/72 inch, so 612 points drawn 306 pixels wide need 36 dpi. The axes are computed
    // separately, and a target of other proportions stretches the page.
    const double xres = 72.0 * pixels.width() / m_size.width();
    const double yres = 72.0 * pixels.height() / m_size.height();
    QImage page = m_reader->rasterize(m_page, xres, yres, pixels.width(), pixels.height(),
                                      pdfreader::Allowance{.cpuSeconds = seconds}, spent);
    if (page.isNull())
        return QImage();
    // Callers get exactly the size they asked for: copy() cuts off what is over and fills what is
    // missing with zero pixels.
    if (page.size() != pixels)
        page = page.copy(0, 0, pixels.width(), pixels.height());
    return page.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

bool PdfVectorImage::vectorsFaithful() const
{
    if (m_faithful)
        return *m_faithful;
    // Beyond what a recording holds cheaply the renderer's pixels are the look.
    if (!m_recordable)
        return *(m_faithful = false);
    // The same size the first look was drawn at, so both pictures divide into the same cells.
    const QSize pixels = PictureDifference::cellComparisonSize(m_size);
    const QImage& rendered = m_firstLook;
    // Without the renderer's picture the vectors are all there is.
    if (rendered.isNull())
        return *(m_faithful = true);
    // The page is recordable at this point, so render() replays the vectors and does not fall back
    // to the renderer's pixels.
    const QImage replayed = PictureDifference::drawing(
        pixels, [this](QPainter& painter, const QRectF& all) { render(painter, all); });
    m_faithful = PictureDifference::sameInCells(rendered, replayed);
    return *m_faithful;
}

} // namespace sw
