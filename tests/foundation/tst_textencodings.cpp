// The encodings offered for text-file import: stored numbers and their decoders.
#include "TestSupport.h"
#include "foundation/TextEncodings.h"

using sw::TextEncodings;

class TestTextEncodings : public QObject
{
    Q_OBJECT
private slots:
    void defaultListKeepsThePlatformNumbers()
    {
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
        QTest::newRow("separator") << "-" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("text") << "utf8" << false << 0;
        QTest::newRow("positive") << "4" << true << 4;
        QTest::newRow("negative") << "-2147483133" << true << int(0x80000203u);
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

    void decode_data()
    {
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("utf-8") << 4 << QByteArray("Gr\xc3\xbc\xc3\x9f") << QString("Grüß");
        QTest::newRow("utf-8 bom skipped") << 4 << QByteArray("\xef\xbb\xbfok") << QString("ok");
        QTest::newRow("utf-16 be bom") << 10 << QByteArray("\xfe\xff\x00\x41\x00\xe9", 6) << QString("Aé");
        QTest::newRow("utf-16 le bom") << 10 << QByteArray("\xff\xfe\x41\x00\xe9\x00", 6) << QString("Aé");
        QTest::newRow("mac roman") << 30 << QByteArray("caf\x8e") << QString("café");
        QTest::newRow("windows latin 1 euro") << 12 << QByteArray("\x80 5") << QString("€ 5");
        QTest::newRow("iso latin 1") << 5 << QByteArray("\xe9t\xe9") << QString("été");
        QTest::newRow("iso latin 3") << int(0x80000203u) << QByteArray("\xa6") << QString("Ĥ");
        QTest::newRow("iso latin 9 euro") << int(0x8000020Fu) << QByteArray("\xa4") << QString("€");
        QTest::newRow("shift jis") << 8 << QByteArray("\x93\xfa\x96\x7b") << QString("日本");
        QTest::newRow("mac japanese") << int(0x80000001u) << QByteArray("\x93\xfa") << QString("日");
        QTest::newRow("big5") << int(0x80000002u) << QByteArray("\xa4\xa4") << QString("中");
        QTest::newRow("mac cyrillic") << int(0x80000007u) << QByteArray("\x80") << QString("А");
        QTest::newRow("windows cyrillic") << 11 << QByteArray("\xc0\xe1") << QString("Аб");
        QTest::newRow("koi8-r") << int(0x80000A02u) << QByteArray("\xe1") << QString("А");
        QTest::newRow("empty") << 4 << QByteArray() << QString();
    }
    void decode()
    {
        QFETCH(int, encoding);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QString error;
        const auto decoded = TextEncodings::decode(bytes, encoding, &error);
        QVERIFY2(decoded, qPrintable(error));
        QCOMPARE(*decoded, text);
    }

    void badInputIsReported_data()
    {
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("broken utf-8") << 4 << QByteArray("ab\xc3(");
        QTest::newRow("truncated shift jis") << 8 << QByteArray("\x93");
        QTest::newRow("unknown encoding") << 99999 << QByteArray("abc");
    }
    void badInputIsReported()
    {
        QFETCH(int, encoding);
        QFETCH(QByteArray, bytes);
        QString error;
        QVERIFY(!TextEncodings::decode(bytes, encoding, &error));
        QVERIFY(!error.isEmpty());
    }
};

SW_TEST(TestTextEncodings)
#include "tst_textencodings.moc"
