#pragma once
// The vectors of a picture from outside: the recording of drawing commands
// that look as its reader's pixels do (Recording.h), which a PDF or a print
// plays, or none where none do (it goes as pixels then). Asked for once its
// look is known; a recording that does not read as one is never played, and
// one kept that way is asked for again. Thread-safe.

#include "platform/picture/PicturePart.h"
#include "platform/picture/Recording.h"
#include "platform/picture/RemoteLook.h"

#include <memory>

namespace sw {

class RemoteVectors : public std::enable_shared_from_this<RemoteVectors>
{
public:
    RemoteVectors(std::shared_ptr<RemoteSource> source, std::shared_ptr<RemoteLook> look);

    // Decided, and a recording: what plays it. Never waits; empty also while not decided.
    const Recording* atHand() const;
    bool decided() const { return m_part.decided(); }
    bool pending() const { return m_part.pending(); }
    void ask(const PictureWork::StopPtr& stop);
    bool await(const QString& what, const PictureWork::StopPtr& stop);

private:
    void decide(const PictureWork::StopPtr& stop);

    std::shared_ptr<RemoteSource> m_source;
    std::shared_ptr<RemoteLook> m_look;
    PicturePart<std::shared_ptr<const Recording>> m_part;
};

} // namespace sw
