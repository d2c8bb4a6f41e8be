#include "platform/picture/RemoteLook.h"

#include "platform/Log.h"
#include "platform/picture/PictureCache.h"
#include "platform/picture/PictureDifference.h"

#include <algorithm>
#include <cmath>

namespace sw {

using PictureHelper::Answer;
using PictureHelper::Outcome;

namespace {

// What a look must be: a size of its own (the helper's answer and a kept look alike), and a first look
// (if any, from the helper) of the size its comparison takes.
bool soundSize(const QSizeF& size)
{
    return size.width() > 0 && size.height() > 0 && std::isfinite(size.width()) &&
           std::isfinite(size.height());
}

bool soundFirstLook(const QSizeF& size, const QImage& firstLook)
{
    return firstLook.isNull() || firstLook.size() == PictureDifference::cellComparisonSize(size);
}

} // namespace

RemoteLook::RemoteLook(std::shared_ptr<RemoteSource> source) : m_source(std::move(source)) {}

void RemoteLook::ask(const PictureWork::StopPtr& stop)
{
    m_part.ask([self = shared_from_this(), stop] { self->decide(stop); });
}

bool RemoteLook::await(const QString& what, const PictureWork::StopPtr& stop)
{
    return m_part.await([self = shared_from_this(), stop] { self->decide(stop); }, m_source->waitingFor(what),
                        stop);
}

std::optional<PictureLook> RemoteLook::decideHere(const PictureWork::StopPtr& stop)
{
    decide(stop);
    return atHand();
}

void RemoteLook::settle(PictureLook look, qint64 keptOverranAt)
{
    m_keptOverranAt = keptOverranAt;
    m_part.settle(std::move(look));
    m_source->arrived();
}

void RemoteLook::refuse(const QString& why, PictureRefusal cause, bool kept)
{
    // Read when first drawn, inside a document: nobody else would say why it shows nothing.
    SW_LOG() << QStringLiteral("The picture %1 is not shown: %2").arg(m_source->named(), why);
    if (kept)
        PictureCache::keepLook(m_source->key(), {.refusal = why, .costly = cause == PictureRefusal::Costly});
    settle({.refusal = why, .cause = cause}, 0);
}

void RemoteLook::decide(const PictureWork::StopPtr& stop)
{
    if (!m_part.claim())
        return;
    const QByteArray& key = m_source->key();
    // A kept look with no sound size is decided again, as a damaged one is.
    if (const std::optional<PictureCache::Look> kept = PictureCache::look(key);
        kept && (!kept->refusal.isEmpty() || soundSize(kept->size))) {
        settle({.size = kept->size,
                .firstLook = kept->firstLook,
                .refusal = kept->refusal,
                .cause = kept->refusal.isEmpty() ? PictureRefusal::None
                         : kept->costly          ? PictureRefusal::Costly
                                                 : PictureRefusal::Unreadable},
               kept->overranAt);
        return;
    }
    const QString kind = m_source->kindName();
    if (m_source->budgetSpent()) {
        refuse(QStringLiteral("the %1 picture was not read: its document's pictures took all the work "
                              "allowed them")
                   .arg(kind),
               PictureRefusal::Budget, false);
        return;
    }
    const double seconds = PictureHelper::Budget::firstLook(m_source->bytes.size());
    const Answer answer = m_source->open(seconds, stop);
    switch (answer.outcome) {
    case Outcome::Answered:
        break;
    case Outcome::Overran:
        refuse(PictureProtocol::tooMuchWork(m_source->kind, seconds), PictureRefusal::Costly, true);
        return;
    case Outcome::Failed:
        // What became of the helper is for the log; the user is told what it means for the picture.
        SW_LOG() << QStringLiteral("%1 picture refused: %2").arg(kind, answer.why);
        refuse(QStringLiteral("the %1 picture cannot be read: its reader failed on it").arg(kind),
               PictureRefusal::Unreadable, true);
        return;
    case Outcome::Stalled:
        // Something beside the picture may have held its reader (a process stopped from outside): not
        // remembered.
        SW_LOG() << QStringLiteral("%1 picture refused: %2").arg(kind, answer.why);
        refuse(QStringLiteral("the %1 picture cannot be read: its reader stopped responding").arg(kind),
               PictureRefusal::Unreadable, false);
        return;
    case Outcome::Missing:
        refuse(QStringLiteral("the %1 picture cannot be read: %2").arg(kind, answer.why),
               PictureRefusal::NoHelper, false);
        return;
    case Outcome::Stopped:
        // Not read, and nothing decided: asked again when it is next needed.
        m_part.unclaim();
        PictureWork::ended();
        return;
    }
    const PictureProtocol::Reply& reply = answer.reply;
    if (!reply.done) {
        refuse(reply.reason.isEmpty() ? QStringLiteral("the %1 picture cannot be read").arg(kind)
                                      : reply.reason,
               PictureRefusal::Unreadable, true);
        return;
    }
    if (!soundSize(reply.size)) {
        refuse(QStringLiteral("the %1 picture has no size").arg(kind), PictureRefusal::Unreadable, true);
        return;
    }
    if (!soundFirstLook(reply.size, reply.image)) {
        refuse(QStringLiteral("the %1 picture cannot be read").arg(kind), PictureRefusal::Unreadable, false);
        return;
    }
    PictureCache::keepLook(key, {.size = reply.size, .firstLook = reply.image});
    settle({.size = reply.size, .firstLook = reply.image}, 0);
}

void RemoteLook::overrunAt(qint64 area)
{
    const qint64 beyond = std::max<qint64>(1, area / 4);
    qint64 was = m_overranAt;
    while (!m_overranAt.compare_exchange_weak(was, was > 0 ? std::min(was, beyond) : beyond)) {
    }
    keepOverrun();
}

void RemoteLook::drawnAt(qint64 area)
{
    const qint64 kept = m_keptOverranAt;
    if (kept > 0 && area >= kept)
        keepOverrun();
}

void RemoteLook::keepOverrun()
{
    const std::optional<PictureLook> look = atHand();
    if (!look || look->refused())
        return;
    const std::lock_guard lock(m_keeping);
    const qint64 overranAt = m_overranAt;
    m_keptOverranAt = overranAt;
    PictureCache::keepLook(m_source->key(),
                           {.size = look->size, .firstLook = look->firstLook, .overranAt = overranAt});
}

} // namespace sw
