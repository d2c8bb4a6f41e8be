// The photo library's album database: a generated 40 MB XML file of 50,000
// images and 500 albums, loaded with its album tree (warm: the file is in the
// page cache after the first pass), and the memory the loaded state holds.
#include "BenchMemory.h"
#include "GeneratedFile.h"
#include "PhotoLibraryGenerator.h"
#include "catalogues/CiPhotoLibrary.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

using Database = sw::bench::GeneratedFile;

const Database& database()
{
    static const std::unique_ptr<Database> generated =
        sw::bench::generateFile(QStringLiteral("AlbumData.xml"),
                                [](const QString& path) { return sw::test::writePhotoLibrary(path); });
    return *generated;
}

void BM_PhotoLibraryLoad(benchmark::State& state)
{
    const Database& file = database();
    std::shared_ptr<const sw::CiPhotoLibrary> warm = sw::CiPhotoLibrary::load(file.path);
    warm.reset();
    double heldMB = 0;
    std::size_t albums = 0;
    for (auto _ : state) {
        ::malloc_trim(0);
        const qint64 before = sw::bench::statusKilobytes("VmRSS");
        std::shared_ptr<const sw::CiPhotoLibrary> library = sw::CiPhotoLibrary::load(file.path);
        if (!library) {
            state.SkipWithError("load failed");
            break;
        }
        state.PauseTiming();
        heldMB = double(sw::bench::statusKilobytes("VmRSS") - before) / 1024;
        albums = library->albums.size();
        library.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * file.size);
    state.counters["file_MB"] = double(file.size) / 1e6;
    state.counters["held_MB"] = heldMB;
    state.counters["held_per_file_byte"] = heldMB * 1024 * 1024 / double(file.size);
    state.counters["albums"] = double(albums);
}
BENCHMARK(BM_PhotoLibraryLoad)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace
