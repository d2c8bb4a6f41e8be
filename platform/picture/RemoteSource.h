#pragma once
// What the parts of a picture from outside (its look, its vectors, its
// drawings) share: its bytes and kind, their key in the kept answers, the name
// the log and the waits give it, the document whose budget its work counts
// against, its picture in a helper, and how often something better of it has
// come. Requests go to the helper from here, counted against the budget and
// ended by the user's Stop. Thread-safe.

#include "platform/picture/Image.h"
#include "platform/picture/PictureBudget.h"
#include "platform/picture/PictureHelper.h"
#include "platform/picture/PictureKinds.h"
#include "platform/picture/PictureWork.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

namespace sw {

class RemotePicture;

class RemoteSource
{
public:
    RemoteSource(ImageKind kind, QByteArray bytes);
    ~RemoteSource();
    RemoteSource(const RemoteSource&) = delete;
    RemoteSource& operator=(const RemoteSource&) = delete;

    const ImageKind kind;
    const QByteArray bytes;

    // Its key in the kept answers (PictureCache.h), made once: it reads all the bytes.
    const QByteArray& key();
    QString kindName() const;
    void setLabel(const QString& label);
    // Whom the log names: its file, or its name.
    QString named() const;
    // What a wait tells the user: the file's name only, never its folders nor
    // the reference a document keeps.
    QString waitingFor(const QString& what) const;

    // The budget of the document it was first asked for; none before.
    std::shared_ptr<PictureBudget> budget() const;
    // Takes the budget when it has none: its work counts against it from now on. True when it took it.
    bool adoptBudget(const std::shared_ptr<PictureBudget>& budget);
    bool budgetSpent() const;

    // Something better of it has come: what was made of it before is made again.
    void arrived() { ++m_arrivals; }
    quint64 arrivals() const { return m_arrivals; }

    // One request of the picture, answered within its bound and ended by `stop`;
    // null with the reason in *why. *overran: it went beyond its own bound of
    // work (not by the clock of a busy machine), *stopped: `stop` ended it.
    struct Asked
    {
        std::optional<PictureProtocol::Reply> reply;
        QString why;
        bool overran = false;
        bool stopped = false;
        PictureRefusal refusal = PictureRefusal::None;
    };
    Asked ask(const PictureProtocol::Request& request, const PictureWork::StopPtr& stop);
    // Opens it in a helper, with its first look, within these seconds of work.
    PictureHelper::Answer open(double seconds, const PictureWork::StopPtr& stop);
    // The work an answer took counts against the budget.
    void charge(const PictureHelper::Answer& answer, double allowed);

private:
    RemotePicture& picture();

    std::once_flag m_keyMade;
    QByteArray m_key;
    mutable std::mutex m_mutex;
    QString m_label;
    std::shared_ptr<PictureBudget> m_budget;
    std::unique_ptr<RemotePicture> m_remote;
    std::atomic<quint64> m_arrivals{0};
};

} // namespace sw
