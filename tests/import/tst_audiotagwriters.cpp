// Audio tags as other tag writers and encoders write them (LAME, id3v2,
// mutagen, FFmpeg; tests/fixtures/audio/README.md says which wrote what).
#include "AudioTestSupport.h"
#include "TestSupport.h"
#include "import/AudioTagReader.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace sw;
using namespace sw::test;
using namespace sw::test::audio;

namespace {

// Reads files made by real tag writers and encoders and checks the record each one gives. The
// table in files_data() names ready fixtures, which files() reads by path; id3v1TagIsNoAudio()
// compares one of them with and without its last 128 bytes. infoHeaders() needs files that a shell
// script makes with FFmpeg, once for all its rows. This invalid QVariant is the expected value of
// a key the record lacks.
const QVariant noValue;

QString audioFixture(const QString& name)
{
    return fixturePath(QStringLiteral("audio/") + name);
}

} // namespace

class TestAudioTagWriters : public QObject
{
    Q_OBJECT
private slots:
    void files_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QVariantMap>("expected");
        QTest::addColumn<int>("pictures");

        // 4,176 bytes at 16 kbit/s: 2.09 s.
        QTest::newRow("LAME, no tag")
            << "untagged-cbr.mp3" << QVariantMap{{"Total Time", "0:02"}, {"BitRate", 16}, {"Name", noValue}}
            << 0;
        // 58 frames of 576 samples at 16 kHz (2.09 s) over the 2,376 audio bytes
        // between the tags: 9.1 kbit/s.
        QTest::newRow("LAME VBR, id3v2 writes 2.3 and 1")
            << "vbr-id3v2-id3v1.mp3" << QVariantMap{{"Name", "Quiet VBR"},  {"Artist", "Silent Artist"},
                                                    {"Album", "Hush"},      {"Year", "2004"},
                                                    {"TrackNumber", "3"},   {"TotalTracks", "12"},
                                                    {"Total Time", "0:02"}, {"BitRate", 9}}
            << 0;
        // A 2.4 text frame may hold several values; the reader joins them with "/".
        QTest::newRow("mutagen 2.4 values") << "mutagen-v24.mp3"
                                            << QVariantMap{{"Name", "Two Voices"},
                                                           {"Artist", "Artist A/Artist B"},
                                                           {"Genre", "Rock"},
                                                           {"BitRate", 9}}
                                            << 0;
        // "data" is also the type of the MP4 atom that holds a value. A reader that searched for
        // those bytes instead of following the box sizes could start inside this title.
        QTest::newRow("FFmpeg, a title holding \"data\"") << "ffmpeg-data-title.m4a"
                                                          << QVariantMap{{"Name", "Big data theme"},
                                                                         {"Artist", "Data Artist"},
                                                                         {"Album", "Metadata"},
                                                                         {"Genre", "Ambient"},
                                                                         {"Total Time", ""}}
                                                          << 1;
        QTest::newRow("mutagen MP4, two artists")
            << "mutagen-two-artists.m4a"
            << QVariantMap{{"Name", "Duet"}, {"Artist", "Artist A/Artist B"}, {"Album", "Pairs"}} << 1;
    }
    void files()
    {
        QFETCH(QString, file);
        QFETCH(QVariantMap, expected);
        QFETCH(int, pictures);

        const QVariantMap record = getDataFromID3Tag(audioFixture(file));
        QCOMPARE(record.value("Path").toString(), audioFixture(file));
        compareKeys(record, expected);
        // The full name is needed because the local count called pictures hides the function.
        const QList<TagPicture> found = sw::test::audio::pictures(record);
        QCOMPARE(found.size(), pictures);
        for (const TagPicture& picture : found)
            QCOMPARE(picture.pixelSize(), QSize(8, 8));
    }

    void id3v1TagIsNoAudio()
    {
        const QByteArray both = readFixture("audio/vbr-id3v2-id3v1.mp3");
        // An ID3v1 tag is the last 128 bytes and starts with "TAG". This makes sure that the chop
        // below removes exactly that tag.
        QVERIFY(both.right(128).startsWith("TAG"));
        const QVariantMap withV1 = readBytes(both);
        const QVariantMap withoutV1 = readBytes(both.chopped(128));
        // Equal values show that the 128 tag bytes are not counted as audio, which would raise the
        // bit rate.
        QCOMPARE(withV1.value("BitRate"), withoutV1.value("BitRate"));
        QCOMPARE(withV1.value("Total Time"), withoutV1.value("Total Time"));
    }

    // FFmpeg's constant-bit-rate files (tests/fixtures/audio/make-info.sh): the
    // "Info" header's frame count gives the length, not the first frame's bit
    // rate, which is higher than the rest's to hold the header (by that rate
    // the files read 41:23 and 0:43). Over an hour the minutes are not padded.
    void infoHeaders_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QVariantMap>("expected");
        // 62:05 is 3725 s: 1 h, 2 min and 5 s.
        QTest::newRow("62:05") << "info-long.mp3" << QVariantMap{{"Total Time", "1:2:05"}, {"BitRate", 16}};
        QTest::newRow("1:05") << "info-short.mp3" << QVariantMap{{"Total Time", "1:05"}, {"BitRate", 16}};
    }
    void infoHeaders()
    {
        QFETCH(QString, file);
        QFETCH(QVariantMap, expected);
        // Without FFmpeg the files cannot be made, so the test is skipped and does not fail.
        if (QStandardPaths::findExecutable("ffmpeg").isEmpty())
            QSKIP("not installed: ffmpeg");
        // Both rows use the files of one script run. The flag is set only after success, so after
        // a failure the next row tries again.
        if (!m_made) {
            QProcess script;
            // Puts the script's error output into what readAll() returns, so the failure message
            // below shows it.
            script.setProcessChannelMode(QProcess::MergedChannels);
            script.start("sh", {audioFixture("make-info.sh"), m_dir.path()});
            QVERIFY2(script.waitForFinished(120000) && script.exitCode() == 0, script.readAll().constData());
            m_made = true;
        }
        compareKeys(getDataFromID3Tag(m_dir.filePath(file)), expected);
    }

private:
    // Holds the made files for as long as the test object lives, then removes them.
    QTemporaryDir m_dir;
    bool m_made = false;
};

SW_TEST(TestAudioTagWriters)
#include "tst_audiotagwriters.moc"
