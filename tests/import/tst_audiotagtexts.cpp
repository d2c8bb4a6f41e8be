// Audio tags: the duration and size texts, genre texts, ID3v2 sizes and text codings.
#include "AudioFixtures.h"
#include "TestSupport.h"
#include "import/AudioTagParsers.h"
#include "import/AudioTagReader.h"

#include <optional>

using namespace sw;
using namespace sw::audiotags;
namespace audio = sw::test::audio;

// Checks the small conversions behind the tag reader one at a time: durations, sizes, genre texts,
// packed lengths and text frames. Each data slot lists inputs with the exact result, and its test
// slot makes one call and compares, so no row depends on another. The declaration lets
// std::optional<QString> travel through QVariant as a test column. That type keeps a missing or
// undecodable text (no value) apart from an empty one.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestAudioTagTexts : public QObject
{
    Q_OBJECT
private slots:
    // Units larger than the value needs are left out, and only the seconds are padded to two
    // digits. Zero gives an empty text, not "0:00".
    void secondsString_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "";
        QTest::newRow("seconds only") << qint64(7) << "0:07";
        QTest::newRow("59 s") << qint64(59) << "0:59";
        QTest::newRow("61 s") << qint64(61) << "1:01";
        QTest::newRow("4:10") << qint64(250) << "4:10";
        // 3601 s is 1 h, 0 min and 1 s; the zero minutes stay a single digit.
        QTest::newRow("minutes not padded under hours") << qint64(3601) << "1:0:01";
        QTest::newRow("hours") << qint64(2 * 3600 + 15 * 60 + 9) << "2:15:09";
        QTest::newRow("days") << qint64(86400 + 2 * 3600 + 3 * 60 + 4) << "1:2:3:04";
        // 8,640,000,000 s, where 32 bits end at 4,294,967,295. Days are the largest unit, so their
        // number just grows.
        QTest::newRow("far beyond 32 bits") << qint64(100000) * 86400 << "100000:0:0:00";
    }
    void secondsString()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(getSecondsString(seconds), text);
    }

    void millisecondsString_data()
    {
        QTest::addColumn<qint64>("milliseconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("library duration") << qint64(245000) << "4:05";
        // 61999 / 1000 is cut to 61 s, not rounded up to 62. In the same way 999 becomes 0 s and
        // so the empty text.
        QTest::newRow("remaining milliseconds dropped") << qint64(61999) << "1:01";
        QTest::newRow("under a second") << qint64(999) << "";
        QTest::newRow("a day") << qint64(86400000) << "1:0:0:00";
    }
    void millisecondsString()
    {
        QFETCH(qint64, milliseconds);
        QFETCH(QString, text);
        // Whatever its name says, the function is given milliseconds: 245000 comes out as 4:05.
        QCOMPARE(getSecondsStringMicroseconds(milliseconds), text);
    }

    void sizeString_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("text");
        // The comma separates whole units and is no decimal point: 5 * 1024 + 7 = 5127 bytes reads
        // "5,7 Kb", five kilobytes and seven bytes.
        const qint64 k = 1024, m = k * k, g = m * k;
        QTest::newRow("bytes") << qint64(1000) << "1000 b";
        QTest::newRow("one kilobyte") << k << "1,0 Kb";
        QTest::newRow("kilobytes and bytes") << 5 * k + 7 << "5,7 Kb";
        QTest::newRow("one megabyte") << m << "1,0,0 Mb";
        QTest::newRow("megabytes") << 3 * m + 2 * k + 1 << "3,2,1 Mb";
        QTest::newRow("gigabytes") << 2 * g + 5 * m + 4 * k + 3 << "2,5,4,3 Gb";
        // There is no unit above Gb, so the first number may pass 1023.
        QTest::newRow("past 32 bits") << 4100 * g << "4100,0,0,0 Gb";
    }
    void sizeString()
    {
        QFETCH(qint64, size);
        QFETCH(QString, text);
        QCOMPARE(getSizeString(size), text);
    }

    void zeroSize()
    {
        QCOMPARE(getSizeString(0), QStringLiteral("Zero b"));
        QCOMPARE(getSizeString(0, "--"), QStringLiteral("--"));
        // The bytes C3 A9 are "é" in UTF-8: the caller's text for a zero size is decoded as UTF-8,
        // not as Latin-1.
        QCOMPARE(getSizeString(0, "\xC3\xA9mpty"), QStringLiteral("émpty"));
    }

    void genreList()
    {
        QCOMPARE(genres().size(), 126);
        QCOMPARE(genres().first(), QStringLiteral("Blues"));
        QCOMPARE(genres()[17], QStringLiteral("Rock"));
        QCOMPARE(genres().last(), QStringLiteral("Dance Hall"));
        // The list has indexes 0 to 125, so 126 and -1 are the nearest numbers outside it on
        // either side.
        QCOMPARE(genreName(126), QStringLiteral("Other"));
        QCOMPARE(genreName(-1), QStringLiteral("Other"));
    }

    void genreText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QString>>("genre");
        // A NUL inside a plain literal would end the QString made from it, so the rows with
        // several values add it as a character.
        const QChar nul(0);
        QTest::newRow("number") << "(17)" << std::optional<QString>("Rock");
        QTest::newRow("plain text") << "Rock" << std::optional<QString>("Rock");
        QTest::newRow("two numbers") << "(17)(15)" << std::optional<QString>("Rock/Rap");
        QTest::newRow("text after the number ignored") << "(17)Rock" << std::optional<QString>("Rock");
        QTest::newRow("values split at NUL")
            << QString("Rock") + nul + "Pop" << std::optional<QString>("Rock/Pop");
        // Texts are put in front of numbers whatever their order in the frame: "(15)" comes first
        // here, yet its "Rap" ends up last.
        QTest::newRow("texts before numbers")
            << QString("(15)") + nul + "Indie" << std::optional<QString>("Indie/Rap");
        QTest::newRow("number past the list") << "(200)" << std::optional<QString>("Other");
        QTest::newRow("negative number") << "(-3)" << std::optional<QString>("Other");
        // 23 digits overflow even 64 bits. It still counts as a number outside the list and does
        // not fall back to plain text as "(RX)" does.
        QTest::newRow("huge number") << "(99999999999999999999999)" << std::optional<QString>("Other");
        QTest::newRow("not a number stays text") << "(RX)" << std::optional<QString>("(RX)");
        QTest::newRow("unclosed") << "(17" << std::optional<QString>("(17");
        QTest::newRow("empty") << "" << std::optional<QString>("");
        // A null QString gives no genre at all, while the empty one above gives an empty genre.
        QTest::newRow("no text") << QString() << std::optional<QString>();
    }
    void genreText()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<QString>, genre);
        QCOMPARE(getGenresFromStringV20(text), genre);
    }

    void packedLength_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<quint32>("length");
        // Seven bits a byte: 2 * 128 + 1 = 257. The explicit length 4 is needed because a literal
        // starting with a zero byte would otherwise make an empty array.
        QTest::newRow("synchsafe") << QByteArray("\x00\x00\x02\x01", 4) << quint32(257);
        QTest::newRow("largest synchsafe") << QByteArray("\x7F\x7F\x7F\x7F", 4) << quint32((1 << 28) - 1);
        QTest::newRow("top bit added whole") << QByteArray("\x00\x00\x00\x80", 4) << quint32(128);
        // The top bit is not masked off: 0x81 counts as 129, and 129 * 128 = 16,512.
        QTest::newRow("top bit in a higher byte") << QByteArray("\x00\x00\x81\x00", 4) << quint32(129 << 7);
        // Added up whole, the four bytes would give 538,984,575. The result is held at 2^28, one
        // more than the largest synchsafe number.
        QTest::newRow("cut at 2^28") << QByteArray("\xFF\xFF\xFF\xFF", 4) << quint32(1 << 28);
    }
    void packedLength()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(quint32, length);
        QCOMPARE(packedLengthFrom(bytes), length);
    }

    // A text frame's bytes after its coding byte, decoded and trimmed.
    void textCodings_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<std::optional<QString>>("text");
        const QString word = QStringLiteral("Grüße ♪");
        // The literal is split because a hex escape takes every hex digit that follows: "\xDFe"
        // would be read as one character.
        QTest::newRow("0 Latin-1") << char(0) + QByteArray("Gr\xFC\xDF"
                                                           "e")
                                   << std::optional<QString>("Grüße");
        QTest::newRow("1 little-endian mark")
            << char(1) + audio::encodeText(word, 1, audio::Mark::LittleEndian)
            << std::optional<QString>(word);
        QTest::newRow("1 big-endian mark")
            << char(1) + audio::encodeText(word, 1, audio::Mark::BigEndian) << std::optional<QString>(word);
        QTest::newRow("1 without a mark is big-endian")
            << char(1) + audio::encodeText(word, 1, audio::Mark::None) << std::optional<QString>(word);
        QTest::newRow("2 big-endian") << char(2) + audio::encodeText(word, 2) << std::optional<QString>(word);
        QTest::newRow("3 UTF-8") << char(3) + word.toUtf8() << std::optional<QString>(word);
        QTest::newRow("unknown coding is Latin-1")
            << char(7) + QByteArray("caf\xE9") << std::optional<QString>("café");
        // Coding 1 uses two-byte units, so a single byte left at the end belongs to no character.
        QTest::newRow("odd last byte dropped")
            << char(1) + audio::encodeText("ab", 1) + 'x' << std::optional<QString>("ab");
        // The byte order is found anew for each value. Keeping the first value's order would
        // garble "Pop".
        QTest::newRow("each value its own mark")
            << char(1) + audio::encodeText("Rock", 1, audio::Mark::LittleEndian) + QByteArray(2, '\0') +
                   audio::encodeText("Pop", 1, audio::Mark::BigEndian)
            << std::optional<QString>(QString("Rock") + QChar(0) + "Pop");
        // C3 opens a two-byte sequence that "(" cannot continue. The whole text is refused instead
        // of being returned with a replacement character.
        QTest::newRow("invalid UTF-8 does not decode")
            << char(3) + QByteArray("\xC3(") << std::optional<QString>();
        // The length 11 includes the NUL written at the end, which is trimmed along with the white
        // space.
        QTest::newRow("trimmed at both ends")
            << char(0) + QByteArray(" \t Name \r\n\0", 11) << std::optional<QString>("Name");
        // Trimming would leave nothing here, but a single character is returned as it is.
        QTest::newRow("one character untrimmed") << char(0) + QByteArray(" ") << std::optional<QString>(" ");
        QTest::newRow("empty") << QByteArray(1, '\0') << std::optional<QString>("");
        QTest::newRow("no coding byte") << QByteArray() << std::optional<QString>();
    }
    void textCodings()
    {
        QFETCH(QByteArray, data);
        QFETCH(std::optional<QString>, text);
        QCOMPARE(parseTextFrameV20(data), text);
    }
};

SW_TEST(TestAudioTagTexts)
#include "tst_audiotagtexts.moc"
