// Recordings of drawings on arbitrary bytes, as a picture helper or a cache
// entry hands them in: read into commands only when every count and value is
// safe, then played onto a small screen and into a PDF.
#include "platform/picture/Recording.h"

#include "LibraryCaches.h"
#include "PictureChecks.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    sw::fuzz::startOffscreenApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<sw::Recording> recording = sw::Recording::read(bytes);
    if (!recording)
        return 0;
    QImage screen(24, 24, QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::white);
    {
        QPainter painter(&screen);
        painter.setClipRect(QRectF(2, 2, 20, 20));
        recording->play(painter, QRectF(0, 0, 24, 24));
    }
    sw::fuzz::drawIntoPdf([&](QPainter& painter) { recording->play(painter, QRectF(0, 0, 24, 24)); });
    return 0;
}
