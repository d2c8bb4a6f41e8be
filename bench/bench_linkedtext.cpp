// A long linked text through four frames, wrapping around an automatic ellipse
// in the first frame and a band across the third: one character typed into the
// first paragraph followed by the redraw of every frame (each frame's container
// follows its frame, and layout runs to the end), and the redraw alone. Then a
// character typed through the in-place editor into the first of ten frames.
#include "base/CFTComponentsInterface.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/components/CFTTextBlock.h"
#include "kernel/components/CFTTextExt.h"
#include "kernel/components/TextWrapPaths.h"
#include "tests/kernel/WrapSide.h"
#include "tests/support/WrapShapes.h"
#include "text/CCLayoutManager.h"

#include "platform/UndoManager.h"
#include "platform/text/Font.h"
#include "platform/text/TextEditingHost.h"
#include "platform/text/TextEditor.h"
#include "platform/text/TextStorage.h"

#include "BenchApplication.h"

#include <benchmark/benchmark.h>

#include <QKeyEvent>

#include <memory>
#include <vector>

using namespace sw::test;

namespace {

constexpr int kParagraphs = 400;
constexpr double kFrameWidth = 500;
constexpr double kFrameHeight = 2700;
constexpr double kFrameGap = 40;

using Obstacle = WrapObstacle;
using Side = WrapSide;

struct Scene
{
    Scene()
    {
        bench::ensureApplication();
        for (int i = 0; i < 4; ++i) {
            const double x = i * (kFrameWidth + kFrameGap);
            if (i == 0)
                text.InitWithOneTextBlockHavingOrigin(
                    {.x = x, .y = 0, .width = kFrameWidth, .height = kFrameHeight});
            else
                text.pushTextBlock(CFTTextExt::kAfterLast, x, 0, kFrameWidth, kFrameHeight);
        }
        sw::TextAttributes look;
        look.setFont(sw::Font(QStringLiteral("DejaVuSans"), 10));
        const QString paragraph = QStringLiteral(
            "Paragraph text of about one hundred and fifty characters, set in ten points, flowing "
            "through four frames around two obstacles.\n");
        text.GetTextBlock()->getContents()->setAttributedString(
            sw::AttributedString(paragraph.repeated(kParagraphs), look));
        ellipse = std::make_unique<Obstacle>(ellipseOutline(QPointF(250, 400), 120, 80), kWrapLargerSide);
        const double x3 = 2 * (kFrameWidth + kFrameGap);
        band =
            std::make_unique<Obstacle>(rectOutline(x3 - 10, 1200, kFrameWidth + 20, 60), kWrapNoTextBeside);
        side.list = {&text, ellipse.get(), band.get()};
        redraw();
    }

    // What Draw does to every frame before it paints, then layout to the end.
    void redraw()
    {
        for (int i = 0; i < text.blockCount(); ++i) {
            CFTTextBlock* frame = text.getBlockAtPos(i);
            frame->textBlock().invalidateLayout(&side, frame->GetOriginX(), frame->GetOriginY(),
                                                frame->GetSizeX(), frame->GetSizeY(), frame->GetAngle());
        }
        text.getLayoutManager()->ensureLayout();
    }

    CFTTextExt text;
    std::unique_ptr<Obstacle> ellipse;
    std::unique_ptr<Obstacle> band;
    Side side;
};

void BM_LinkedTextTypeAndRedraw(benchmark::State& state)
{
    Scene scene;
    sw::TextStorage& storage = *scene.text.GetTextBlock()->getContents();
    const sw::TextAttributes look = storage.attributesAt(0);
    if (scene.text.getLayoutManager()->hasOverflow())
        state.SkipWithError("the frames do not hold the text");
    for (auto _ : state) {
        storage.insert(10, sw::AttributedString(QStringLiteral("x"), look));
        scene.redraw();
    }
}
BENCHMARK(BM_LinkedTextTypeAndRedraw)->Unit(benchmark::kMillisecond);

void BM_LinkedTextRedrawUnchanged(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state)
        scene.redraw();
}
BENCHMARK(BM_LinkedTextRedrawUnchanged)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The canvas's part while a linked text is edited: the keys go to one editor.
class EditingHost : public sw::TextEditingHost
{
public:
    void addTextEditor(sw::TextEditor*) override {}
    void removeTextEditor(sw::TextEditor*) override {}
    void makeFirstResponder(sw::TextEditor* editor) override { responder = editor; }
    sw::TextEditor* firstResponder() const override { return responder; }
    sw::UndoManager* undoManager() const override { return &undo; }

    sw::TextEditor* responder = nullptr;
    mutable sw::UndoManager undo;
};

} // namespace

// One character typed through the editor into frame 1 of ten 200 × 150 frames
// filled with 10-point text, with the layout of what changed.
void BM_LinkedTextTypeThroughEditor(benchmark::State& state)
{
    bench::ensureApplication();
    CFTTextExt text;
    text.InitWithOneTextBlockHavingOrigin({.x = 0, .y = 0, .width = 200, .height = 150});
    for (int i = 1; i < 10; ++i)
        text.pushTextBlock(CFTTextExt::kAfterLast, i * 220.0, 0, 200, 150);
    sw::TextAttributes look;
    look.setFont(sw::Font(QStringLiteral("DejaVuSans"), 10));
    const QString paragraph =
        QStringLiteral("Ten-point text that fills ten linked frames of two hundred by one "
                       "hundred and fifty points each.\n");
    text.GetTextBlock()->getContents()->setAttributedString(
        sw::AttributedString(paragraph.repeated(60), look));
    EditingHost host;
    text.startEditText(nullptr, &host, 5, 5);
    sw::LayoutManager* layout = text.getLayoutManager();
    layout->ensureLayout();
    if (!layout->hasOverflow())
        state.SkipWithError("the text does not fill the frames");
    sw::TextEditor* editor = host.responder;
    editor->setSelectedRange(sw::TextRange(20, 0));
    QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    for (auto _ : state) {
        editor->keyPress(&key);
        layout->ensureLayout();
    }
    text.endEditText(nullptr);
}
BENCHMARK(BM_LinkedTextTypeThroughEditor)->Unit(benchmark::kMicrosecond);
