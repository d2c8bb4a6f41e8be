#include "platform/picture/RemoteVectorImage.h"

#include "platform/Log.h"
#include "platform/picture/PictureBudget.h"
#include "platform/picture/PictureCache.h"
#include "platform/picture/PictureDifference.h"
#include "platform/picture/PictureKinds.h"
#include "platform/picture/PictureWork.h"
#include "platform/picture/Recording.h"
#include "platform/picture/RemotePicture.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPaintEngine>
#include <QPainter>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace sw {

namespace {

using PictureHelper::Answer;
using PictureHelper::Outcome;

// A last good drawing is kept no larger than this (it is scaled to what is asked).
constexpr qint64 kMaxKeptPixels = 1024 * 1024;

enum class Step { Unasked, Queued, Asking, Known, Refused };

std::atomic<int> g_living{0};

// Whether this thread may wait for the helpers now: all but a screen's drawing
// and an output looked over before it is made.
bool mayWait()
{
    return Image::asking() == Image::Asking::Waiting;
}

QImage frame(const QSize& pixels, bool crossed)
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
    // Crossed from corner to corner: a picture that cannot be drawn.
    if (crossed) {
        painter.drawLine(all.topLeft(), all.bottomRight());
        painter.drawLine(all.topRight(), all.bottomLeft());
    }
    return image;
}

QString named(const QString& label)
{
    return label.isEmpty() ? QStringLiteral("(no name)") : label;
}

// What a wait tells the user: the file's name, not its folders nor the reference a document
// keeps (a file's kind and path, a web picture's kind and addresses, an embedded one's digest).
QString waitingFor(const QString& what, const QString& label)
{
    QString file = label;
    if (label.startsWith(QLatin1String("PREFIX_URL")))
        file = label.section(u' ', 1, 1);
    else if (label.startsWith(QLatin1String("PREFIX_")) && !label.contains(u'/'))
        file.clear();
    file = QFileInfo(file).fileName();
    return file.isEmpty() ? what : what + u' ' + file;
}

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

// Work's stops since the mark: the user's Stop reaches the helpers this way.
std::function<bool()> stoppedSince(quint64 mark)
{
    return [mark] { return PictureWork::stops() != mark; };
}

} // namespace

// What is known of the picture, shared with the work deciding it (which may
// outlive the image).
struct RemoteVectorImage::State
{
    const ImageKind kind;
    const QByteArray bytes;
    std::shared_ptr<PictureBudget> budget; // of the document it was first asked for, if any

    // Made once by the first work, outside the mutex the window's paint takes: it reads all the bytes.
    std::once_flag keyMade;
    QByteArray key;

    mutable std::mutex mutex;
    QString label;
    Step look = Step::Unasked;
    QSizeF size;
    QImage firstLook;
    QString refusal;
    qint64 overranAt = 0;
    Step vectors = Step::Unasked;
    std::optional<Recording> recording;
    QImage lastGood;
    QSize wanted;                 // the drawing asked for on screen, not yet made
    bool drawing = false;         // work makes screen drawings
    std::vector<QSize> forOutput; // drawings an output asked for, being made
    std::vector<QImage> drawings; // made at the sizes asked, the most recent last

    std::unique_ptr<RemotePicture> remote;
    std::atomic<quint64> arrivals{0};

    State(ImageKind kind, QByteArray bytes) : kind(kind), bytes(std::move(bytes)) {}

    // Asked for a document (drawn, printed, exported, read for it): its work counts against that
    // document's budget from now on.
    void adoptBudget()
    {
        std::shared_ptr<PictureBudget> current = PictureBudget::current();
        if (!current)
            return;
        {
            const std::lock_guard lock(mutex);
            if (budget)
                return;
            budget = current;
        }
        current->add(bytes.size());
    }

    std::shared_ptr<PictureBudget> budgetNow() const
    {
        const std::lock_guard lock(mutex);
        return budget;
    }

    // Once its document's budget is spent, a picture asks the helper nothing more.
    bool budgetSpent() const
    {
        const std::shared_ptr<PictureBudget> spending = budgetNow();
        return spending && spending->spent();
    }

    QString kindName() const
    {
        const PictureKinds::Kind* row = PictureKinds::find(kind);
        return QLatin1String(row ? row->name : "");
    }

