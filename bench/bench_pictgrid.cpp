// The thumbnail grid's refill with 10,000 pictures of a folder: every name is
// checked on disk, references and captions made, rows laid out.
#include "catalogues/CCPictGridModel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QVariantList>

#include <benchmark/benchmark.h>

namespace {

constexpr int kPictures = 10000;

struct Folder
{
    QTemporaryDir dir;
    QVariantList items;
};

const Folder& folder()
{
    static const std::unique_ptr<Folder> made = [] {
        auto folder = std::make_unique<Folder>();
        for (int i = 0; i < kPictures; ++i) {
            // Five hundred pictures to a category make 20 subfolders; i = 1234 gives "Category
            // 2/Picture 1234.jpg".
            const QString name = QStringLiteral("Category %1/Picture %2.jpg").arg(i / 500).arg(i);
            // Opening a file does not create its directory, so the part before the slash is made
            // first; mkpath also succeeds when it already exists.
            QDir().mkpath(folder->dir.filePath(name.section(u'/', 0, 0)));
            // Opening for writing creates an empty file, and the temporary object closes it at the
            // end of the statement. Empty is enough here, as the model is measured on names and
            // not on decoded pictures.
            QFile(folder->dir.filePath(name)).open(QIODevice::WriteOnly);
            folder->items.append(
                QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("hint"), QString()}});
        }
        return folder;
    }();
    return *made;
}

void BM_PictGridRefill(benchmark::State& state)
{
    const Folder& pictures = folder();
    sw::CCPictGridModel grid;
    // The width is given before the first refill, so every iteration lays out its rows for the
    // same matrix.
    grid.fitMatrixWithSize({320, 600}, {0, 0}, false);
    for (auto _ : state) {
        grid.changeBySearch(pictures.items, pictures.dir.path());
        benchmark::DoNotOptimize(grid.imagesCount());
    }
    state.counters["pictures"] = grid.imagesCount();
}
BENCHMARK(BM_PictGridRefill)->Unit(benchmark::kMillisecond);

} // namespace
