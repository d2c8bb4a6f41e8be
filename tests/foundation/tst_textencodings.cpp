// The encodings offered for text-file import: stored numbers and their decoders.
#include "TestSupport.h"
#include "foundation/TextEncodings.h"
#include "platform/rtf/RtfCodePage.h"

using sw::TextEncodings;

// Checks TextEncodings in three steps: a stored list entry is parsed into a number, the number
// selects a decoder, and the decoder turns bytes into text or reports an error. Each function
// ending in _data fills a table, and the function of the same name runs once for each row and
// fetches the columns by name. The decode rows that name a code page also pass the same bytes to
// RtfCodePage, which ties the two readers together.
class TestTextEncodings : public QObject
{
    Q_OBJECT
private slots:
    void defaultListKeepsThePlatformNumbers()
    {
        // The comparison covers order as well as content. The negative entries are 32-bit numbers
        // with the top bit set, written as signed integers: 0x80000203 becomes -2147483133 and
        // 0x80000A02 becomes -2147481086.
        const QStringList list = TextEncodings::defaultList();
        QCOMPARE(list, (QStringList{"10", "4", "30", "12", "5", "-2147483133", "-2147483121", "-2147483647",
                                    "8", "-2147483646", "-2147483641", "11", "-2147481086"}));
        for (const QString& entry : list) {
            const auto number = TextEncodings::numberFromEntry(entry);
            QVERIFY(number);
            QVERIFY2(TextEncodings::isKnown(*number), qPrintable(entry));
            QVERIFY(!TextEncodings::displayName(*number).isEmpty());
        }
    }

