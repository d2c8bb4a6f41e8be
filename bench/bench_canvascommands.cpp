// Canvas commands over 500 selected components (every other one of 1000): a line width set on each,
// left alignment and a step to the front, every one with its undo
// registrations; then the undo of each. The counter "paints" is the number of
// paint events the refresh calls of one command end in once the event loop
// paints what they marked.
#include "BenchApplication.h"
#include "canvas/CCDDocView.h"
#include "document/CCDDocument.h"
#include "document/edit/ElementEditor.h"
#include "document/edit/ElementProperties.h"
#include "foundation/CDDColor.h"
#include "kernel/components/CFTFilledBasicShape.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/view/CFTCDView.h"
#include "platform/UndoManager.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScrollArea>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

struct SelectedCanvas
{
    QScrollArea area;
    std::unique_ptr<CCDDocument> document;
    CFTCDDocument* element = nullptr;
    CCDDocView* canvas = new CCDDocView;
    PaintCounter counter;

    SelectedCanvas()
    {
        auto made = std::make_unique<CFTCDDocument>();
        element = made.get();
        element->setDocumentType(kDocumentDVDCover);
        element->setSize(800, 600);
        CFTCDDocument::Format edited = element->format();
        edited.innerDiameterSmall = edited.innerDiameterLarge = 0;
        element->setFormat(edited);
        for (int i = 0; i < 1000; ++i) {
            const double x = (i * 71) % 720, y = (i * 29) % 560;
            auto* shape = new CFTFilledBasicShape(x, y, 10 + i % 50, 8 + i % 40, element->getDefaultBox());
            const CDDColor fill(QColor::fromHsv((i * 37) % 360, 120, 220));
            shape->SetFillColor(&fill);
            element->AddObject(shape, 0, false);
        }
        document = CCDDocument::withElement(std::move(made));
        area.setWidget(canvas);
        area.resize(1200, 900);
        area.show();
        QCoreApplication::processEvents();
        canvas->setDocument(document.get());
        // Every other one: separated components each step one place.
        const auto& list = element->GetComponents(0, false);
        for (size_t i = 0; i < list.size(); i += 2)
            canvas->ftView()->select(list[i]);
        flush();
        canvas->installEventFilter(&counter);
    }

    void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest); }
    sw::UndoManager& undo() { return *document->undoManager(); }
};

using Command = std::function<void(SelectedCanvas&)>;

void setLineWidths(SelectedCanvas& s)
{
    static double width = 1;
    width = width == 1 ? 2 : 1;
    // The properties window's edit: one step, named by the editor.
    s.canvas->editor().editComponents(std::vector<CFTComponent*>(s.canvas->ftView()->mSelection),
                                      Property::kLineWidth, width);
}

void alignLeft(SelectedCanvas& s)
{
    s.canvas->alignComponentsLeft(nullptr);
}

void stepFront(SelectedCanvas& s)
{
    s.canvas->stepFront(nullptr);
}

// The command timed; its undo done outside the timing.
void command(benchmark::State& state, const Command& run)
{
    bench::ensureApplication();
    SelectedCanvas s;
    int paints = 0;
    for (auto _ : state) {
        run(s);
        state.PauseTiming();
        s.counter.paints = 0;
        s.flush();
        paints = s.counter.paints;
        s.undo().undo();
        s.undo().removeAllActions();
        s.flush();
        state.ResumeTiming();
    }
    state.counters["paints"] = paints;
}

// The undo timed; the command done outside the timing.
void undoOf(benchmark::State& state, const Command& run)
{
    bench::ensureApplication();
    SelectedCanvas s;
    for (auto _ : state) {
        state.PauseTiming();
        run(s);
        s.flush();
        state.ResumeTiming();
        s.undo().undo();
        state.PauseTiming();
        s.undo().removeAllActions();
        s.flush();
        state.ResumeTiming();
    }
}

void BM_CommandSetLineWidth(benchmark::State& state)
{
    command(state, setLineWidths);
}
BENCHMARK(BM_CommandSetLineWidth)->Unit(benchmark::kMillisecond);

void BM_CommandSetLineWidthUndo(benchmark::State& state)
{
    undoOf(state, setLineWidths);
}
BENCHMARK(BM_CommandSetLineWidthUndo)->Unit(benchmark::kMillisecond);

void BM_CommandAlignLeft(benchmark::State& state)
{
    command(state, alignLeft);
}
BENCHMARK(BM_CommandAlignLeft)->Unit(benchmark::kMillisecond);

void BM_CommandAlignLeftUndo(benchmark::State& state)
{
    undoOf(state, alignLeft);
}
BENCHMARK(BM_CommandAlignLeftUndo)->Unit(benchmark::kMillisecond);

void BM_CommandStepFront(benchmark::State& state)
{
    command(state, stepFront);
}
BENCHMARK(BM_CommandStepFront)->Unit(benchmark::kMillisecond);

void BM_CommandStepFrontUndo(benchmark::State& state)
{
    undoOf(state, stepFront);
}
BENCHMARK(BM_CommandStepFrontUndo)->Unit(benchmark::kMillisecond);

} // namespace
