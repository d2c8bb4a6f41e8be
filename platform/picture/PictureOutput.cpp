#include "platform/picture/PictureOutput.h"

#include "platform/Log.h"
#include "platform/picture/PictureNeeds.h"
#include "platform/picture/PictureWork.h"
#include "platform/picture/RemoteVectorImage.h"

#include <QPainter>

#include <mutex>

namespace sw {

namespace {

// Looks, then vectors, then drawings: a round more leaves room for a drawing
// that turned out to take pixels of another kind; past them what is at hand is drawn.
constexpr int kMostRounds = 5;

std::mutex g_mutex;
PictureOutput::Confirmation g_confirmation;
// What the waits of this thread's outputs name (Naming); empty: their `what`.
thread_local QString t_made;

QString capitalised(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

} // namespace

void PictureOutput::setConfirmation(Confirmation confirmation)
{
    const std::lock_guard lock(g_mutex);
    g_confirmation = std::move(confirmation);
}

PictureOutput PictureOutput::prepare(const QPaintDevice& like, const std::function<void(QPainter&)>& draw,
                                     const QString& what, Leaving leaving)
{
    // An output without a picture from outside has nothing to make first.
    if (!RemoteVectorImage::anyLiving())
        return {Outcome::Ready, what};
    auto stop = std::make_shared<PictureWork::Stop>();
    auto made = std::make_shared<PictureNeeds>(stop);
    PictureNeeds& needs = *made;
    for (int round = 0; round < kMostRounds; ++round) {
        needs.beginRound();
        {
            const std::unique_ptr<QPaintDevice> device = needs.deviceLike(like);
            QPainter painter(device.get());
            if (painter.isActive())
                draw(painter);
        }
        // Every answer it takes is at hand.
        if (!needs.lackedAnything())
            break;
        if (!PictureWork::waitUntil(
                [&needs] { return !needs.anyPending(); },
                QStringLiteral("Drawing the pictures of %1").arg(t_made.isEmpty() ? what : t_made), stop))
            return {Outcome::Stopped, what};
    }
    PictureOutput prepared(Outcome::Ready, what);
    prepared.m_made = std::move(made);
    for (PictureNeeds::Missing& missing : needs.leftOut())
        prepared.m_leftOut.push_back(
            {.picture = std::move(missing.name), .why = std::move(missing.why), .lowered = missing.lowered});
    if (prepared.m_leftOut.empty())
        return prepared;
    Confirmation confirm;
    if (leaving == Leaving::Asked && PictureWork::onWindowThread()) {
        const std::lock_guard lock(g_mutex);
        confirm = g_confirmation;
    }
    if (confirm && !confirm(prepared.m_leftOut, what))
        prepared.m_outcome = Outcome::Cancelled;
    for (const LeftOut& left : prepared.m_leftOut)
        SW_LOG() << (left.lowered ? QStringLiteral("%1 is made with the picture %2 at lower resolution: %3")
                                  : QStringLiteral("%1 is made without the picture %2: %3"))
                        .arg(capitalised(what), left.picture, left.why);
    return prepared;
}

PictureOutput PictureOutput::drawOnto(QPaintDevice& device, const std::function<void(QPainter&)>& draw,
                                      const QString& what, Leaving leaving)
{
    PictureOutput prepared = prepare(device, draw, what, leaving);
    if (prepared.ready()) {
        QPainter painter(&device);
        draw(painter);
    }
    return prepared;
}

QString PictureOutput::refusal() const
{
    switch (m_outcome) {
    case Outcome::Ready:
        break;
    case Outcome::Stopped:
        return QStringLiteral("its pictures were stopped before they were drawn");
    case Outcome::Cancelled:
        return cancellation();
    }
    return {};
}

QString PictureOutput::cancellation()
{
    return QStringLiteral(
        "it was cancelled: it would have left out pictures, or drawn them at lower resolution");
}

PictureOutput::Naming::Naming(const QString& made) : m_outer(std::exchange(t_made, made)) {}

PictureOutput::Naming::~Naming()
{
    t_made = std::move(m_outer);
}

} // namespace sw
