/*
 * Stands for one SVG or PDF picture that is drawn by asking a helper through a RemotePicture, made
 * at the first need of it. The size comes from recall(), readPlain() or read(), and one of them
 * has to have set it before render() can replay vectors to scale. render() uses the recorded
 * vectors when there are some and otherwise goes through drawPixels() to rasterize(), which falls
 * back on an earlier drawing, the first look or a placeholder. The const drawing methods also
 * store what they learn, so m_mutex guards the label, the last good drawing, the overrun bound and
 * the recording.
 */
#include "platform/RemoteVectorImage.h"

#include "platform/Log.h"
#include "platform/PdfVectorImage.h"
#include "platform/PictureCache.h"
#include "platform/PictureDifference.h"
#include "platform/PictureServer.h"
#include "platform/RemotePicture.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace sw {

namespace {

using PictureHelper::Outcome;

// A last good drawing is kept no larger than this (it is scaled to what is asked).
constexpr qint64 kMaxKeptPixels = 1024 * 1024;

QString kindName(PictureProtocol::Kind kind)
{
    return kind == PictureProtocol::Kind::Svg ? QStringLiteral("SVG") : QStringLiteral("PDF");
}

// A light frame crossed from corner to corner: a picture that cannot be drawn.
QImage placeholder(const QSize& pixels)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // A QImage is null for an empty size or when its memory cannot be had, and a painter cannot
    // draw on it.
    if (image.isNull())
        return image;
    image.fill(QColor(0xe4, 0xe4, 0xe4));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // One hundredth of the shorter side, but at least 1: 3 pixels wide for 400 x 300, 1 for 50 x
    // 80.
    painter.setPen(
        QPen(QColor(0xa0, 0xa0, 0xa0), std::max(1.0, std::min(pixels.width(), pixels.height()) / 100.0)));
    const QRectF all(QPointF(0, 0), QSizeF(pixels));
    painter.drawRect(all.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.drawLine(all.topLeft(), all.bottomRight());
    painter.drawLine(all.topRight(), all.bottomLeft());
    return image;
}

} // namespace

RemoteVectorImage::RemoteVectorImage(PictureProtocol::Kind kind, const QByteArray& key,
                                     std::function<std::optional<QByteArray>()> bytes)
    : m_kind(kind), m_key(key), m_bytes(std::move(bytes))
{
    // Most pictures soon ask the helper something.
    PictureHelper::prepare(PictureHelper::slotForThisThread());
}

RemotePicture* RemoteVectorImage::remote() const
{
    // The bytes are fetched once, even when threads race here. If there are none, m_remote stays
    // null and later calls answer null without trying again. m_plain is passed on at this moment,
    // so recall() or readPlain() has to run before the first request to have an effect.
    std::call_once(m_made, [this] {
        if (const std::optional<QByteArray> bytes = m_bytes())
            m_remote = std::make_unique<RemotePicture>(m_kind, *bytes, m_plain);
    });
    return m_remote.get();
}

RemoteVectorImage::~RemoteVectorImage() = default;

void RemoteVectorImage::setLabel(const QString& label)
{
    const std::lock_guard lock(m_mutex);
    m_label = label;
}

