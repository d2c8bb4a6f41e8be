// The event interface of the XML reader: the order of events, skipping a subtree, and a
// handler stopping the read.
#include "PlistTestSupport.h"
#include "TestSupport.h"
#include "platform/PlistTreeBuilder.h"
#include "platform/PlistXmlHandler.h"
#include "platform/PlistXmlReader.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A, euro sign, emoji, e acute: characters of one to four bytes.
const QByteArray kMixedText = QByteArray("a\xE2\x82\xAC\xF0\x9F\x98\x80\xC3\xA9").repeated(500);

// An array of strings, each `text` between its tags, past `size` bytes in all.
QByteArray longArray(const QByteArray& text, qsizetype size)
{
    // Rounds up by one element so that the total passes the size. A text of 5 bytes makes an
    // element of 22, and for a size of 100 that gives 100 / 22 + 1 = 5 elements, 110 bytes.
    const QByteArray element = "<string>" + text + "</string>";
    return "<array>" + element.repeated(size / element.size() + 1) + "</array>";
}

// Writes each event as a short token; skips the container that follows the key `skipKey`
// and aborts at the string `abortAt`.
class ParseRecorder : public sw::PlistXmlHandler
{
public:
    QStringList events;
    // Empty means that nothing is skipped, and likewise an empty abortAt never stops the read.
    QByteArray skipKey;
    QByteArray abortAt;

    // The return value decides whether the reader goes in. After false it reports nothing from
    // inside the container, nor its end, so a skipped one leaves a single token.
    bool beginDict() override { return open(QStringLiteral("{")); }
    void endDict() override { events << QStringLiteral("}"); }
    bool beginArray() override { return open(QStringLiteral("[")); }
    void endArray() override { events << QStringLiteral("]"); }
    void key(QByteArrayView utf8) override
    {
        // Copied because open() compares it after this call has returned, when the view may no
        // longer point at valid bytes.
        m_lastKey = utf8.toByteArray();
        events << QStringLiteral("k:") + QString::fromUtf8(utf8);
    }
    void string(QByteArrayView utf8) override
    {
        events << QStringLiteral("s:") + QString::fromUtf8(utf8);
        // The event is recorded before the abort, so the string that stopped the read is the last
        // one in the list. The text given to abort() comes out as the read's error message.
        if (!abortAt.isEmpty() && utf8 == abortAt)
            abort(QStringLiteral("stopped at %1").arg(QString::fromUtf8(utf8)));
    }
    void data(QByteArrayView bytes) override
    {
        // Hex keeps arbitrary bytes readable within a token and free of spaces, which separate the
        // tokens in the expected strings.
        events << QStringLiteral("d:") + QString::fromLatin1(bytes.toByteArray().toHex());
    }
    void date(const QDateTime& utc) override { events << QStringLiteral("t:") + utc.toString(Qt::ISODate); }
    void integer(qint64 value) override { events << QStringLiteral("i:%1").arg(value); }
    void unsignedInteger(quint64 value) override { events << QStringLiteral("u:%1").arg(value); }
    void real(double value) override { events << QStringLiteral("r:%1").arg(value); }
    void boolean(bool value) override
    {
        events << (value ? QStringLiteral("true") : QStringLiteral("false"));
    }

private:
    bool open(const QString& token)
    {
        if (!skipKey.isEmpty() && m_lastKey == skipKey) {
            // Forgotten once used, so that one key skips one container and not a later one that
            // opens before another key is seen.
            m_lastKey.clear();
            events << token + QStringLiteral("skipped");
            return false;
        }
        events << token;
        return true;
    }
    // Set by each key and cleared only by a skip. A scalar value leaves it in place, so skipKey is
    // to name a key that holds a container.
    QByteArray m_lastKey;
};

} // namespace

