// Drag steps of the editing view on a crowded side: 500 components on a
// rectangular card (its edges and every component are snap targets), snapping
// on. One step moves one component among 499, moves 100 selected together, or
// drags one handle; each step refills the snap tables and searches them. The
// steps go back and forth so that the geometry stays where it started.
#include "BenchApplication.h"
#include "kernel/components/CFTFilledBasicShape.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/document/CFTDocumentController.h"
#include "kernel/view/CFTCDView.h"

#include <benchmark/benchmark.h>

namespace {

// The element's text template needs fonts: the application comes first.
struct WithApplication
{
    WithApplication() { bench::ensureApplication(); }
};

struct CrowdedSide : WithApplication
{
    CFTDocumentController controller; // owns the element
    CFTCDDocument* element = new CFTCDDocument;
    CFTCDView view{&controller};

    explicit CrowdedSide(int selected)
    {
        element->setDocumentType(kDocumentDVDCover);
        element->setSize(800, 600);
        controller.AddDocument(element);
        view.mZoom = 1;
        // Sizes and places vary so that edges lie everywhere.
        for (int i = 0; i < 500; ++i) {
            const double w = 10 + (i * 37) % 120, h = 8 + (i * 53) % 90;
            auto* shape =
                new CFTFilledBasicShape((i * 71) % 680, (i * 29) % 510, w, h, element->getDefaultBox());
            element->AddObject(shape, 0, false);
            if (i % 5 == 0 && int(view.mSelection.size()) < selected)
                view.select(shape);
        }
        view.mCurrentComponent = view.mSelection.front();
    }
};

// Moves the selection of `selected` components back and forth.
void dragSelection(benchmark::State& state, int selected)
{
    CrowdedSide side(selected);
    if (int(side.view.mSelection.size()) != selected)
        state.SkipWithError("the selection is not of the size asked");
    double step = 3;
    for (auto _ : state) {
        benchmark::DoNotOptimize(side.view.MoveSelected(step, step, 0, nullptr, nullptr));
        step = -step;
    }
}

void BM_DragOneAmong500(benchmark::State& state)
{
    dragSelection(state, 1);
}
BENCHMARK(BM_DragOneAmong500)->Unit(benchmark::kMicrosecond);

void BM_DragHundredTogether(benchmark::State& state)
{
    dragSelection(state, 100);
}
BENCHMARK(BM_DragHundredTogether)->Unit(benchmark::kMicrosecond);

void BM_ResizeOneHandle(benchmark::State& state)
{
    CrowdedSide side(1);
    side.view.mCurrentDot = 15; // bottom-right: both axes snap
    side.view.mCurrentComponent->StartOperation(operMode(10), &side.view, 0, side.view.mCurrentDot);
    double step = 3;
    for (auto _ : state) {
        benchmark::DoNotOptimize(side.view.MoveOperObjectDot(step, step, 0, 0, 0, nullptr, nullptr));
        step = -step;
    }
}
BENCHMARK(BM_ResizeOneHandle)->Unit(benchmark::kMicrosecond);

} // namespace