    // ---- on a picture thread: the work itself, each step done once

    RemotePicture& picture()
    {
        const std::lock_guard lock(mutex);
        if (!remote)
            remote = std::make_unique<RemotePicture>(kind, bytes);
        return *remote;
    }

    void arrived() { ++arrivals; }

    // A request of work started before the user's Stop is not sent: it ends as stopped.
    template <typename Send> Answer unlessStopped(Send send)
    {
        const quint64 mark = PictureWork::startMark();
        if (PictureWork::stops() != mark)
            return {.outcome = Outcome::Stopped};
        return send(stoppedSince(mark));
    }

    // Claims a step for this thread; false when it is decided, or waits while another decides it.
    bool claim(Step State::*step)
    {
        std::call_once(keyMade, [this] { key = PictureCache::key(kind, bytes); });
        std::unique_lock lock(mutex);
        while (this->*step == Step::Asking) {
            lock.unlock();
            PictureWork::wait([this, step] {
                const std::lock_guard held(mutex);
                return this->*step != Step::Asking;
            });
            lock.lock();
        }
        if (this->*step == Step::Known || this->*step == Step::Refused)
            return false;
        this->*step = Step::Asking;
        return true;
    }

    void refuse(const QString& why, bool remembered)
    {
        {
            const std::lock_guard lock(mutex);
            look = Step::Refused;
            refusal = why;
            // Read when first drawn, inside a document: nobody else would say why it shows nothing.
            SW_LOG() << QStringLiteral("The picture %1 is not shown: %2").arg(named(label), why);
        }
        if (remembered)
            PictureCache::keepLook(key, {.refusal = why});
        arrived();
    }

    void decideLook()
    {
        if (!claim(&State::look))
            return;
        // A kept look with no sound size is decided again, as a damaged one is.
        if (const std::optional<PictureCache::Look> kept = PictureCache::look(key);
            kept && (!kept->refusal.isEmpty() || (soundSize(kept->size)))) {
            {
                const std::lock_guard lock(mutex);
                size = kept->size;
                firstLook = kept->firstLook;
                refusal = kept->refusal;
                overranAt = kept->overranAt;
                look = refusal.isEmpty() ? Step::Known : Step::Refused;
            }
            arrived();
            return;
        }
        const double seconds = PictureHelper::Budget::firstLook(bytes.size());
        if (budgetSpent()) {
            refuse(QStringLiteral("the %1 picture was not read: its document's pictures took all the work "
                                  "allowed them")
                       .arg(kindName()),
                   false);
            return;
        }
        const Answer answer =
            unlessStopped([&](const auto& stopped) { return picture().open(true, seconds, stopped); });
        charge(answer, seconds);
        switch (answer.outcome) {
        case Outcome::Answered:
            break;
        case Outcome::Overran:
            refuse(PictureProtocol::tooMuchWork(kind, seconds), !answer.late);
            return;
        case Outcome::Failed:
            // What became of the helper is for the log; the user is told what it means for the picture.
            SW_LOG() << QStringLiteral("%1 picture refused: %2").arg(kindName(), answer.why);
            refuse(QStringLiteral("the %1 picture cannot be read: its reader failed on it").arg(kindName()),
                   true);
            return;
        case Outcome::Missing:
            refuse(QStringLiteral("the %1 picture cannot be read: %2").arg(kindName(), answer.why), false);
            return;
        case Outcome::Stopped:
            refuse(QStringLiteral("the %1 picture was stopped before it was read").arg(kindName()), false);
            return;
        }
        const PictureProtocol::Reply& reply = answer.reply;
        const QSizeF answered = reply.size;
        if (!reply.done) {
            refuse(reply.reason.isEmpty() ? QStringLiteral("the %1 picture cannot be read").arg(kindName())
                                          : reply.reason,
                   true);
            return;
        }
        if (!soundSize(answered)) {
            refuse(QStringLiteral("the %1 picture has no size").arg(kindName()), true);
            return;
        }
        if (!soundFirstLook(answered, reply.image)) {
            refuse(QStringLiteral("the %1 picture cannot be read").arg(kindName()), false);
            return;
        }
        {
            const std::lock_guard lock(mutex);
            size = answered;
            firstLook = reply.image;
            look = Step::Known;
        }
        PictureCache::keepLook(key, {.size = answered, .firstLook = reply.image});
        arrived();
    }

