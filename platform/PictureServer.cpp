/*
 * Answers requests about pictures held under the id each request carries. Opening reads the bytes
 * through a reader module, measures the picture and, if asked, draws a first look; later requests
 * find it by id and draw pixels, record vectors or write a PDF, until a close drops it. The first
 * look doubles as the reference that compared vectors must match. The map has no lock, so calls
 * must not overlap.
 */
#include "platform/PictureServer.h"

#include "platform/Log.h"
#include "platform/PdfReaderModule.h"
#include "platform/PictureDifference.h"
#include "platform/ReaderModule.h"
#include "platform/SvgReaderModule.h"

#include <QPaintDevice>
#include <QPainter>
#include <QSvgRenderer>

#include <functional>

namespace sw {

namespace {

using PictureProtocol::Kind;
using PictureProtocol::Reply;
using PictureProtocol::Request;

// A recording larger than this is no cheaper than the picture's pixels.
constexpr qint64 kMaxRecordingBytes = 64LL * 1024 * 1024;

// Either functions is set, or it is null and failure says why, which open() passes on as its
// refusal.
template <typename Functions> struct Module
{
    const Functions* functions = nullptr;
    QString failure;
};

template <typename Functions>
Module<Functions> loadModule(const char* library, const char* entry, int version, const QString& name)
{
    Module<Functions> result;
    const auto* functions =
        static_cast<const Functions*>(ReaderModule::load(library, entry, &result.failure));
    // A table of another version may lay out its functions differently, so it is dropped before
    // any of them is called.
    if (functions && functions->version != version) {
        functions = nullptr;
        result.failure =
            QStringLiteral("the %1 reader (%2) is of another version").arg(name, QLatin1String(library));
    }
    if (!functions)
        SW_LOG() << result.failure;
    result.functions = functions;
    return result;
}

// Damaged PDFs make poppler talk; only debug mode listens.
void popplerMessage(const QString& message)
{
    SW_DEBUG_LOG() << "PDF:" << message;
}

// Loaded once for the process.
const Module<svgreader::Functions>& svgReader()
{
    // A failed load is kept as well, so later pictures get the same refusal without another try.
    static const auto loaded = loadModule<svgreader::Functions>(svgreader::kLibrary, svgreader::kEntry,
                                                                svgreader::kVersion, QStringLiteral("SVG"));
    return loaded;
}

const Module<pdfreader::Functions>& pdfReader()
{
    static const auto loaded = [] {
        auto module = loadModule<pdfreader::Functions>(pdfreader::kLibrary, pdfreader::kEntry,
                                                       pdfreader::kVersion, QStringLiteral("PDF"));
        if (module.functions)
            module.functions->setMessageHandler(&popplerMessage);
        return module;
    }();
    return loaded;
}

Reply refusal(const QString& reason)
{
    Reply reply;
    reply.reason = reason;
    return reply;
}

QPicture recorded(const std::function<void(QPainter&)>& draw)
{
    QPicture recording;
    QPainter painter(&recording);
    draw(painter);
    return recording;
}

QByteArray dataOf(const QPicture& recording)
{
    return QByteArray(recording.data(), qsizetype(recording.size()));
}

} // namespace

// An opened picture holds either an SVG drawing or a PDF page, with the module functions that made
// it; the destructor closes the handle through them. Whether drawing is set tells the two apart.
struct PictureServer::Picture
{
    Kind kind = Kind::Svg;
    QByteArray bytes;
    bool plain = false;
    QSizeF size;
    QImage look; // the first look, the comparison's
    const svgreader::Functions* svg = nullptr;
    svgreader::Drawing* drawing = nullptr;
    const pdfreader::Functions* pdf = nullptr;
    pdfreader::Page* page = nullptr;

    ~Picture()
    {
        if (drawing)
            svg->close(drawing);
        if (page)
            pdf->close(page);
    }

