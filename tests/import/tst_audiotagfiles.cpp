// Audio tags read from files: only the pieces that hold tags are read (a 4 GiB
// file costs a few kilobytes), covers keep their range of the file, anything but
// a regular file is refused at once, and readers on several threads agree.
#include "AudioFixtures.h"
#include "AudioTestSupport.h"
#include "TestSupport.h"
#include "import/AudioTagReader.h"
#include "import/FileByteSource.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace sw;
using namespace sw::test::audio;

namespace {

// Runs the tag reader on real files in a temporary folder, to check what it reads from disk and
// what it refuses. Two tests lay out sparse files of 4 GiB and more and pass them through
// RecordingSource, which counts the bytes taken, so reading the whole file would fail them. Others
// shrink a file after its record was made, offer paths that are no regular files, or compare a run
// on four threads with a run on one. The cast comes before the shift because 4 << 30 does not fit
// in a 32-bit int.
constexpr qint64 kFourGiB = qint64(4) << 30;

// Counts what a reader takes from the file.
class RecordingSource : public ByteSource
{
public:
    // Takes over the inner source, which must not be null: size, readAt and filePath go straight
    // to it.
    explicit RecordingSource(std::unique_ptr<ByteSource> inner) : m_inner(std::move(inner)) {}
    qint64 size() const override { return m_inner->size(); }
    qint64 readAt(qint64 offset, char* out, qint64 length) override
    {
        const qint64 got = m_inner->readAt(offset, out, length);
        // A negative result reports a failure and must not lower the count. A range read twice
        // counts twice.
        m_bytesRead += std::max<qint64>(got, 0);
        return got;
    }
    QString filePath() const override { return m_inner->filePath(); }
    qint64 bytesRead() const { return m_bytesRead; }

private:
    std::unique_ptr<ByteSource> m_inner;
    qint64 m_bytesRead = 0;
};

// A sparse file: the pieces at their offsets, holes between, `size` bytes in all.
bool writeSparse(const QString& path, const QList<QPair<qint64, QByteArray>>& pieces, qint64 size)
{
    // O_TRUNC drops the content of an earlier file, so old bytes can't show up in the holes.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    // Sets the length before writing. The pieces are then written inside it and the rest stays a
    // hole that reads as zeros and takes up next to no disk space.
    bool ok = ::ftruncate(fd, off_t(size)) == 0;
    // After a failed write the remaining ones are skipped, but the loop still runs out and the
    // descriptor is closed below.
    for (const auto& [offset, bytes] : pieces)
        ok = ok && ::pwrite(fd, bytes.constData(), size_t(bytes.size()), off_t(offset)) == bytes.size();
    ::close(fd);
    return ok;
}

// The file is closed as the function returns, so a reader that opens the path afterwards finds the
// bytes.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// The tests share one folder for the life of the object, so their file names must differ;
// "missing" also relies on no other test creating missing.mp3.
class TestAudioTagFiles : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row, and a failure here keeps
    // that test from running.
    void init() { QVERIFY(m_dir.isValid()); }

    void sparseMp3ReadsTheTagOnly()
    {
        const QByteArray cover = png(30, 20);
        const QList<QByteArray> frames = {textFrame(3, "TIT2", "Huge"),
                                          frame(3, "APIC", apicData(0, QByteArray(1, 0), cover))};
        // The tag is first built without padding to measure it, then again with the padding that
        // brings it to 4096 bytes.
        const QByteArray id3 = tag(3, frames, 0, int(4096 - tag(3, frames).size()));
        QCOMPARE(id3.size(), 4096);
        const QString path = m_dir.filePath("huge.mp3");
        // After the one frame header the file is a hole up to 4 GiB.
        QVERIFY(writeSparse(path, {{0, id3 + mpegFrame({})}}, kFourGiB));

        RecordingSource source(FileByteSource::open(path));
        const QVariantMap record = readAudioTags(source, path);
        // 200 KiB leaves room for the tag, a look for audio and a look at the end of the file, and
        // is far below the size of the file.
        QVERIFY2(source.bytesRead() < 200 * 1024, QByteArray::number(source.bytesRead()));
        QCOMPARE(record.value("Name").toString(), QStringLiteral("Huge"));
        // A lone frame header before zeros is no audio: no length is made up from it.
        QVERIFY(!record.contains("BitRate"));
        QVERIFY(!record.contains("Total Time"));

        const QList<TagPicture> found = pictures(record);
        QCOMPARE(found.size(), 1);
        // The picture keeps its range of the file instead of a copy; data() below reads the bytes
        // back through the path.
        QVERIFY(found[0].isStoredInFile());
        QCOMPARE(found[0].filePath(), path);
        // The tag starts at offset 0, so a position in id3 is also a position in the file.
        QCOMPARE(found[0].fileOffset(), id3.indexOf(cover));
        QCOMPARE(found[0].data(), cover);
        QVERIFY(found[0].toImage());
    }

