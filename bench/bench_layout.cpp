// Laying out long texts through containers: the whole text, with hyphenation,
// and again after typing and deleting a character at its end (one paragraph
// laid out again) or at its start (all of them).
#include "platform/text/Font.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

#include "BenchApplication.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// The newline at the end makes each copy a paragraph of its own, so the number of copies in a text
// is its number of paragraphs.
const QString kParagraph = QStringLiteral(
    "The representation of extraordinary information requires considerable understanding of typographical "
    "conventions; professional compositors traditionally hyphenated unmanageable words.\n");

struct Setup
{
    std::shared_ptr<sw::TextStorage> storage;
    sw::LayoutManager layout;
    // The layout manager is handed raw pointers to these containers. Holding each through a
    // unique_ptr keeps its address fixed while the vector grows.
    std::vector<std::unique_ptr<sw::TextContainer>> containers;

    explicit Setup(int paragraphs, float hyphenation = 0)
    {
        ensureApplication();
        sw::TextAttributes look;
        look.setFont(sw::Font(QStringLiteral("DejaVuSans"), 12));
        QString text;
        for (int i = 0; i < paragraphs; ++i)
            text += kParagraph;
        storage = std::make_shared<sw::TextStorage>(sw::AttributedString(text, look));
        layout.setTextStorage(storage);
        layout.setHyphenationFactor(hyphenation);
        // Frames of a label: 20 lines each, enough of them for the whole text.
        for (int i = 0; i < paragraphs; ++i) {
            // 280 points for 20 lines allows 14 points a line for the 12-point text. One container
            // a paragraph makes their number grow with the text.
            containers.push_back(std::make_unique<sw::TextContainer>(QSizeF(200, 280)));
            layout.addTextContainer(containers.back().get());
        }
    }
};

void BM_LayOut(benchmark::State& state)
{
    Setup setup(int(state.range(0)));
    for (auto _ : state) {
        // Without this, passes after the first would ask for the layout of text already laid out.
        setup.layout.invalidateAllLayout();
        setup.layout.ensureLayout();
        benchmark::DoNotOptimize(setup.layout.firstUnlaidCharacterIndex());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LayOut)->Arg(10)->Arg(100)->Complexity();

void BM_LayOutHyphenated(benchmark::State& state)
{
    // The factor is the only difference from BM_LayOut, so the gap between the two times is the
    // cost of hyphenating.
    Setup setup(int(state.range(0)), 0.9f);
    for (auto _ : state) {
        setup.layout.invalidateAllLayout();
        setup.layout.ensureLayout();
        benchmark::DoNotOptimize(setup.layout.firstUnlaidCharacterIndex());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LayOutHyphenated)->Arg(10)->Arg(100)->Complexity();

void BM_TypeAtEnd(benchmark::State& state)
{
    Setup setup(int(state.range(0)));
    // The first full layout is done before the loop, so that only the edits and what they cause
    // are timed.
    setup.layout.ensureLayout();
    for (auto _ : state) {
        // One before the end is just ahead of the final newline, so the character joins the last
        // paragraph. With a length of 100 it goes in at 99, the length becomes 101, and the
        // deletion below takes 101 - 2 = 99 out again.
        setup.storage->insert(setup.storage->length() - 1, QStringLiteral("x"));
        setup.layout.ensureLayout();
        setup.storage->deleteCharacters(sw::TextRange(setup.storage->length() - 2, 1));
        setup.layout.ensureLayout();
    }
}
BENCHMARK(BM_TypeAtEnd)->Arg(100);

void BM_TypeAtStart(benchmark::State& state)
{
    Setup setup(int(state.range(0)));
    setup.layout.ensureLayout();
    for (auto _ : state) {
        setup.storage->insert(0, QStringLiteral("x"));
        setup.layout.ensureLayout();
        // Takes the typed character out again, so every pass starts from the same text. One pass
        // is therefore two edits and two layouts.
        setup.storage->deleteCharacters(sw::TextRange(0, 1));
        setup.layout.ensureLayout();
    }
}
BENCHMARK(BM_TypeAtStart)->Arg(100);

} // namespace