    bool lookKnown()
    {
        decideLook();
        const std::lock_guard lock(mutex);
        return look == Step::Known;
    }

    // The work a request took counts against the document's budget: what the
    // helper says it spent, or all it was allowed where it went beyond or failed.
    void charge(const Answer& answer, double allowed)
    {
        const std::shared_ptr<PictureBudget> budget = budgetNow();
        if (!budget)
            return;
        switch (answer.outcome) {
        case Outcome::Answered:
            budget->spend(std::min(answer.reply.spent, allowed));
            break;
        case Outcome::Overran:
        case Outcome::Failed:
            budget->spend(allowed);
            break;
        case Outcome::Missing:
        case Outcome::Stopped:
            break;
        }
    }

    // One request of this picture, answered; the failure's reason in *why, and whether it went beyond its
    // bound.
    std::optional<PictureProtocol::Reply> ask(const PictureProtocol::Request& request, QString* why,
                                              bool* overran = nullptr)
    {
        if (budgetSpent()) {
            *why = QStringLiteral("its document's pictures took all the work allowed them");
            return std::nullopt;
        }
        Answer answer = unlessStopped([&](const auto& stopped) { return picture().ask(request, stopped); });
        charge(answer, request.seconds);
        if (overran)
            *overran = (answer.outcome == Outcome::Overran && !answer.late) || answer.reply.stopped;
        switch (answer.outcome) {
        case Outcome::Answered:
            if (answer.reply.done)
                return std::move(answer.reply);
            *why = answer.reply.reason;
            break;
        case Outcome::Overran:
            *why = QStringLiteral("it takes more than %1 s of work").arg(request.seconds);
            break;
        case Outcome::Stopped:
            *why = QStringLiteral("it was stopped");
            break;
        case Outcome::Failed:
        case Outcome::Missing:
            *why = answer.why;
            break;
        }
        return std::nullopt;
    }

    void decideVectors()
    {
        if (!lookKnown()) {
            const std::lock_guard lock(mutex);
            vectors = Step::Known;
            return;
        }
        if (!claim(&State::vectors))
            return;
        std::optional<Recording> read;
        QString why;
        std::optional<PictureCache::Vectors> kept = PictureCache::vectors(key);
        // Kept, it is read as what came from the helper: a kept one that does not read is asked for again.
        if (kept && !kept->recording.isEmpty() && !(read = Recording::read(kept->recording, &why))) {
            SW_LOG() << QStringLiteral("The kept vectors of the %1 picture %2 are asked for again: %3")
                            .arg(kindName(), named(label), why);
            kept.reset();
        }
        if (!kept) {
            const std::optional<PictureProtocol::Reply> reply = ask(
                {.op = PictureProtocol::Op::Vectors, .seconds = PictureHelper::Budget::drawing(bytes.size())},
                &why);
            if (!reply) {
                SW_NOTE() << "No vectors of the picture" << named(label) << ":" << why;
            } else if (!reply->data.isEmpty() && !(read = Recording::read(reply->data, &why))) {
                SW_LOG() << QStringLiteral(
                                "The %1 picture %2 is drawn as pixels: the picture helper's vectors "
                                "are refused (%3)")
                                .arg(kindName(), named(label), why);
            } else {
                PictureCache::keepVectors(key, {.recording = reply->data});
            }
        }
        {
            const std::lock_guard lock(mutex);
            recording = std::move(read);
            vectors = Step::Known;
        }
        arrived();
    }

    // Remembered, also for the next process: drawings of a quarter as many pixels
    // or more are not asked for again (one a little smaller would go beyond as well).
    void overrunAt(qint64 area)
    {
        PictureCache::Look kept;
        {
            const std::lock_guard lock(mutex);
            const qint64 beyond = std::max<qint64>(1, area / 4);
            overranAt = overranAt > 0 ? std::min(overranAt, beyond) : beyond;
            kept = {.size = size, .firstLook = firstLook, .overranAt = overranAt};
        }
        PictureCache::keepLook(key, kept);
    }

