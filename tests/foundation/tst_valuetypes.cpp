// Value types: strings and their labels, colours, pens (dashes on a stroked
// path), variants and line data files.
// SW_TEST_ALSO_UNDER_GERMAN_LOCALE: labels and file reading must not follow the locale.
#include "NotAFile.h"
#include "TestSupport.h"
#include "foundation/CDDColor.h"
#include "foundation/CDDFile.h"
#include "foundation/CDDPen.h"
#include "foundation/CDDString.h"
#include "foundation/CDDVariant.h"
#include "platform/text/AttributedString.h"
#include "platform/text/Font.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPen>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

namespace {

using Interval = std::pair<qreal, qreal>;

// The x extents of the pieces of a horizontal line of the given length stroked with the pen.
QList<Interval> strokedPieces(const QPen& pen, qreal length)
{
    QPainterPath line;
    line.moveTo(0, 0);
    line.lineTo(length, 0);
    // The stroker takes width, cap and dashes from the pen, so this measures what would be drawn
    // and not the numbers stored in the pen.
    const QPainterPath stroke = QPainterPathStroker(pen).createStroke(line);
    QList<Interval> pieces;
    // Each dash comes out as a closed outline of its own, and the left and right edges of its
    // bounding box are where the dash begins and ends.
    for (const QPolygonF& polygon : stroke.toSubpathPolygons()) {
        const QRectF r = polygon.boundingRect();
        pieces.append({r.left(), r.right()});
    }
    // The expected pieces run from left to right, so the result does not depend on the order in
    // which the stroker emits them.
    std::sort(pieces.begin(), pieces.end());
    return pieces;
}

// Dash intervals of a pattern (points) along a line of the given length.
QList<Interval> expectedPieces(const QList<qreal>& pattern, qreal length)
{
    // An empty pattern stands for a solid line, which is one piece over the full length. It also
    // keeps the modulo below from dividing by zero.
    if (pattern.isEmpty())
        return {{0, length}};
    QList<Interval> pieces;
    qreal x = 0;
    // Even steps are dashes and odd steps are gaps. The pattern {6, 3} gives 0-6, 9-15, 18-24 and
    // so on. The steps must add up to more than zero, or x would never reach the length.
    for (int i = 0; x < length; ++i) {
        const qreal step = pattern[i % pattern.size()];
        if (i % 2 == 0)
            pieces.append({x, std::min(x + step, length)});
        x += step;
    }
    return pieces;
}

// Returns false when the file cannot be opened or not every byte is taken. The file is closed on
// return, so its content is on hand for the reader under test.
bool writeBytesAt(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// Covers the small value types that fields are built from: CDDString, CDDColor, CDDPen, CDDVariant
// and CDDFile. The recurring rule is that a copy is independent: changing one object must not show
// in another, even where strings share their attributed text. Pens are tested through the stroke
// they produce, and files through the chain from bytes to decoded text, to lines and to a record
// or column. A refused file gives a false result and leaves the lines loaded earlier in place.
class TestValueTypes : public QObject
{
    Q_OBJECT
private slots:
    void stringBasics()
    {
        QVERIFY(CDDString().isEmpty());
        QVERIFY(CDDString(QString()).isEmpty());
        CDDString a(QStringLiteral("ab"));
        // Copied before the append, so the checks below show that the append changes only the one
        // object.
        const CDDString b = a;
        a.appendString(CDDString(QStringLiteral("cd")));
        QCOMPARE(a.string(), QStringLiteral("abcd"));
        QCOMPARE(b.string(), QStringLiteral("ab"));
        QVERIFY(a != b);
        QVERIFY(CDDString(QStringLiteral("x")) == CDDString(QStringLiteral("x")));
    }

    void attributedStrings()
    {
        // A null pointer counts as empty text and must not be dereferenced.
        QVERIFY(CDDString(std::shared_ptr<const sw::AttributedString>()).isEmpty());
        sw::TextAttributes bold;
        bold.setFont(sw::Font(QStringLiteral("DejaVuSans-Bold"), 12));
        const CDDString rich(sw::AttributedString(QStringLiteral("Side"), bold));
        const CDDString copy = rich;
        QCOMPARE(copy.attributedString(), rich.attributedString()); // one shared object
        // Equality looks at the characters only: bold "Side" equals plain "Side".
        QVERIFY(rich == CDDString(QStringLiteral("Side")));

        CDDString joined = rich;
        joined.appendString(CDDString(QStringLiteral(" A")));
        QCOMPARE(joined.string(), QStringLiteral("Side A"));
        QCOMPARE(rich.string(), QStringLiteral("Side")); // the shared object is not changed
        // Position 5 is the "A" that was appended as plain text. It takes on the bold attributes
        // of the text in front of it.
        QCOMPARE(joined.attributedString()->attributesAt(5), bold);

        CDDString plainFirst(QStringLiteral("Disc "));
        plainFirst.appendString(rich);
        // Appending attributed text turns a plain string into an attributed one. The five
        // characters of "Disc " keep empty attributes, and bold starts at position 5.
        QVERIFY(plainFirst.isAttributed());
        QCOMPARE(plainFirst.attributedString()->attributesAt(0), sw::TextAttributes());
        QCOMPARE(plainFirst.attributedString()->attributesAt(5), bold);
        QCOMPARE(CDDString::createStringWithCapitalize(rich, true)->string(), QStringLiteral("Side"));
    }

    // Only the first letter becomes upper case and the rest becomes lower case. The flag decides
    // what happens to text of a single character.
    void capitalize_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("single");
        QTest::addColumn<QString>("capitalized");
        QTest::newRow("mixed") << "hELLO" << true << "Hello";
        // The second word gets no capital, since the text is treated as one unit.
        QTest::newRow("words keep lower case") << "nEW yORK" << false << "New york";
        QTest::newRow("one char upper") << "a" << true << "A";
        // With the flag off, a single character goes to lower case, the opposite of the row above.
        QTest::newRow("one char lower") << "A" << false << "a";
        QTest::newRow("empty") << "" << true << "";
        QTest::newRow("non-ASCII") << "éCOLE" << false << "École";
        // The character takes two UTF-16 units but must count as one, so it follows the
        // single-character rule. It has no lower-case form and stays as it is, and splitting the
        // pair would damage it.
        QTest::newRow("surrogate pair is one char") << "\U0001D4D0" << false << "\U0001D4D0";
    }
    void capitalize()
    {
        QFETCH(QString, text);
        QFETCH(bool, single);
        QFETCH(QString, capitalized);
        QCOMPARE(CDDString::createStringWithCapitalize(text, single)->string(), capitalized);
    }

    void uppercase()
    {
        // The sharp s becomes two letters, so the result has nine characters where the input had
        // eight. Code that relies on equal lengths would break here.
        QCOMPARE(CDDString::createStringWithUppercase(QStringLiteral("straße 1"))->string(), "STRASSE 1");
    }

    void fieldLabels()
    {
        QTemporaryDir dir;
        // The labels depend on whether the file exists, so both files are created. Their content
        // plays no part.
        QVERIFY(writeBytesAt(dir.filePath(QStringLiteral("addresses.txt")), "x"));
        QVERIFY(writeBytesAt(dir.filePath(QStringLiteral("data.txt")), "x"));
        QCOMPARE(CDDString::createDefTextLabel().string(), QStringLiteral("Text")); // the English label
        QCOMPARE(CDDString::initStringWithCounterFieldParameters(1, 1).string(),
                 QStringLiteral("Counter 1 by 1"));
        QCOMPARE(CDDString::initStringWithCounterFieldParameters(-5, 1000).string(),
                 QStringLiteral("Counter -5 by 1000"));
        // No path at all gives the general label, while a path to a missing file gives the message
        // below.
        QCOMPARE(CDDString::initStringWithFileFieldParameters(CDDString(), 0).string(),
                 QStringLiteral("File Data"));
        QCOMPARE(CDDString::initStringWithFileFieldParameters(dir.filePath(QStringLiteral("none.txt")), 0)
                     .string(),
                 QStringLiteral("File doesn't exist"));
        QCOMPARE(
            CDDString::initStringWithFileFieldParameters(dir.filePath(QStringLiteral("addresses.txt")), 0)
                .string(),
            QStringLiteral("addres... Each line"));
        // "data.txt" is short enough to be shown in full, and a column above 0 is named by its
        // number.
        QCOMPARE(CDDString::initStringWithFileFieldParameters(dir.filePath(QStringLiteral("data.txt")), 2)
                     .string(),
                 QStringLiteral("data.txt Col 2"));
    }

    void colours()
    {
        const CDDColor white;
        QVERIFY(white.hasColor());
        QCOMPARE(white.toQColor(), QColor(Qt::white));
        CDDColor a(0.1f, 0.2f, 0.3f, 1.0f);
        CDDColor b = a;
        b.setOpacity(0.5f);
        QCOMPARE(a.alpha(), 1.0f); // copies are independent
        QCOMPARE(b, CDDColor(0.1f, 0.2f, 0.3f, 0.5f));
        QVERIFY(a != b);
        a.copy(&b);
        QCOMPARE(a, b);
        CDDColor none = CDDColor::noColor();
        // Having no colour is a state of its own: changing the opacity must not turn it into a
        // colour.
        none.setOpacity(0.5f);
        QVERIFY(!none.hasColor());
        QVERIFY(!none.toQColor().isValid());
        QCOMPARE(none, CDDColor::noColor());
        // Fully transparent black is still a colour and must stay distinct from having none.
        QVERIFY(none != CDDColor(0, 0, 0, 0));
        QVERIFY(!CDDColor(QColor()).hasColor());
        QCOMPARE(CDDColor(QColor(255, 0, 0)), CDDColor(1, 0, 0, 1));
        // Setting all four components is the way out of the state without a colour.
        none.setRGBA(0, 1, 0, 1);
        QVERIFY(none.hasColor());
    }

    void colourSetsPenAndBrush()
    {
        QImage image(4, 4, QImage::Format_ARGB32);
        QPainter painter(&image);
        QPen pen(Qt::black, 3.0);
        painter.setPen(pen);
        CDDColor(0, 0, 1, 1).set(&painter);
        QCOMPARE(painter.pen().color(), QColor(Qt::blue));
        // Only the colour of the pen is replaced. The width set before has to survive.
        QCOMPARE(painter.pen().widthF(), 3.0);
        QCOMPARE(painter.brush().color(), QColor(Qt::blue));
        CDDColor::noColor().set(&painter);
        // Applying no colour leaves the pen blue, so whatever is drawn next uses the colour set
        // last.
        QCOMPARE(painter.pen().color(), QColor(Qt::blue));
    }

    void dashes_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<double>("width");
        QTest::addColumn<QList<qreal>>("pattern"); // points
        QTest::newRow("solid") << 0 << 2.0 << QList<qreal>{};
        // The entries grow with the pen width: 6 and 3 points at width 1.5 are 4 and 2 widths.
        QTest::newRow("style 1") << 1 << 1.5 << QList<qreal>{6, 3};
        QTest::newRow("style 3 width 2") << 3 << 2.0 << QList<qreal>{14, 6, 2, 6};
        QTest::newRow("style 13") << 13 << 1.0 << QList<qreal>{4, 2, 4, 2, 1, 2};
        QTest::newRow("style 17 thin") << 17 << 0.5 << QList<qreal>{0.5, 4};
        QTest::newRow("style 22") << 22 << 1.0 << QList<qreal>{33, 6, 6, 6, 6, 6};
        QTest::newRow("style 23") << 23 << 2.0 << QList<qreal>{4, 2};
        // The entries are rounded to single precision, and 0.4f widened to double is not equal to
        // 0.4. The expected values are therefore written as floats.
        QTest::newRow("single precision entries") << 1 << 0.1 << QList<qreal>{qreal(0.4f), qreal(0.2f)};
        // Styles outside the known range draw a solid line, so 23 is the last with dashes here.
        QTest::newRow("24 is solid") << 24 << 2.0 << QList<qreal>{};
        QTest::newRow("negative is solid") << -1 << 2.0 << QList<qreal>{};
    }
    void dashes()
    {
        QFETCH(int, style);
        QFETCH(double, width);
        QFETCH(QList<qreal>, pattern);
        CDDPen cddPen;
        cddPen.mStyle = style;
        cddPen.mWidth = width;
        QCOMPARE(cddPen.dashPattern(), pattern);

        QPen pen(Qt::black);
        // Flat caps end exactly where the dash ends. The default square cap would lengthen each
        // dash by half the pen width at both ends and shift the measured edges.
        pen.setCapStyle(Qt::FlatCap);
        cddPen.set(pen);
        QCOMPARE(pen.widthF(), width);
        // Measured in pen widths, so thin and wide pens pass through a similar number of dashes.
        const qreal length = 200 * width;
        // QPen counts dashes in pen widths while dashPattern gives points. Stroking the line
        // checks the conversion between them: 6 points at width 1.5 must be stored as 4.
        const QList<Interval> pieces = strokedPieces(pen, length);
        const QList<Interval> expected = expectedPieces(pattern, length);
        // Compared first because the loop uses the same index for both lists.
        QCOMPARE(pieces.size(), expected.size());
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            // The tolerance absorbs the rounding that builds up while the positions are added
            // along the line.
            QVERIFY2(qAbs(pieces[i].first - expected[i].first) < 1e-3 &&
                         qAbs(pieces[i].second - expected[i].second) < 1e-3,
                     qPrintable(
                         QStringLiteral("dash %1: %2-%3").arg(i).arg(pieces[i].first).arg(pieces[i].second)));
        }
    }

    void penSolidAfterDashes()
    {
        QPen pen;
        CDDPen dashed;
        dashed.mStyle = 4;
        dashed.set(pen);
        QCOMPARE(pen.style(), Qt::CustomDashLine);
        CDDPen zero;
        zero.mStyle = 4;
        zero.mWidth = 0;
        // Uses the pen that still carries dashes from above, so set has to switch it back to solid
        // and not merely leave the pattern alone. At width 0, points cannot be expressed in pen
        // widths.
        zero.set(pen);
        QCOMPARE(pen.style(), Qt::SolidLine);
        QCOMPARE(pen.widthF(), 0.0);
    }

    void variant()
    {
        CDDVariant value;
        QCOMPARE(value.type, 0);
        // The object holds a QDateTime from the start, but with type 0 the string value is still
        // empty: the type decides which member is read.
        QCOMPARE(value.object.typeId(), QMetaType::QDateTime);
        QCOMPARE(value.GetStringValue(), QString());
        value.value3 = 7;
        value.SetIntValues(3, 10);
        QCOMPARE(value.GetStringValue(), QStringLiteral("3"));
        QCOMPARE(value.value2, 10);
        // SetIntValues takes two numbers and must leave the third as it was.
        QCOMPARE(value.value3, 7);
        CDDVariant copy = value;
        QCOMPARE(copy.type, 1);
        // Assigning the object does not change which member is read, so the type has to be set as
        // well.
        copy.type = CDDVariant::kObject;
        copy.object = QStringLiteral("text");
        QCOMPARE(copy.GetStringValue(), QStringLiteral("text"));
        copy.object = QDateTime(QDate(2024, 3, 5), QTime(9, 30));
        // Only the year is checked, which leaves the order and style of the other date parts open.
        QVERIFY(copy.GetStringValue().contains(u"2024"));
    }

    // The index is (record - 1) mod 4 in unsigned arithmetic. Record 5 gives 0, and record 0 wraps
    // to 2^32 - 1, which gives 3, the last line.
    void fileRecords_data()
    {
        QTest::addColumn<uint>("record");
        QTest::addColumn<QString>("line");
        QTest::newRow("1 is the first") << 1u << "a";
        QTest::newRow("2") << 2u << "b";
        QTest::newRow("empty line kept") << 3u << "";
        QTest::newRow("4 is the last") << 4u << "c";
        QTest::newRow("5 wraps to the first") << 5u << "a";
        QTest::newRow("0 wraps to the last") << 0u << "c";
        QTest::newRow("largest: (2^32 - 2) mod 4") << 4294967295u << "";
    }
    void fileRecords()
    {
        QFETCH(uint, record);
        QFETCH(QString, line);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lines.txt"));
        // Four lines, not five: the line end after "c" closes that line and opens no new one. The
        // blanks around "b" are there to show that the returned record is trimmed.
        QVERIFY(writeBytesAt(path, "a\n  b \t\n\nc\n"));
        CDDFile file;
        QVERIFY(file.SetFile(path));
        QCOMPARE(file.lines->size(), 4);
        const auto got = file.GetStringFromFile(record, 0, 0, CDDString());
        // An empty line is still a result. This check keeps it apart from the case where nothing
        // is returned.
        QVERIFY(got);
        QCOMPARE(got->string(), line);
    }

    void fileColumns_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("piece"); // null: nothing
        // Adjacent delimiters produce no empty pieces: "x  y" splits into "x" and "y", so column 2
        // is "y".
        QTest::newRow("empty delimiter is a space") << "x  y"
                                                    << "" << 2 << "y";
        QTest::newRow("column beyond gives the last") << "x  y"
                                                      << "" << 9 << "y";
        QTest::newRow("first") << "x  y"
                               << "" << 1 << "x";
        // Delimiters at the start, in the middle and at the end all leave no empty piece, so the
        // columns are "a" and "b".
        QTest::newRow("delimiter string") << ";a;;b;"
                                          << ";" << 2 << "b";
        QTest::newRow("longer delimiter") << "a<>b<>c"
                                          << "<>" << 3 << "c";
        // No pieces remain, so there is no last one to fall back on and the result is nothing at
        // all.
        QTest::newRow("only delimiters") << ";;;"
                                         << ";" << 1 << QString();
        QTest::newRow("column 0 takes the first") << "a;b"
                                                  << ";" << 0 << "a";
    }
    void fileColumns()
    {
        QFETCH(QString, line);
        QFETCH(QString, delimiter);
        QFETCH(int, column);
        QFETCH(QString, piece);
        CDDFile file;
        // The lines are set directly, so the splitting into columns is tested without reading a
        // file.
        file.lines = QStringList{line};
        const auto got = file.GetStringFromFile(1, 1, column, delimiter);
        // A null piece in the table means that no result is expected. An empty but non-null string
        // would ask for an empty result.
        QCOMPARE(bool(got), !piece.isNull());
        if (got)
            QCOMPARE(got->string(), piece);
    }

    void fileDecoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("UTF-8") << QByteArray("Gr\xc3\xbc\xc3\x9f\ne") << QStringList{"Grüß", "e"};
        QTest::newRow("UTF-8 BOM") << QByteArray("\xef\xbb\xbfGr\xc3\xbc\xc3\x9f") << QStringList{"Grüß"};
        // 0xFC and 0xDF do not form valid UTF-8, so the bytes are read again as Latin-1.
        QTest::newRow("Latin-1 fallback") << QByteArray("Gr\xfc\xdf") << QStringList{"Grüß"};
        // The literal is split because "a" is a hex digit and would otherwise extend the \xfe
        // escape. The length of 10 is given because the bytes contain zeros.
        QTest::newRow("UTF-16LE BOM") << QByteArray("\xff\xfe"
                                                    "a\0\r\0\n\0b\0",
                                                    10)
                                      << QStringList{"a", "b"};
        QTest::newRow("UTF-16BE BOM") << QByteArray("\xfe\xff\0a\0\r\0b", 8) << QStringList{"a", "b"};
        // The two three-byte sequences are U+2028 and U+2029, which end a line just as CR, LF and
        // CRLF do.
        QTest::newRow("CR, CRLF and separators") << QByteArray("a\rb\r\nc\xe2\x80\xa8"
                                                               "d\xe2\x80\xa9"
                                                               "e")
                                                 << QStringList{"a", "b", "c", "d", "e"};
        // The first LF ends "a" and the second ends an empty line. Nothing follows the last LF, so
        // there is no third line.
        QTest::newRow("two ends make one empty line") << QByteArray("a\n\n") << QStringList{"a", ""};
        // CR and LF together are one line end, and the CR after them is a second one, which leaves
        // an empty line between.
        QTest::newRow("CR LF CR is two ends") << QByteArray("a\r\n\rb") << QStringList{"a", "", "b"};
    }
    void fileDecoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(CDDFile::splitLines(CDDFile::decodeText(bytes)), lines);
    }

    void fileFailuresKeepTheLines()
    {
        QTemporaryDir dir;
        const QString good = dir.filePath(QStringLiteral("good.txt"));
        const QString empty = dir.filePath(QStringLiteral("empty.txt"));
        QVERIFY(writeBytesAt(good, "one\ntwo"));
        QVERIFY(writeBytesAt(empty, ""));
        CDDFile file;
        // Asking for a record before any file has been read gives nothing and does not fail on the
        // unset lines.
        QVERIFY(!file.GetStringFromFile(1, 0, 0, CDDString()));
        QVERIFY(!file.SetFile(dir.filePath(QStringLiteral("missing.txt"))));
        QVERIFY(!file.lines);
        QVERIFY(file.SetFile(good));
        QVERIFY(!file.SetFile(empty));
        // After a refusal the path already names the new file while the lines still come from the
        // old one, so the two need not belong together.
        QCOMPARE(file.path.string(), empty);
        QCOMPARE(file.lines, QStringList({"one", "two"}));
        QVERIFY(!file.SetFile(dir.path())); // a folder
        QCOMPARE(file.lines, QStringList({"one", "two"}));
    }

    // Only regular files of at most 16 MiB are read: a device, a pipe nobody
    // writes to or a folder neither hangs nor floods the reader.
    void fileRefusesWhatIsNoSmallRegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("endless device") << "/dev/zero";
        QTest::newRow("pipe without writer") << "fifo";
        QTest::newRow("folder") << "folder";
        QTest::newRow("larger than 16 MiB") << "big";
    }
    void fileRefusesWhatIsNoSmallRegularFile()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = sw::test::notAFile(kind, dir);
        QVERIFY(!path.isEmpty());
        // Each refusal has to log a warning. The test fails if the message does not appear.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Data file .*")));
        CDDFile file;
        QVERIFY(!file.SetFile(path));
        QVERIFY(!file.lines);
        QVERIFY(!file.GetStringFromFile(1, 0, 0, CDDString()));
    }

    void fileOfExactlyTheLimitIsRead()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("limit.txt"));
        // The limit itself is allowed, so a file of exactly 16777216 bytes must be read.
        QByteArray bytes(16 * 1024 * 1024, 'a');
        bytes[0] = 'b';
        bytes[1] = '\n';
        QVERIFY(writeBytesAt(path, bytes));
        CDDFile file;
        QVERIFY(file.SetFile(path));
        QCOMPARE(file.lines->size(), 2);
        // All bytes except "b" and the line end belong to the second line, so a file cut short
        // while reading would show up here.
        QCOMPARE(file.lines->at(1).size(), 16 * 1024 * 1024 - 2);
    }
};

SW_TEST(TestValueTypes)
#include "tst_valuetypes.moc"
