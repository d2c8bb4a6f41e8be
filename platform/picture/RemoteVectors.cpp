#include "platform/picture/RemoteVectors.h"

#include "platform/Log.h"
#include "platform/picture/PictureCache.h"

namespace sw {

RemoteVectors::RemoteVectors(std::shared_ptr<RemoteSource> source, std::shared_ptr<RemoteLook> look)
    : m_source(std::move(source)), m_look(std::move(look))
{
}

const Recording* RemoteVectors::atHand() const
{
    const std::optional<std::shared_ptr<const Recording>> decided = m_part.atHand();
    // Decided once, it stays: the part holds the recording as long as the picture lives.
    return decided ? decided->get() : nullptr;
}

void RemoteVectors::ask(const PictureWork::StopPtr& stop)
{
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
    if (look->refused()) {
        m_part.settle(nullptr);
        return;
    }
    const QString named = m_source->named();
    std::optional<Recording> read;
    QString why;
    std::optional<PictureCache::Vectors> kept = PictureCache::vectors(m_source->key());
    // Kept, it is read as what came from the helper: a kept one that does not read is asked for again.
    if (kept && !kept->recording.isEmpty() && !(read = Recording::read(kept->recording, &why))) {
        SW_LOG() << QStringLiteral("The kept vectors of the %1 picture %2 are asked for again: %3")
                        .arg(m_source->kindName(), named, why);
        kept.reset();
    }
    if (!kept) {
        const RemoteSource::Asked asked =
            m_source->ask({.op = PictureProtocol::Op::Vectors,
                           .seconds = PictureHelper::Budget::drawing(m_source->bytes.size())},
                          stop);
        if (asked.stopped) {
            m_part.unclaim();
            PictureWork::ended();
            return;
        }
        if (!asked.reply) {
            SW_NOTE() << "No vectors of the picture" << named << ":" << asked.why;
        } else if (!asked.reply->data.isEmpty() && !(read = Recording::read(asked.reply->data, &why))) {
            SW_LOG()
                << QStringLiteral(
                       "The %1 picture %2 is drawn as pixels: the picture helper's vectors are refused (%3)")
                       .arg(m_source->kindName(), named, why);
        } else {
            PictureCache::keepVectors(m_source->key(), {.recording = asked.reply->data});
        }
    }
    m_part.settle(read ? std::make_shared<const Recording>(std::move(*read)) : nullptr);
    m_source->arrived();
}

} // namespace sw
