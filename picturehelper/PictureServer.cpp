#include "picturehelper/PictureServer.h"

#include "platform/Log.h"
#include "platform/Module.h"
#include "platform/picture/PictureDifference.h"
#include "platform/picture/PictureKinds.h"
#include "platform/picture/PlainSvg.h"
#include "platform/picture/ReaderModule.h"
#include "platform/picture/Recording.h"

#include <QPainter>
#include <QSvgRenderer>

#include <functional>

namespace sw {

namespace {

using PictureProtocol::Reply;
using PictureProtocol::Request;

// Damaged pictures make the libraries talk; only debug mode listens.
void readerMessage(const QString& message)
{
    SW_DEBUG_LOG() << "Picture reader:" << message;
}

// The reader module of a kind the helper reads, loaded once; null with the reason.
const ReaderModule::Functions* readerOf(ImageKind kind, QString* failure)
{
    const PictureKinds::Kind* row = PictureKinds::find(kind);
    if (!row || row->reader != PictureKinds::Reader::Helper || !row->module) {
        *failure = QStringLiteral("the picture helper reads no picture of this kind");
        return nullptr;
    }
    const auto* reader = static_cast<const ReaderModule::Functions*>(
        Module::load(row->module, ReaderModule::kVersion, failure));
    if (reader && reader->setMessageHandler)
        reader->setMessageHandler(&readerMessage);
    return reader;
}

Reply refusal(const QString& reason)
{
    Reply reply;
    reply.reason = reason;
    return reply;
}

// An open picture of a reader module, closed with it.
struct Opened
{
    const ReaderModule::Functions* reader = nullptr;
    ReaderModule::Document* document = nullptr;

    Opened() = default;
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;
    ~Opened()
    {
        if (document)
            reader->close(document);
    }
};

} // namespace

struct PictureServer::Picture
{
    ImageKind kind = ImageKind::Unknown;
    QByteArray bytes; // as its reader was given them: QtSvg reads the markup again for vectors
    bool recordable = true;
    QSizeF size;
    QImage look; // the first look, the comparison's
    Opened opened;

    // Null when stopped (*spent says so) or when it cannot be drawn.
    QImage rasterize(const QSize& pixels, double seconds, ReaderModule::Spent* spent) const
    {
        if (pixels.isEmpty())
            return {};
        QImage image = opened.reader->rasterize(opened.document, pixels, {.cpuSeconds = seconds}, spent);
        if (image.isNull() || image.size() != pixels)
            return {};
        return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }

    // The first look, made when it was not asked with the picture; a picture
    // that takes its reader too many steps to draw is not recorded.
    const QImage& firstLook(double seconds)
    {
        if (look.isNull()) {
            ReaderModule::Spent spent;
            look = rasterize(PictureDifference::cellComparisonSize(size), seconds, &spent);
            recordable = recordable && spent.checks <= PictureProtocol::kMaxRecordedChecks;
        }
        return look;
    }

    // The recording, when it draws what the first look shows.
    QByteArray ifLooksAsItsPixels(QByteArray recording) const
    {
        const std::optional<Recording> read = Recording::read(recording);
        if (!read)
            return {};
        const QImage replayed = PictureDifference::drawing(
            look.size(), [&](QPainter& painter, const QRectF& all) { read->play(painter, all); });
        return PictureDifference::sameInCells(look, replayed) ? recording : QByteArray();
    }
};

PictureServer::PictureServer() = default;
PictureServer::~PictureServer() = default;

Reply PictureServer::handle(const Request& request)
{
    if (request.op == PictureProtocol::Op::Open)
        return open(request);
    if (request.op == PictureProtocol::Op::LoadReaders)
        return loadReaders();
    const auto found = m_pictures.find(request.id);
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
    case PictureProtocol::Op::Pdf:
        return pdf(picture);
    default:
        return refusal(QStringLiteral("the request is not known"));
    }
}

Reply PictureServer::open(const Request& request)
{
    auto picture = std::make_unique<Picture>();
    picture->kind = request.kind;
    QString reason;
    picture->opened.reader = readerOf(request.kind, &reason);
    if (!picture->opened.reader)
        return refusal(reason);
    picture->bytes = request.bytes;
    if (const PictureKinds::Kind* row = PictureKinds::find(request.kind); row && row->prepare) {
        PictureKinds::Prepared prepared = row->prepare(request.bytes);
        if (!prepared.refusal.isEmpty())
            return refusal(prepared.refusal);
        picture->bytes = std::move(prepared.bytes);
        picture->recordable = prepared.recordable;
    }
    picture->opened.document = picture->opened.reader->open(picture->bytes, &reason);
    if (!picture->opened.document)
        return refusal(reason);
    picture->size = picture->opened.reader->size(picture->opened.document);
    Reply reply;
    if (request.firstLook) {
        ReaderModule::Spent spent;
        picture->look =
            picture->rasterize(PictureDifference::cellComparisonSize(picture->size), request.seconds, &spent);
        if (spent.stopped)
            return refusal(PictureProtocol::tooMuchWork(request.kind, request.seconds));
        picture->recordable = picture->recordable && spent.checks <= PictureProtocol::kMaxRecordedChecks;
        reply.image = picture->look;
    }
    reply.done = true;
    reply.size = picture->size;
    m_pictures[request.id] = std::move(picture);
    return reply;
}

