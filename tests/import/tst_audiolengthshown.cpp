// Lengths as Rhythmbox 3.4.6, K3b 22.12.3 and Brasero 3.12.3 show them, of
// audio encoders wrote (tests/fixtures/audio/make-lengths.sh,
// tests/fixtures/discprojects/make-freeformat.sh and make-xinglie.sh) and of
// MP3 files built byte by byte around it: the disc-project reader and the
// audio-folder sheet measure each file the same way.
#include "AudioFixtures.h"
#include "MusicFolderFixture.h"
#include "TestSupport.h"
#include "import/AudioTagReader.h"
#include "import/CCDMusicFolderItem.h"
#include "import/DiscBurningProject.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace shownlengths {

namespace audio = sw::test::audio;

QByteArray littleEndian32(quint32 value)
{
    QByteArray out;
    for (int k = 0; k < 4; ++k)
        out.append(char(value >> (8 * k) & 0xff));
    return out;
}

// An APEv2 tag with its header, holding one binary item.
QByteArray apeTag(const QByteArray& key, const QByteArray& value)
{
    const QByteArray item = littleEndian32(quint32(value.size())) + littleEndian32(2) + key + '\0' + value;
    const auto bounds = [&](quint32 flags) {
        return "APETAGEX" + littleEndian32(2000) + littleEndian32(quint32(item.size() + 32)) +
               littleEndian32(1) + littleEndian32(flags) + QByteArray(8, '\0');
    };
    // Both say a header is there; the header says it is the header.
    return bounds(0xA0000000) + item + bounds(0x80000000);
}

// A Lyrics3 v2 tag of one lyrics field.
QByteArray lyrics3Tag(const QByteArray& lyrics)
{
    const QByteArray fields = "LYRICSBEGIN" + ("IND00002" + QByteArray("11")) + "LYR" +
                              QByteArray::number(lyrics.size()).rightJustified(5, '0') + lyrics;
    return fields + QByteArray::number(fields.size()).rightJustified(6, '0') + "LYRICS200";
}

