// Pictures on screen: a photo-sized bitmap drawn from the screen cache against
// rendering the cache each time (what the cache saves on every repaint), and
// a PDF picture rasterised at print resolution.
#include "foundation/CDDDrawer.h"
#include "foundation/CDDPicture.h"
#include "foundation/PictureLoader.h"
#include "platform/picture/Image.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {

// The bitmap is 2000 by 1500, the same 4:3 shape as the 400 by 300 canvas, so drawing it there
// scales it down five times in both directions. The painter is ended before the bitmap is handed
// on, because an image must not be shared while it is still being painted.
std::shared_ptr<sw::Image> photo()
{
    QImage bitmap(2000, 1500, QImage::Format_ARGB32);
    QPainter painter(&bitmap);
    painter.fillRect(bitmap.rect(), Qt::darkGreen);
    painter.fillRect(300, 200, 900, 700, Qt::yellow);
    painter.end();
    return sw::Image::fromBitmap(bitmap);
}

void drawOnScreen(CDDPicture& picture, QImage& canvas, float opacity)
{
    QPainter painter(&canvas);
    CDDDrawer drawer(true, &painter);
    picture.draw(0, 0, 400, 300, false, nullptr, false, nullptr, opacity, &drawer, kPlacingOnce, 0.3, false,
                 false, false, 0, nullptr, 0, kFillingFit, 3, nullptr, nullptr);
}

void BM_ScreenDrawFromCache(benchmark::State& state)
{
    // One picture serves all iterations, so what its cache holds after the first draw is there for
    // the later ones. The renders counter tells whether that worked: it should stay small however
    // many iterations run.
    CDDPicture picture(photo());
    QImage canvas(400, 300, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        drawOnScreen(picture, canvas, 0.8f);
    state.counters["renders"] = picture.cacheRenderCount();
}
BENCHMARK(BM_ScreenDrawFromCache)->Unit(benchmark::kMicrosecond);

void BM_ScreenDrawRenderingEachTime(benchmark::State& state)
{
    CDDPicture picture(photo());
    QImage canvas(400, 300, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Makes the cache out of date before each draw, so the picture has to be rendered again;
        // all else matches the benchmark above, and the difference in time is what the cache
        // saves.
        picture.updateCash();
        drawOnScreen(picture, canvas, 0.8f);
    }
    state.counters["renders"] = picture.cacheRenderCount();
}
BENCHMARK(BM_ScreenDrawRenderingEachTime)->Unit(benchmark::kMicrosecond);

void BM_PdfRasterisedAt300Dpi(benchmark::State& state)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The scope matters: the painter is destroyed first and then the writer, which completes
        // the PDF. Only after that does the buffer's array hold a whole document to load.
        QPdfWriter writer(&buffer);
        // At 72 dpi one painter unit is one point, so the squares are placed in the units of the
        // 360-point page. The last starts at 199 * 1.7 = 338.3 and is cut by the page's edge.
        writer.setResolution(72);
        writer.setPageLayout(
            QPageLayout(QPageSize(QSizeF(360, 360), QPageSize::Point), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        for (int i = 0; i < 200; ++i)
            painter.fillRect(QRectF(i * 1.7, i * 1.7, 40, 40), QColor::fromHsv(i % 360, 200, 220));
    }
    // Loaded once, outside the loop, so only the rasterising is timed. The page is 360 / 72 = 5
    // inches wide, and 1500 pixels across it make 300 dpi.
    const auto image = sw::PictureLoader::imageFromData(bytes);
    for (auto _ : state)
        benchmark::DoNotOptimize(image->rasterized(QSize(1500, 1500)));
}
BENCHMARK(BM_PdfRasterisedAt300Dpi)->Unit(benchmark::kMillisecond);

} // namespace
