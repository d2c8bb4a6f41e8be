#pragma once
// A picture from outside as a whole, the first of its parts to be decided:
// its size in points and its first look (128 pixels a side), or why it is not
// drawn; and from how many pixels on its drawings go beyond their bound. Read by
// the helper within PictureHelper::Budget::firstLook, or taken from the kept
// answers; a refusal of its own (damaged, beyond its bound) is kept too, one
// of its document's (the budget spent, no helper) is not. Thread-safe.

#include "platform/picture/PicturePart.h"
#include "platform/picture/RemoteSource.h"

#include <QImage>
#include <QSizeF>

#include <memory>
#include <mutex>

namespace sw {

struct PictureLook
{
    QSizeF size;
    QImage firstLook;
    QString refusal; // why it is not drawn; empty when it is
    PictureRefusal cause = PictureRefusal::None;
    bool refused() const { return !refusal.isEmpty(); }
    // Refused for its document's sake (the budget spent, no helper): its bytes were never read.
    bool notRead() const { return cause == PictureRefusal::Budget || cause == PictureRefusal::NoHelper; }
};

class RemoteLook : public std::enable_shared_from_this<RemoteLook>
{
public:
    explicit RemoteLook(std::shared_ptr<RemoteSource> source);

    std::optional<PictureLook> atHand() const { return m_part.atHand(); }
    bool decided() const { return m_part.decided(); }
    bool pending() const { return m_part.pending(); }
    // Its deciding started beside the window, unless it is under way; `stop` ends it.
    void ask(const PictureWork::StopPtr& stop);
    // Asked for and waited for by name; false when the wait was stopped.
    bool await(const QString& what, const PictureWork::StopPtr& stop);
    // On a picture thread: decided here unless it is; nothing when its work was stopped.
    std::optional<PictureLook> decideHere(const PictureWork::StopPtr& stop);

    // A drawing of `area` pixels went beyond its own bound of work: drawings of
    // as many pixels or more are not asked for again in this process. Kept with
    // the answers, where the next process's screens take it as a hint.
    void overrunAt(qint64 area);
    // A drawing of `area` pixels was made: a kept hint it disproves is forgotten.
    void drawnAt(qint64 area);
    // From how many pixels on drawings overran in this process; 0: none did.
    qint64 overranAt() const { return m_overranAt; }
    // The same, as an earlier process kept it: a screen does not ask beyond it, an
    // output tries again (the machine or the process may have been busier then).
    qint64 keptOverranAt() const { return m_keptOverranAt; }

private:
    void decide(const PictureWork::StopPtr& stop);
    void refuse(const QString& why, PictureRefusal cause, bool kept);
    void settle(PictureLook look, qint64 keptOverranAt);
    void keepOverrun();

    std::shared_ptr<RemoteSource> m_source;
    PicturePart<PictureLook> m_part;
    std::atomic<qint64> m_overranAt{0};
    std::atomic<qint64> m_keptOverranAt{0};
    std::mutex m_keeping; // what is kept is the latest of what is known
};

} // namespace sw
