// SVG pictures on arbitrary markup, through the picture helper as received
// documents and dropped files hand them in: the markup made self-contained,
// read in the helper with its first look, drawn small on screen and into a
// PDF (vectors or pixels). A reader that fails costs the picture only; a
// helper that ends otherwise than at its bounds is a finding of ours.
#include "platform/picture/Image.h"

#include "LibraryCaches.h"
#include "PictureChecks.h"

#include <QByteArray>
#include <QImage>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    sw::fuzz::startOffscreenApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Every input is markup the sniffer takes for SVG.
    const QByteArray bytes = "<svg" + QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const std::shared_ptr<sw::Image> image = sw::Image::fromData(bytes, &error);
    if (!image || !image->isValid()) {
        sw::fuzz::stopWhereTheHelperFailed();
        return 0;
    }
    (void)image->rasterized(QSize(24, 24));
    sw::fuzz::drawIntoPdf(*image);
    sw::fuzz::stopWhereTheHelperFailed();
    return 0;
}
