// Audio tags: a folder of 10,000 small tagged files of every kind (a third with
// covers), as the audio-folder import reads them, and one tag of a 4 GiB sparse
// file (only its head is read).
#include "import/AudioTagReader.h"
#include "tests/import/AudioFixtures.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Times the audio tag reader on a large set of small files and on one huge file. The set is
// written by cycling through the fixture samples on the first call and then shared, so its cost
// stays out of the timed loop. The huge file is made anew, ahead of the loop, each time its
// benchmark function is entered.
struct Folder
{
    QTemporaryDir dir;
    QStringList paths;
};

const Folder& tenThousandFiles()
{
    static const Folder* folder = [] {
        auto* made = new Folder;
        const auto samples = sw::test::audio::sampleFiles();
        for (int i = 0; i < 10000; ++i) {
            // The samples are reused in turn. The number in front of the sample's name keeps the
            // paths distinct, and the name's own ending is kept.
            const auto& [name, bytes] = samples[i % samples.size()];
            made->paths.append(made->dir.filePath(QString::number(i) + name));
            QFile file(made->paths.last());
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                qFatal("cannot write %s", qPrintable(made->paths.last()));
        }
        return made;
    }();
    return *folder;
}

void BM_TagsOfTenThousandFiles(benchmark::State& state)
{
    const Folder& folder = tenThousandFiles();
    for (auto _ : state) {
        qsizetype pictures = 0;
        // A tag without "Images" yields an invalid QVariant, whose list is empty, so that file
        // adds 0.
        for (const QString& path : folder.paths)
            pictures += sw::getDataFromID3Tag(path).value(QStringLiteral("Images")).toList().size();
        benchmark::DoNotOptimize(pictures);
    }
    // Items are files, so the reported rate is files per second rather than passes per second.
    state.SetItemsProcessed(state.iterations() * folder.paths.size());
}
BENCHMARK(BM_TagsOfTenThousandFiles)->Unit(benchmark::kMillisecond);

void BM_TagOfFourGiBSparseFile(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.mp3"));
    const QByteArray head = sw::test::audio::sampleFiles()[1].second; // ID3v2.3 with a cover
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The cast comes before the shift because 4 << 30 (4,294,967,296) does not fit an int. Growing
    // the file with ftruncate writes no data, and pwrite at offset 0 then fills in the head
    // without changing the size. After SkipWithError the loop below runs no pass.
    if (fd < 0 || ::ftruncate(fd, off_t(4) << 30) != 0 ||
        ::pwrite(fd, head.constData(), head.size(), 0) != head.size())
        state.SkipWithError("cannot make the sparse file");
    ::close(fd);
    for (auto _ : state)
        benchmark::DoNotOptimize(sw::getDataFromID3Tag(path));
}
BENCHMARK(BM_TagOfFourGiBSparseFile)->Unit(benchmark::kMicrosecond);

} // namespace
