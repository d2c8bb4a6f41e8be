// Pictures from outside read and drawn by the picture helper, each paired in
// one run with the same work done in this process (the readers called
// directly, as before the helper): inserting (reading each picture and its
// first look), showing (each drawn as a screen's cache receives it) and
// printing (each drawn into a PDF at 600 dpi: vectors, or pixels) 50 SVG
// pictures of the clip art's sources and 20 PDF pictures of the built clip-art
// library. Nothing the helper answered is kept between iterations. The
// counters give the time without the helper, with it, and their ratio (with /
// without; the goal is at most 1.2).
#include "BenchApplication.h"
#include "picturehelper/PictureServer.h"
#include "platform/picture/Image.h"
#include "platform/picture/PictureCache.h"
#include "platform/picture/PictureHelper.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kSvgPictures = 50;
constexpr int kPdfPictures = 20;
constexpr double kGoal = 1.2;

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The first 50 SVG sources the clip-art manifest names, and the first 20 PDF pictures of the library.
const std::vector<QByteArray>& pictures()
{
    static const std::vector<QByteArray> all = [] {
        std::vector<QByteArray> result;
        QFile manifest(QStringLiteral(SW_CLIPART_MANIFEST));
        if (manifest.open(QIODevice::ReadOnly)) {
            while (!manifest.atEnd() && int(result.size()) < kSvgPictures) {
                const QByteArray source = manifest.readLine().split('\t').value(0).trimmed();
                const QByteArray bytes =
                    fileBytes(QStringLiteral(SW_CLIPART_SOURCES "/") + QString::fromUtf8(source));
                if (!bytes.isEmpty())
                    result.push_back(bytes);
            }
        }
        QDirIterator pdfs(QStringLiteral(SW_BUILT_LIBRARY "/ClipArt/Images"), {QStringLiteral("*.pdf")},
                          QDir::Files, QDirIterator::Subdirectories);
        int count = 0;
        while (pdfs.hasNext() && count < kPdfPictures) {
            result.push_back(fileBytes(pdfs.next()));
            ++count;
        }
        return result;
    }();
    return all;
}

using Images = std::vector<std::shared_ptr<sw::Image>>;

Images inserted()
{
    Images images;
    for (const QByteArray& bytes : pictures())
        if (std::shared_ptr<sw::Image> image = sw::Image::fromData(bytes); image && image->isValid())
            images.push_back(image);
    return images;
}

void show(const Images& images)
{
    for (const auto& image : images)
        benchmark::DoNotOptimize(
            image->rasterized(image->size().scaled(QSizeF(240, 240), Qt::KeepAspectRatio).toSize()));
}

void print(const Images& images)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(600);
    writer.setPageLayout(
        QPageLayout(QPageSize(QSizeF(720, 720), QPageSize::Point), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    const double cell = writer.width() / 9.0;
    int at = 0;
    for (const auto& image : images) {
        image->draw(painter, QRectF((at % 9) * cell, (at / 9) * cell, cell, cell));
        ++at;
    }
}

// The work without the helper, then with it, in every iteration: the same load for both.
void paired(benchmark::State& state, const std::function<double()>& once)
{
    bench::workFolder();
    bench::ensureApplication();
    if (int(pictures().size()) < kSvgPictures + kPdfPictures) {
        state.SkipWithError("the clip art's sources or the built library are missing");
        return;
    }
    double without = 0, with = 0;
    int runs = 0;
    for (auto _ : state) {
        sw::PictureHelper::setInProcess([] {
            auto server = std::make_shared<sw::PictureServer>();
            return [server](const sw::PictureProtocol::Request& request) { return server->handle(request); };
        });
        without += once();
        sw::PictureHelper::setInProcess(nullptr);
        const double ms = once();
        with += ms;
        ++runs;
        state.SetIterationTime(ms / 1000);
    }
    state.counters["without_ms"] = without / runs;
    state.counters["with_ms"] = with / runs;
    state.counters["ratio"] = with / without;
    state.counters["goal_ratio"] = kGoal;
}

double timed(const std::function<void()>& work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed() / 1e6;
}

void BM_OutsidePicturesInserted(benchmark::State& state)
{
    paired(state, [] {
        sw::PictureCache::clear();
        return timed([] { benchmark::DoNotOptimize(inserted()); });
    });
}
BENCHMARK(BM_OutsidePicturesInserted)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_OutsidePicturesShown(benchmark::State& state)
{
    paired(state, [] {
        sw::PictureCache::clear();
        const Images images = inserted();
        return timed([&] { show(images); });
    });
}
BENCHMARK(BM_OutsidePicturesShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_OutsidePicturesPrinted(benchmark::State& state)
{
    paired(state, [] {
        sw::PictureCache::clear();
        const Images images = inserted();
        return timed([&] { print(images); });
    });
}
BENCHMARK(BM_OutsidePicturesPrinted)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
