/*
 * Opens a drawing through the reader module, keeps its handle for pixels and PDF bytes, and picks
 * once how to paint it on a device that keeps vectors. decode builds the object, with the bytes
 * kept for QtSvg; vectors compares QtSvg's and then the PDF's drawing with the module's pixels and
 * caches the first that matches; render, vectorsFaithful and drawnAsPixels go by that choice.
 */
#include "platform/SvgVectorImage.h"

#include "platform/Log.h"
#include "platform/PdfVectorImage.h"
#include "platform/PictureDifference.h"
#include "platform/ReaderModule.h"
#include "platform/SvgReaderModule.h"

#include <QPaintEngine>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

namespace sw {

namespace {

struct Reader
{
    const svgreader::Functions* functions = nullptr;
    QString failure;
};

// Loaded once for the process.
const Reader& reader()
{
    // A failed load is kept as well: later calls find null functions and the same reason, and the
    // library is not tried again.
    static const Reader loaded = [] {
        Reader result;
        const auto* functions = static_cast<const svgreader::Functions*>(
            ReaderModule::load(svgreader::kLibrary, svgreader::kEntry, &result.failure));
        // A table of another version may differ in layout, so none of its functions is called.
        if (functions && functions->version != svgreader::kVersion) {
            functions = nullptr;
            result.failure = QStringLiteral("the SVG reader (%1) is of another version")
                                 .arg(QString::fromLatin1(svgreader::kLibrary));
        }
        if (!functions)
            SW_LOG() << result.failure;
        result.functions = functions;
        return result;
    }();
    return loaded;
}

} // namespace

SvgVectorImage::~SvgVectorImage()
{
    if (m_drawing)
        m_reader->close(m_drawing);
}

std::unique_ptr<VectorImage> SvgVectorImage::decode(const QByteArray& data, QString* error)
{
    if (data.size() > Image::kMaxFileBytes) {
        if (error)
            *error = QStringLiteral("the SVG picture is too large");
        return nullptr;
    }
    const Reader& module = reader();
    if (!module.functions) {
        if (error)
            *error = module.failure;
        return nullptr;
    }
    svgreader::Drawing* drawing = module.functions->open(data, error);
    if (!drawing)
        return nullptr;
    std::unique_ptr<SvgVectorImage> image(new SvgVectorImage);
    image->m_reader = module.functions;
    // From here the object owns the drawing and its destructor closes it; the function table is
    // shared by the whole process.
    image->m_drawing = drawing;
    image->m_size = module.functions->size(drawing);
    image->m_data = data;
    return image;
}

QSizeF SvgVectorImage::size() const
{
    return m_size;
}

QImage SvgVectorImage::rasterize(const QSize& pixels) const
{
    if (pixels.isEmpty())
        return QImage();
    return m_reader->rasterize(m_drawing, pixels);
}

QByteArray SvgVectorImage::pdf() const
{
    return m_reader->pdf(m_drawing);
}

// QtSvg's vectors are tried first: the PDF writer takes them as they are. The
// PDF's come through poppler's painter output, which lays some shadings and
// every soft mask aside.
SvgVectorImage::Vectors SvgVectorImage::vectors() const
{
    if (m_vectors)
        return *m_vectors;
    const QSize pixels = PictureDifference::cellComparisonSize(m_size);
    const QImage look = rasterize(pixels);
    // Without pixels to compare with, no vector form can be accepted.
    if (look.isNull())
        return *(m_vectors = Vectors::None);
    auto qtSvg = std::make_unique<QSvgRenderer>();
    if (qtSvg->load(m_data) && qtSvg->isValid() &&
        PictureDifference::sameInCells(
            look, PictureDifference::drawing(
                      pixels, [&](QPainter& painter, const QRectF& all) { qtSvg->render(&painter, all); }))) {
        m_qtSvg = std::move(qtSvg);
        return *(m_vectors = Vectors::QtSvg);
    }
    // Reached only when QtSvg failed to load the data or drew something different; the PDF must
    // pass the same comparison.
    const QByteArray pdfBytes = pdf();
    m_pdf = pdfBytes.isEmpty() ? nullptr : PdfVectorImage::decode(pdfBytes, nullptr);
    if (m_pdf && PictureDifference::sameInCells(
                     look, PictureDifference::drawing(pixels, [&](QPainter& painter, const QRectF& all) {
                         m_pdf->render(painter, all);
                     })))
        return *(m_vectors = Vectors::Pdf);
    // A PDF that failed the comparison is freed, as render uses it only for Vectors::Pdf.
    m_pdf.reset();
    return *(m_vectors = Vectors::None);
}

bool SvgVectorImage::vectorsFaithful() const
{
    return vectors() != Vectors::None;
}

bool SvgVectorImage::drawnAsPixels(const QPainter& painter) const
{
    const QPaintEngine* engine = painter.paintEngine();
    // The raster test comes first, so painting to the screen does not start the comparison that
    // vectorsFaithful may run.
    return (engine && engine->type() == QPaintEngine::Raster) || !vectorsFaithful();
}

void SvgVectorImage::render(QPainter& painter, const QRectF& target) const
{
    switch (vectors()) {
    case Vectors::QtSvg:
        m_qtSvg->render(&painter, target);
        break;
    case Vectors::Pdf:
        m_pdf->render(painter, target);
        break;
    case Vectors::None: {
        // Image::draw asks drawnAsPixels first and bounds the pixels; a caller
        // that does not gets them at the device's resolution.
        const QTransform device = painter.deviceTransform();
        // The lengths of the transformed unit vectors give the scale even under rotation: a target
        // 100 wide with m11 at 0 and m12 at 2 needs 200 pixels. At least one pixel is kept, as
        // rasterize returns a null image for an empty size.
        const QSize pixels(
            std::max(1, int(std::ceil(target.width() * std::hypot(device.m11(), device.m12())))),
            std::max(1, int(std::ceil(target.height() * std::hypot(device.m21(), device.m22())))));
        painter.drawImage(target, rasterize(pixels));
        break;
    }
    }
}

} // namespace sw