    void entries_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<int>("number");
        // A lone minus sign must not be taken for the start of a negative number. The 0 in the
        // rejected rows is only a filler, because the number is compared only when parsing
        // succeeds.
        QTest::newRow("separator") << "-" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("text") << "utf8" << false << 0;
        QTest::newRow("positive") << "4" << true << 4;
        QTest::newRow("negative") << "-2147483133" << true << int(0x80000203u);
        // This is 2^32, one more than an unsigned 32-bit number can hold. It has to be rejected,
        // not wrapped round to 0.
        QTest::newRow("too large") << "4294967296" << false << 0;
    }
    void entries()
    {
        QFETCH(QString, entry);
        QFETCH(bool, isNumber);
        QFETCH(int, number);
        const auto parsed = TextEncodings::numberFromEntry(entry);
        QCOMPARE(bool(parsed), isNumber);
        if (parsed)
            QCOMPARE(*parsed, number);
    }

    // Where a row names a code page, the RTF reader reads the bytes as the
    // same text: the Mac pages share one table (Apple's single bytes beside
    // the double-byte tables, 0x5C and 0x7E as ASCII), so Mac text gives the
    // same characters from either reader.
    void decode_data()
    {
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rtfCodePage"); // 0: not compared
        QTest::newRow("utf-8") << 4 << QByteArray("Gr\xc3\xbc\xc3\x9f") << QString("Grüß") << 0;
        QTest::newRow("utf-8 bom skipped") << 4 << QByteArray("\xef\xbb\xbfok") << QString("ok") << 0;
        // The length is passed because the bytes contain zeros. Without it QByteArray would stop
        // at the first zero and keep only the two bytes of the byte order mark.
        QTest::newRow("utf-16 be bom")
            << 10 << QByteArray("\xfe\xff\x00\x41\x00\xe9", 6) << QString("Aé") << 0;
        QTest::newRow("utf-16 le bom")
            << 10 << QByteArray("\xff\xfe\x41\x00\xe9\x00", 6) << QString("Aé") << 0;
        QTest::newRow("mac roman") << 30 << QByteArray("caf\x8e") << QString("café") << 0;
        // The space also ends the hex escape. Written as "\x805", the digit would be read as part
        // of the escape.
        QTest::newRow("windows latin 1 euro") << 12 << QByteArray("\x80 5") << QString("€ 5") << 0;
        QTest::newRow("iso latin 1") << 5 << QByteArray("\xe9t\xe9") << QString("été") << 0;
        QTest::newRow("iso latin 3") << int(0x80000203u) << QByteArray("\xa6") << QString("Ĥ") << 0;
        QTest::newRow("iso latin 9 euro") << int(0x8000020Fu) << QByteArray("\xa4") << QString("€") << 0;
        QTest::newRow("shift jis") << 8 << QByteArray("\x93\xfa\x96\x7b") << QString("日本") << 0;
        QTest::newRow("mac japanese") << int(0x80000001u) << QByteArray("\x93\xfa") << QString("日") << 0;
        QTest::newRow("big5") << int(0x80000002u) << QByteArray("\xa4\xa4") << QString("中") << 0;
        QTest::newRow("mac cyrillic") << int(0x80000007u) << QByteArray("\x80") << QString("А") << 0;
        QTest::newRow("windows cyrillic") << 11 << QByteArray("\xc0\xe1") << QString("Аб") << 0;
        QTest::newRow("koi8-r") << int(0x80000A02u) << QByteArray("\xe1") << QString("А") << 0;
        // No bytes is valid input: the result must be present and hold an empty string, unlike the
        // failures in badInputIsReported.
        QTest::newRow("empty") << 4 << QByteArray() << QString() << 0;
        const int japanese = int(0x80000001u);
        const int chinese = int(0x80000002u);
        QTest::newRow("mac japanese: backslash and tilde stay ASCII")
            << japanese << QByteArray("a\\b~") << QString("a\\b~") << 10001;
        QTest::newRow("mac japanese: 0x80 is the backslash")
            << japanese << QByteArray("\x80") << QString("\\") << 10001;
        QTest::newRow("mac japanese: Apple's single bytes")
            << japanese << QByteArray("\xa0\xfd\xfe\xff") << QString::fromUtf16(u"\u00a0\u00a9\u2122\u2026")
            << 10001;
        // Here 0xA0 is the second byte of a pair and gives U+3042 together with 0x82. In the row
        // above it stands alone and gives U+00A0, so the decoder must look at the lead byte first.
        QTest::newRow("mac japanese: kana and kanji")
            << japanese << QByteArray("\x82\xa0\x93\xfa") << QString::fromUtf16(u"\u3042\u65e5") << 10001;
        QTest::newRow("mac traditional chinese: Apple's single bytes")
            << chinese << QByteArray("\xa4\xa4\xa0\xfd\xfe\xff")
            << QString::fromUtf16(u"\u4e2d\u00a0\u00a9\u2122\u2026") << 10002;
        QTest::newRow("mac roman, as in rtf")
            << 30 << QByteArray("\x8e\xa5") << QString::fromUtf16(u"\u00e9\u2022") << 10000;
        QTest::newRow("mac cyrillic, as in rtf")
            << int(0x80000007u) << QByteArray("\x80\xe0") << QString::fromUtf16(u"\u0410\u0430") << 10007;
    }
    void decode()
    {
        QFETCH(int, encoding);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(int, rtfCodePage);
        QString error;
        const auto decoded = TextEncodings::decode(bytes, encoding, &error);
        QVERIFY2(decoded, qPrintable(error));
        QCOMPARE(*decoded, text);
        // Rows with code page 0 have no counterpart to compare. For the others the expected text
        // is the same for both readers, so a change to one table alone fails here.
        if (rtfCodePage)
            QCOMPARE(sw::RtfCodePage::decode(bytes, rtfCodePage), text);
    }

    void badInputIsReported_data()
    {
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QByteArray>("bytes");
        // 0xC3 opens a two-byte sequence, but "(" is 0x28 and cannot continue it.
        QTest::newRow("broken utf-8") << 4 << QByteArray("ab\xc3(");
        QTest::newRow("truncated shift jis") << 8 << QByteArray("\x93");
        // The lead byte 0x93 lacks its second byte. The readable "ab" before it must not be
        // returned as a partial result.
        QTest::newRow("truncated mac japanese") << int(0x80000001u) << QByteArray("ab\x93");
        QTest::newRow("a byte windows latin 1 lacks") << 12 << QByteArray("a\x81");
        // A number without a decoder is an error, with no fallback to another encoding.
        QTest::newRow("unknown encoding") << 99999 << QByteArray("abc");
    }
    void badInputIsReported()
    {
        QFETCH(int, encoding);
        QFETCH(QByteArray, bytes);
        QString error;
        QVERIFY(!TextEncodings::decode(bytes, encoding, &error));
        // Callers get the reason only through this string, so a failure that leaves it empty
        // counts as a fault too.
        QVERIFY(!error.isEmpty());
    }
};

SW_TEST(TestTextEncodings)
#include "tst_textencodings.moc"
