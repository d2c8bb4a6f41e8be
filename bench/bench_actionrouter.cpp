// Menu validation along the responder chain and building the main menu.
// Validation: 60 items of the main menu validated from a focus widget eight
// levels deep (focus, six parents, the window), past a window controller and
// a document to the application controller. Building: the main menu with both
// generated design-element menus and 33 shapes, and a window's menu bar.
#include "BenchApplication.h"
#include "app/CCDMainController.h"
#include "app/MainMenu.h"
#include "platform/ui/ActionRouter.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

void collectItems(const QMenu* menu, QList<QAction*>& items)
{
    const auto actions = menu->actions();
    for (QAction* action : actions) {
        if (action->menu())
            collectItems(action->menu(), items);
        else if (!action->isSeparator())
            items.append(action);
    }
}

void BM_ValidateMenuOverDeepChain(benchmark::State& state)
{
    bench::ensureApplication();
    sw::MainMenu mainMenu;
    CCDMainController application(mainMenu);
    sw::ActionRouter::setApplicationController(&application);

    QWidget window;
    QWidget* parent = &window;
    for (int level = 0; level < 7; ++level) {
        auto* child = new QWidget(parent);
        child->setFocusPolicy(Qt::StrongFocus);
        (new QVBoxLayout(parent))->addWidget(child);
        parent = child;
    }
    QObject controller;
    QObject document;
    sw::ActionRouter::setWindowController(&window, &controller);
    sw::ActionRouter::setDocument(&controller, &document);
    window.show();
    window.activateWindow();
    parent->setFocus();
    QCoreApplication::processEvents();

    QList<QAction*> items;
    for (const QMenu* menu : mainMenu.menus())
        collectItems(menu, items);
    QMenu menu;
    menu.addActions(items.mid(0, 60));
    if (items.size() < 60 || sw::ActionRouter::responderChain().size() != 11) {
        state.SkipWithError("fixture");
        return;
    }
    for (auto _ : state)
        sw::ActionRouter::validateMenu(&menu);
    sw::ActionRouter::setApplicationController(nullptr);
}
BENCHMARK(BM_ValidateMenuOverDeepChain)->Unit(benchmark::kMicrosecond);

void BM_BuildMainMenu(benchmark::State& state)
{
    bench::ensureApplication();
    QTemporaryDir shapes;
    for (int i = 0; i < 33; ++i) {
        QFile file(shapes.filePath(QStringLiteral("Shape %1.svg").arg(i, 2, 10, QLatin1Char('0'))));
        file.open(QIODevice::WriteOnly);
    }
    QWidget window;
    for (auto _ : state) {
        sw::MainMenu menu;
        menu.fillShapesMenu(shapes.path());
        menu.fillDesignElementsMenu();
        menu.finishLaunching();
        delete menu.makeMenuBar(&window);
    }
}
BENCHMARK(BM_BuildMainMenu)->Unit(benchmark::kMillisecond);

} // namespace
