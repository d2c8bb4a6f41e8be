// Laying out long texts through containers: the whole text, with hyphenation,
// and again after typing and deleting a character at its end or at its start
// (one paragraph laid out again, the others taken back as they were); then a
// text laid out side by side with QTextDocument, and typing in its middle.
#include "BenchApplication.h"
#include "platform/text/Font.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/LayoutUnits.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <memory>
#include <vector>

namespace {

const QString kParagraph = QStringLiteral(
    "The representation of extraordinary information requires considerable understanding of typographical "
    "conventions; professional compositors traditionally hyphenated unmanageable words.\n");

struct Setup
{
    std::shared_ptr<sw::TextStorage> storage;
    sw::LayoutManager layout;
    std::vector<std::unique_ptr<sw::TextContainer>> containers;

    explicit Setup(int paragraphs, float hyphenation = 0)
    {
        bench::ensureApplication();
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
            containers.push_back(std::make_unique<sw::TextContainer>(QSizeF(200, 280)));
            layout.addTextContainer(containers.back().get());
        }
    }
};

void BM_LayOut(benchmark::State& state)
{
    Setup setup(int(state.range(0)));
    for (auto _ : state) {
        setup.layout.invalidateAllLayout();
        setup.layout.ensureLayout();
        benchmark::DoNotOptimize(setup.layout.firstUnlaidCharacterIndex());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LayOut)->Arg(10)->Arg(100)->Complexity();

void BM_LayOutHyphenated(benchmark::State& state)
{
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
    setup.layout.ensureLayout();
    for (auto _ : state) {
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
        setup.storage->deleteCharacters(sw::TextRange(0, 1));
        setup.layout.ensureLayout();
    }
}
BENCHMARK(BM_TypeAtStart)->Arg(100);

// Side by side with QTextDocument: the same 200 paragraphs of 170 characters in the same
// font, 300 pt wide, without hyphenation, laid out afresh; then one character typed into
// paragraph 100 (and taken out again), which lays out again only what changed.
const QString kComparisonParagraph = QStringLiteral(
    "Sleeves and inlays are printed from the same design, so that the text of a booklet page wraps "
    "exactly as it does on screen; a label keeps its lines when printers change.\n");
constexpr int kComparisonParagraphs = 200;
constexpr qreal kComparisonWidth = 300;

QString comparisonText()
{
    return kComparisonParagraph.repeated(kComparisonParagraphs);
}

struct Comparison
{
    std::shared_ptr<sw::TextStorage> storage;
    sw::LayoutManager layout;
    // One container for the whole text; padding off, so that lines are as wide as Qt's.
    sw::TextContainer container{QSizeF(kComparisonWidth, sw::TextContainer::kUnlimited)};

    Comparison()
    {
        bench::ensureApplication();
        sw::TextAttributes look;
        look.setFont(comparisonFont());
        storage = std::make_shared<sw::TextStorage>(sw::AttributedString(comparisonText(), look));
        container.setLineFragmentPadding(0);
        layout.setTextStorage(storage);
        layout.addTextContainer(&container);
    }
    static sw::Font comparisonFont() { return sw::Font(QStringLiteral("DejaVuSans"), 12); }
};

void BM_LayOutFresh(benchmark::State& state)
{
    Comparison comparison;
    for (auto _ : state) {
        comparison.layout.invalidateAllLayout();
        comparison.layout.ensureLayout();
    }
    state.counters["lines"] = double(comparison.layout.lineFragments().size());
}
BENCHMARK(BM_LayOutFresh)->Unit(benchmark::kMillisecond);

void BM_LayOutFreshQTextDocument(benchmark::State& state)
{
    bench::ensureApplication();
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultFont(sw::LayoutUnits::layoutFont(Comparison::comparisonFont()));
    QTextOption option = document.defaultTextOption();
    option.setUseDesignMetrics(true);
    document.setDefaultTextOption(option);
    document.setPlainText(comparisonText());
    document.setTextWidth(kComparisonWidth);
    for (auto _ : state) {
        document.markContentsDirty(0, document.characterCount());
        benchmark::DoNotOptimize(document.size());
    }
    int lines = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        lines += block.layout()->lineCount();
    state.counters["lines"] = lines;
}
BENCHMARK(BM_LayOutFreshQTextDocument)->Unit(benchmark::kMillisecond);

// From nothing: the text storage or document made from the plain text, then laid out.
void BM_LayOutNewText(benchmark::State& state)
{
    bench::ensureApplication();
    const QString text = comparisonText();
    sw::TextAttributes look;
    look.setFont(Comparison::comparisonFont());
    for (auto _ : state) {
        auto storage = std::make_shared<sw::TextStorage>(sw::AttributedString(text, look));
        sw::LayoutManager layout;
        sw::TextContainer container(QSizeF(kComparisonWidth, sw::TextContainer::kUnlimited));
        container.setLineFragmentPadding(0);
        layout.setTextStorage(storage);
        layout.addTextContainer(&container);
        layout.ensureLayout();
    }
}
BENCHMARK(BM_LayOutNewText)->Unit(benchmark::kMillisecond);

void BM_LayOutNewTextQTextDocument(benchmark::State& state)
{
    bench::ensureApplication();
    const QString text = comparisonText();
    const QFont font = sw::LayoutUnits::layoutFont(Comparison::comparisonFont());
    for (auto _ : state) {
        QTextDocument document;
        document.setDocumentMargin(0);
        document.setDefaultFont(font);
        QTextOption option = document.defaultTextOption();
        option.setUseDesignMetrics(true);
        document.setDefaultTextOption(option);
        document.setPlainText(text);
        document.setTextWidth(kComparisonWidth);
        benchmark::DoNotOptimize(document.size());
    }
}
BENCHMARK(BM_LayOutNewTextQTextDocument)->Unit(benchmark::kMillisecond);

// Per edit: a character typed in the middle of paragraph 100, or taken out again.
void BM_RelayOutAfterTyping(benchmark::State& state)
{
    Comparison comparison;
    comparison.layout.ensureLayout();
    const int at = 100 * int(kComparisonParagraph.size()) + 60;
    for (auto _ : state) {
        comparison.storage->insert(at, QStringLiteral("x"));
        comparison.layout.ensureLayout();
        comparison.storage->deleteCharacters(sw::TextRange(at, 1));
        comparison.layout.ensureLayout();
    }
    state.SetItemsProcessed(state.iterations() * 2);
    state.counters["us_per_edit"] = benchmark::Counter(
        double(state.iterations()) * 2 / 1e6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RelayOutAfterTyping)->Unit(benchmark::kMicrosecond);

} // namespace
