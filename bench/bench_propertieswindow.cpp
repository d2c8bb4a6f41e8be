// The properties window following the selection over a crowded element: 500
// components (shapes, pictures, texts, linked texts, circle texts). Each step selects the
// next component alone, posts the selection change and runs the update pass,
// which refreshes the shown page once; one series per page.
#include "BenchApplication.h"
#include "canvas/CCDDocView.h"
#include "document/CCDDocument.h"
#include "foundation/CDDString.h"
#include "inspector/CCDPropertiesController.h"
#include "kernel/components/CFTACircleText.h"
#include "kernel/components/CFTAText.h"
#include "kernel/components/CFTFilledBasicShape.h"
#include "kernel/components/CFTPicture.h"
#include "kernel/components/CFTTextExt.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/view/CFTCDView.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/ActionRouter.h"

#include <QCoreApplication>
#include <QScrollArea>

#include <benchmark/benchmark.h>

namespace {

// Times how the properties window keeps up when the selection moves across a document of 500
// components. The struct sets up a scroll area, a canvas and a document, registers a controller
// for the window, and keeps the component pointers in insertion order for the loop to walk
// through. The benchmark attaches the shared properties controller to that window, chooses a page,
// then repeats deselect, select, notify and update. An application has to exist before the struct
// is created, since it holds widgets.
struct InspectedCanvas
{
    QScrollArea area;
    QObject controller;
    std::unique_ptr<CCDDocument> document;
    CCDDocView* canvas = new CCDDocView;
    std::vector<CFTComponent*> components;

    InspectedCanvas()
    {
        auto made = std::make_unique<CFTCDDocument>();
        CFTCDDocument* element = made.get();
        element->setDocumentType(kDocumentDVDCover);
        element->setSize(800, 600);
        for (int i = 0; i < 500; ++i) {
            // Steps of 71 and 29 scatter the components, and the remainders keep x below 720 and y
            // below 560 on the 800 by 600 element: number 20 lands at 1420 - 720 = 700 and 580 -
            // 560 = 20.
            const double x = (i * 71) % 720, y = (i * 29) % 560;
            CFTComponent* c = nullptr;
            // The remainder gives 100 components of each type and puts different types next to
            // each other, so each selection step also changes the type being shown.
            switch (i % 5) {
            case 0: {
                auto* text = new CFTAText(x, y, 70, 20, element->getDefaultText());
                text->SetString(CDDString(QStringLiteral("Track %1").arg(i)));
                c = text;
                break;
            }
            case 1:
                c = new CFTACircleText(x, y, 60, 60, element->getDefaultText());
                break;
            case 3: {
                auto* linked = new CFTTextExt();
                linked->InitWithOneTextBlockHavingOrigin({.x = x, .y = y, .width = 70, .height = 20});
                linked->pushTextBlock(CFTTextExt::kAfterLast, x, y + 25, 70, 20);
                c = linked;
                break;
            }
            case 2: {
                auto* picture = new CFTPicture;
                picture->SetOrigin(x, y);
                picture->SetSize(40, 30);
                c = picture;
                break;
            }
            default:
                c = new CFTFilledBasicShape(x, y, 30, 20, element->getDefaultBox());
            }
            element->AddObject(c, 0, false);
            components.push_back(c);
        }
        document = CCDDocument::withElement(std::move(made));
        area.setWidget(canvas);
        area.resize(1000, 800);
        area.show();
        QCoreApplication::processEvents();
        canvas->setDocument(document.get());
        controller.setProperty("docView", QVariant::fromValue<QObject*>(canvas));
        sw::ActionRouter::setWindowController(&area, &controller);
    }
};

void BM_InspectorFollowsSelection(benchmark::State& state)
{
    bench::ensureApplication();
    InspectedCanvas inspected;
    sw::CCDPropertiesController& properties = sw::CCDPropertiesController::sharedPropertiesController();
    properties.mainWindowChanged(&inspected.area);
    properties.selectTabAtIndex(int(state.range(0)));
    properties.window()->show();
    CFTCDView& view = *inspected.canvas->ftView();
    size_t next = 0;
    for (auto _ : state) {
        // Each step selects one component, so removing the front one empties the selection again;
        // the check covers a first step with nothing selected.
        if (!view.mSelection.empty())
            view.deselect(view.mSelection.front());
        view.select(inspected.components[next]);
        next = (next + 1) % inspected.components.size();
        sw::NotificationCenter::defaultCenter().post(QStringLiteral("Change Selection Notification"),
                                                     inspected.canvas);
        properties.windowDidUpdate(properties.window());
    }
    // Comes before inspected goes out of scope, while the window and canvas given to the shared
    // controller still exist.
    sw::CCDPropertiesController::reset();
}
// Pages 0 to 5 make six series. The 500 iterations match the 500 components, so a run selects each
// of them exactly once.
BENCHMARK(BM_InspectorFollowsSelection)
    ->ArgName("page")
    ->DenseRange(0, 5)
    ->Iterations(500)
    ->Unit(benchmark::kMillisecond);

} // namespace
