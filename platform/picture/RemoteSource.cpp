/*
 * Holds what a picture's parts share and passes their requests on to its RemotePicture, which is
 * made at the first one. A request through ask is turned away if the budget is spent or the work
 * is stopped; otherwise it is sent, its work is charged, and the outcome becomes a reply or a
 * reason with its cause. The mutex guards the label, the budget and the making of the picture, and
 * is not held while a helper works.
 */
#include "platform/picture/RemoteSource.h"

#include "platform/picture/PictureCache.h"
#include "platform/picture/RemotePicture.h"

#include <QFileInfo>

namespace sw {

using PictureHelper::Answer;
using PictureHelper::Outcome;

namespace {

// The function holds its own share of the stop, so it stays valid for as long as it is kept.
// Without a stop it is empty, which RemotePicture tests before calling it.
std::function<bool()> endedBy(const PictureWork::StopPtr& stop)
{
    if (!stop)
        return {};
    return [stop] { return stop->stopped(); };
}

} // namespace

RemoteSource::RemoteSource(ImageKind kind, QByteArray bytes) : kind(kind), bytes(std::move(bytes)) {}

RemoteSource::~RemoteSource() = default;

const QByteArray& RemoteSource::key()
{
    // Threads that come together wait for the one making the key. It is not changed afterwards, so
    // the reference can be read without the mutex.
    std::call_once(m_keyMade, [this] { m_key = PictureCache::key(kind, bytes); });
    return m_key;
}

QString RemoteSource::kindName() const
{
    const PictureKinds::Kind* row = PictureKinds::find(kind);
    return QLatin1String(row ? row->name : "");
}

void RemoteSource::setLabel(const QString& label)
{
    const std::lock_guard lock(m_mutex);
    m_label = label;
}

QString RemoteSource::named() const
{
    const std::lock_guard lock(m_mutex);
    return m_label.isEmpty() ? QStringLiteral("(no name)") : m_label;
}

// A label "plans/house.svg" with "Drawing the picture" gives "Drawing the picture house.svg". With
// no file name left, `what` is returned alone.
QString RemoteSource::waitingFor(const QString& what) const
{
    QString file;
    {
        const std::lock_guard lock(m_mutex);
        file = m_label;
    }
    // A web picture's reference holds its kind and addresses, an embedded one's a digest.
    if (file.startsWith(QLatin1String("PREFIX_URL")))
        file = file.section(u' ', 1, 1);
    else if (file.startsWith(QLatin1String("PREFIX_")) && !file.contains(u'/'))
        file.clear();
    file = QFileInfo(file).fileName();
    return file.isEmpty() ? what : what + u' ' + file;
}

std::shared_ptr<PictureBudget> RemoteSource::budget() const
{
    const std::lock_guard lock(m_mutex);
    return m_budget;
}

// The first budget offered stays for good, so the bytes are added once, to one document. A true
// result lets the caller join that budget as a member, once too.
bool RemoteSource::adoptBudget(const std::shared_ptr<PictureBudget>& budget)
{
    if (!budget)
        return false;
    {
        const std::lock_guard lock(m_mutex);
        if (m_budget)
            return false;
        m_budget = budget;
    }
    budget->add(bytes.size());
    return true;
}

bool RemoteSource::budgetSpent() const
{
    const std::shared_ptr<PictureBudget> spending = budget();
    return spending && spending->spent();
}

RemotePicture& RemoteSource::picture()
{
    // The mutex covers only the making. The picture is not replaced before the source ends, so the
    // reference outlives the lock.
    const std::lock_guard lock(m_mutex);
    if (!m_remote)
        m_remote = std::make_unique<RemotePicture>(kind, bytes);
    return *m_remote;
}

void RemoteSource::charge(const Answer& answer, double allowed)
{
    const std::shared_ptr<PictureBudget> spending = budget();
    if (!spending)
        return;
    switch (answer.outcome) {
    case Outcome::Answered:
        // Capped at what was allowed: 2.5 s reported against 2 s allowed charges 2.
        spending->spend(std::min(answer.reply.spent, allowed));
        break;
    case Outcome::Overran:
    case Outcome::Failed:
    case Outcome::Stalled:
        // No usable figure for the work comes with these outcomes, so the whole allowance is
        // charged.
        spending->spend(allowed);
        break;
    case Outcome::Missing:
    // Without a helper, or when stopped, the document pays nothing.
    case Outcome::Stopped:
        break;
    }
}

Answer RemoteSource::open(double seconds, const PictureWork::StopPtr& stop)
{
    // Stopped before it was sent: no helper is asked.
    if (stop && stop->stopped())
        return {.outcome = Outcome::Stopped};
    // The first look is always asked for here. The budget is charged but not consulted, unlike in
    // ask.
    Answer answer = picture().open(true, seconds, endedBy(stop));
    charge(answer, seconds);
    return answer;
}

RemoteSource::Asked RemoteSource::ask(const PictureProtocol::Request& request,
                                      const PictureWork::StopPtr& stop)
{
    Asked asked;
    // Looked at before the stop, so a request that is both over budget and stopped reports the
    // budget. Neither early return charges anything.
    if (budgetSpent()) {
        asked.why = QStringLiteral("its document's pictures took all the work allowed them");
        asked.refusal = PictureRefusal::Budget;
        return asked;
    }
    if (stop && stop->stopped()) {
        asked.stopped = true;
        asked.why = QStringLiteral("it was stopped");
        return asked;
    }
    Answer answer = picture().ask(request, endedBy(stop));
    charge(answer, request.seconds);
    // Going beyond the bound shows in two ways: as the outcome itself, or as an answer whose work
    // was cut short. It is read before the reply is moved from below.
    asked.overran = answer.outcome == Outcome::Overran || answer.reply.stopped;
    switch (answer.outcome) {
    case Outcome::Answered:
        if (answer.reply.done) {
            asked.reply = std::move(answer.reply);
            return asked;
        }
        asked.why = answer.reply.reason;
        // An answer that is not done is costly if its work was cut short, and otherwise means the
        // picture could not be read.
        asked.refusal = answer.reply.stopped ? PictureRefusal::Costly : PictureRefusal::Unreadable;
        break;
    case Outcome::Overran:
        asked.why = QStringLiteral("it takes more than %1 s of work").arg(request.seconds);
        asked.refusal = PictureRefusal::Costly;
        break;
    case Outcome::Failed:
    case Outcome::Stalled:
        asked.why = answer.why;
        asked.refusal = PictureRefusal::Unreadable;
        break;
    case Outcome::Stopped:
        // The refusal stays None: being stopped says nothing about the picture itself.
        asked.stopped = true;
        asked.why = QStringLiteral("it was stopped");
        break;
    case Outcome::Missing:
        asked.why = answer.why;
        asked.refusal = PictureRefusal::NoHelper;
        break;
    }
    return asked;
}

} // namespace sw