    // Null when stopped (*stopped then) or when it cannot be drawn.
    QImage rasterize(const QSize& pixels, double seconds, pdfreader::Spent* spent = nullptr) const
    {
        if (pixels.isEmpty())
            return {};
        // The SVG reader takes no allowance: seconds is ignored and spent stays as the caller made
        // it.
        if (drawing)
            return svg->rasterize(drawing, pixels);
        pdfreader::Spent own;
        // Resolution is worked out for each axis from 72 points to the inch: a page 144 points
        // wide drawn 300 pixels wide needs 72 * 300 / 144 = 150 dots per inch.
        QImage image = pdf->rasterize(page, 72.0 * pixels.width() / size.width(),
                                      72.0 * pixels.height() / size.height(), pixels.width(), pixels.height(),
                                      pdfreader::Allowance{.cpuSeconds = seconds}, spent ? spent : &own);
        if (image.isNull())
            return {};
        // Whatever size comes back, the caller gets exactly the pixels asked for: copy() crops or
        // pads at the right and bottom.
        if (image.size() != pixels)
            image = image.copy(0, 0, pixels.width(), pixels.height());
        return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }

    // Whether the recording draws what the first look shows.
    bool looksAsItsPixels(const QPicture& recording) const
    {
        // Needs a first look, which sets the size to draw at. The recording goes through replay(),
        // so its scaling between resolutions is part of what is compared.
        const QImage replayed =
            PictureDifference::drawing(look.size(), [&](QPainter& painter, const QRectF& all) {
                PictureServer::replay(painter, recording, size, all);
            });
        return PictureDifference::sameInCells(look, replayed);
    }
};

// Defined here because destroying the map needs Picture complete, and the header only declares it.
PictureServer::PictureServer() = default;
PictureServer::~PictureServer() = default;

Reply PictureServer::handle(const Request& request)
{
    if (request.op == PictureProtocol::Op::Open)
        return open(request);
    const auto found = m_pictures.find(request.id);
    // Handled before the check for a missing picture, so closing an id that is not open is no
    // refusal.
    if (request.op == PictureProtocol::Op::Close) {
        if (found != m_pictures.end())
            m_pictures.erase(found);
        return {};
    }
    if (found == m_pictures.end())
        return refusal(QStringLiteral("the picture is not open"));
    Picture& picture = *found->second;
    switch (request.op) {
    case PictureProtocol::Op::Rasterize:
        return rasterize(picture, request);
    case PictureProtocol::Op::Vectors:
        return vectors(picture, request);
    case PictureProtocol::Op::Pdf: {
        Reply reply;
        // Only an SVG drawing has a PDF to give; for a PDF page the data stays empty, which counts
        // as failure just as an empty result from the module does.
        if (picture.drawing)
            reply.data = picture.svg->pdf(picture.drawing);
        reply.done = !reply.data.isEmpty();
        if (!reply.done)
            reply.reason = QStringLiteral("the SVG picture cannot be written as PDF");
        return reply;
    }
    default:
        return refusal(QStringLiteral("the request is not known"));
    }
}

Reply PictureServer::open(const Request& request)
{
    // Owned here until the end: an early return destroys it, closing whatever handle was opened,
    // and leaves m_pictures untouched.
    auto picture = std::make_unique<Picture>();
    picture->kind = request.kind;
    picture->plain = request.plain;
    QString reason;
    if (request.kind == Kind::Svg) {
        const auto& module = svgReader();
        if (!module.functions)
            return refusal(module.failure);
        picture->svg = module.functions;
        picture->drawing = module.functions->open(request.bytes, &reason);
        if (!picture->drawing)
            return refusal(reason);
        picture->size = module.functions->size(picture->drawing);
        // QtSvg reads the markup again for vectors.
        picture->bytes = request.bytes;
    } else {
        const auto& module = pdfReader();
        if (!module.functions)
            return refusal(module.failure);
        picture->pdf = module.functions;
        picture->page = module.functions->open(request.bytes, &reason);
        if (!picture->page)
            return refusal(reason);
        picture->size = module.functions->size(picture->page);
    }
    Reply reply;
    if (request.firstLook) {
        pdfreader::Spent spent;
        picture->look =
            picture->rasterize(PictureDifference::cellComparisonSize(picture->size), request.seconds, &spent);
        // Running out of the allowance refuses the whole open, while a first look that merely
        // fails to draw still opens the picture, with a null image in the reply.
        if (spent.stopped)
            return refusal(PictureProtocol::tooMuchWork(request.kind, request.seconds));
        reply.checks = spent.checks;
        reply.image = picture->look;
    }
    reply.done = true;
    reply.size = picture->size;
    // An id used again replaces its earlier picture, which is closed by that.
    m_pictures[request.id] = std::move(picture);
    return reply;
}

Reply PictureServer::rasterize(Picture& picture, const Request& request)
{
    Reply reply;
    pdfreader::Spent spent;
    reply.image = picture.rasterize(request.pixels, request.seconds, &spent);
    reply.stopped = spent.stopped;
    reply.done = !reply.image.isNull();
    if (!reply.done)
        reply.reason = spent.stopped
                           ? QStringLiteral("its drawing was stopped after %1 s of work").arg(request.seconds)
                           : QStringLiteral("it cannot be drawn");
    return reply;
}

// QtSvg's vectors are tried first: the PDF writer takes them as they are. The
// PDF's come through poppler's painter output, which lays some shadings and
// every soft mask aside. A drawing whose markup alone says QtSvg draws it as
// librsvg does takes QtSvg's without a comparison.
Reply PictureServer::vectors(Picture& picture, const Request& request)
{
    Reply reply;
    // Finding no vectors is a valid answer, so done holds from the start, and a reply without data
    // means that none were taken.
    reply.done = true;
    // Leaves the reply untouched when a recording is over 67,108,864 bytes; the false it returns
    // lets the compared QtSvg path go on to the PDF one.
    auto take = [&](PictureProtocol::Vectors kind, const QPicture& recording) {
        if (qint64(recording.size()) > kMaxRecordingBytes)
            return false;
        reply.vectors = kind;
        reply.data = dataOf(recording);
        return true;
    };
    const QRectF all(QPointF(0, 0), picture.size);
    if (picture.kind == Kind::Pdf) {
        const QPicture recording =
            recorded([&](QPainter& painter) { picture.pdf->record(picture.page, painter); });
        // Without the renderer's picture the vectors are all there is.
        if (picture.look.isNull() || picture.looksAsItsPixels(recording))
            take(PictureProtocol::Vectors::Pdf, recording);
        return reply;
    }
    QSvgRenderer qtSvg;
    const bool readable = qtSvg.load(picture.bytes) && qtSvg.isValid();
    if (readable && picture.plain) {
        take(PictureProtocol::Vectors::QtSvg,
             recorded([&](QPainter& painter) { qtSvg.render(&painter, all); }));
        return reply;
    }
    // Without a first look from opening, the comparison's picture is drawn now and kept, so a
    // second request need not draw it again.
    if (picture.look.isNull())
        picture.look =
            picture.rasterize(PictureDifference::cellComparisonSize(picture.size), request.seconds);
    if (picture.look.isNull())
        return reply;
    // QtSvg's drawing is compared as it draws, and recorded only once it is taken.
    if (readable &&
        PictureDifference::sameInCells(picture.look,
                                       PictureDifference::drawing(picture.look.size(),
                                                                  [&](QPainter& painter, const QRectF& look) {
                                                                      qtSvg.render(&painter, look);
                                                                  })) &&
        take(PictureProtocol::Vectors::QtSvg,
             recorded([&](QPainter& painter) { qtSvg.render(&painter, all); })))
        return reply;
    const auto& pdfModule = pdfReader();
    const QByteArray pdf = pdfModule.functions ? picture.svg->pdf(picture.drawing) : QByteArray();
    pdfreader::Page* page = pdf.isEmpty() ? nullptr : pdfModule.functions->open(pdf, nullptr);
    if (!page)
        return reply;
    // The page is needed only while recording: it is closed before the comparison, which plays the
    // recording alone.
    const QPicture recording =
        recorded([&](QPainter& painter) { pdfModule.functions->record(page, painter); });
    pdfModule.functions->close(page);
    if (picture.looksAsItsPixels(recording))
        take(PictureProtocol::Vectors::Pdf, recording);
    return reply;
}

// The size is the drawing's own, in points, and must have no zero side, as both are divisors. With
// 100 by 50 points on a target of 200 by 100 the drawing grows twofold; a recording at 72 dots per
// inch on a device at 96 is also scaled by 72 / 96 = 0.75, which cancels the 96 / 72 that playing
// it applies.
void PictureServer::replay(QPainter& painter, const QPicture& recording, const QSizeF& size,
                           const QRectF& target)
{
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / size.width(), target.height() / size.height());
    // A recording replays scaled by the device's resolution over its own.
    if (const QPaintDevice* device = painter.device())
        painter.scale(double(recording.logicalDpiX()) / device->logicalDpiX(),
                      double(recording.logicalDpiY()) / device->logicalDpiY());
    painter.drawPicture(0, 0, recording);
    painter.restore();
}

} // namespace sw
