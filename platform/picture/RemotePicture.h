#pragma once
// A picture from outside opened in a picture helper (PictureHelper.h). Its
// bytes stay here: after a helper ends, the picture is opened again in the
// next one before it is asked anything else, so that other pictures go on as
// if nothing happened. A picture stays with the helper it was first opened in,
// the least busy then. Thread-safe.

#include "platform/picture/PictureHelper.h"

#include <functional>
#include <mutex>

namespace sw {

class RemotePicture
{
public:
    RemotePicture(ImageKind kind, QByteArray bytes);
    ~RemotePicture();
    RemotePicture(const RemotePicture&) = delete;
    RemotePicture& operator=(const RemotePicture&) = delete;

    qint64 bytes() const { return m_bytes.size(); }
    // Reads it, with its first look when asked, within these seconds of work;
    // `stopped` is asked while the answer is awaited.
    PictureHelper::Answer open(bool firstLook, double seconds, const std::function<bool()>& stopped = {});
    // The request for this picture (its id and kind are filled in); opened first where it is not.
    PictureHelper::Answer ask(PictureProtocol::Request request, const std::function<bool()>& stopped = {});

private:
    PictureProtocol::Request openRequest(bool firstLook, double seconds) const;
    int slot();

    const ImageKind m_kind;
    const QByteArray m_bytes;
    const quint64 m_id;
    std::mutex m_mutex;
    int m_slot = -1;
    quint64 m_generation = 0; // of the helper that has it open; 0: none
};

} // namespace sw