    // The drawing at these pixels, made now, and kept with the answers (the next
    // process, an output of the same size, finds it); null when it cannot be
    // (its stand-in is drawn).
    QImage draw(const QSize& pixels)
    {
        if (!lookKnown())
            return {};
        const qint64 area = qint64(pixels.width()) * pixels.height();
        {
            const std::lock_guard lock(mutex);
            for (const QImage& made : drawings)
                if (made.size() == pixels)
                    return made;
            if (overranAt > 0 && area >= overranAt)
                return {};
        }
        QImage image = PictureCache::drawing(key, pixels).value_or(QImage());
        if (image.isNull()) {
            // A document that spent its budget asks no more of its pictures, at its next opening
            // neither: what was not drawn is remembered as beyond its bound.
            if (budgetSpent()) {
                overrunAt(area);
                return {};
            }
            const double seconds = PictureHelper::Budget::drawing(bytes.size());
            QString why;
            bool overran = false;
            const std::optional<PictureProtocol::Reply> reply = ask(
                {.op = PictureProtocol::Op::Rasterize, .pixels = pixels, .seconds = seconds}, &why, &overran);
            if (!reply || reply->image.size() != pixels) {
                // Beyond its bound, or its document's budget spent meanwhile: remembered either way.
                if (overran || budgetSpent())
                    overrunAt(area);
                SW_LOG() << QStringLiteral("The %1 picture %2 could not be drawn: %3; %4")
                                .arg(kindName(), named(label),
                                     reply ? QStringLiteral("it was drawn at another size") : why,
                                     QStringLiteral("its last good drawing is shown"));
                return {};
            }
            image = reply->image;
            PictureCache::keepDrawing(key, image);
        }
        {
            const std::lock_guard lock(mutex);
            if (area <= kMaxKeptPixels)
                lastGood = image;
            drawings.push_back(image);
            if (drawings.size() > 2)
                drawings.erase(drawings.begin());
        }
        arrived();
        return image;
    }

    // Screen drawings, the latest size asked each time, until none is asked.
    void drawWanted()
    {
        for (;;) {
            QSize pixels;
            {
                const std::lock_guard lock(mutex);
                pixels = std::exchange(wanted, QSize());
                if (pixels.isEmpty()) {
                    drawing = false;
                    return;
                }
            }
            draw(pixels);
        }
    }

    QByteArray pdf()
    {
        if (!lookKnown())
            return {};
        QString why;
        const std::optional<PictureProtocol::Reply> reply = ask(
            {.op = PictureProtocol::Op::Pdf, .seconds = PictureHelper::Budget::drawing(bytes.size())}, &why);
        if (!reply) {
            SW_LOG() << QStringLiteral("The %1 picture cannot be written as PDF: %2").arg(kindName(), why);
            return {};
        }
        return reply->data;
    }

    // ---- any thread: asking for work

    // Starts deciding the step unless it is.
    void askFor(Step State::*step, void (State::*decide)(), const std::shared_ptr<State>& self)
    {
        {
            const std::lock_guard lock(mutex);
            if (this->*step != Step::Unasked)
                return;
            this->*step = Step::Queued;
        }
        // A queued step is claimed by whoever does it first: this work, or a thread that waits for it.
        PictureWork::start([self, decide] { (self.get()->*decide)(); });
    }

    // An output looked over asks for the step, and waits for it with the rest.
    void askForOutput(Step State::*step, void (State::*decide)(), const std::shared_ptr<State>& self)
    {
        if (Image::asking() == Image::Asking::Stopped)
            return;
        askFor(step, decide, self);
        Image::askedForOutput([self, step] {
            const std::lock_guard lock(self->mutex);
            return self.get()->*step == Step::Known || self.get()->*step == Step::Refused;
        });
    }

    // An output's drawing at these pixels, made beside it and kept with the answers.
    void drawForOutput(const QSize& pixels, const std::shared_ptr<State>& self)
    {
        {
            const std::lock_guard lock(mutex);
            if (std::find(forOutput.begin(), forOutput.end(), pixels) != forOutput.end())
                return;
            for (const QImage& made : drawings)
                if (made.size() == pixels)
                    return;
            forOutput.push_back(pixels);
        }
        PictureWork::start([self, pixels] {
            self->draw(pixels);
            const std::lock_guard lock(self->mutex);
            std::erase(self->forOutput, pixels);
        });
        Image::askedForOutput([self, pixels] {
            const std::lock_guard lock(self->mutex);
            return std::find(self->forOutput.begin(), self->forOutput.end(), pixels) == self->forOutput.end();
        });
    }