// Gives a reply only when the helper answered and did the work; otherwise *why has the reason.
// *overran is not touched when there is no picture to ask, so the caller sets it beforehand. Takes
// no lock on m_mutex, because recording() calls it with that mutex held.
std::optional<PictureProtocol::Reply> RemoteVectorImage::ask(const PictureProtocol::Request& request,
                                                             QString* why, bool* overran) const
{
    RemotePicture* picture = remote();
    if (!picture) {
        *why = QStringLiteral("the %1 picture cannot be read").arg(kindName(m_kind));
        return std::nullopt;
    }
    PictureHelper::Answer answer = picture->ask(request);
    // Work that the reply itself reports as stopped counts as an overrun too.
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

// Fills the members from the cache without asking the helper; when nothing is kept they stay as
// they are and the caller has to get the size another way.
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

// Takes the size from the caller and asks the helper nothing, so this sets no first look for
// fallback() to show.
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
            *error = QStringLiteral("the %1 picture cannot be read").arg(kindName(m_kind));
        return false;
    }
    const PictureHelper::Answer answer = picture->open(true, PdfBudget::kFirstLookSeconds);
    QString reason;
    switch (answer.outcome) {
    case Outcome::Answered:
        reason = answer.reply.reason;
        break;
    case Outcome::Overran:
        reason = PictureProtocol::tooMuchWork(m_kind, PdfBudget::kFirstLookSeconds);
        break;
    case Outcome::Failed:
        // What became of the helper is for the log; the user is told what it means for the picture.
        SW_LOG() << QStringLiteral("%1 picture refused: %2").arg(kindName(m_kind), answer.why);
        reason =
            QStringLiteral("the %1 picture cannot be read: its reader failed on it").arg(kindName(m_kind));
        break;
    case Outcome::Missing:
        reason = QStringLiteral("the %1 picture cannot be read: %2").arg(kindName(m_kind), answer.why);
        break;
    }
    const QSizeF size = answer.reply.size;
    if (answer.outcome == Outcome::Answered && answer.reply.done) {
        // Put as a negation so that NaN, for which each comparison is false, is refused; infinity
        // passes "> 0" and needs isfinite. A reply without an image is accepted, but an image of
        // another size than the comparison expects is not.
        if (!(size.width() > 0 && size.height() > 0 && std::isfinite(size.width()) &&
              std::isfinite(size.height())))
            reason = QStringLiteral("the %1 picture has no size").arg(kindName(m_kind));
        else if (!answer.reply.image.isNull() &&
                 answer.reply.image.size() != PictureDifference::cellComparisonSize(size))
            reason = QStringLiteral("the %1 picture cannot be read").arg(kindName(m_kind));
    }
    // A reason refuses the picture even when the reply says done, and a reply not done is refused
    // even when it gives no reason.
    if (!reason.isEmpty() || !answer.reply.done) {
        if (error)
            *error = reason.isEmpty() ? QStringLiteral("the %1 picture cannot be read").arg(kindName(m_kind))
                                      : reason;
        return false;
    }
    // Set only after all checks, so a failed read leaves the members and the cache untouched.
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
    // Widened before multiplying: 50000 x 50000 is 2.5 thousand million, more than an int holds.
    const qint64 area = qint64(pixels.width()) * pixels.height();
    bool beyond = false;
    {
        const std::lock_guard lock(m_mutex);
        // 0 means no overrun yet. After one at 4 million pixels, a request for 5 million goes
        // straight to the fallback, while one for 1 million is still sent.
        beyond = m_overranAt > 0 && area >= m_overranAt;
    }
    if (beyond)
        return fallback(pixels, QString());
    QString why;
    bool overran = false;
    const std::optional<PictureProtocol::Reply> reply =
        ask({.op = PictureProtocol::Op::Rasterize, .pixels = pixels, .seconds = PdfBudget::kDrawingSeconds},
            &why, &overran);
    // An image of the wrong size is treated as a failure, since callers rely on getting the size
    // they asked for.
    if (!reply || reply->image.size() != pixels) {
        // Only an overrun lowers the bound; after another failure the same size may be asked for
        // again. The lock ends with this block because fallback() takes the same mutex.
        if (overran) {
            const std::lock_guard lock(m_mutex);
            m_overranAt = m_overranAt > 0 ? std::min(m_overranAt, area) : area;
        }
        return fallback(pixels, reply ? QStringLiteral("it was drawn at another size") : why);
    }
    // 1024 x 1024 is just kept and 2000 x 1000 is not. The latest drawing within the bound
    // replaces the one before, even a larger one.
    if (area <= kMaxKeptPixels) {
        const std::lock_guard lock(m_mutex);
        m_lastGood = reply->image;
    }
    return reply->image;
}

