// Parts of the document window that can be measured without the canvas:
// one window-update pass over a window holding the document tool bar (its
// items validated along the chain, the tool palette set from the tool mode),
// and repainting a ruler with 100 tab markers at 400 %.
#include "BenchApplication.h"
#include "app/CCDToolbar.h"
#include "app/CCRulerClient.h"
#include "app/CCRulerView.h"
#include "platform/Resources.h"
#include "platform/ui/ActionRouter.h"

#include <QFileInfo>
#include <QImage>
#include <QMainWindow>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

void useSourceResources()
{
    sw::Resources::setRoot(QFileInfo(QStringLiteral(__FILE__)).absolutePath() +
                           QStringLiteral("/../resources"));
}

class Controller : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE void showProperties(QObject*) {}
    Q_INVOKABLE void orderFrontColorPanel(QObject*) {}
    Q_INVOKABLE void orderFrontFontPanel(QObject*) {}
    Q_INVOKABLE void zoomIn(QObject*) {}
    Q_INVOKABLE void zoomOut(QObject*) {}
    Q_INVOKABLE void collapseClipartPanel(QObject*) {}
    Q_INVOKABLE void insertImage(QObject*) {}
    Q_INVOKABLE bool validateMenuItem(QAction*) { return true; }
    Q_INVOKABLE void windowDidUpdate(QObject*) {}
};

void BM_WindowUpdatePass(benchmark::State& state)
{
    bench::ensureApplication();
    useSourceResources();
    Controller controller;
    QMainWindow window;
    window.resize(900, 600);
    auto* toolbar = new CCDToolbar(&controller, &window);
    window.addToolBar(toolbar);
    sw::ActionRouter::setWindowController(&window, &controller);
    int mode = 0;
    toolbar->setToolModeSource([&mode]() -> std::optional<int> { return mode; });
    window.show();
    window.activateWindow();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        mode = mode == 0 ? 15 : 0;
        sw::ActionRouter::updateWindows();
    }
    sw::ActionRouter::setWindowController(&window, nullptr);
}
BENCHMARK(BM_WindowUpdatePass)->Unit(benchmark::kMicrosecond);

class Canvas : public CCRulerClient
{
public:
    double rulerScale(const CCRulerView&) const override { return 4; }
    double rulerZeroPosition(const CCRulerView&) const override { return 30; }
};

void BM_RulerRepaint100MarkersAt400(benchmark::State& state)
{
    bench::ensureApplication();
    useSourceResources();
    Canvas canvas;
    CCRulerView ruler(Qt::Horizontal);
    ruler.resize(1600, ruler.height());
    ruler.setClient(&canvas);
    ruler.setMeasurementUnits(QStringLiteral("Centimeters"));
    // 100 markers 3.6 points apart: all of them on the visible 1600 pixels.
    for (int i = 0; i < state.range(0); ++i)
        ruler.addMarkerWithTab(i % 4, 2 + i * 3.6);
    QImage target(ruler.size(), QImage::Format_ARGB32_Premultiplied);
    ruler.render(&target); // the marker pictures are rasterised once
    for (auto _ : state) {
        ruler.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_RulerRepaint100MarkersAt400)->Arg(100)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace

#include "bench_documentwindow.moc"
