// PDF pictures on arbitrary bytes: the scan of their images, poppler's reading
// in the picture helper within the budget, and the page drawn as a picture is
// (vectors when it is recorded, else pixels) on screen and into a PDF, as
// received documents and dropped files hand them in. A helper that ends
// otherwise than at its bounds is a finding of ours.
#include "platform/picture/Image.h"
#include "platform/picture/PdfImageScan.h"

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
    // Every input is a PDF to the sniffer; the scan sees it as it came.
    const QByteArray bytes = "%PDF-1.4\n" + QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)sw::PdfImageScan::scan(bytes);
    const std::shared_ptr<sw::Image> image = sw::Image::fromData(bytes);
    if (!image || !image->isValid()) {
        sw::fuzz::stopWhereTheHelperFailed();
        return 0;
    }
    QImage canvas(24, 24, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        image->draw(painter, QRectF(0, 0, 24, 24));
    }
    // Its vectors too: poppler's painter output is where a damaged page ended the helper.
    sw::fuzz::drawIntoPdf(*image);
    sw::fuzz::stopWhereTheHelperFailed();
    return 0;
}