Reply PictureServer::rasterize(Picture& picture, const Request& request)
{
    Reply reply;
    ReaderModule::Spent spent;
    reply.image = picture.rasterize(request.pixels, request.seconds, &spent);
    reply.stopped = spent.stopped;
    reply.done = !reply.image.isNull();
    if (!reply.done)
        reply.reason = spent.stopped
                           ? QStringLiteral("its drawing was stopped after %1 s of work").arg(request.seconds)
                           : QStringLiteral("it cannot be drawn");
    return reply;
}

// The sources the kind's row names are tried in turn; the first whose
// recording draws what the reader's pixels show is the answer, and none is an
// answer too (the picture is drawn as pixels). A drawing that would cost more
// to play than Recording::kMaxCost records none: it goes as this helper's
// pixels, made within its bounds, rather than as work without one in the program.
Reply PictureServer::vectors(Picture& picture, const Request& request)
{
    Reply reply;
    reply.done = true;
    const PictureKinds::Kind* row = PictureKinds::find(picture.kind);
    const QRectF all(QPointF(0, 0), picture.size);
    const auto recorded = [&](const std::function<void(QPainter&)>& draw) {
        return Recording::record(picture.size, draw, PictureProtocol::kMaxRecordingBytes);
    };
    // Too many steps or image pixels to record cheaply: drawn as pixels everywhere.
    if (picture.firstLook(request.seconds).isNull() || !picture.recordable)
        return reply;
    for (const PictureKinds::Vectors source : row ? row->vectors : std::vector<PictureKinds::Vectors>()) {
        switch (source) {
        case PictureKinds::Vectors::Recorded: {
            const Opened& opened = picture.opened;
            if (!opened.reader->record)
                break;
            bool made = false;
            const QByteArray recording =
                recorded([&](QPainter& painter) { made = opened.reader->record(opened.document, painter); });
            if (made)
                reply.data = picture.ifLooksAsItsPixels(recording);
            break;
        }
        case PictureKinds::Vectors::QtSvg: {
            QSvgRenderer qtSvg;
            if (!qtSvg.load(picture.bytes) || !qtSvg.isValid())
                break;
            const auto draw = [&](QPainter& painter) { qtSvg.render(&painter, all); };
            // Its markup alone says QtSvg draws it as its reader does.
            if (PlainSvg::size(picture.bytes)) {
                reply.data = recorded(draw);
                break;
            }

            // Compared as it draws, and recorded only once it is taken.
            const QImage drawn =
                PictureDifference::drawing(picture.look.size(), [&](QPainter& painter, const QRectF& look) {
                    qtSvg.render(&painter, look);
                });
            if (PictureDifference::sameInCells(picture.look, drawn))
                reply.data = recorded(draw);
            break;
        }
        case PictureKinds::Vectors::ThroughPdf: {
            if (!picture.opened.reader->pdf)
                break;
            QString failure;
            Opened pdf;
            pdf.reader = readerOf(ImageKind::Pdf, &failure);
            const QByteArray bytes =
                pdf.reader ? picture.opened.reader->pdf(picture.opened.document) : QByteArray();
            pdf.document =
                bytes.isEmpty() || !pdf.reader->record ? nullptr : pdf.reader->open(bytes, nullptr);
            if (!pdf.document)
                break;
            bool made = false;
            const QByteArray recording =
                recorded([&](QPainter& painter) { made = pdf.reader->record(pdf.document, painter); });
            if (made)
                reply.data = picture.ifLooksAsItsPixels(recording);
            break;
        }
        }
        if (!reply.data.isEmpty())
            break;
    }
    return reply;
}

// Loaded once for the process: the pictures that come later find them here.
Reply PictureServer::loadReaders()
{
    QStringList failures;
    for (const PictureKinds::Kind& row : PictureKinds::all()) {
        QString failure;
        if (row.reader == PictureKinds::Reader::Helper && !readerOf(row.kind, &failure))
            failures << failure;
    }
    Reply reply;
    reply.done = failures.isEmpty();
    reply.reason = failures.join(QStringLiteral("; "));
    return reply;
}

Reply PictureServer::pdf(Picture& picture)
{
    Reply reply;
    if (picture.opened.reader->pdf)
        reply.data = picture.opened.reader->pdf(picture.opened.document);
    reply.done = !reply.data.isEmpty();
    if (!reply.done)
        reply.reason = QStringLiteral("the %1 picture cannot be written as PDF")
                           .arg(QLatin1String(PictureKinds::find(picture.kind)->name));
    return reply;
}

} // namespace sw
