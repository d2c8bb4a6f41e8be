// The document window without its canvas: opening the window of a document
// with 100 design elements (made, laid out, shown), and one window-update
// pass over it.
#include "BenchApplication.h"
#include "app/CCDMainController.h"
#include "app/CCDMainWindowController.h"
#include "app/MainMenu.h"
#include "document/CCDDocument.h"
#include "kernel/catalogues/CCDDesignElementFormat.h"
#include "kernel/document/CFTCDDocument.h"
#include "platform/Defaults.h"
#include "platform/ui/ActionRouter.h"

#include <QMainWindow>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

std::unique_ptr<CCDDocument> documentWithDesigns(int count)
{
    auto document = std::make_unique<CCDDocument>();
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
    static bool prepare(const QTemporaryDir& config)
    {
        bench::ensureApplication();
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        sw::Defaults::resetShared();
        return true;
    }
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
        QCoreApplication::processEvents();
        state.PauseTiming();
        window->documentClosed();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenDocumentWindow)->Unit(benchmark::kMillisecond);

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
