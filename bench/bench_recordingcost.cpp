// What playing a recording as costly as Recording::kMaxCost lets it be takes:
// recordings of one shape each, drawn as often as the bound allows, played
// into a PDF and onto an A4 page's image at 96 dpi (a screen at 100 %).
#include "BenchApplication.h"
#include "platform/picture/Recording.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

// Points, 72 to the inch; the same numbers serve as the recordings' own coordinates.
constexpr QSizeF kA4(595, 842);

// One shape `count` times over an A4 page.
using Shape = std::function<void(QPainter&, int count)>;

// The position in this list is the benchmark's argument, so a shape added or removed must also
// change the DenseRange below.
const std::vector<std::pair<const char*, Shape>>& shapes()
{
    static const std::vector<std::pair<const char*, Shape>> all = {
        {"nested clips, then as many fills",
         [](QPainter& p, int count) {
             // Each clip lies 0.1 inside the last on every side: at i = 10 it runs from (1, 1) to
             // (589, 839).
             for (int i = 0; i < count; ++i)
                 p.setClipRect(QRectF(i * 0.1, i * 0.1, 590 - i * 0.2, 840 - i * 0.2), Qt::IntersectClip);
             for (int i = 0; i < count; ++i) {
                 // The third value shears x by y, so the rectangle is filled as a slanted shape;
                 // it differs a little for each fill and replaces the previous transform.
                 p.setTransform(QTransform(1, 0, 0.1 + i * 1e-4, 1, 0, 0));
                 p.fillRect(QRectF(10, 10, 500, 700), Qt::darkCyan);
             }
         }},
        {"a pixel's image over the page",
         [](QPainter& p, int count) {
             for (int i = 0; i < count; ++i) {
                 QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
                 pixel.fill(QColor(20 + i % 200, 40, 60));
                 p.drawImage(QRectF(QPointF(0, 0), kA4), pixel);
             }
         }},
        {"small curved shapes, as text's glyphs",
         [](QPainter& p, int count) {
             p.setRenderHint(QPainter::Antialiasing);
             for (int i = 0; i < count; ++i) {
                 QPainterPath glyph;
                 // 83 glyphs, 7 apart, make a row and rows are 9 apart: i = 82 lands at (574, 0),
                 // i = 83 at (1, 9).
                 const QPointF at((i * 7) % 580, (i / 83 * 9) % 830);
                 glyph.moveTo(at);
                 glyph.cubicTo(at + QPointF(2, -6), at + QPointF(5, -6), at + QPointF(6, 0));
                 glyph.cubicTo(at + QPointF(4, 3), at + QPointF(2, 3), at);
                 p.fillPath(glyph, Qt::black);
             }
         }},
        {"fills of half the page, stroked",
         [](QPainter& p, int count) {
             p.setRenderHint(QPainter::Antialiasing);
             p.setPen(QPen(Qt::darkRed, 2));
             for (int i = 0; i < count; ++i) {
                 p.setBrush(QColor(i % 255, 120, 200, 128));
                 p.drawEllipse(QRectF((i * 13) % 300, (i * 17) % 420, 297, 421));
             }
         }},
    };
    return all;
}

// The shape drawn as often as the bound lets a recording of it be.
QByteArray atTheBound(const Shape& shape)
{
    const auto recorded = [&](int count) {
        return sw::Recording::record(
            kA4, [&](QPainter& p) { shape(p, count); }, 1LL << 26);
    };
    int within = 1, beyond = 2;
    while (!recorded(beyond).isEmpty())
        within = std::exchange(beyond, beyond * 2);
    while (beyond - within > std::max(1, within / 64)) {
        const int middle = within + (beyond - within) / 2;
        (recorded(middle).isEmpty() ? beyond : within) = middle;
    }
    return recorded(within);
}

double playedMs(const sw::Recording& recording, QPaintDevice& device, const QRectF& target)
{
    QElapsedTimer clock;
    clock.start();
    QPainter painter(&device);
    recording.play(painter, target);
    // Ended before the clock is read, so that finishing the PDF counts too.
    painter.end();
    return clock.nsecsElapsed() / 1e6;
}

void BM_PlayedAtTheBound(benchmark::State& state)
{
    bench::workFolder();
    bench::ensureApplication();
    const auto& [name, shape] = shapes().at(state.range(0));
    state.SetLabel(name);
    // The search for the count happens here, outside the timed loop.
    const std::optional<sw::Recording> recording = sw::Recording::read(atTheBound(shape));
    if (!recording) {
        state.SkipWithError("no recording within the bound");
        return;
    }
    double pdf = 0, screen = 0;
    for (auto _ : state) {
        // Written to memory, which keeps the disk out of the figure.
        QBuffer bytes;
        bytes.open(QIODevice::WriteOnly);
        QPdfWriter writer(&bytes);
        writer.setPageSize(QPageSize(kA4, QPageSize::Point));
        writer.setPageMargins(QMarginsF());
        // At 72 dpi one device unit is one point, so a target of kA4 covers the page.
        writer.setResolution(72);
        pdf = playedMs(*recording, writer, QRectF(QPointF(0, 0), kA4));
        // 595 x 842 points become 793 x 1123 pixels after rounding; the target below takes the
        // rounded size to fill the image exactly.
        QImage page((kA4 * 96.0 / 72.0).toSize(), QImage::Format_ARGB32_Premultiplied);
        page.fill(Qt::white);
        screen = playedMs(*recording, page, QRectF(QPointF(0, 0), QSizeF(page.size())));
        // Seconds, and only the two playings: setting up the writer and the image is left out.
        state.SetIterationTime((pdf + screen) / 1000);
    }
    state.counters["share"] = recording->cost() / sw::Recording::kMaxCost;
    state.counters["pdf_ms"] = pdf;
    state.counters["screen_ms"] = screen;
}
BENCHMARK(BM_PlayedAtTheBound)
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
