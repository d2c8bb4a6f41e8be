// SVG pictures on arbitrary markup, through the picture helper as received
// documents and dropped files hand them in: the markup made self-contained,
// read in the helper with its first look, drawn small on screen and into a
// PDF (vectors or pixels). A reader that fails costs the picture only; a
// helper that ends as a sanitizer ends it (status 1) is a finding of ours.
#include "platform/Image.h"
#include "platform/PictureHelper.h"

#include "LibraryCaches.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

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
        if (sw::PictureHelper::takeLastFailure().contains(QLatin1String("ended with status 1")))
            std::abort();
        return 0;
    }
    (void)image->rasterized(QSize(24, 24));
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setPageLayout(
        QPageLayout(QPageSize(QSizeF(24, 24), QPageSize::Point), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    image->draw(painter, QRectF(0, 0, 24, 24));
    painter.end();
    if (sw::PictureHelper::takeLastFailure().contains(QLatin1String("ended with status 1")))
        std::abort();
    return 0;
}
