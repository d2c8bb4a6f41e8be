#include "platform/picture/RemotePicture.h"

namespace sw {

using PictureHelper::Answer;
using PictureHelper::Outcome;

RemotePicture::RemotePicture(ImageKind kind, QByteArray bytes, bool plain)
    : m_kind(kind), m_bytes(std::move(bytes)), m_plain(plain), m_id(PictureHelper::newPictureId())
{
}

RemotePicture::~RemotePicture()
{
    if (m_slot < 0)
        return;
    if (m_generation != 0)
        PictureHelper::closeLater(m_slot, m_generation, m_id);
    PictureHelper::bind(m_slot, -1);
}

void RemotePicture::bindToThisThread()
{
    const int slot = PictureHelper::slotForThisThread();
    // A picture stays with its helper while the main thread, or the workers,
    // ask it; asked by the other side it moves, so that neither waits behind the other.
    if (m_slot >= 0 && PictureHelper::isMainThreadSlot(m_slot) == PictureHelper::isMainThreadSlot(slot))
        return;
    if (m_slot >= 0) {
        if (m_generation != 0)
            PictureHelper::closeLater(m_slot, m_generation, m_id);
        PictureHelper::bind(m_slot, -1);
    }
    m_slot = slot;
    m_generation = 0;
    PictureHelper::bind(m_slot, 1);
}

PictureProtocol::Request RemotePicture::openRequest(bool firstLook, double seconds) const
{
    return {.op = PictureProtocol::Op::Open,
            .id = m_id,
            .kind = m_kind,
            .firstLook = firstLook,
            .plain = m_plain,
            .bytes = m_bytes,
            .seconds = seconds};
}

Answer RemotePicture::open(bool firstLook, double seconds)
{
    const std::lock_guard lock(m_mutex);
    bindToThisThread();
    PictureHelper::Session session(m_slot);
    const quint64 generation = session.generation();
    if (generation == 0)
        return PictureHelper::missing();
    Answer answer = session.call(openRequest(firstLook, seconds));
    if (answer.outcome == Outcome::Answered && answer.reply.done)
        m_generation = generation;
    return answer;
}

Answer RemotePicture::ask(PictureProtocol::Request request)
{
    const std::lock_guard lock(m_mutex);
    bindToThisThread();
    PictureHelper::Session session(m_slot);
    const quint64 generation = session.generation();
    if (generation == 0)
        return PictureHelper::missing();
    request.id = m_id;
    request.kind = m_kind;
    if (m_generation == generation)
        return session.call(request);
    // Opened again in a new helper, and asked, in one go.
    const std::vector<Answer> answers =
        session.calls({openRequest(false, PictureHelper::Budget::kFirstLookSeconds), request});
    if (answers[0].outcome != Outcome::Answered || !answers[0].reply.done)
        return answers[0];
    m_generation = generation;
    return answers[1];
}

} // namespace sw
