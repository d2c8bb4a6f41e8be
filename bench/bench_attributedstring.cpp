// Attributed strings of long texts with many runs: building, lookups, typing,
// restyling paragraph by paragraph, and processing batches in a text storage.
#include "platform/text/AttributeName.h"
#include "platform/text/AttributedString.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextStorage.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>

namespace {

const QString K = QStringLiteral("k");

// About `length` characters in runs of 10 (alternating values), a paragraph
// every 20 characters.
sw::AttributedString longText(int length)
{
    sw::AttributedString text;
    const QString piece = QStringLiteral("abcdefghi\n");
    for (int i = 0; i < length / 10; ++i)
        text.append(sw::AttributedString(piece, sw::TextAttributes{{K, i % 2}}));
    return text;
}

void BM_BuildByAppendingRuns(benchmark::State& state)
{
    for (auto _ : state) {
        sw::AttributedString text = longText(int(state.range(0)));
        benchmark::DoNotOptimize(text.runCount());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BuildByAppendingRuns)->Arg(10000)->Arg(100000)->Complexity();

void BM_AttributesAtRandomIndex(benchmark::State& state)
{
    const sw::AttributedString text = longText(int(state.range(0)));
    QRandomGenerator random(1);
    for (auto _ : state) {
        sw::TextRange range;
        benchmark::DoNotOptimize(text.attributesAt(int(random.bounded(text.length())), &range));
    }
}
BENCHMARK(BM_AttributesAtRandomIndex)->Arg(100000);

// One character typed at a random place, as plain text, in a storage.
void BM_TypeIntoStorage(benchmark::State& state)
{
    sw::TextStorage storage(longText(int(state.range(0))));
    QRandomGenerator random(2);
    const QString x = QStringLiteral("x");
    for (auto _ : state)
        storage.insert(int(random.bounded(storage.length())), x);
}
BENCHMARK(BM_TypeIntoStorage)->Arg(100000);

// Runs change(storage, paragraph, n) on every paragraph of a long text in one
// batch, timing the batch only.
template <class Change> void everyParagraph(benchmark::State& state, Change change)
{
    for (auto _ : state) {
        state.PauseTiming();
        sw::TextStorage storage(longText(int(state.range(0))));
        const auto paragraphs = storage.paragraphRanges({0, storage.length()});
        state.ResumeTiming();
        storage.beginEditing();
        int n = 0;
        for (const sw::TextRange& paragraph : paragraphs)
            change(storage, paragraph, n++);
        storage.endEditing();
        benchmark::DoNotOptimize(storage.runCount());
    }
    state.SetComplexityN(state.range(0));
}

// Every paragraph gets its own paragraph style (as spacing commands do).
void BM_StyleEveryParagraph(benchmark::State& state)
{
    everyParagraph(state, [](sw::TextStorage& storage, const sw::TextRange& paragraph, int n) {
        sw::ParagraphStyle style;
        style.setLineSpacing(n % 7);
        storage.addAttribute(sw::AttributeName::ParagraphStyle, QVariant::fromValue(style), paragraph);
    });
}
BENCHMARK(BM_StyleEveryParagraph)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(400000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// A marker inserted at the start of every paragraph (a list made of the text).
// The characters are one QString, so each insertion also moves the text after it.
void BM_InsertAtEveryParagraph(benchmark::State& state)
{
    const sw::AttributedString marker(QStringLiteral("\t1.\t"), sw::TextAttributes{{K, 9}});
    everyParagraph(state, [&marker](sw::TextStorage& storage, const sw::TextRange& paragraph, int n) {
        storage.insert(paragraph.location + n * marker.length(), marker);
    });
}
BENCHMARK(BM_InsertAtEveryParagraph)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(400000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_WalkRuns(benchmark::State& state)
{
    const sw::AttributedString text = longText(int(state.range(0)));
    for (auto _ : state) {
        int count = 0;
        text.enumerateRuns({0, text.length()},
                           [&count](const sw::TextAttributes&, const sw::TextRange&) { ++count; });
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_WalkRuns)->Arg(100000);

} // namespace