    void mp4MoovAfterHugeMdat()
    {
        const QByteArray cover = jpeg(12, 6);
        // 4 GiB is one more than a 32-bit size can hold, so the box needs the 64-bit form.
        const QByteArray head = ftyp() + largeBoxHeader("mdat", quint64(kFourGiB));
        // 44,100 samples of 60 at 44.1 kHz last 60 s.
        const QByteArray tail = moov({item("nam", "Late"), item("covr", cover, 13)}, {44100, {{44100, 60}}});
        const QString path = m_dir.filePath("late.m4p");
        // The content of mdat is left as a hole; moov begins right after it.
        QVERIFY(writeSparse(path, {{0, head}, {head.size() + kFourGiB, tail}},
                            head.size() + kFourGiB + tail.size()));

        RecordingSource source(FileByteSource::open(path));
        const QVariantMap record = readAudioTags(source, path);
        QVERIFY2(source.bytesRead() < 200 * 1024, QByteArray::number(source.bytesRead()));
        QCOMPARE(record.value("Name").toString(), QStringLiteral("Late"));
        QCOMPARE(record.value("Total Time").toString(), QStringLiteral("1:00"));
        const QList<TagPicture> found = pictures(record);
        QCOMPARE(found.size(), 1);
        // This offset is past 4 GiB, so it comes out wrong if it passes through 32 bits anywhere
        // on the way.
        QCOMPARE(found[0].fileOffset(), head.size() + kFourGiB + tail.indexOf(cover));
        QCOMPARE(found[0].data(), cover);
    }

    void pictureOfAChangedFile()
    {
        const QByteArray cover = png();
        const QString path = m_dir.filePath("gone.mp3");
        QVERIFY(writeFile(path, tag(3, {frame(3, "APIC", apicData(0, QByteArray(1, 0), cover))})));
        const QList<TagPicture> found = pictures(getDataFromID3Tag(path));
        QCOMPARE(found.size(), 1);
        // The record is made first and the file cut afterwards. 20 bytes end with the tag header
        // and the first frame header, so the range of the cover is gone.
        QVERIFY(QFile::resize(path, 20));
        QVERIFY(found[0].data().isEmpty());
        QString error;
        // The error text has to name the file, as the picture is decoded long after the record was
        // read.
        QVERIFY(!found[0].toImage(&error));
        QVERIFY2(error.contains(path), qPrintable(error));
    }

    void notRegularFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("device") << "device";
        QTest::newRow("folder") << "folder";
        QTest::newRow("missing") << "missing";
    }
    // "missing" has no branch below, so nothing is made at its path. The device is a link to
    // /dev/zero, which would deliver bytes without end.
    void notRegularFiles()
    {
        QFETCH(QString, kind);
        const QString path = m_dir.filePath(kind + ".mp3");
        if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == "device")
            QVERIFY(QFile::link("/dev/zero", path));
        else if (kind == "folder")
            QVERIFY(QDir().mkpath(path));
        // A FIFO with no writer would block a plain open for ever.
        QCOMPARE(getDataFromID3Tag(path), QVariantMap());
        QString error;
        QVERIFY(!FileByteSource::open(path, &error));
        QVERIFY2(error.contains(path), qPrintable(error));
    }

    void regularFile()
    {
        const QString path = m_dir.filePath("plain.mp3");
        QVERIFY(writeFile(path, QByteArray(20, 'x')));
        // Without a tag or audio the record still holds the path, whereas a refused file gives an
        // empty map.
        QCOMPARE(getDataFromID3Tag(path), QVariantMap({{"Path", path}}));
    }

    void fourThreadsAgreeWithOne()
    {
        QStringList paths;
        const auto samples = sampleFiles();
        // The number before each name keeps the ten copies apart in one folder.
        for (int copy = 0; copy < 10; ++copy)
            for (const auto& [name, bytes] : samples) {
                paths.append(m_dir.filePath(QString::number(copy) + name));
                QVERIFY(writeFile(paths.last(), bytes));
            }
        QList<QVariantMap> single;
        for (const QString& path : paths)
            single.append(getDataFromID3Tag(path));
        // Makes sure that pictures are part of the comparison, not just text.
        QVERIFY(std::any_of(single.begin(), single.end(),
                            [](const QVariantMap& r) { return r.contains("Images"); }));

        // Sized before the threads start: each thread assigns to elements of its own, so no lock
        // is needed, while appending could move the list under the others.
        QList<QVariantMap> parallel(paths.size());
        std::atomic<int> next{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&] {
                // next++ hands out each index once over the four threads. A thread stops at the
                // first index past the end, so next finishes above the size.
                for (int i = next++; i < paths.size(); i = next++)
                    parallel[i] = getDataFromID3Tag(paths[i]);
            });
        // The results may be compared only after the joins, when no thread writes to them.
        for (std::thread& thread : threads)
            thread.join();
        QCOMPARE(parallel, single);
    }

    // The fuzzer's seeds, written only when asked for:
    // SW_AUDIOTAGS_CORPUS=fuzz/corpus/audiotags build/tests/tests_import tst_audiotagfiles writeFuzzSeeds
    void writeFuzzSeeds()
    {
        const QString folder = qEnvironmentVariable("SW_AUDIOTAGS_CORPUS");
        // Unset and empty are treated alike, so a normal run skips this and writes nothing outside
        // its own folder.
        if (folder.isEmpty())
            QSKIP("SW_AUDIOTAGS_CORPUS names no folder to write the seeds to");
        QVERIFY(QDir().mkpath(folder));
        for (const auto& [name, bytes] : sampleFiles())
            QVERIFY(writeFile(QDir(folder).filePath(name), bytes));
    }

private:
    // Deletes the folder with its files when the test object goes away.
    QTemporaryDir m_dir;
};

SW_TEST(TestAudioTagFiles)
#include "tst_audiotagfiles.moc"