    // What stands in for the drawing at these pixels while it is not at hand.
    // What stands in for the drawing at these pixels while it is not at hand:
    // scaled to them, or (for a screen, whose painter scales it as it draws it)
    // at the resolution it has.
    enum class StandIn { Scaled, AtHand };
    QImage standIn(const QSize& pixels, StandIn form = StandIn::Scaled) const
    {
        QImage good;
        bool refused = false;
        {
            const std::lock_guard lock(mutex);
            good = lastGood.isNull() ? firstLook : lastGood;
            refused = look == Step::Refused;
        }
        if (good.isNull())
            return frame(form == StandIn::AtHand ? pixels.boundedTo(QSize(256, 256)) : pixels, refused);
        if (form == StandIn::AtHand)
            return good;
        return good.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
};

std::unique_ptr<VectorImage> RemoteVectorImage::decode(ImageKind kind, const QByteArray& data, QString* error)
{
    if (data.size() > Image::kMaxFileBytes) {
        if (error)
            *error = QStringLiteral("the picture is too large");
        return nullptr;
    }
    auto state = std::make_shared<State>(kind, data);
    state->adoptBudget();
    // Decided from now on, beside the window.
    state->askFor(&State::look, &State::decideLook, state);
    return std::unique_ptr<VectorImage>(new RemoteVectorImage(std::move(state)));
}

RemoteVectorImage::RemoteVectorImage(std::shared_ptr<State> state) : m_state(std::move(state))
{
    ++g_living;
}

RemoteVectorImage::~RemoteVectorImage()
{
    --g_living;
}

bool RemoteVectorImage::anyLiving()
{
    return g_living > 0;
}

void RemoteVectorImage::setLabel(const QString& label)
{
    const std::lock_guard lock(m_state->mutex);
    m_state->label = label;
}

quint64 RemoteVectorImage::arrivals() const
{
    return m_state->arrivals;
}

namespace {

// Whether the state's look is decided, waiting for it where this thread may wait.
template <typename State> bool lookDecided(const std::shared_ptr<State>& state, bool wait)
{
    const auto decided = [&state] {
        const std::lock_guard lock(state->mutex);
        return state->look == Step::Known || state->look == Step::Refused;
    };
    if (decided())
        return true;
    if (!wait)
        return false;
    if (PictureWork::onPictureThread()) {
        state->decideLook();
        return true;
    }
    QString label;
    {
        const std::lock_guard lock(state->mutex);
        label = state->label;
    }
    return PictureWork::wait(decided, waitingFor(QStringLiteral("Reading the picture"), label)) || decided();
}

} // namespace

QSizeF RemoteVectorImage::size() const
{
    m_state->adoptBudget();
    if (!lookDecided(m_state, mayWait())) {
        m_state->askForOutput(&State::look, &State::decideLook, m_state);
        return {};
    }
    const std::lock_guard lock(m_state->mutex);
    return m_state->look == Step::Known ? m_state->size : QSizeF();
}

QString RemoteVectorImage::refusal() const
{
    if (!lookDecided(m_state, mayWait())) {
        m_state->askForOutput(&State::look, &State::decideLook, m_state);
        return mayWait()
                   ? QStringLiteral("the %1 picture was stopped before it was read").arg(m_state->kindName())
                   : QString();
    }
    const std::lock_guard lock(m_state->mutex);
    return m_state->look == Step::Refused ? m_state->refusal : QString();
}

QImage RemoteVectorImage::rasterize(const QSize& pixels) const
{
    if (pixels.isEmpty())
        return {};
    m_state->adoptBudget();
    State& state = *m_state;
    if (PictureWork::onPictureThread()) {
        const QImage made = state.draw(pixels);
        return made.isNull() ? state.standIn(pixels) : made;
    }
    {
        const std::lock_guard lock(state.mutex);
        for (const QImage& made : state.drawings)
            if (made.size() == pixels)
                return made;
    }
    // An output looked over paints nothing: what is asked for is all that counts.
    if (Image::asking() == Image::Asking::Decisions) {
        m_state->askForOutput(&State::look, &State::decideLook, m_state);
        Image::askedForOutput({}); // drawn as pixels: the output is looked over again for them
        return {};
    }
    if (Image::asking() == Image::Asking::Drawings) {
        state.drawForOutput(pixels, m_state);
        return {};
    }
    if (Image::asking() == Image::Asking::Stopped)
        return state.standIn(pixels);
    if (!mayWait()) {
        bool start = false;
        {
            const std::lock_guard lock(state.mutex);
            const qint64 area = qint64(pixels.width()) * pixels.height();
            if (state.look != Step::Refused && !(state.overranAt > 0 && area >= state.overranAt)) {
                state.wanted = pixels;
                start = !std::exchange(state.drawing, true);
            }
        }
        if (start)
            PictureWork::start([self = m_state] { self->drawWanted(); });
        // At its own resolution: the painter scales it as it draws it, once.
        return state.standIn(pixels, State::StandIn::AtHand);
    }
    // An export, a print, or a thread of its own: drawn beside it, and waited for.
    auto made = std::make_shared<std::optional<QImage>>();
    auto mutex = std::make_shared<std::mutex>();
    PictureWork::start([self = m_state, pixels, made, mutex] {
        QImage image = self->draw(pixels);
        const std::lock_guard lock(*mutex);
        *made = std::move(image);
    });
    PictureWork::wait([&] {
        const std::lock_guard lock(*mutex);
        return made->has_value();
    });
    const std::lock_guard lock(*mutex);
    return made->has_value() && !(*made)->isNull() ? **made : state.standIn(pixels);
}

namespace {

template <typename State> const Recording* recordingOf(const std::shared_ptr<State>& state, bool wait)
{
    state->adoptBudget();
    const auto decided = [&state] {
        const std::lock_guard lock(state->mutex);
        return state->vectors == Step::Known;
    };
    if (!decided()) {
        if (!wait) {
            state->askForOutput(&State::vectors, &State::decideVectors, state);
            return nullptr;
        }
        if (PictureWork::onPictureThread()) {
            state->decideVectors();
        } else {
            state->askFor(&State::vectors, &State::decideVectors, state);
            QString label;
            {
                const std::lock_guard lock(state->mutex);
                label = state->label;
            }
            PictureWork::wait(decided, waitingFor(QStringLiteral("Drawing the picture"), label));
        }
    }
    const std::lock_guard lock(state->mutex);
    return state->vectors == Step::Known && state->recording ? &*state->recording : nullptr;
}

} // namespace

bool RemoteVectorImage::vectorsFaithful() const
{
    return recordingOf(m_state, mayWait()) != nullptr;
}

bool RemoteVectorImage::drawnAsPixels(const QPainter& painter) const
{
    const QPaintEngine* engine = painter.paintEngine();
    const PictureKinds::Kind* row = PictureKinds::find(m_state->kind);
    if (row && row->screenAsPixels && engine && engine->type() == QPaintEngine::Raster)
        return true;
    return !vectorsFaithful();
}

void RemoteVectorImage::render(QPainter& painter, const QRectF& target) const
{
    if (target.isEmpty())
        return;
    if (const Recording* commands = recordingOf(m_state, mayWait()))
        commands->play(painter, target);
    else
        drawPixels(painter, target);
}

// Pixels at the device's resolution.
void RemoteVectorImage::drawPixels(QPainter& painter, const QRectF& target) const
{
    const QSize pixels = Image::devicePixels(painter, target);
    if (pixels.isEmpty())
        return;
    const QImage drawn = rasterize(pixels);
    if (!drawn.isNull())
        painter.drawImage(target, drawn);
}

QByteArray RemoteVectorImage::pdf() const
{
    if (PictureWork::onPictureThread())
        return m_state->pdf();
    auto made = std::make_shared<std::optional<QByteArray>>();
    auto mutex = std::make_shared<std::mutex>();
    PictureWork::start([self = m_state, made, mutex] {
        QByteArray pdf = self->pdf();
        const std::lock_guard lock(*mutex);
        *made = std::move(pdf);
    });
    PictureWork::wait([&] {
        const std::lock_guard lock(*mutex);
        return made->has_value();
    });
    const std::lock_guard lock(*mutex);
    return made->value_or(QByteArray());
}

} // namespace sw
