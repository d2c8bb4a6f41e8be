// Picture decoding on arbitrary bytes, as documents, packages and downloads
// hand them in: kind sniffing, the bitmap readers with their limits, PDF
// (poppler) and SVG (librsvg), then a small rasterisation of what decoded.
#include "foundation/PictureLoader.h"
#include "platform/picture/Image.h"

#include "LibraryCaches.h"
#include "PictureChecks.h"

#include <QByteArray>
#include <QImage>
#include <QtGlobal>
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
    const std::shared_ptr<sw::Image> image = sw::PictureLoader::imageFromData(bytes);
    if (image && image->isValid())
        (void)image->rasterized(QSize(16, 16));
    sw::fuzz::stopWhereTheHelperFailed();
    return 0;
}
