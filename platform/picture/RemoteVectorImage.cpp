#include "platform/picture/RemoteVectorImage.h"

#include "platform/Log.h"
#include "platform/picture/PictureCache.h"
#include "platform/picture/PictureDifference.h"
#include "platform/picture/PictureKinds.h"
#include "platform/picture/RemotePicture.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace sw {

namespace {

using PictureHelper::Outcome;

// A last good drawing is kept no larger than this (it is scaled to what is asked).
constexpr qint64 kMaxKeptPixels = 1024 * 1024;

// A light frame crossed from corner to corner: a picture that cannot be drawn.
QImage placeholder(const QSize& pixels)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(QColor(0xe4, 0xe4, 0xe4));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(
        QPen(QColor(0xa0, 0xa0, 0xa0), std::max(1.0, std::min(pixels.width(), pixels.height()) / 100.0)));
    const QRectF all(QPointF(0, 0), QSizeF(pixels));
    painter.drawRect(all.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.drawLine(all.topLeft(), all.bottomRight());
    painter.drawLine(all.topRight(), all.bottomLeft());
    return image;
}

} // namespace

std::unique_ptr<VectorImage> RemoteVectorImage::decode(ImageKind kind, const QByteArray& data, QString* error)
{
    std::unique_ptr<RemoteVectorImage> image(new RemoteVectorImage(
        kind, PictureCache::key(kind, data), [data] { return std::optional<QByteArray>(data); }));
    if (!image->recall() && !image->read(error))
        return nullptr;
    return image;
}

RemoteVectorImage::RemoteVectorImage(ImageKind kind, const QByteArray& key,
                                     std::function<std::optional<QByteArray>()> bytes)
    : m_kind(kind), m_key(key), m_bytes(std::move(bytes))
{
    // Most pictures soon ask the helper something.
    PictureHelper::prepare(PictureHelper::slotForThisThread());
}

RemotePicture* RemoteVectorImage::remote() const
{
    std::call_once(m_made, [this] {
        if (const std::optional<QByteArray> bytes = m_bytes())
            m_remote = std::make_unique<RemotePicture>(m_kind, *bytes, m_plain);
    });
    return m_remote.get();
}

RemoteVectorImage::~RemoteVectorImage() = default;

QString RemoteVectorImage::kindName() const
{
    const PictureKinds::Kind* row = PictureKinds::find(m_kind);
    return QLatin1String(row ? row->name : "");
}

void RemoteVectorImage::setLabel(const QString& label)
{
    const std::lock_guard lock(m_mutex);
    m_label = label;
}

std::optional<PictureProtocol::Reply> RemoteVectorImage::ask(const PictureProtocol::Request& request,
                                                             QString* why, bool* overran) const
{
    RemotePicture* picture = remote();
    if (!picture) {
        *why = QStringLiteral("the %1 picture cannot be read").arg(kindName());
        return std::nullopt;
    }
    PictureHelper::Answer answer = picture->ask(request);
    if (overran)
        *overran = answer.outcome == Outcome::Overran || answer.reply.stopped;
    switch (answer.outcome) {
    case Outcome::Answered:
        if (answer.reply.done)
            return std::move(answer.reply);
        *why = answer.reply.reason;
        break;
    case Outcome::Overran:
        *why = QStringLiteral("it takes more than %1 s of work").arg(request.seconds);
        break;
    case Outcome::Failed:
    case Outcome::Missing:
        *why = answer.why;
        break;
    }
    return std::nullopt;
}

bool RemoteVectorImage::recall()
{
    const std::optional<PictureCache::Look> kept = PictureCache::look(m_key);
    if (!kept)
        return false;
    m_size = kept->size;
    m_look = kept->firstLook;
    m_checks = kept->checks;
    m_plain = kept->plain;
    return true;
}

void RemoteVectorImage::readPlain(const QSizeF& size)
{
    m_size = size;
    m_plain = true;
    PictureCache::keepLook(m_key, {.size = size, .plain = true});
}

bool RemoteVectorImage::read(QString* error)
{
    RemotePicture* picture = remote();
    if (!picture) {
        if (error)
            *error = QStringLiteral("the %1 picture cannot be read").arg(kindName());
        return false;
    }
    const PictureHelper::Answer answer = picture->open(true, PictureHelper::Budget::kFirstLookSeconds);
    QString reason;
    switch (answer.outcome) {
    case Outcome::Answered:
        reason = answer.reply.reason;
        break;
    case Outcome::Overran:
        reason = PictureProtocol::tooMuchWork(m_kind, PictureHelper::Budget::kFirstLookSeconds);
        break;
    case Outcome::Failed:
        // What became of the helper is for the log; the user is told what it means for the picture.
        SW_LOG() << QStringLiteral("%1 picture refused: %2").arg(kindName(), answer.why);
        reason = QStringLiteral("the %1 picture cannot be read: its reader failed on it").arg(kindName());
        break;
    case Outcome::Missing:
        reason = QStringLiteral("the %1 picture cannot be read: %2").arg(kindName(), answer.why);
        break;
    }
    const QSizeF size = answer.reply.size;
    if (answer.outcome == Outcome::Answered && answer.reply.done) {
        if (!(size.width() > 0 && size.height() > 0 && std::isfinite(size.width()) &&
              std::isfinite(size.height())))
            reason = QStringLiteral("the %1 picture has no size").arg(kindName());
        else if (!answer.reply.image.isNull() &&
                 answer.reply.image.size() != PictureDifference::cellComparisonSize(size))
            reason = QStringLiteral("the %1 picture cannot be read").arg(kindName());
    }
    if (!reason.isEmpty() || !answer.reply.done) {
        if (error)
            *error =
                reason.isEmpty() ? QStringLiteral("the %1 picture cannot be read").arg(kindName()) : reason;
        return false;
    }
    m_size = size;
    m_look = answer.reply.image;
    m_checks = answer.reply.checks;
    PictureCache::keepLook(m_key, {.size = m_size, .firstLook = m_look, .checks = m_checks});
    return true;
}

