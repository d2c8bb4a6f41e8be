// Keyword search of the clip art over the index the build made from the full
// manifest: text to sorted items (exact query, widened query, both sorted), for
// a narrow query and for one that hits every picture.
#include "catalogues/CCSwishIndexer.h"

#include <QFile>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

const sw::CCSwishIndexer* indexer()
{
    static const std::unique_ptr<sw::CCSwishIndexer> index =
        sw::CCSwishIndexer::initWithIndex(QStringLiteral(SW_CLIPART_INDEX));
    return index.get();
}

// Every picture's words hold its category.
QString everyCategory()
{
    QStringList words;
    QFile manifest(QStringLiteral(SW_CLIPART_MANIFEST));
    manifest.open(QIODevice::ReadOnly);
    while (!manifest.atEnd()) {
        const QString category = QString::fromUtf8(manifest.readLine()).split(u'\t').value(2);
        const QString word = category.section(u' ', 0, 0).toLower();
        if (!word.isEmpty() && !words.contains(word))
            words.append(word);
    }
    return words.join(QStringLiteral(" or "));
}

void search(benchmark::State& state, const QString& text)
{
    const sw::CCSwishIndexer* index = indexer();
    if (!index) {
        state.SkipWithError("no clip-art index");
        return;
    }
    qsizetype found = 0;
    for (auto _ : state) {
        const QVariantList items = index->searchText(text);
        found = items.size();
        benchmark::DoNotOptimize(items);
    }
    state.counters["items"] = double(found);
}

void BM_ClipartSearchNarrow(benchmark::State& state)
{
    search(state, QStringLiteral("red car"));
}
BENCHMARK(BM_ClipartSearchNarrow)->Unit(benchmark::kMillisecond);

void BM_ClipartSearchEveryPicture(benchmark::State& state)
{
    search(state, everyCategory());
}
BENCHMARK(BM_ClipartSearchEveryPicture)->Unit(benchmark::kMillisecond);

} // namespace
