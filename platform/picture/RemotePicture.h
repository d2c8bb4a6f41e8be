#pragma once
// A picture from outside opened in a picture helper (PictureHelper.h). Its
// bytes stay here: after a helper ends, the picture is opened again in the
// next one before it is asked anything else, so that other pictures go on as
// if nothing happened. A picture opened on a worker thread and asked on the
// main thread moves to the main thread's helper, which no worker holds up (and
// the other way round).
// Thread-safe.

#include "platform/picture/PictureHelper.h"

#include <mutex>

namespace sw {

class RemotePicture
{
public:
    RemotePicture(ImageKind kind, QByteArray bytes, bool plain);
    ~RemotePicture();
    RemotePicture(const RemotePicture&) = delete;
    RemotePicture& operator=(const RemotePicture&) = delete;

    ImageKind kind() const { return m_kind; }
    // Reads it, with its first look when asked, within these seconds of work.
    PictureHelper::Answer open(bool firstLook, double seconds);
    // The request for this picture (its id and kind are filled in); opened first where it is not.
    PictureHelper::Answer ask(PictureProtocol::Request request);

private:
    PictureProtocol::Request openRequest(bool firstLook, double seconds) const;
    void bindToThisThread();

    const ImageKind m_kind;
    const QByteArray m_bytes;
    const bool m_plain;
    const quint64 m_id;
    std::mutex m_mutex;
    int m_slot = -1;
    quint64 m_generation = 0; // of the helper that has it open; 0: none
};

} // namespace sw
