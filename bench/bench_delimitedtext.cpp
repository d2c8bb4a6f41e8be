// The delimited-text parser over a generated 10 MB, 100,000-row CSV file with
// quoted fields, doubled quotes and a header row.
#include "import/CCDDelimitedText.h"

#include <QByteArray>

#include <benchmark/benchmark.h>

namespace {

// Built on the first call and kept for the rest of the process, so every caller shares one buffer
// and the returned reference stays valid.
const QByteArray& csv()
{
    static const QByteArray text = [] {
        QByteArray out = "Name,Artist,Album,Year,Time,Genre,Comments,Location\r\n";
        for (int row = 0; row < 100000; ++row) {
            const QByteArray n = QByteArray::number(row);
            // Row 12 reads "Song 12, live",Artist 12,Album 1,1972,3:22,Rock,"Said ""hi"" in
            // Café",/Music/12.mp3: the comma in the first field must not split it.
            out += "\"Song " + n + ", live\",Artist " + n + ",Album " + QByteArray::number(row / 12) + "," +
                   QByteArray::number(1960 + row % 60) + ",3:" + QByteArray::number(10 + row % 50) +
                   ",Rock,\"Said \"\"hi\"\" in Café\",/Music/" + n + ".mp3\r\n";
        }
        return out;
    }();
    return text;
}

void BM_DelimitedTextParse(benchmark::State& state)
{
    // Fetched before the loop, so generating the text is not timed.
    const QByteArray& bytes = csv();
    int records = 0;
    for (auto _ : state) {
        // A new parser in each iteration, so no pass can reuse an earlier one's records.
        sw::CCDDelimitedText parser(bytes);
        records = parser.recordsCount();
        benchmark::DoNotOptimize(records);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["file_MB"] = double(bytes.size()) / 1e6;
    state.counters["records"] = records;
}
BENCHMARK(BM_DelimitedTextParse)->Unit(benchmark::kMillisecond);

} // namespace
