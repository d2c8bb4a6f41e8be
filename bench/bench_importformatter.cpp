// The record formatter over a pane's worth of records (400 tracks, 399 text-file
// rows of 30 columns), and laying the formatted lines out in the import preview,
// where records joined by "\n" never wrap.
#include "BenchApplication.h"
#include "import/DataTextPreview.h"
#include "import/ImportRecordFormatter.h"
#include "platform/text/Font.h"
#include "platform/text/LayoutManager.h"

#include <QStringList>
#include <QVariantList>

#include <benchmark/benchmark.h>

namespace {

// Times the formatter on two fixed lists of records, and the preview's text layout on one
// formatted result. The lists are built once, on first use, and then shared by reference. The
// callers pass them in before the timed loop starts, so building them is never measured. Names
// repeat in cycles of 37 artists and 53 albums, but since 37 × 53 is 1961, no two of the 400
// tracks share both.
const QVariantList& tracks()
{
    static const QVariantList list = [] {
        QVariantList out;
        for (int i = 0; i < 400; ++i)
            out.append(QVariantMap{{"Name", QStringLiteral("Track title number %1").arg(i)},
                                   {"Artist", QStringLiteral("Artist %1").arg(i % 37)},
                                   {"Album", QStringLiteral("Album %1").arg(i % 53)},
                                   {"Total Time", QStringLiteral("%1:%2").arg(2 + i % 5).arg(10 + i % 50)},
                                   {"Track ID", i}});
        return out;
    }();
    return list;
}

const QVariantList& textFileRows()
{
    static const QVariantList list = [] {
        QStringList columns;
        for (int c = 0; c < 30; ++c)
            columns.append(QStringLiteral("Column %1").arg(c));
        // The braces make the column names a single first entry, a header, and not 30 entries;
        // with the 399 rows the list has 400.
        QVariantList out{columns};
        for (int row = 0; row < 399; ++row) {
            // Each record also has a row number beside its 30 columns, so it holds 31 values.
            QVariantMap record{{"Row ID", row}};
            for (int c = 0; c < 30; ++c)
                record.insert(columns.at(c), QStringLiteral("r%1c%2").arg(row).arg(c));
            out.append(record);
        }
        return out;
    }();
    return list;
}

// The length is kept outside the loop for the counter, which shows how much text one pass
// produced.
void formatBenchmark(benchmark::State& state, const QVariantList& list, const QString& format)
{
    int length = 0;
    for (auto _ : state) {
        const sw::AttributedString text =
            ImportRecordFormatter::formatList(list, format, QStringLiteral("\n"));
        length = text.length();
        benchmark::DoNotOptimize(length);
    }
    state.counters["characters"] = length;
}

void BM_FormatNumberedTracks(benchmark::State& state)
{
    formatBenchmark(state, tracks(), QStringLiteral("#NO.\t#SN\t(#SD)"));
}
BENCHMARK(BM_FormatNumberedTracks)->Unit(benchmark::kMillisecond);

void BM_FormatGroupedArtistsAndAlbums(benchmark::State& state)
{
    formatBenchmark(state, tracks(), QStringLiteral("#GP#SA - #SL"));
}
BENCHMARK(BM_FormatGroupedArtistsAndAlbums)->Unit(benchmark::kMillisecond);

void BM_FormatAllFields(benchmark::State& state)
{
    formatBenchmark(state, textFileRows(), QStringLiteral("#NO\t#AF"));
}
BENCHMARK(BM_FormatAllFields)->Unit(benchmark::kMillisecond);

void BM_LayOutPreview(benchmark::State& state)
{
    // Fonts and layout need the application object, which the formatting benchmarks do without.
    bench::ensureApplication();
    sw::AttributedString text =
        ImportRecordFormatter::formatList(tracks(), QStringLiteral("#NO.\t#SN\t(#SD)"), QStringLiteral("\n"));
    sw::TextAttributes look;
    look.setFont(sw::Font(QStringLiteral("DejaVuSans"), 12));
    // The font is set over the whole text, so the layout measures one known face throughout.
    text.addAttributes(look, sw::TextRange(0, text.length()));
    DataTextPreview preview;
    preview.setViewWidth(260);
    preview.setDataText(text, QStringLiteral("#NO.\t#SN\t(#SD)"), QStringLiteral("\n"));
    for (auto _ : state) {
        // Without this, only the first iteration would lay anything out; later ones would find the
        // layout already complete.
        preview.layoutManager().invalidateAllLayout();
        preview.layoutManager().ensureLayout();
        benchmark::DoNotOptimize(preview.layoutManager().firstUnlaidCharacterIndex());
    }
    state.counters["lines"] = double(preview.layoutManager().lineFragments().size());
}
BENCHMARK(BM_LayOutPreview)->Unit(benchmark::kMillisecond);

} // namespace