// The tests feed XML to the reader through ParseRecorder and compare what it noted, token by
// token, with what the reader should have reported. Rows about skipping and stopping steer the
// reader through the handler's return values and abort(), since those are the only ways a handler
// can influence the read. The last test uses a handler of its own to show that events can be
// passed on to another one.
class TestPlistXmlReader : public QObject
{
    Q_OBJECT
private slots:
    void events_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QByteArray>("skipKey");
        QTest::addColumn<QString>("expected");
        // Integers arrive in two forms: -1 as signed, and 2^64 - 1, which does not fit qint64, as
        // unsigned.
        QTest::newRow("every value")
            << QByteArray("<plist><dict><key>a</key><array><string>x</string><integer>-1</integer>"
                          "<integer>18446744073709551615</integer><real>0.5</real><true/><false/>"
                          "<date>2001-01-01T00:00:00Z</date><data>AP8=</data></array></dict></plist>")
            << QByteArray()
            << QStringLiteral("{ k:a [ s:x i:-1 u:18446744073709551615 r:0.5 true false "
                              "t:2001-01-01T00:00:00Z d:00ff ] }");
        QTest::newRow("empty containers report begin and end")
            << QByteArray("<array><dict/><array></array></array>") << QByteArray()
            << QStringLiteral("[ { } [ ] ]");
        // The key "Name" lies inside the skipped part and must not appear, while the reading goes
        // on with the next key of the outer dictionary.
        QTest::newRow("skipped dictionary")
            << QByteArray(
                   "<dict><key>Tracks</key><dict><key>1</key><dict><key>Name</key><string>n</string></dict>"
                   "</dict><key>Playlists</key><array><string>p</string></array></dict>")
            << QByteArray("Tracks") << QStringLiteral("{ k:Tracks {skipped k:Playlists [ s:p ] }");
        // Closing tags of the inner arrays come before the one that ends the skip, so the reader
        // has to match depth and not stop at the first </array>.
        QTest::newRow("skipped array with nested arrays")
            << QByteArray("<dict><key>a</key><array><array><array/></array><integer>1</integer></array>"
                          "<key>b</key><true/></dict>")
            << QByteArray("a") << QStringLiteral("{ k:a [skipped k:b true }");
        // A self-closing element has no closing tag to wait for. A skip that waited for one would
        // run into the key "b".
        QTest::newRow("skipped empty dictionary")
            << QByteArray("<dict><key>a</key><dict/><key>b</key><false/></dict>") << QByteArray("a")
            << QStringLiteral("{ k:a {skipped k:b false }");
    }
    void events()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QByteArray, skipKey);
        QFETCH(QString, expected);
        ParseRecorder recorder;
        recorder.skipKey = skipKey;
        sw::PropertyList::Error error;
        QVERIFY2(sw::PlistXmlReader::read(xml, recorder, &error), qPrintable(error.message));
        QCOMPARE(recorder.events.join(QLatin1Char(' ')), expected);
    }

    // UTF-8 is checked as the scan goes: far into a long input a bad byte is still refused for
    // its own offset, and no value that follows it is reported. Multi-byte characters fill the
    // texts so that however the check cuts the input, some cut falls inside one.
    void longInputsAreCheckedThroughout_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<qint64>("badAt"); // -1: the input is valid
        const qsizetype megabyte = 1 << 20;
        // Each string holds 5,000 bytes of text in a pattern of ten, so the positions of its
        // characters can be worked out from the start of a string.
        const QByteArray valid = longArray(kMixedText, 3 * megabyte);
        QTest::newRow("valid multi-byte text") << valid << qint64(-1);
        // Overwrites as many bytes as it is given. The length stays the same, so an offset
        // computed on the valid input still holds in the spoilt one.
        auto spoilt = [&](qsizetype at, const QByteArray& bytes) {
            QByteArray xml = valid;
            xml.replace(at, bytes.size(), bytes);
            return xml;
        };
        // Behind the opening tag, 8 bytes long, and three whole patterns of ten: this is the first
        // byte of a pattern, its "a". The emoji begins 4 bytes on, after the "a" and the three
        // bytes of the euro sign.
        const qsizetype past = valid.indexOf("<string>", megabyte + 12345) + 8 + 3 * 10;
        QTest::newRow("stray byte past the first megabyte") << spoilt(past, "\xFF") << qint64(past);
        // The literal is split because an "a" right after \x98 would be read as one more hex
        // digit. The fourth byte of the emoji becomes a letter, and the offset expected is that of
        // the emoji's first byte, not of the letter.
        QTest::newRow("emoji cut short past the first megabyte") << spoilt(past + 4, "\xF0\x9F\x98"
                                                                                     "a")
                                                                 << qint64(past + 4);
        QTest::newRow("lone continuation byte past the first megabyte")
            << spoilt(past, "\x80") << qint64(past);
        // The text ends in a two-byte character, so this is its first byte. The replacement is a
        // two-byte form of a character that fits one byte, which UTF-8 forbids.
        const qsizetype last = valid.lastIndexOf("</string>") - 2;
        QTest::newRow("overlong form in the last string") << spoilt(last, "\xC0\xAF") << qint64(last);
        const QByteArray afterRoot = valid + "<!-- \xFE -->";
        // The opening "<!-- " is 5 bytes long, which puts the bad byte at that distance from the
        // end of the valid array.
        QTest::newRow("bad byte after the last value") << afterRoot << qint64(valid.size() + 5);
        // Whatever else is wrong, the bad byte is what the read is refused for.
        QByteArray unterminated = spoilt(past, "\xFF");
        // sizeof counts the terminating zero, so one is taken off: 17 characters go, the last two
        // closing tags.
        unterminated.chop(int(sizeof("</string></array>") - 1));
        QTest::newRow("bad byte in an unterminated input") << unterminated << qint64(past);
    }
    void longInputsAreCheckedThroughout()
    {
        QFETCH(QByteArray, xml);
        QFETCH(qint64, badAt);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("long.plist"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(xml) == xml.size());
        // Closed before reading, so that everything written has reached the file when readFile
        // opens it.
        file.close();
        // Values that end before the bad byte may be reported; nothing after it.
        const qsizetype reportable = xml.left(badAt < 0 ? xml.size() : badAt).count("</string>");
        // The same checks for bytes in memory and for the file, as both ways in must report the
        // same offset.
        for (const bool mapped : {false, true}) {
            ParseRecorder recorder;
            sw::PropertyList::Error error;
            const bool ok = mapped ? sw::PlistXmlReader::readFile(path, recorder, &error)
                                   : sw::PlistXmlReader::read(xml, recorder, &error);
            QCOMPARE(ok, badAt < 0);
            if (badAt >= 0) {
                QCOMPARE(error.message, QStringLiteral("invalid UTF-8"));
                QCOMPARE(error.offset, badAt);
            }
            // Counts only strings that arrived whole and unchanged. The total below leaves no room
            // for a spoilt one.
            const qsizetype strings = recorder.events.count(QString::fromUtf8("s:" + kMixedText));
            QCOMPARE(recorder.events.value(0), QStringLiteral("["));
            // The opening bracket, the strings and, for valid input only, the closing bracket. Any
            // other event, such as a string reported with the bad byte in it, would make the total
            // differ.
            QCOMPARE(recorder.events.size(), 1 + strings + (badAt < 0 ? 1 : 0));
            if (badAt < 0)
                QCOMPARE(strings, reportable);
            else
                QVERIFY(strings <= reportable);
        }
    }

    // A skipped subtree is still checked for structure.
    void skippedSubtreeMustBeWellFormed()
    {
        ParseRecorder recorder;
        recorder.skipKey = "a";
        sw::PropertyList::Error error;
        // The string inside the skipped array is never closed. The handler asked not to hear of
        // that array, yet the read must fail.
        QVERIFY(
            !sw::PlistXmlReader::read("<dict><key>a</key><array><string>x</array></dict>", recorder, &error));
        QCOMPARE(error.message, QStringLiteral("expected </string>"));
    }

    void handlerAborts()
    {
        const QByteArray xml =
            "<array><string>one</string><string>two</string><string>three</string></array>";
        ParseRecorder recorder;
        recorder.abortAt = "two";
        sw::PropertyList::Error error;
        QVERIFY(!sw::PlistXmlReader::read(xml, recorder, &error));
        QCOMPARE(error.message, QStringLiteral("stopped at two"));
        // The offset is where the element of the refused string begins, not the end of its text.
        QCOMPARE(error.offset, qint64(xml.indexOf("<string>two")));
        // Neither "three" nor the closing bracket follows: after an abort the handler hears
        // nothing more.
        QCOMPARE(recorder.events.join(QLatin1Char(' ')), QStringLiteral("[ s:one s:two"));
    }

    // A handler can hand one subtree to a tree builder of its own.
    void builderForwardedOneSubtree()
    {
        class Picker : public sw::PlistXmlHandler
        {
        public:
            sw::PlistTreeBuilder builder;
            int depth = 0;
            bool inside = false;
            bool beginDict() override
            {
                ++depth;
                // Depth 1 is the root and depth 2 the dictionary to pick. Once set, the flag stays
                // on for anything deeper, so the whole subtree goes to the builder.
                inside = inside || depth == 2;
                // The root is entered without telling the builder. Inside the subtree the
                // builder's own answer decides whether the reader goes in.
                return !inside || builder.beginDict();
            }
            void endDict() override
            {
                if (inside)
                    builder.endDict();
                // The order matters: the end of the picked dictionary has to reach the builder
                // before the flag drops, and depth must still be 2 when it is tested. The root's
                // end then finds the flag off and is not passed on.
                inside = inside && depth != 2;
                --depth;
            }
            void key(QByteArrayView utf8) override
            {
                if (inside)
                    builder.key(utf8);
            }
            void integer(qint64 value) override
            {
                if (inside)
                    builder.integer(value);
            }
        } picker;
        QVERIFY(sw::PlistXmlReader::read(
            "<dict><key>x</key><dict><key>n</key><integer>3</integer></dict></dict>", picker));
        // The builder saw one complete dictionary and nothing of the root around it, so its result
        // is {"n": 3} without the key "x".
        SW_COMPARE_PLIST(picker.builder.takeResult(),
                         QVariant(sw::test::plistDict({{QStringLiteral("n"), qlonglong(3)}})));
    }
};

SW_TEST(TestPlistXmlReader)
#include "tst_plistxmlreader.moc"