QImage RemoteVectorImage::rasterize(const QSize& pixels) const
{
    if (pixels.isEmpty())
        return {};
    const qint64 area = qint64(pixels.width()) * pixels.height();
    bool beyond = false;
    {
        const std::lock_guard lock(m_mutex);
        beyond = m_overranAt > 0 && area >= m_overranAt;
    }
    if (beyond)
        return fallback(pixels, QString());
    QString why;
    bool overran = false;
    const std::optional<PictureProtocol::Reply> reply =
        ask({.op = PictureProtocol::Op::Rasterize,
             .pixels = pixels,
             .seconds = PictureHelper::Budget::kDrawingSeconds},
            &why, &overran);
    if (!reply || reply->image.size() != pixels) {
        if (overran) {
            const std::lock_guard lock(m_mutex);
            m_overranAt = m_overranAt > 0 ? std::min(m_overranAt, area) : area;
        }
        return fallback(pixels, reply ? QStringLiteral("it was drawn at another size") : why);
    }
    if (area <= kMaxKeptPixels) {
        const std::lock_guard lock(m_mutex);
        m_lastGood = reply->image;
    }
    return reply->image;
}

QByteArray RemoteVectorImage::pdf() const
{
    QString why;
    const std::optional<PictureProtocol::Reply> reply =
        ask({.op = PictureProtocol::Op::Pdf, .seconds = PictureHelper::Budget::kDrawingSeconds}, &why);
    if (!reply) {
        SW_LOG() << QStringLiteral("The %1 picture cannot be written as PDF: %2").arg(kindName(), why);
        return {};
    }
    return reply->data;
}

QImage RemoteVectorImage::fallback(const QSize& pixels, const QString& why) const
{
    QImage good;
    QString label;
    {
        const std::lock_guard lock(m_mutex);
        good = m_lastGood.isNull() ? m_look : m_lastGood;
        label = m_label;
    }
    // Said once for a picture that goes on asking beyond its bound.
    if (!why.isEmpty())
        SW_LOG() << QStringLiteral("The %1 picture %2 could not be drawn: %3; %4")
                        .arg(kindName(), label.isEmpty() ? QStringLiteral("(no name)") : label, why,
                             good.isNull() ? QStringLiteral("a placeholder is shown")
                                           : QStringLiteral("its last good drawing is shown"));
    if (good.isNull())
        return placeholder(pixels);
    return good.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

const Recording* RemoteVectorImage::recording() const
{
    const std::lock_guard lock(m_mutex);
    if (m_decided)
        return m_recording ? &*m_recording : nullptr;
    m_decided = true;
    if (!recordable())
        return nullptr;
    QString why;
    // Kept, it is read as what came from the helper: a kept one that does not read is asked for again.
    if (const std::optional<PictureCache::Vectors> kept = PictureCache::vectors(m_key)) {
        if (kept->recording.isEmpty())
            return nullptr;
        if ((m_recording = Recording::read(kept->recording, &why)))
            return &*m_recording;
        SW_LOG() << QStringLiteral("The kept vectors of the %1 picture %2 are asked for again: %3")
                        .arg(kindName(), m_label, why);
    }
    const std::optional<PictureProtocol::Reply> reply =
        ask({.op = PictureProtocol::Op::Vectors, .seconds = PictureHelper::Budget::kDrawingSeconds}, &why);
    if (!reply) {
        SW_NOTE() << "No vectors of the picture" << m_label << ":" << why;
        return nullptr;
    }
    if (!reply->data.isEmpty() && !(m_recording = Recording::read(reply->data, &why))) {
        SW_LOG() << QStringLiteral("The %1 picture %2 is drawn as pixels: the picture helper's vectors are "
                                   "refused (%3)")
                        .arg(kindName(), m_label, why);
        return nullptr;
    }
    PictureCache::keepVectors(m_key, {.recording = reply->data});
    return m_recording ? &*m_recording : nullptr;
}

bool RemoteVectorImage::vectorsFaithful() const
{
    return recording() != nullptr;
}

void RemoteVectorImage::render(QPainter& painter, const QRectF& target) const
{
    if (target.isEmpty())
        return;
    if (const Recording* commands = recording())
        commands->play(painter, target);
    else
        drawPixels(painter, target);
}

// Pixels at the device's resolution, no more than a cache may hold.
void RemoteVectorImage::drawPixels(QPainter& painter, const QRectF& target) const
{
    const QTransform device = painter.deviceTransform();
    QSizeF pixels(target.width() * std::hypot(device.m11(), device.m12()),
                  target.height() * std::hypot(device.m21(), device.m22()));
    const double area = pixels.width() * pixels.height();
    if (!(area > 0) || !std::isfinite(area))
        return;
    if (area > double(Image::kMaxRasterizedPixels))
        pixels *= std::sqrt(double(Image::kMaxRasterizedPixels) / area);
    const QImage drawn = rasterize(
        QSize(std::max(1, int(std::ceil(pixels.width()))), std::max(1, int(std::ceil(pixels.height())))));
    if (!drawn.isNull())
        painter.drawImage(target, drawn);
}

} // namespace sw
