// The document window: opening the window of a document with 100 design
// elements (made, laid out, shown, its canvas bound and drawn once) and one
// window-update pass over it; one
// update pass over a window holding the document tool bar (its items
// validated along the chain, the tool palette set from the tool mode); and
// repainting a ruler with 100 tab markers at 400 %.
#include "BenchApplication.h"
#include "app/CCDMainController.h"
#include "app/CCDMainWindowController.h"
#include "app/CCDToolbar.h"
#include "app/MainMenu.h"
#include "document/CCDDocument.h"
#include "kernel/catalogues/CCDDesignElementFormat.h"
#include "kernel/document/CFTCDDocument.h"
#include "platform/Defaults.h"
#include "platform/Resources.h"
#include "platform/ui/ActionRouter.h"
#include "views/CCRulerClient.h"
#include "views/CCRulerView.h"

#include <QFileInfo>
#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Three of the four benchmarks time what the action router and the document window cost, and one
// times the ruler's drawing. Each builds its objects before its loop, so the loop holds the
// measured step and little else. The first two use small stub classes in place of the
// application's controllers; the last two share a fixture with a real menu, main controller and
// document. In all of them the application object and the settings or resource root must exist
// before any widget is made.
void useSourceResources()
{
    // The root is found from this source file's own path, one folder up from bench, so the
    // resources are read from the source tree and not from an installed copy.
    sw::Resources::setRoot(QFileInfo(QStringLiteral(__FILE__)).absolutePath() +
                           QStringLiteral("/../resources"));
}

// Empty actions for the tool bar's chain to find. They are invokable because the meta-object
// system can look up only declared methods by name, which is also why the moc output is included
// at the end.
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
    // Every item validates as enabled, so the passes differ only in the tool mode.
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
        // The mode flips between 0 and 15, so each pass finds a tool mode other than the one
        // before it; a constant mode could let the palette skip its work.
        mode = mode == 0 ? 15 : 0;
        sw::ActionRouter::updateWindows();
    }
    // The router is told to forget the controller while both it and the window still exist.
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
    // The last of 100 markers is at 2 + 99 × 3.6 = 358.4 points; times the scale 4, plus the zero
    // position 30, that is pixel 1463.6, inside 1600.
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
// The run with 0 markers is the baseline: the difference between the two is the cost of the
// markers.
BENCHMARK(BM_RulerRepaint100MarkersAt400)->Arg(100)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

std::unique_ptr<CCDDocument> documentWithDesigns(int count)
{
    auto document = std::make_unique<CCDDocument>();
    // Counting starts at 1 because a new document already has its first element: a count of 100
    // adds 99.
    for (int i = 1; i < count; ++i) {
        auto element = std::make_unique<CFTCDDocument>();
        const auto format = CCDDesignElementFormat::designElementFormat(3, QString());
        CCDDocument::setDesignElementFormat(format.get(), element.get(), QString());
        element->setDocumentType(kDocumentDiscLabel);
        document->addDesignElement(std::move(element));
    }
    return document;
}

// The windows store their panel state: in a folder of the benchmark's own.
struct Fixture
{
    // Called from a member initialiser, so that it runs after the folder exists and before the
    // menu and the controller, which may read the settings.
    static bool prepare(const QTemporaryDir& config)
    {
        bench::ensureApplication();
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        sw::Defaults::resetShared();
        return true;
    }
    // This body runs before the members are destroyed, so the settings are dropped while their
    // folder is still there.
    ~Fixture() { sw::Defaults::resetShared(); }
    QTemporaryDir config;
    bool prepared = prepare(config);
    sw::MainMenu menu;
    CCDMainController application{menu};
};

void BM_OpenDocumentWindow(benchmark::State& state)
{
    Fixture fixture;
    const std::unique_ptr<CCDDocument> document = documentWithDesigns(100);
    for (auto _ : state) {
        auto window = std::make_unique<CCDMainWindowController>(*document, fixture.application);
        window->showWindow();
        // Showing only queues part of the work; handling the events here brings layout and the
        // first drawing into the measured time.
        QCoreApplication::processEvents();
        // Closing and deleting the window, with the events they leave behind, is kept out of the
        // time but done in every iteration, so windows don't pile up.
        state.PauseTiming();
        window->documentClosed();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenDocumentWindow)->Unit(benchmark::kMillisecond);

// Unlike the tool bar benchmark, nothing changes between passes here, so this is the steady cost
// of an idle document window.
void BM_DocumentWindowUpdatePass(benchmark::State& state)
{
    Fixture fixture;
    const std::unique_ptr<CCDDocument> document = documentWithDesigns(100);
    CCDMainWindowController window(*document, fixture.application);
    window.showWindow();
    QCoreApplication::processEvents();
    for (auto _ : state)
        sw::ActionRouter::updateWindows();
    window.documentClosed();
}
BENCHMARK(BM_DocumentWindowUpdatePass)->Unit(benchmark::kMicrosecond);

} // namespace

#include "bench_documentwindow.moc"
