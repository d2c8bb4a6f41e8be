#include "platform/picture/PictureOutput.h"

#include "platform/Log.h"
#include "platform/picture/PictureNeeds.h"
#include "platform/picture/PictureWork.h"
#include "platform/picture/RemoteVectorImage.h"

#include <QElapsedTimer>
#include <QPainter>

#include <atomic>
#include <mutex>
#include <optional>

namespace sw {

namespace {

// Looks, then vectors, then drawings: a round more leaves room for a drawing
// that turned out to take pixels of another kind; past them what is at hand is drawn.
constexpr int kMostRounds = 5;

// A drawing that takes longer than this shows its progress.
std::atomic<qint64> g_quietMilliseconds{1000};
// It is told at most this often.
constexpr qint64 kToldMilliseconds = 50;

// Guards the two callbacks below. They are copied out under it and called after it is released, so
// a callback that runs for long, or installs another, does not block on this lock.
std::mutex g_mutex;
PictureOutput::Confirmation g_confirmation;
PictureOutput::ProgressShower g_shower;
// What the waits of this thread's outputs name (Naming); empty: their `what`.
thread_local QString t_made;

// The output being drawn on this thread.
struct Drawing
{
    PictureOutput::Progress progress;
    QElapsedTimer clock;
    // One interval before zero, so that the first telling is not held back: with no quiet time and
    // 0 ms elapsed, 0 - (-50) is 50, which is not under the 50 ms limit.
    qint64 toldAt = -kToldMilliseconds;
    PictureOutput::ProgressShower shower;
    // Shown: the window's thread waits by name meanwhile.
    std::optional<PictureWork::Waiting> waiting;
    // Once set it stays set, and every later picture of this drawing is refused without asking the
    // shower again.
    bool stopped = false;
};
thread_local Drawing* t_drawing = nullptr;

QString capitalised(QString text)
{
    // Indexing an empty string would be out of range, hence the test.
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
    // One Stop is shared by the picture work and the waits below, so stopping a wait reaches the
    // work as well.
    auto stop = std::make_shared<PictureWork::Stop>();
    auto made = std::make_shared<PictureNeeds>(stop);
    PictureNeeds& needs = *made;
    for (int round = 0; round < kMostRounds; ++round) {
        needs.beginRound();
        {
            // Each round draws on a fresh device. The painter is declared after it and so is
            // destroyed first, as a painter must not outlive its device.
            const std::unique_ptr<QPaintDevice> device = needs.deviceLike(like);
            QPainter painter(device.get());
            if (painter.isActive())
                draw(painter);
        }
        // Every answer it takes is at hand.
        if (!needs.lackedAnything())
            break;
        // Reached just when the round lacked something. After the fifth round's wait the loop ends
        // without another look, and the output goes on with what has been made by then.
        if (!PictureWork::waitUntil([&needs] { return !needs.anyPending(); }, waitingFor(what), stop))
            return {Outcome::Stopped, what};
    }
    PictureOutput prepared(Outcome::Ready, what);
    // Settled now, so that draw() shows the same name even if the Naming in force here has ended
    // by then.
    prepared.m_waitingFor = waitingFor(what);
    prepared.m_pictures = needs.pictures();
    // Only the pointer moves: `needs` still refers to the same object, now kept alive by the
    // result.
    prepared.m_made = std::move(made);
    for (PictureNeeds::Missing& missing : needs.leftOut())
        prepared.m_leftOut.push_back(
            {.picture = std::move(missing.name), .why = std::move(missing.why), .lowered = missing.lowered});
    if (prepared.m_leftOut.empty())
        return prepared;
    // Stays empty for a logged output, away from the window's thread, or with no confirmation
    // installed; the outcome then remains Ready despite the pictures left out.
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
    // The device is not touched unless this ends Ready. A stop during the drawing itself changes
    // the same object's outcome, so the caller has one place to look for either failure.
    PictureOutput prepared = prepare(device, draw, what, leaving);
    if (prepared.ready())
        prepared.draw([&] {
            QPainter painter(&device);
            draw(painter);
        });
    return prepared;
}

QString PictureOutput::waitingFor(const QString& what)
{
    return QStringLiteral("Drawing the pictures of %1").arg(t_made.isEmpty() ? what : t_made);
}

bool PictureOutput::draw(const std::function<void()>& paint)
{
    Drawing drawing;
    // The stored name is empty for an output that had nothing to prepare; its total is 0 as well.
    drawing.progress = {.what = m_waitingFor.isEmpty() ? waitingFor(m_what) : m_waitingFor,
                        .total = m_pictures,
                        .drawing = &drawing};
    // On another thread the shower stays empty, so pictures are counted there but progress is
    // neither shown nor able to stop the drawing.
    if (PictureWork::onWindowThread()) {
        const std::lock_guard lock(g_mutex);
        drawing.shower = g_shower;
    }
    drawing.clock.start();
    // Drawings can nest on a thread; the outer one is put back once this one's paint returns.
    Drawing* const outer = std::exchange(t_drawing, &drawing);
    paint();
    t_drawing = outer;
    // Waiting is set just before the shower is first called, so here the shower is known to exist
    // and to have something to take down.
    if (drawing.waiting)
        drawing.shower({.ended = true, .drawing = &drawing});
    if (!drawing.stopped)
        return true;
    m_outcome = Outcome::Stopped;
    SW_LOG() << QStringLiteral("%1 was stopped while its pictures were drawn").arg(capitalised(m_what));
    return false;
}

bool PictureOutput::drawingPicture()
{
    Drawing* const drawing = t_drawing;
    if (!drawing)
        return true;
    if (drawing->stopped)
        return false;
    ++drawing->progress.drawn;
    const qint64 now = drawing->clock.elapsed();
    // With the usual 1000 ms of quiet, a picture at 1200 ms is told, one at 1230 ms is not (30 ms
    // since), and one at 1250 ms is again.
    if (!drawing->shower || now < g_quietMilliseconds || now - drawing->toldAt < kToldMilliseconds)
        return true;
    drawing->toldAt = now;
    if (!drawing->waiting)
        drawing->waiting.emplace();
    Progress progress = drawing->progress;
    // The total comes from the look-over, and the real drawing may call more often: a seventh
    // picture of six is shown as 6 of 6. Only the copy is capped.
    progress.drawn = std::min(progress.drawn, progress.total);
    // What the window draws meanwhile (its views) is no picture of this output.
    t_drawing = nullptr;
    drawing->stopped = drawing->shower(progress);
    t_drawing = drawing;
    return !drawing->stopped;
}

qint64 PictureOutput::setQuietMilliseconds(qint64 milliseconds)
{
    return g_quietMilliseconds.exchange(milliseconds);
}

void PictureOutput::setProgressShower(ProgressShower shower)
{
    const std::lock_guard lock(g_mutex);
    g_shower = std::move(shower);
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

// Keeps the name it replaces, so nested ones must end in reverse order for the outer name to come
// back.
PictureOutput::Naming::Naming(const QString& made) : m_outer(std::exchange(t_made, made)) {}

PictureOutput::Naming::~Naming()
{
    t_made = std::move(m_outer);
}

} // namespace sw
