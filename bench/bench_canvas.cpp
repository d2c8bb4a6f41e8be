// The canvas painting a crowded element: a 1200 x 900 viewport over an
// 800 x 600 element holding 500 components (filled shapes and short texts).
// A full repaint of what the viewport shows at 100 % and 200 %, and one drag
// step end to end: the kernel moves one selected component, the step's refresh
// calls mark the canvas, and what they marked is painted.
#include "BenchApplication.h"
#include "canvas/CCDDocView.h"
#include "document/CCDDocument.h"
#include "foundation/CDDColor.h"
#include "foundation/CDDString.h"
#include "kernel/components/CFTAText.h"
#include "kernel/components/CFTFilledBasicShape.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/view/CFTCDView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollArea>

#include <benchmark/benchmark.h>

namespace {

struct CrowdedCanvas
{
    QScrollArea area;
    std::unique_ptr<CCDDocument> document;
    CFTCDDocument* element = nullptr;
    CCDDocView* canvas = new CCDDocView;

    explicit CrowdedCanvas(double percent)
    {
        auto made = std::make_unique<CFTCDDocument>();
        element = made.get();
        element->setDocumentType(kDocumentDVDCover);
        element->setSize(800, 600);
        CFTCDDocument::Format edited = element->format();
        edited.innerDiameterSmall = edited.innerDiameterLarge = 0;
        element->setFormat(edited);
        for (int i = 0; i < 500; ++i) {
            const double x = (i * 71) % 720, y = (i * 29) % 560;
            if (i % 4 == 0) {
                auto* text = new CFTAText(x, y, 70, 20, element->getDefaultText());
                text->SetString(CDDString(QStringLiteral("Track %1").arg(i)));
                element->AddObject(text, 0, false);
            } else {
                const double w = 10 + (i * 37) % 80, h = 8 + (i * 53) % 60;
                auto* shape = new CFTFilledBasicShape(x, y, w, h, element->getDefaultBox());
                const CDDColor fill(QColor::fromHsv((i * 37) % 360, 120, 220));
                shape->SetFillColor(&fill);
                element->AddObject(shape, 0, false);
            }
        }
        document = CCDDocument::withElement(std::move(made));
        area.setWidget(canvas);
        area.resize(1200, 900);
        area.show();
        QCoreApplication::processEvents();
        canvas->setDocument(document.get());
        canvas->setZoomByValue(percent);
        flush();
    }

    // Paints what is marked, as the event loop would.
    void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest); }
};

void fullRepaint(benchmark::State& state, double percent)
{
    bench::ensureApplication();
    CrowdedCanvas crowded(percent);
    for (auto _ : state) {
        crowded.canvas->update();
        crowded.flush();
    }
}

void BM_CanvasRepaint100(benchmark::State& state)
{
    fullRepaint(state, 100);
}
BENCHMARK(BM_CanvasRepaint100)->Unit(benchmark::kMillisecond);

void BM_CanvasRepaint200(benchmark::State& state)
{
    fullRepaint(state, 200);
}
BENCHMARK(BM_CanvasRepaint200)->Unit(benchmark::kMillisecond);

void BM_CanvasDragStep(benchmark::State& state)
{
    bench::ensureApplication();
    CrowdedCanvas crowded(100);
    CFTCDView& view = *crowded.canvas->ftView();
    CFTComponent* moved = crowded.element->GetComponents(0, false)[201];
    const QRectF frame = moved->GetNSDrawRect(false, 0);
    const QPointF press = frame.center();
    view.MouseLDown(press.x(), press.y(), 0);
    double x = press.x();
    double step = 3;
    for (auto _ : state) {
        x += step;
        step = -step;
        const int result = view.MouseMove(x, press.y(), 0);
        for (CFTComponent* component : view.mInvalObjects)
            crowded.canvas->invalidateObject(component);
        view.mInvalObjects.clear();
        if (result & ViewResult::kGeometryChanged) {
            for (CFTComponent* component : view.mSelection)
                crowded.canvas->invalidateObject(component);
        }
        crowded.flush();
    }
    view.MouseUp(x, press.y(), 0);
}
BENCHMARK(BM_CanvasDragStep)->Unit(benchmark::kMillisecond);

void sendMouse(CCDDocView* canvas, QEvent::Type type, const QPointF& point, Qt::MouseButtons buttons)
{
    const QPointF at = canvas->pointToWidget().map(point);
    QMouseEvent event(type, at, canvas->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &event);
}

// A whole gesture through the canvas's event handlers: press, 100 moves, each
// painted, release; the press keeps its target throughout.
void BM_CanvasDragGesture(benchmark::State& state)
{
    bench::ensureApplication();
    CrowdedCanvas crowded(100);
    // The component a press at the 201st one's centre picks (a crowd overlaps).
    const QPointF start = crowded.element->GetComponents(0, false)[201]->GetNSBoundRect().center();
    sendMouse(crowded.canvas, QEvent::MouseButtonPress, start, Qt::LeftButton);
    sendMouse(crowded.canvas, QEvent::MouseButtonRelease, start, Qt::NoButton);
    const std::vector<CFTComponent*> target = crowded.canvas->ftView()->mSelection;
    for (auto _ : state) {
        const QPointF press = start;
        sendMouse(crowded.canvas, QEvent::MouseButtonPress, press, Qt::LeftButton);
        for (int i = 1; i <= 100; ++i) {
            sendMouse(crowded.canvas, QEvent::MouseMove, press + QPointF(i % 2 ? 3 : 0, 0), Qt::LeftButton);
            crowded.flush();
        }
        sendMouse(crowded.canvas, QEvent::MouseButtonRelease, press, Qt::NoButton);
        crowded.flush();
        if (target.size() != 1 || crowded.canvas->ftView()->mSelection != target)
            state.SkipWithError("the gesture lost its target");
    }
}
BENCHMARK(BM_CanvasDragGesture)->Unit(benchmark::kMillisecond);

// The start of an Option-drag of the whole element: the drag data with the
// component archive (PDF and TIFF wait for a target to ask) and the drag
// image, the selection drawn at screen size.
void BM_CanvasOptionDragStart(benchmark::State& state)
{
    bench::ensureApplication();
    CrowdedCanvas crowded(100);
    CFTCDView& view = *crowded.canvas->ftView();
    view.selectAll();
    for (auto _ : state) {
        std::unique_ptr<QMimeData> data(
            crowded.canvas->mimeDataForComponents(view.getSelComponentsWithDocZOrder(), QPointF(10, 10)));
        const std::vector<CFTComponent*> selection = view.getSelComponentsWithDocZOrder();
        CCDDocument::ExportRequest request;
        request.components = &selection;
        request.imageResolution = 72;
        const QImage image = crowded.document->BitmapImageRepForComponents(request);
        benchmark::DoNotOptimize(data.get());
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_CanvasOptionDragStart)->Unit(benchmark::kMillisecond);

} // namespace
