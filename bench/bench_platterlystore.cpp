// The disc-catalogue reader over a generated store of 100 discs with 1,000 files
// each, catalogued disc by disc as the cataloguing program writes them: time per
// read and the memory the answer takes per file (what the row cap is sized by).
#include "BenchMemory.h"
#include "GeneratedFile.h"
#include "plugin/PlatterlyStore.h"

#include <QFile>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

using sw::bench::GeneratedFile;
using sw::bench::generateFile;
using sw::bench::statusKilobytes;

// Times reading a disc catalogue back from an SQLite file and works out how much resident memory
// the result takes per file. The store comes from one writer callback, run on first use and
// outside the timed loop, and later calls in the same process share its path. Both constants shape
// the inserted rows and also divide the measurements, so changing either keeps the per-file
// figures consistent.
constexpr int kDiscs = 100;
constexpr int kFilesPerDisc = 1000;

bool writeStore(const QString& path)
{
    sqlite3* db = nullptr;
    bool ok =
        sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK &&
        sqlite3_exec(db,
                     "CREATE TABLE ZDISC (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, "
                     "ZNAME VARCHAR);"
                     "CREATE TABLE ZFILE (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, "
                     "ZDISC INTEGER, ZCREATIONDATE TIMESTAMP, ZMODIFICATIONDATE TIMESTAMP, ZNAME VARCHAR, "
                     "ZPATH VARCHAR);"
                     "CREATE INDEX ZFILE_ZDISC_INDEX ON ZFILE (ZDISC); BEGIN",
                     nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* disc = nullptr;
    sqlite3_stmt* file = nullptr;
    // The bare ? is parameter 1, so the key and the ?1 in the name come from a single bind: disc 7
    // is stored as "Backup 007".
    ok = ok && sqlite3_prepare_v2(db, "INSERT INTO ZDISC VALUES (?, 1, 1, printf('Backup %03d', ?1))", -1,
                                  &disc, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_prepare_v2(
                   db,
                   "INSERT INTO ZFILE VALUES (?1, 2, 1, ?2, 600000000.25 + ?1, 600000100.5 + ?1, "
                   "printf('photo %06d.jpg', ?1), printf('/Pictures/2019/Holiday/photo %06d.jpg', ?1))",
                   -1, &file, nullptr) == SQLITE_OK;
    for (int d = 1; ok && d <= kDiscs; ++d) {
        sqlite3_bind_int(disc, 1, d);
        ok = sqlite3_step(disc) == SQLITE_DONE && sqlite3_reset(disc) == SQLITE_OK;
        for (int f = 1; ok && f <= kFilesPerDisc; ++f) {
            // Numbering runs on across discs so that the primary key stays unique: disc 2, file 3
            // gets (2 - 1) * 1000 + 3 = 1003.
            sqlite3_bind_int(file, 1, (d - 1) * kFilesPerDisc + f);
            sqlite3_bind_int(file, 2, d);
            ok = sqlite3_step(file) == SQLITE_DONE && sqlite3_reset(file) == SQLITE_OK;
        }
    }
    // Finalizing comes before the close, since sqlite3_close refuses a connection with open
    // statements. Null statements are ignored, so a failure in an earlier step can fall through to
    // here.
    sqlite3_finalize(disc);
    sqlite3_finalize(file);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

const GeneratedFile& store()
{
    static const std::unique_ptr<GeneratedFile> written =
        generateFile(QStringLiteral("Spinfolio.sqlite"), writeStore);
    return *written;
}

void BM_PlatterlyStoreRead(benchmark::State& state)
{
    const GeneratedFile& file = store();
    // The process's first read is the honest one for memory: later ones reuse
    // what the allocator kept.
    static double bytesPerFile = 0;
    for (auto _ : state) {
        const qint64 before = statusKilobytes("VmRSS");
        std::optional<QVariantMap> catalogue = cipx::PlatterlyStore::read(file.path);
        if (!catalogue)
            state.SkipWithError("read failed");
        // Taken while catalogue still holds the result; zero marks the figure as not yet measured.
        // Growth of 50,000 kB would give 50,000 * 1024 / 100,000 = 512 bytes per file.
        if (bytesPerFile == 0)
            bytesPerFile = double(statusKilobytes("VmRSS") - before) * 1024 / (kDiscs * kFilesPerDisc);
        benchmark::DoNotOptimize(catalogue);
    }
    state.SetItemsProcessed(state.iterations() * kDiscs * kFilesPerDisc);
    state.counters["first_read_bytes_per_file"] = bytesPerFile;
}
BENCHMARK(BM_PlatterlyStoreRead)->Unit(benchmark::kMillisecond);

} // namespace
