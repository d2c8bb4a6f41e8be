// The SVG reader module: SVG drawn as the desktop's other programs draw it, by
// librsvg, and written as PDF by cairo, behind the reader modules' table
// (platform/picture/ReaderModule.h), loaded by the picture helper the first
// time it reads an SVG picture. Sizes: one point per SVG unit, absolute units
// at 90 per inch; the drawing is laid out as rsvg-convert lays it out (96 per
// inch; without a size, the size of what it draws) and stretched over its size.
// References to other files are not followed.
#include "platform/picture/ReaderModule.h"

#include <QByteArray>
#include <QRectF>
#include <QString>

#include <cairo-pdf.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <memory>

namespace sw::ReaderModule {

struct Document
{
    RsvgHandle* handle = nullptr;
    // The drawing's size in points, and the part of its user space shown over it.
    QSizeF size;
    QRectF area;
};

} // namespace sw::ReaderModule

namespace {

using Drawing = sw::ReaderModule::Document;

// Absolute units are laid out at 96 per inch, as browsers and the desktop's
// programs lay them out; a picture's size in points is taken at 90 per inch,
// as QtSvg took it, so that pictures placed before keep their size and crop.
constexpr double kLayoutDpi = 96;
constexpr double kSizeDpi = 90;

struct Unref
{
    void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
    void operator()(cairo_t* context) const { cairo_destroy(context); }
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
template <typename T> using Owned = std::unique_ptr<T, Unref>;

QString takeMessage(GError* error)
{
    const QString message = error ? QString::fromUtf8(error->message) : QString();
    if (error)
        g_error_free(error);
    return message;
}

// The part of the user space the drawing shows, as rsvg-convert takes it (and
// so as the clip-art library's pictures were made): its width and height, else
// its view box, else the size of what it draws, from the origin.
QRectF shownArea(RsvgHandle* handle)
{
    double width = 0, height = 0;
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height))
        return QRectF(0, 0, width, height);
    gboolean hasWidth = false, hasHeight = false, hasViewBox = false;
    RsvgLength w{}, h{};
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &w, &hasHeight, &h, &hasViewBox, &viewBox);
    if (hasViewBox)
        return QRectF(0, 0, viewBox.width, viewBox.height);
    const RsvgRectangle unit{0, 0, 1, 1};
    RsvgRectangle ink{};
    if (rsvg_handle_get_geometry_for_layer(handle, nullptr, &unit, &ink, nullptr, nullptr))
        return QRectF(0, 0, ink.width, ink.height);
    return {};
}

bool usable(const QSizeF& size)
{
    return size.width() > 0 && size.height() > 0 && std::isfinite(size.width()) &&
           std::isfinite(size.height());
}

Drawing* open(const QByteArray& data, QString* error)
{
    auto fail = [error](const QString& reason) -> Drawing* {
        if (error)
            *error = reason;
        return nullptr;
    };
    GError* failure = nullptr;
    // No base file: images and styles the drawing names elsewhere stay unread.
    Owned<RsvgHandle> handle(rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(data.constData()),
                                                       gsize(data.size()), &failure));
    if (!handle) {
        const QString message = takeMessage(failure);
        return fail(message.isEmpty() ? QStringLiteral("the SVG picture cannot be read")
                                      : QStringLiteral("the SVG picture cannot be read: ") + message);
    }
    rsvg_handle_set_dpi(handle.get(), kSizeDpi);
    const QSizeF size = shownArea(handle.get()).size();
    rsvg_handle_set_dpi(handle.get(), kLayoutDpi);
    const QRectF area = shownArea(handle.get());
    if (!usable(size) || !usable(area.size()))
        return fail(QStringLiteral("the SVG picture has no size"));
    auto* drawing = new Drawing;
    drawing->handle = handle.release();
    drawing->size = size;
    drawing->area = area;
    return drawing;
}

void close(Drawing* drawing)
{
    g_object_unref(drawing->handle);
    delete drawing;
}

QSizeF size(const Drawing* drawing)
{
    return drawing->size;
}

// The drawing's shown area over the context's (0, 0, width, height).
bool draw(Drawing* drawing, cairo_t* context, double width, double height)
{
    const QRectF& area = drawing->area;
    cairo_scale(context, width / area.width(), height / area.height());
    cairo_translate(context, -area.x(), -area.y());
    const RsvgRectangle viewport{0, 0, area.right(), area.bottom()};
    GError* failure = nullptr;
    const bool drawn = rsvg_handle_render_document(drawing->handle, context, &viewport, &failure);
    takeMessage(failure);
    return drawn && cairo_status(context) == CAIRO_STATUS_SUCCESS;
}

// librsvg cannot be stopped inside a drawing: the helper's bound stops it.
QImage rasterize(Drawing* drawing, const QSize& pixels, const sw::ReaderModule::Allowance&,
                 sw::ReaderModule::Spent*)
{
    // Qt's premultiplied ARGB32 is cairo's ARGB32: both native-endian 0xAARRGGBB words.
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);
    Owned<cairo_surface_t> surface(cairo_image_surface_create_for_data(
        image.bits(), CAIRO_FORMAT_ARGB32, image.width(), image.height(), int(image.bytesPerLine())));
    Owned<cairo_t> context(cairo_create(surface.get()));
    const bool drawn = draw(drawing, context.get(), pixels.width(), pixels.height());
    context.reset();
    cairo_surface_flush(surface.get());
    return drawn ? image : QImage();
}

cairo_status_t append(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<QByteArray*>(closure)->append(reinterpret_cast<const char*>(data), qsizetype(length));
    return CAIRO_STATUS_SUCCESS;
}

QByteArray pdf(Drawing* drawing)
{
    QByteArray bytes;
    Owned<cairo_surface_t> surface(
        cairo_pdf_surface_create_for_stream(&append, &bytes, drawing->size.width(), drawing->size.height()));
    bool drawn = false;
    {
        Owned<cairo_t> context(cairo_create(surface.get()));
        drawn = draw(drawing, context.get(), drawing->size.width(), drawing->size.height());
    }
    cairo_surface_finish(surface.get());
    if (!drawn || cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return {};
    return bytes;
}

const sw::ReaderModule::Functions kFunctions{
    .version = sw::ReaderModule::kVersion,
    .open = &open,
    .close = &close,
    .size = &size,
    .rasterize = &rasterize,
    .record = nullptr,
    .pdf = &pdf,
    .setMessageHandler = nullptr,
};

} // namespace

// Of the type Module calls it through: a call through another is undefined.
extern "C" __attribute__((visibility("default"))) const void* sw_module_table()
{
    return &kFunctions;
}
