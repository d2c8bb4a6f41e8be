#include "platform/PdfVectorImage.h"

#include "platform/Log.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPicture>
#include <poppler-qt6.h>

#include <cmath>

namespace sw {

PdfVectorImage::~PdfVectorImage() = default;

namespace {

// Damaged PDFs make poppler talk; only debug mode listens.
void popplerMessage(const QString& message, const QVariant&)
{
    SW_DEBUG_LOG() << "PDF:" << message;
}

} // namespace

std::unique_ptr<VectorImage> PdfVectorImage::decode(const QByteArray& data, QString* error)
{
    static const bool quiet = (Poppler::setDebugErrorFunction(&popplerMessage, QVariant()), true);
    (void)quiet;
    auto fail = [error](const char* reason) -> std::unique_ptr<VectorImage> {
        if (error)
            *error = QString::fromLatin1(reason);
        return nullptr;
    };
    std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(data);
    if (!document)
        return fail("the PDF picture cannot be read");
    if (document->isLocked())
        return fail("the PDF picture is protected by a password");
    if (document->numPages() < 1)
        return fail("the PDF picture has no page");
    std::unique_ptr<Poppler::Page> page = document->page(0);
    if (!page)
        return fail("the PDF picture cannot be read");
    const QSizeF size = page->pageSizeF();
    if (!(size.width() > 0 && size.height() > 0 && std::isfinite(size.width()) &&
          std::isfinite(size.height())))
        return fail("the PDF picture has an empty page");
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    // Without this hint the bitmap renderer composes the page on the paper's colour
    // taken as opaque: a transparent page (a shape, a clip-art drawing) came out on black.
    document->setRenderHint(Poppler::Document::IgnorePaperColor);
    document->setPaperColor(Qt::transparent);
    std::unique_ptr<PdfVectorImage> image(new PdfVectorImage);
    image->m_document = std::move(document);
    image->m_page = std::move(page);
    image->m_size = size;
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
    if (!m_recorded) {
        m_recorded = true;
        m_document->setRenderBackend(Poppler::Document::QPainterBackend);
        QPainter recorder(&m_commands);
        m_page->renderToPainter(&recorder, 72.0, 72.0);
    }
    painter.save();
    painter.translate(target.topLeft());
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
    if (pixels.isEmpty())
        return QImage();
    m_document->setRenderBackend(Poppler::Document::SplashBackend);
    const double xres = 72.0 * pixels.width() / m_size.width();
    const double yres = 72.0 * pixels.height() / m_size.height();
    QImage page = m_page->renderToImage(xres, yres, 0, 0, pixels.width(), pixels.height());
    if (page.isNull())
        return QImage();
    if (page.size() != pixels)
        page = page.copy(0, 0, pixels.width(), pixels.height());
    return page.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace sw
