// Cutting lines around wrap outlines, on the drawing path of every linked text:
// one line fragment beside eight outlines (ellipses, stars, a ring, turned
// rectangles), through a fixed source and through the kernel's components, and
// sixty lines of text laid out among them.
#include "base/CFTComponentsInterface.h"
#include "foundation/CDDWrappingPath.h"
#include "foundation/ComponentsWrapOutlineSource.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/components/TextWrapPaths.h"
#include "tests/kernel/WrapSide.h"
#include "tests/support/WrapShapes.h"
#include "text/CCTextExtContainer.h"

#include "platform/text/Font.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextStorage.h"

#include "BenchApplication.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <numbers>
#include <vector>

using namespace sw::test;

namespace {

struct Shape
{
    QPainterPath path;
    textWrap wrap;
};

// Eight outlines around a band at height y of a 300-point frame: three on the
// left, three on the right, an automatic one near each edge; the line keeps
// about 100 points in the middle.
std::vector<Shape> eightOutlines(double y)
{
    const double turn = std::numbers::pi / 7;
    return {
        {ellipseOutline(QPointF(30, y + 7), 30, 20), kWrapTextOnRight},
        {starOutline(QPointF(70, y + 5), 25, 10, 5), kWrapTextOnRight},
        {ringOutline(QPointF(50, y + 10), 40, 20), kWrapTextOnRight},
        {turnedOutline(rectOutline(-10, y - 5, 60, 30), turn, QPointF(20, y + 10)), kWrapLargerSide},
        {ellipseOutline(QPointF(260, y + 7), 40, 25), kWrapTextOnLeft},
        {starOutline(QPointF(235, y + 8), 20, 9, 8), kWrapTextOnLeft},
        {turnedOutline(rectOutline(250, y - 5, 70, 30), turn, QPointF(285, y + 10)), kWrapLargerSide},
        {turnedOutline(rectOutline(215, y, 40, 20), -turn, QPointF(235, y + 10)), kWrapTextOnLeft},
    };
}

// The outlines as a fixed source answers them: no kernel in between.
class FixedSource : public WrapOutlineSource
{
public:
    explicit FixedSource(const std::vector<Shape>& shapes)
    {
        for (const Shape& shape : shapes)
            outlines.emplace_back(shape.path, shape.wrap, 0, 0, false, false);
    }
    void appendOutlines(const Request& request, std::vector<WrapOutline>& answer) const override
    {
        for (const CDDWrappingPath& outline : outlines) {
            if (request.mode == WrapOutline::kAny || outline.getWrapType() == request.mode)
                answer.push_back({&outline.getFlattenedPath(), outline.getWrapType()});
        }
    }
    std::vector<CDDWrappingPath> outlines;
};

using OutlinedComponent = WrapObstacle;

// A side whose linked text lies at the bottom, the outlines above it.
class Side : public CFTComponentsInterface
{
public:
    explicit Side(const std::vector<Shape>& shapes)
    {
        components.push_back(std::make_unique<OutlinedComponent>(QPainterPath(), kWrapNone));
        for (const Shape& shape : shapes)
            components.push_back(std::make_unique<OutlinedComponent>(shape.path, shape.wrap));
        for (const auto& component : components)
            list.push_back(component.get());
    }
    std::vector<CDDWrappingPath*> GetIntersectPathForRect(const QRectF& rect, double dx, double dy, double cx,
                                                          double cy, double angle, const void*,
                                                          textWrap wrap) const override
    {
        return textWrapPathsAbove(
            list, 0, {.rect = rect, .dx = dx, .dy = dy, .cx = cx, .cy = cy, .angle = angle, .wrap = wrap},
            nullptr);
    }
    std::vector<std::unique_ptr<OutlinedComponent>> components;
    std::vector<CFTComponent*> list;
};

void cutOneLine(benchmark::State& state, const WrapOutlineSource& source)
{
    CCTextExtContainer container(QSizeF(300, 200), &source);
    const QRectF proposed(0, 0, 300, 14);
    QRectF fragment;
    for (auto _ : state) {
        fragment = container.lineFragmentRectForProposedRect(proposed, nullptr);
        benchmark::DoNotOptimize(fragment);
    }
    if (fragment.isEmpty() || fragment.width() > 200)
        state.SkipWithError("the outlines did not cut the line");
}

void BM_WrapOneFragmentFixedSource(benchmark::State& state)
{
    const FixedSource source(eightOutlines(0));
    cutOneLine(state, source);
}
BENCHMARK(BM_WrapOneFragmentFixedSource);

void BM_WrapOneFragmentComponents(benchmark::State& state)
{
    const Side side(eightOutlines(0));
    const ComponentsWrapOutlineSource source(&side);
    cutOneLine(state, source);
}
BENCHMARK(BM_WrapOneFragmentComponents);

// Sixty lines of text in a 300 × 860 frame, eight outlines every 200 points
// down it; the layout thrown away and made again each time, as a redraw does.
void BM_WrapSixtyLines(benchmark::State& state)
{
    bench::ensureApplication();
    std::vector<Shape> shapes;
    for (double y : {20.0, 220.0, 420.0, 620.0}) {
        for (Shape& shape : eightOutlines(y))
            shapes.push_back(shape);
    }
    const Side side(shapes);
    const ComponentsWrapOutlineSource source(&side);
    sw::TextAttributes look;
    look.setFont(sw::Font(QStringLiteral("DejaVuSans"), 10));
    QString words;
    while (words.size() < 2600)
        words += QStringLiteral("Text runs beside the outlines of the shapes above it and never over them. ");
    sw::LayoutManager layout;
    layout.setTextStorage(std::make_shared<sw::TextStorage>(sw::AttributedString(words, look)));
    CCTextExtContainer container(QSizeF(300, 860), &source);
    layout.addTextContainer(&container);
    for (auto _ : state) {
        layout.invalidateAllLayout();
        layout.ensureLayout();
    }
    state.counters["lines"] = double(layout.lineFragments().size());
    state.counters["overflow"] = layout.hasOverflow() ? 1 : 0;
}
BENCHMARK(BM_WrapSixtyLines)->Unit(benchmark::kMillisecond);

} // namespace