// MPEG-1 Layer III frames at 44.1 kHz of the bit-rate index, unpadded.
QByteArray frames(int count, int bitRateIndex)
{
    static constexpr int kRates[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    const QByteArray header = audio::mpegHeader({.bitRateIndex = bitRateIndex});
    return (header + QByteArray(144 * kRates[bitRateIndex] * 1000 / 44100 - 4, '\0')).repeated(count);
}

// 40 s as a VBRI header counts it: a first frame at 320 kbit/s holding the
// header and 1531 frames at 32 kbit/s (by the first frame's rate, 0:04).
QByteArray vbriMp3()
{
    QByteArray first = frames(1, 14);
    first.replace(36, 18,
                  "VBRI" + audio::bigEndian(1, 2) + audio::bigEndian(0, 2) + audio::bigEndian(50, 2) +
                      audio::bigEndian(160268, 4) + audio::bigEndian(1532, 4));
    return first + frames(1531, 1);
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace shownlengths

class TestAudioLengthShown : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QHash<QString, QVariantMap> m_sheet; // the audio-folder sheet's records by file name

private slots:
    void initTestCase()
    {
        using namespace shownlengths;
        for (const char* tool : {"sox", "oggenc", "ffmpeg", "lame", "python3"}) {
            if (QStandardPaths::findExecutable(tool).isEmpty())
                QSKIP(qPrintable(QStringLiteral("not installed: ") + tool));
        }
        QProcess script;
        script.setProcessChannelMode(QProcess::MergedChannels);
        script.start("sh", {sw::test::fixturePath("audio/make-lengths.sh"), m_dir.path()});
        QVERIFY2(script.waitForFinished(120000) && script.exitCode() == 0, script.readAll().constData());
        for (const char* made : {"discprojects/make-freeformat.sh", "discprojects/make-xinglie.sh"}) {
            script.start("sh", {sw::test::fixturePath(made), m_dir.path()});
            QVERIFY2(script.waitForFinished(120000) && script.exitCode() == 0, script.readAll().constData());
        }

        const QByteArray cbr = fileBytes(m_dir.filePath("cbr128.mp3"));
        QVERIFY(!cbr.isEmpty());
        const QByteArray cover = QByteArray(262 * 1000, 'c');
        const audio::V1Fields v1{.title = "Tagged"};
        QRandomGenerator random(101);
        QByteArray noise(20000, Qt::Uninitialized);
        random.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
        for (const auto& [name, bytes] :
             {std::pair{"vbri.mp3", vbriMp3()},
              {"ape.mp3", cbr + apeTag("Cover Art (Front)", cover)},
              {"ape-id3v1.mp3", cbr + apeTag("Cover Art (Front)", cover) + audio::v1Tag(v1)},
              {"lyrics-id3v1.mp3", cbr + lyrics3Tag(QByteArray("la ").repeated(2000)) + audio::v1Tag(v1)},
              {"noise.mp3", noise}})
            QVERIFY(audio::writeFile(m_dir.filePath(name), bytes));

        QList<QVariantMap> files;
        const auto root = sw::CCDMusicFolderItem::scan(m_dir.path(), files);
        QVERIFY(root);
        for (const QVariantMap& record : files)
            m_sheet.insert(record.value("File Name").toString(), record);
    }

    void lengths_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("shown");   // seconds; -1: no length
        QTest::addColumn<int>("bitRate"); // kbit/s the sheet gives; 0: not compared, -1: none
        // K3b, Brasero and Rhythmbox show each of these lengths.
        QTest::newRow("two chained Ogg Vorbis streams, 8 s and 12 s") << "chained.ogg" << 20 << 0;
        QTest::newRow("RF64 WAV") << "rf64.wav" << 7 << 0;
        QTest::newRow("fragmented MP4 (moof, trun), empty moov") << "fragmented.m4a" << 14 << 0;
        QTest::newRow("VBRI header (0:04 by the first frame)") << "vbri.mp3" << 40 << 0;
        QTest::newRow("followed by a 262 KB APE tag (was 0:24)") << "ape.mp3" << 8 << 128;
        QTest::newRow("APE tag, then ID3v1") << "ape-id3v1.mp3" << 8 << 128;
        QTest::newRow("Lyrics3 v2, then ID3v1") << "lyrics-id3v1.mp3" << 8 << 128;
        QTest::newRow("varying bit rate without a header, MPEG-1 (was 0:05)") << "bare-mpeg1.mp3" << 31 << 0;
        QTest::newRow("varying bit rate without a header, MPEG-2 (was 0:02)") << "bare-mpeg2.mp3" << 30 << 0;
        QTest::newRow("20,000 random bytes (was 0:01 at 112 kb/s)") << "noise.mp3" << -1 << -1;
        // Free format (bit-rate index 0), as LAME writes it: K3b shows 00:11:12 and 00:04:09.
        QTest::newRow("free format, MPEG-2.5 at 8 kHz (had none)") << "free8k.mp3" << 11 << 8;
        QTest::newRow("free format, padded frames at 44.1 kHz (had none)") << "free44.mp3" << 4 << 33;
        // Its Xing header claims 3,080 frames in the bytes of 308: K3b shows 00:08:08.
        QTest::newRow("Xing header claiming ten times the frames (was 1:20)") << "xinglie.mp3" << 8 << 0;
    }
    void lengths()
    {
        QFETCH(QString, file);
        QFETCH(int, shown);
        QFETCH(int, bitRate);
        const std::optional<qint64> milliseconds =
            sw::readAudioMilliseconds(m_dir.filePath(file), sw::DiscBurningProject::kMaxLengthBytes,
                                      sw::DiscBurningProject::kMaxCountedBytes);
        QCOMPARE(milliseconds ? *milliseconds / 1000 : -1, qint64(shown));
        if (!file.endsWith(".mp3"))
            return; // the audio-folder sheet reads MP3 (and protected MP4) files only
        const QVariantMap record = m_sheet.value(file);
        QCOMPARE(record.value("Path").toString(), m_dir.filePath(file));
        QCOMPARE(record.value("Total Time"), shown < 0 ? QVariant() : QVariant(sw::getSecondsString(shown)));
        if (bitRate != 0)
            QCOMPARE(record.value("BitRate"), bitRate < 0 ? QVariant() : QVariant(bitRate));
    }
};

SW_TEST(TestAudioLengthShown)
#include "tst_audiolengthshown.moc"
