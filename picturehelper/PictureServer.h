#pragma once
// What the picture helper does with the pictures it is sent
// (platform/picture/PictureProtocol.h): each read and drawn by the reader
// module its kind's row names (PictureKinds.h), and the vectors that look as
// those pixels do recorded (Recording.h) from the sources the row names, in
// turn. It runs in the helper process; a benchmark links it to serve its own
// requests (PictureHelper::setInProcess). One request at a time; needs a
// QGuiApplication (fonts).

#include "platform/picture/PictureProtocol.h"

#include <memory>
#include <unordered_map>

namespace sw {

class PictureServer
{
public:
    PictureServer();
    ~PictureServer();
    PictureServer(const PictureServer&) = delete;
    PictureServer& operator=(const PictureServer&) = delete;

    // Close answers nothing the program waits for.
    PictureProtocol::Reply handle(const PictureProtocol::Request& request);

private:
    struct Picture;
    PictureProtocol::Reply open(const PictureProtocol::Request& request);
    PictureProtocol::Reply rasterize(Picture& picture, const PictureProtocol::Request& request);
    PictureProtocol::Reply vectors(Picture& picture, const PictureProtocol::Request& request);
    PictureProtocol::Reply pdf(Picture& picture);
    static PictureProtocol::Reply loadReaders();

    std::unordered_map<quint64, std::unique_ptr<Picture>> m_pictures;
};

} // namespace sw
