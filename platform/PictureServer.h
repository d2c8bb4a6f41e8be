#pragma once
// What the picture helper does with the pictures it is sent
// (PictureProtocol.h): an SVG picture read and drawn by librsvg (the SVG
// reader module), a PDF picture by poppler (the PDF reader module), and the
// vectors that look as those pixels do recorded: QtSvg's drawing, else the
// PDF cairo makes of an SVG drawing through poppler's painter output, for a
// PDF poppler's painter output. It runs in the helper process
// (picturehelper/); the program runs one itself only where it is told to
// (PictureHelper::setInProcess: the benchmarks' side without the helper).
// One request at a time; needs a QGuiApplication (fonts).

#include "platform/PictureProtocol.h"

#include <QPicture>

#include <memory>
#include <unordered_map>

class QPainter;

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

    // A recording of a drawing in points (QPicture), played over the target:
    // poppler and QtSvg record at their own resolution, which the replay
    // scales out against the device's.
    static void replay(QPainter& painter, const QPicture& recording, const QSizeF& size,
                       const QRectF& target);

private:
    struct Picture;
    PictureProtocol::Reply open(const PictureProtocol::Request& request);
    PictureProtocol::Reply rasterize(Picture& picture, const PictureProtocol::Request& request);
    PictureProtocol::Reply vectors(Picture& picture, const PictureProtocol::Request& request);

    std::unordered_map<quint64, std::unique_ptr<Picture>> m_pictures;
};

} // namespace sw
