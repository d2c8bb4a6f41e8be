/*
 * Carries one picture's requests to a helper and keeps track of which helper has it open. Both
 * open and ask take the picture's mutex, then a session on its slot, so its requests go one at a
 * time. The generation recorded after a successful opening is compared with the session's at the
 * next request; a difference means the picture must be opened again first.
 */
#include "platform/picture/RemotePicture.h"

namespace sw {

using PictureHelper::Answer;
using PictureHelper::Outcome;

RemotePicture::RemotePicture(ImageKind kind, QByteArray bytes)
    : m_kind(kind), m_bytes(std::move(bytes)), m_id(PictureHelper::newPictureId())
{
}

// A picture never asked for has no slot and leaves nothing to undo. Otherwise the close is queued
// only if some helper opened it, and the slot loses the count that slot() added.
RemotePicture::~RemotePicture()
{
    if (m_slot < 0)
        return;
    if (m_generation != 0)
        PictureHelper::closeLater(m_slot, m_generation, m_id);
    PictureHelper::bind(m_slot, -1);
}

// Called with m_mutex held. The slot is chosen at the first request and kept, so bind is called
// with 1 once and balanced by the destructor's -1.
int RemotePicture::slot()
{
    if (m_slot < 0) {
        m_slot = PictureHelper::leastBusySlot();
        PictureHelper::bind(m_slot, 1);
    }
    return m_slot;
}

PictureProtocol::Request RemotePicture::openRequest(bool firstLook, double seconds) const
{
    return {.op = PictureProtocol::Op::Open,
            .id = m_id,
            .kind = m_kind,
            .firstLook = firstLook,
            .bytes = m_bytes,
            .seconds = seconds};
}

Answer RemotePicture::open(bool firstLook, double seconds, const std::function<bool()>& stopped)
{
    const std::lock_guard lock(m_mutex);
    PictureHelper::Session session(slot());
    // Stopped while the slot was busy: no helper is started for it.
    if (stopped && stopped())
        return {.outcome = Outcome::Stopped};
    const quint64 generation = session.generation();
    if (generation == 0)
        return PictureHelper::missing();
    Answer answer = session.calls({openRequest(firstLook, seconds)}, stopped).front();
    // An opening that failed records nothing, so the next ask sends the bytes again.
    if (answer.outcome == Outcome::Answered && answer.reply.done)
        m_generation = generation;
    return answer;
}

Answer RemotePicture::ask(PictureProtocol::Request request, const std::function<bool()>& stopped)
{
    const std::lock_guard lock(m_mutex);
    PictureHelper::Session session(slot());
    // Stopped while the slot was busy: no helper is started for it.
    if (stopped && stopped())
        return {.outcome = Outcome::Stopped};
    const quint64 generation = session.generation();
    if (generation == 0)
        return PictureHelper::missing();
    request.id = m_id;
    request.kind = m_kind;
    // With 3 recorded and 3 in the session, the request goes alone; with 4 in the session, or 0
    // recorded, an opening goes ahead of it.
    if (m_generation == generation)
        return session.calls({request}, stopped).front();
    // Opened again in a new helper, and asked, in one go.
    const std::vector<Answer> answers =
        session.calls({openRequest(false, PictureHelper::Budget::firstLook(bytes())), request}, stopped);
    // The first answer is the opening's. When it fails it stands for the whole call, as the
    // request had no open picture to work on.
    if (answers[0].outcome != Outcome::Answered || !answers[0].reply.done)
        return answers[0];
    m_generation = generation;
    return answers[1];
}

} // namespace sw
