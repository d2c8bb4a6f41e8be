#include "platform/picture/RemoteVectorImage.h"

#include "platform/Log.h"
#include "platform/picture/PictureNeeds.h"
#include "platform/picture/RemoteDrawings.h"
#include "platform/picture/RemoteVectors.h"

#include <QPaintEngine>
#include <QPainter>

#include <atomic>
#include <mutex>

namespace sw {

namespace {

std::atomic<int> g_living{0};

// Whether a recording may be played onto the painter: off the window's thread
// anywhere (within its cost), on it only onto a device that keeps vectors (a
// PDF or a print, and our engines that look over what goes to one). A screen
// draws the helper's pixels made beside it, so that no recording holds a view.
bool playsOn(const QPainter& painter)
{
    if (!PictureWork::onWindowThread())
        return true;
    const QPaintEngine* engine = painter.paintEngine();
    return engine && (engine->type() == QPaintEngine::Pdf || engine->type() == QPaintEngine::User);
}

// A drawing of fewer pixels than asked (beyond its bound) at the pixels asked, unless the painter
// scales it as it draws it (`ownSize`).
QImage fitted(const QImage& drawing, const QSize& pixels, bool ownSize)
{
    if (ownSize || drawing.size() == pixels)
        return drawing;
    return drawing.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

// A picture's parts, shared with the work deciding them (which may outlive the image), and how its
// document's window reads it.
struct RemoteVectorImage::Parts : PictureBudget::Member, std::enable_shared_from_this<Parts>
{
    const std::shared_ptr<RemoteSource> source;
    const std::shared_ptr<RemoteLook> look;
    const std::shared_ptr<RemoteVectors> vectors;
    const std::shared_ptr<RemoteDrawings> drawings;

    mutable std::mutex mutex;
    PictureWork::StopPtr reading = std::make_shared<PictureWork::Stop>(); // what its screen asks
    bool held = false; // the user stopped its reading: its screen asks nothing more

    explicit Parts(std::shared_ptr<RemoteSource> made)
        : source(std::move(made)), look(std::make_shared<RemoteLook>(source)),
          vectors(std::make_shared<RemoteVectors>(source, look)),
          drawings(std::make_shared<RemoteDrawings>(source, look))
    {
    }

    // What the screen's requests are ended by; none while its reading is held.
    PictureWork::StopPtr screenStop() const
    {
        const std::lock_guard lock(mutex);
        return held ? nullptr : reading;
    }

    // An output or a command needs it: it is read again.
    void needed()
    {
        const std::lock_guard lock(mutex);
        held = false;
    }

    void stopReading() override
    {
        if (!unread())
            return;
        const std::lock_guard lock(mutex);
        reading->stop();
        reading = std::make_shared<PictureWork::Stop>();
        held = true;
    }

    // Work on it asked for and not done.
    bool unread() const { return look->pending() || vectors->pending() || drawings->pending(); }

    bool isHeld() const
    {
        const std::lock_guard lock(mutex);
        return held;
    }

    // A look stopped while it was queued stays asked until a thread takes it: it is not read all the same.
    bool beingRead() const override { return look->pending() && !isHeld(); }

    bool notRead() const override
    {
        if (const std::optional<PictureLook> known = look->atHand())
            return known->notRead();
        return isHeld() || !look->pending();
    }

    // Asked for a document (drawn, printed, exported, read for it): its work counts against that
    // document's budget from now on.
    void adoptBudget()
    {
        const std::shared_ptr<PictureBudget> current = PictureBudget::current();
        if (current && source->adoptBudget(current))
            current->join(weak_from_this());
    }

    std::optional<PictureLook> lookAtHand()
    {
        adoptBudget();
        if (std::optional<PictureLook> known = look->atHand())
            return known;
        if (!PictureWork::onWindowThread())
            return look->await(QString(), nullptr) ? look->atHand() : std::nullopt;
        if (const PictureWork::StopPtr stop = screenStop())
            look->ask(stop);
        return std::nullopt;
    }

    bool readable()
    {
        const std::optional<PictureLook> known = look->atHand();
        return known && !known->refused();
    }

    // Whether vectors are tried for the picture at all.
    bool hasVectors() const
    {
        const PictureKinds::Kind* row = PictureKinds::find(source->kind);
        return row && !row->vectors.empty();
    }

    std::shared_ptr<const Recording> recording()
    {
        adoptBudget();
        if (!vectors->decided()) {
            if (!PictureWork::onWindowThread())
                vectors->await(QString(), nullptr);
            else if (const PictureWork::StopPtr stop = screenStop(); stop && readable())
                vectors->ask(stop);
        }
        return vectors->atHand();
    }

    // What an output's look-over lacks of the picture is asked for under the output's Stop.
    void tell(PictureNeeds& needs)
    {
        adoptBudget();
        needed();
        needs.add(this, {.name = source->waitingFor(QString()).trimmed(),
                         .pending = [self = shared_from_this()] { return self->unread(); },
                         .why =
                             [self = shared_from_this()] {
                                 const std::optional<PictureLook> known = self->look->atHand();
                                 return known ? known->refusal : QString();
                             }});
        const bool played = hasVectors() && needs.playsVectors();
        if (!look->decided()) {
            look->ask(needs.stop());
            // Decided once its look is, in the same look-over.
            if (played)
                vectors->ask(needs.stop());
            needs.lacked();
        } else if (readable() && played && !vectors->decided()) {
            vectors->ask(needs.stop());
            needs.lacked();
        }
    }
};

std::unique_ptr<VectorImage> RemoteVectorImage::decode(ImageKind kind, const QByteArray& data, QString* error)
{
    if (data.size() > Image::kMaxFileBytes) {
        if (error)
            *error = QStringLiteral("the picture is too large");
        return nullptr;
    }
    auto parts = std::make_shared<Parts>(std::make_shared<RemoteSource>(kind, data));
    parts->adoptBudget();
    // Decided from now on, beside the window.
    parts->look->ask(parts->screenStop());
    return std::unique_ptr<VectorImage>(new RemoteVectorImage(std::move(parts)));
}

RemoteVectorImage::RemoteVectorImage(std::shared_ptr<Parts> parts) : m_parts(std::move(parts))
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
    m_parts->source->setLabel(label);
}

quint64 RemoteVectorImage::arrivals() const
{
    return m_parts->source->arrivals();
}

QSizeF RemoteVectorImage::size() const
{
    const std::optional<PictureLook> look = m_parts->lookAtHand();
    return look && !look->refused() ? look->size : QSizeF();
}

QString RemoteVectorImage::refusal() const
{
    const std::optional<PictureLook> look = m_parts->lookAtHand();
    return look ? look->refusal : QString();
}

PictureRefusal RemoteVectorImage::refusalCause() const
{
    const std::optional<PictureLook> look = m_parts->lookAtHand();
    return look ? look->cause : PictureRefusal::None;
}

bool RemoteVectorImage::decided() const
{
    return m_parts->look->decided();
}

void RemoteVectorImage::askLook(const PictureWork::StopPtr& stop) const
{
    m_parts->adoptBudget();
    m_parts->needed();
    m_parts->look->ask(stop);
}

QString RemoteVectorImage::waitingFor(const QString& what) const
{
    return m_parts->source->waitingFor(what);
}

bool RemoteVectorImage::vectorsFaithful() const
{
    if (m_parts->vectors->has() || m_parts->recording())
        return true;
    // Not decided yet, on the window's thread: asked for, and not taken to be unfaithful meanwhile.
    return !vectorsDecided();
}

bool RemoteVectorImage::vectorsDecided() const
{
    return m_parts->vectors->decided() || (m_parts->look->decided() && !m_parts->readable());
}

bool RemoteVectorImage::drawnAsPixels(const QPainter& painter) const
{
    const QPaintEngine* engine = painter.paintEngine();
    const PictureKinds::Kind* row = PictureKinds::find(m_parts->source->kind);
    if ((row && row->screenAsPixels && engine && engine->type() == QPaintEngine::Raster) || !playsOn(painter))
        return true;
    if (PictureNeeds* needs = PictureNeeds::of(painter);
        needs && m_parts->hasVectors() && !vectorsDecided()) {
        // Looked over: whether it goes as pixels is told once its vectors are decided.
        m_parts->vectors->ask(needs->stop());
        needs->lacked();
        return false;
    }
    return !vectorsFaithful();
}

void RemoteVectorImage::need(PictureNeeds& needs) const
{
    m_parts->tell(needs);
}

void RemoteVectorImage::needDrawing(PictureNeeds& needs, const QSize& pixels) const
{
    askDrawing(needs, pixels, {});
}

void RemoteVectorImage::askDrawing(PictureNeeds& needs, const QSize& pixels,
                                   std::function<bool()> wanted) const
{
    m_parts->tell(needs);
    const std::shared_ptr<RemoteDrawings>& drawings = m_parts->drawings;
    // Asked with its look when that is not known yet: the work decides it first, so that one
    // look-over asks for all the output takes of it. Beyond its bound, the largest drawing the
    // bound allows is made in its place, and named.
    const bool refused = m_parts->look->decided() && !m_parts->readable();
    if (refused || pixels.isEmpty() ||
        !needs.firstAsk(m_parts.get(), pixels, [drawings, pixels] { return drawings->lowered(pixels); }))
        return;
    // Held for the output until it is drawn, whatever else is drawn meanwhile.
    drawings->hold(pixels);
    needs.whenDrawn([drawings, pixels] { drawings->letGo(pixels); });
    if (drawings->isMade(pixels))
        return;
    drawings->askForOutput(pixels, needs.stop(), std::move(wanted));
    needs.lacked();
}

void RemoteVectorImage::render(QPainter& painter, const QRectF& target) const
{
    if (target.isEmpty())
        return;
    const bool plays = playsOn(painter);
    if (PictureNeeds* needs = PictureNeeds::of(painter)) {
        // Looked over: what it takes is asked for; nothing is played.
        need(*needs);
        if (plays && m_parts->hasVectors() && !vectorsDecided()) {
            m_parts->vectors->ask(needs->stop());
            needs->lacked();
            // Its drawing, should its vectors not look as its pixels do: asked now, made once they
            // are decided.
            askDrawing(*needs, Image::devicePixels(painter, target),
                       [vectors = m_parts->vectors, stop = needs->stop()] {
                           return vectors->await(QString(), stop) && !vectors->has();
                       });
        } else if (const std::shared_ptr<const Recording> commands = plays ? m_parts->recording() : nullptr) {
            // Held until the output is drawn: it is not read again meanwhile.
            needs->whenDrawn([commands] {});
        } else {
            needDrawing(*needs, Image::devicePixels(painter, target));
        }
        return;
    }
    if (const std::shared_ptr<const Recording> commands = plays ? m_parts->recording() : nullptr)
        commands->play(painter, target);
    else if (const QSize pixels = Image::devicePixels(painter, target); !pixels.isEmpty())
        drawPixels(painter, target, pixels);
}

void RemoteVectorImage::drawPixels(QPainter& painter, const QRectF& target, const QSize& pixels) const
{
    const QImage drawn = atHandOrStandIn(pixels, true);
    if (!drawn.isNull())
        painter.drawImage(target, drawn);
}

QImage RemoteVectorImage::rasterize(const QSize& pixels) const
{
    return atHandOrStandIn(pixels, false);
}

QImage RemoteVectorImage::atHandOrStandIn(const QSize& pixels, bool ownSize) const
{
    if (pixels.isEmpty())
        return {};
    Parts& parts = *m_parts;
    parts.adoptBudget();
    RemoteDrawings& drawings = *parts.drawings;
    if (QImage made = drawings.atHand(pixels); !made.isNull())
        return made;
    // Beyond its bound: what an output holds in its place.
    if (QImage lower = drawings.heldInstead(pixels); !lower.isNull())
        return fitted(lower, pixels, ownSize);
    if (!PictureWork::onWindowThread()) {
        // A thread of its own: made beside it (right here on a picture thread), and waited for.
        const QImage made = drawings.await(pixels, QStringLiteral("Drawing the picture"));
        return made.isNull() ? drawings.standIn(pixels, ownSize) : fitted(made, pixels, ownSize);
    }
    const std::optional<PictureLook> look = parts.lookAtHand();
    if (look && !look->refused() && !drawings.beyondBoundOnScreen(pixels))
        if (const PictureWork::StopPtr stop = parts.screenStop())
            drawings.askForScreen(pixels, stop);
    return drawings.standIn(pixels, ownSize);
}

QImage RemoteVectorImage::drawnFor(const QSize& pixels, const QString& what) const
{
    RemoteDrawings& drawings = *m_parts->drawings;
    if (QImage made = drawings.atHand(pixels); !made.isNull())
        return made;
    m_parts->needed();
    bool stopped = false;
    QImage made = drawings.await(pixels, what, &stopped);
    if (stopped)
        return {};
    return made.isNull() ? drawings.standIn(pixels) : fitted(made, pixels, false);
}

QByteArray RemoteVectorImage::pdf() const
{
    m_parts->needed();
    auto made = std::make_shared<QByteArray>();
    const bool ended = PictureWork::startAndWait(
        [parts = m_parts, made](const PictureWork::StopPtr& stop) {
            const std::optional<PictureLook> look = parts->look->decideHere(stop);
            if (!look || look->refused())
                return;
            const RemoteSource::Asked asked =
                parts->source->ask({.op = PictureProtocol::Op::Pdf,
                                    .seconds = PictureHelper::Budget::drawing(parts->source->bytes.size())},
                                   stop);
            if (!asked.reply) {
                SW_LOG() << QStringLiteral("The %1 picture cannot be written as PDF: %2")
                                .arg(parts->source->kindName(), asked.why);
                return;
            }
            *made = asked.reply->data;
        },
        m_parts->source->waitingFor(QStringLiteral("Keeping the picture")));
    return ended ? *made : QByteArray();
}

} // namespace sw