QImage RemoteVectorImage::fallback(const QSize& pixels, const QString& why) const
{
    QImage good;
    QString label;
    {
        const std::lock_guard lock(m_mutex);
        // A real drawing is preferred to the first look; both may be null.
        good = m_lastGood.isNull() ? m_look : m_lastGood;
        label = m_label;
    }
    // Said once for a picture that goes on asking beyond its bound.
    if (!why.isEmpty())
        SW_LOG() << QStringLiteral("The %1 picture %2 could not be drawn: %3; %4")
                        .arg(kindName(m_kind), label.isEmpty() ? QStringLiteral("(no name)") : label, why,
                             good.isNull() ? QStringLiteral("a placeholder is shown")
                                           : QStringLiteral("its last good drawing is shown"));
    if (good.isNull())
        return placeholder(pixels);
    // Stretched to exactly the size asked for, even if the proportions differ from those of the
    // kept image.
    return good.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

const QPicture* RemoteVectorImage::recording() const
{
    // Held while the helper works, so that a second thread waits for the result instead of asking
    // again.
    const std::lock_guard lock(m_mutex);
    // Set but null means it was tried and there are no vectors, so a failed attempt is not
    // repeated by this object. Once set it is not replaced here, which keeps the returned pointer
    // valid.
    if (m_recording)
        return m_recording->isNull() ? nullptr : &*m_recording;
    QPicture recording;
    if (recordable()) {
        std::optional<PictureCache::Vectors> vectors = PictureCache::vectors(m_key);
        if (!vectors) {
            QString why;
            if (const std::optional<PictureProtocol::Reply> reply =
                    ask({.op = PictureProtocol::Op::Vectors, .seconds = PdfBudget::kDrawingSeconds}, &why)) {
                vectors = PictureCache::Vectors{.kind = reply->vectors, .recording = reply->data};
                // An answer of no vectors is kept as well, which spares the next object with this
                // key the question; a failed request is not.
                PictureCache::keepVectors(m_key, *vectors);
            } else {
                SW_NOTE() << "No vectors of the picture" << m_label << ":" << why;
            }
        }
        // setData copies the bytes, so the recording does not depend on vectors, which ends with
        // this block.
        if (vectors && vectors->kind != PictureProtocol::Vectors::None && !vectors->recording.isEmpty())
            recording.setData(vectors->recording.constData(), uint(vectors->recording.size()));
    }
    m_recording = recording;
    return m_recording->isNull() ? nullptr : &*m_recording;
}

bool RemoteVectorImage::vectorsFaithful() const
{
    // The first call may have to wait for the helper, as recording() does the work.
    return recording() != nullptr;
}

void RemoteVectorImage::render(QPainter& painter, const QRectF& target) const
{
    if (target.isEmpty())
        return;
    if (const QPicture* commands = recording())
        PictureServer::replay(painter, *commands, m_size, target);
    else
        drawPixels(painter, target);
}

// Pixels at the device's resolution, no more than a cache may hold.
void RemoteVectorImage::drawPixels(QPainter& painter, const QRectF& target) const
{
    const QTransform device = painter.deviceTransform();
    // Each hypot is the length in device pixels of one unit along an axis, so rotation does not
    // matter. Turned by 90 degrees and scaled by 2, m11 is 0 and m12 is 2 or -2: a target 100 wide
    // needs 200 pixels.
    QSizeF pixels(target.width() * std::hypot(device.m11(), device.m12()),
                  target.height() * std::hypot(device.m21(), device.m22()));
    const double area = pixels.width() * pixels.height();
    if (!(area > 0) || !std::isfinite(area))
        return;
    // The root spreads the reduction over both sides and keeps their proportions: with four times
    // too many pixels, each side is halved.
    if (area > double(Image::kMaxRasterizedPixels))
        pixels *= std::sqrt(double(Image::kMaxRasterizedPixels) / area);
    // Rounded up and at least 1, so that a very thin target still gets an image.
    const QImage drawn = rasterize(
        QSize(std::max(1, int(std::ceil(pixels.width()))), std::max(1, int(std::ceil(pixels.height())))));
    if (!drawn.isNull())
        painter.drawImage(target, drawn);
}

} // namespace sw
