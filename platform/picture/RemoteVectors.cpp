/*
 * Decides whether a picture has a recording of drawing commands and hands that recording out while
 * it can be had. ask() and await() both run decide(), which needs the look first, then tries the
 * kept answers, then the helper, and settles m_part with yes or no. atHand() looks in three places
 * in turn: the living recording, what pictures keep in memory, and the kept answers. When none of
 * them has it, m_part is forgotten, so that a later ask decides anew.
 */
#include "platform/picture/RemoteVectors.h"

#include "platform/Log.h"
#include "platform/picture/PictureCache.h"
#include "platform/picture/PictureMemory.h"

namespace sw {

RemoteVectors::RemoteVectors(std::shared_ptr<RemoteSource> source, std::shared_ptr<RemoteLook> look)
    : m_source(std::move(source)), m_look(std::move(look)), m_id(PictureMemory::newPicture())
{
}

RemoteVectors::~RemoteVectors()
{
    PictureMemory::forget(m_id);
}

bool RemoteVectors::has() const
{
    return m_part.atHand().value_or(false);
}

std::shared_ptr<const Recording> RemoteVectors::atHand()
{
    if (!has())
        return nullptr;
    {
        // The lock covers m_living alone and ends with this block: read() below takes the same
        // mutex, which is not recursive, and would deadlock under it.
        const std::lock_guard lock(m_mutex);
        if (std::shared_ptr<const Recording> living = m_living.lock()) {
            PictureMemory::keepRecording(m_id, living);
            return living;
        }
    }
    if (std::shared_ptr<const Recording> kept = PictureMemory::recording(m_id))
        return kept;
    // Let go: read again where the answers are kept, as it came from the helper.
    QString why;
    const std::optional<PictureCache::Vectors> kept = PictureCache::vectors(m_source->key());
    if (std::shared_ptr<const Recording> read = kept ? this->read(kept->recording, &why) : nullptr)
        return read;
    SW_LOG() << QStringLiteral("The vectors of the %1 picture %2 are asked for again: %3")
                    .arg(m_source->kindName(), m_source->named(),
                         kept ? why : QStringLiteral("they are no longer kept"));
    m_part.forget();
    return nullptr;
}

std::shared_ptr<const Recording> RemoteVectors::read(const QByteArray& bytes, QString* why)
{
    // Parsed before the lock is taken, so that atHand() on another thread does not wait for a long
    // read.
    std::optional<Recording> read = Recording::read(bytes, why);
    if (!read)
        return nullptr;
    auto recording = std::make_shared<const Recording>(std::move(*read));
    PictureMemory::keepRecording(m_id, recording);
    const std::lock_guard lock(m_mutex);
    m_living = recording;
    return recording;
}

void RemoteVectors::ask(const PictureWork::StopPtr& stop)
{
    // The work captures a shared pointer to this object, which keeps it alive while the work is
    // held. The object must therefore itself be owned by a shared_ptr.
    m_part.ask([self = shared_from_this(), stop] { self->decide(stop); });
}

bool RemoteVectors::await(const QString& what, const PictureWork::StopPtr& stop)
{
    return m_part.await([self = shared_from_this(), stop] { self->decide(stop); }, m_source->waitingFor(what),
                        stop);
}

void RemoteVectors::decide(const PictureWork::StopPtr& stop)
{
    const std::optional<PictureLook> look = m_look->decideHere(stop);
    if (!look) {
        // Its look was stopped: so are its vectors, asked again with it.
        if (m_part.claim())
            m_part.unclaim();
        return;
    }
    if (!m_part.claim())
        return;
    // A refused picture has no vectors: this is settled as "no" without asking the helper.
    if (look->refused()) {
        m_part.settle(false);
        return;
    }
    const QString named = m_source->named();
    std::shared_ptr<const Recording> read;
    QString why;
    std::optional<PictureCache::Vectors> kept = PictureCache::vectors(m_source->key());
    // Kept, it is read as what came from the helper: a kept one that does not read is asked for again.
    if (kept && !kept->recording.isEmpty() && !(read = this->read(kept->recording, &why))) {
        SW_LOG() << QStringLiteral("The kept vectors of the %1 picture %2 are asked for again: %3")
                        .arg(m_source->kindName(), named, why);
        kept.reset();
    }
    if (!kept) {
        const RemoteSource::Asked asked =
            m_source->ask({.op = PictureProtocol::Op::Vectors,
                           .seconds = PictureHelper::Budget::drawing(m_source->bytes.size())},
                          stop);
        // A stop gives the claim back instead of settling it, so it is not taken for the answer
        // "no vectors".
        if (asked.stopped) {
            m_part.unclaim();
            PictureWork::ended();
            return;
        }
        if (!asked.reply) {
            SW_NOTE() << "No vectors of the picture" << named << ":" << asked.why;
        } else if (!asked.reply->data.isEmpty() && !(read = this->read(asked.reply->data, &why))) {
            SW_LOG()
                << QStringLiteral(
                       "The %1 picture %2 is drawn as pixels: the picture helper's vectors are refused (%3)")
                       .arg(m_source->kindName(), named, why);
        } else {
            // Empty data is kept too: the next decide() then finds the answer "no vectors", skips
            // both the reading and the helper, and settles false.
            PictureCache::keepVectors(m_source->key(), {.recording = asked.reply->data});
        }
    }
    // Held by the work that decided it until it is settled; kept by what pictures keep after.
    m_part.settle(read != nullptr);
    // Comes after settle(), so that whoever looks again because of it finds the part decided.
    m_source->arrived();
}

} // namespace sw
