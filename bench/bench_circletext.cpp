// Drawing a circle text: a 200-character text of three lines in a 300 x 300
// frame, drawn into an image at scale 2. Each pass lays the text out twice and
// draws every cluster under its own transform, as the canvas does on each repaint.
#include "BenchApplication.h"
#include "foundation/CDDDrawer.h"
#include "foundation/CDDText.h"
#include "foundation/CircleTextDrawing.h"
#include "platform/text/Font.h"
#include "platform/text/TextAttributes.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <numbers>

namespace {

void BM_DrawCircleText(benchmark::State& state)
{
    bench::ensureApplication();
    const bool inverted = state.range(0) != 0;
    const QString line = QStringLiteral("Greatest hits of the year, volume two: remastered ");
    const QString text = (line + u'\n' + line + u'\n' + line + line).left(200);
    sw::TextAttributes look;
    look.setFont(sw::Font(QStringLiteral("DejaVuSans"), 12));
    CDDText circle(true);
    circle.setString(CDDString(text), &look);

    QImage image(640, 640, QImage::Format_ARGB32_Premultiplied);
    std::vector<FTAGlyphLocation> glyphs;
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(2, 2);
        CDDDrawer drawer(false, &painter);
        drawer.m_dScale = 2;
        circle.drawCircleText({.x = 10,
                               .y = 10,
                               .w = 300,
                               .h = 300,
                               .drawer = &drawer,
                               .anchorAngle = inverted ? -std::numbers::pi / 2 : std::numbers::pi / 2,
                               .inverted = inverted,
                               .align = kTextAlignCenter,
                               .glyphs = &glyphs});
        painter.end();
        benchmark::DoNotOptimize(glyphs.data());
    }
    state.counters["clusters"] = double(glyphs.size());
}
BENCHMARK(BM_DrawCircleText)->Arg(0)->Arg(1)->ArgName("inverted")->Unit(benchmark::kMillisecond);

} // namespace
