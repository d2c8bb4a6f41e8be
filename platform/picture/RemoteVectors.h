#pragma once
// The vectors of a picture from outside: the recording of drawing commands
// that look as its reader's pixels do (Recording.h), which a PDF or a print
// plays, or none where none do (it goes as pixels then). Asked for once its
// look is known; a recording that does not read as one is never played, and
// one kept that way is asked for again. Once read, a recording is kept within
// the bound of what pictures keep in memory (PictureMemory.h), and as long as
// something plays it or an output holds it; let go, it is read again from
// where it is kept with the answers, or asked for anew. Thread-safe.

#include "platform/picture/PicturePart.h"
#include "platform/picture/Recording.h"
#include "platform/picture/RemoteLook.h"

#include <memory>
#include <mutex>

namespace sw {

class RemoteVectors : public std::enable_shared_from_this<RemoteVectors>
{
public:
    RemoteVectors(std::shared_ptr<RemoteSource> source, std::shared_ptr<RemoteLook> look);
    ~RemoteVectors();
    RemoteVectors(const RemoteVectors&) = delete;
    RemoteVectors& operator=(const RemoteVectors&) = delete;

    // Decided, and a recording: what plays it (hold it while it plays). Never waits for the
    // helper; empty also while not decided, and when one let go no longer reads where it was
    // kept (it is asked for again then).
    std::shared_ptr<const Recording> atHand();
    // Decided, and there is a recording.
    bool has() const;
    bool decided() const { return m_part.decided(); }
    bool pending() const { return m_part.pending(); }
    void ask(const PictureWork::StopPtr& stop);
    bool await(const QString& what, const PictureWork::StopPtr& stop);

private:
    void decide(const PictureWork::StopPtr& stop);
    // Read and checked; empty with the reason when it does not read.
    std::shared_ptr<const Recording> read(const QByteArray& bytes, QString* why);

    std::shared_ptr<RemoteSource> m_source;
    std::shared_ptr<RemoteLook> m_look;
    const quint64 m_id;       // its recording's among what pictures keep
    PicturePart<bool> m_part; // whether there is a recording
    mutable std::mutex m_mutex;
    std::weak_ptr<const Recording> m_living; // while something holds it
};

} // namespace sw
