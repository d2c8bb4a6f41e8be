// RTF in the platform's dialect and the flattened RTFD container: round trips
// of what RTF holds, documents as the platform writes them (Mac read-me and
// credits files: indents of either sign, character sets, old Mac encodings),
// the container's layouts, hostile input, and the substitutes that draw the
// core Mac fonts.
#include "LayoutTestSupport.h"
#include "TestSupport.h"
#include "TextKitTesting.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"
#include "platform/rtf/Rtfd.h"
#include "platform/text/AttributeName.h"
#include "platform/text/AttributedString.h"
#include "platform/text/Font.h"
#include "platform/text/ParagraphStyle.h"

#include <QFont>
#include <QtEndian>

using sw::AttributedString;
using sw::Font;
using sw::ParagraphStyle;
using sw::Rtfd;
using sw::RtfReader;
using sw::TextAttributes;
using sw::TextTab;
namespace Name = sw::AttributeName;

namespace {

// Leaves the foreground attribute out when the colour is invalid, which is the default argument.
// The reader does the same for text in \cf0, so a run built here without a colour can equal one
// that was read back.
TextAttributes look(const QString& font, double size, const QColor& color = QColor())
{
    TextAttributes attributes;
    attributes.setFont(Font(font, size));
    if (color.isValid())
        attributes.setForegroundColor(color);
    return attributes;
}

// Everything but the alignment stays at the defaults of ParagraphStyle, tab stops included.
ParagraphStyle paragraph(ParagraphStyle::Alignment alignment)
{
    ParagraphStyle style;
    style.setAlignment(alignment);
    return style;
}

// Every number in the container is four bytes, lowest first, whatever the host's byte order:
// word(3) is 03 00 00 00.
QByteArray word(quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    return QByteArray(bytes, 4);
}

// A container entry name.
QByteArray name(const QByteArray& n)
{
    // The prefix counts bytes and there is no terminator: "TXT.rtf" becomes a 7 and then seven
    // bytes.
    return word(quint32(n.size())) + n;
}

// One paragraph as a Mac program writes it, with the given paragraph format.
QByteArray macParagraph(const QByteArray& format, const QByteArray& text)
{
    // The format is pasted straight after \pardeftab720, so it has to be empty or start with a
    // backslash; a leading digit would run into the 720. The text goes in unescaped too, so braces
    // and backslashes in it would be read as RTF. \qj justifies the paragraph, which stretches a
    // full line to the whole width the indents leave.
    return "{\\rtf1\\ansi\\ansicpg1252\\cocoartf1038\\cocoasubrtf360\n"
           "{\\fonttbl\\f0\\fnil\\fcharset0 DejaVuSans;}\n{\\colortbl;\\red255\\green255\\blue255;}\n"
           "\\pard\\pardeftab720" +
           format + "\\qj\n\n\\f0\\fs24 \\cf0 " + text + "}";
}

// What a read–write–read round trip must keep: the text, each run's font and
// each paragraph's style.
void compareKept(const AttributedString& read, const AttributedString& reread)
{
    // The strings are compared first because the loop uses positions from one text to look things
    // up in the other. A failing QCOMPARE returns from this helper only: the test is marked as
    // failed, but its caller carries on with the next statement.
    QCOMPARE(reread.string(), read.string());
    // Only the first character of each run is looked up, so a reread text that splits a run
    // further on still passes. Colours and other attributes are not compared.
    for (const auto& run : read.runs()) {
        const TextAttributes again = reread.attributesAt(run.range.location);
        // Has to come before the names and sizes: if only one side has a font, the function
        // returns here and the empty optional below is not dereferenced.
        QCOMPARE(again.font().has_value(), run.attributes.font().has_value());
        if (run.attributes.font()) {
            QCOMPARE(again.font()->postScriptName(), run.attributes.font()->postScriptName());
            QCOMPARE(again.font()->pointSize(), run.attributes.font()->pointSize());
        }
        QCOMPARE(again.paragraphStyle(), run.attributes.paragraphStyle());
    }
}

// The glyphs' extent on the first line, laid out in a column of that width.
QRectF firstLineLaidOut(const AttributedString& text, qreal width)
{
    // The column is a million points high, so only its width shapes the lines. For a text with no
    // lines, value(0) yields a default fragment and not an out-of-range access.
    const auto flow = layouttest::flow(std::make_shared<sw::TextStorage>(text), {QSizeF(width, 1e6)});
    return flow.layout->lineFragments().value(0).usedRect;
}

} // namespace

// Qt Test runs the slots in the order they are declared and calls a slot X once for each row that
// X_data adds. The class holds no data, so tests depend on the fonts and fixtures of the
// environment but not on each other.
class TestRtf : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data()
    {
        QTest::addColumn<AttributedString>("text");
        AttributedString styled(QStringLiteral("Plain "), look(QStringLiteral("DejaVuSans"), 12));
        // RTF gives font sizes in half-points, so 14.5 pt is a whole 29 and can come back exactly.
        // A size such as 14.3 could not.
        styled.append(
            AttributedString(QStringLiteral("bold"), look(QStringLiteral("DejaVuSans-Bold"), 14.5, Qt::red)));
        TextAttributes decorated = look(QStringLiteral("Helvetica-Oblique"), 9, QColor(0, 128, 255));
        // These attributes all sit on one run, so a keyword that resets or overrides another one
        // shows up as a difference in that run.
        decorated.set(Name::Underline, 1);
        decorated.set(Name::Strikethrough, 1);
        decorated.set(Name::Kern, 1.25);
        decorated.set(Name::BaselineOffset, 3.0);
        decorated.set(Name::BackgroundColor, QColor(Qt::yellow));
        styled.append(AttributedString(QStringLiteral(" decorated"), decorated));
        QTest::newRow("runs") << styled;

        AttributedString escapes(
            QStringLiteral("{braces} \\ back\ttab \u00e9t\u00e9 \u2265 \U0001F3B5 \u00a0end"),
            look(QStringLiteral("DejaVuSerif"), 10));
        QTest::newRow("escapes and Unicode") << escapes;

        // Lengths in RTF are whole twips, a twentieth of a point. The fractions here all fit: 6.05
        // pt is 121 twips, 12.5 pt is 250 and 200.5 pt is 4010. The first-line indent is stored
        // relative to the left one, so 30 over 20 becomes 10 pt, or 200 twips.
        ParagraphStyle rich;
        rich.setAlignment(ParagraphStyle::AlignRight);
        rich.setHeadIndent(20);
        rich.setFirstLineHeadIndent(30);
        rich.setTailIndent(-12.5);
        rich.setParagraphSpacingBefore(4);
        rich.setParagraphSpacing(6.05);
        rich.setLineSpacing(2.5);
        rich.setMinimumLineHeight(10);
        rich.setMaximumLineHeight(30);
        rich.setLineHeightMultiple(1.5);
        rich.setTabStops({TextTab(TextTab::Left, 14), TextTab(TextTab::Right, 100),
                          TextTab(TextTab::Center, 150), TextTab(TextTab::Decimal, 200.5)});
        ParagraphStyle bare = paragraph(ParagraphStyle::AlignCenter);
        // An explicitly empty list of stops, next to a third paragraph that keeps the default
        // stops. Both have to come back as they went in.
        bare.setTabStops({});
        TextAttributes first = look(QStringLiteral("DejaVuSans"), 12), second = first, third = first;
        first.setParagraphStyle(rich);
        second.setParagraphStyle(bare);
        third.setParagraphStyle(paragraph(ParagraphStyle::AlignJustified));
        // The line break belongs to the paragraph it ends and carries its style. The last
        // paragraph has no break, so its style must be kept without one.
        AttributedString paragraphs(QStringLiteral("first line\n"), first);
        paragraphs.append(AttributedString(QStringLiteral("centred, no tabs\n"), second));
        paragraphs.append(AttributedString(QStringLiteral("justified, last"), third));
        QTest::newRow("paragraphs") << paragraphs;
    }
    void roundTrip()
    {
        QFETCH(AttributedString, text);
        // Every paragraph reads back with a paragraph style, as on the platform.
        AttributedString expected = text;
        // Changes only the rows that set no style; in the "paragraphs" row each paragraph has one
        // already. The style goes over the whole paragraph, so it adds no run boundary inside it.
        for (const auto& range : expected.paragraphRanges(sw::TextRange(0, expected.length())))
            if (!expected.attributesAt(range.location).paragraphStyle())
                expected.addAttribute(Name::ParagraphStyle, QVariant::fromValue(ParagraphStyle()), range);

        const QByteArray rtf = sw::RtfWriter::write(text);
        // The number after \cocoartf is left open; only the dialect and the code page are fixed.
        QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\cocoartf"));
        const auto read = RtfReader::read(rtf);
        QVERIFY(read);
        QCOMPARE(read->string(), expected.string());
        // The look-ups below see only the first character of each expected run. The count catches
        // an extra split or a merge that they would miss.
        QCOMPARE(read->runCount(), expected.runCount());
        for (const auto& run : expected.runs())
            QCOMPARE(read->attributesAt(run.range.location), run.attributes);

        // Flattens the original text, not the expected one, and compares with what the bare RTF
        // gave: the container may neither add nor lose anything, including the styles the reader
        // fills in.
        const auto flat = Rtfd::read(Rtfd::flatten(text));
        QVERIFY(flat);
        QCOMPARE(*flat, *read);
    }

    void platformDocuments()
    {
        // As the platform writes them: code-page escapes, Unicode with no
        // fallback, a bold face named by its flags, "\" line ends, colours.
        const QByteArray rtf =
            "{\\rtf1\\ansi\\ansicpg1252\\cocoartf949\\cocoasubrtf540\n"
            "{\\fonttbl\\f0\\fswiss\\fcharset0 Helvetica;\\f1\\fnil\\fcharset0 DejaVuSans;}\n"
            "{\\colortbl;\\red255\\green255\\blue255;\\red255\\green0\\blue0;}\n"
            "{\\*\\expandedcolortbl;;\\csgenericrgb\\c100000\\c0\\c0;}\n"
            "\\paperw11900\\paperh16840\\margl1440\\margr1440\\vieww9000\\viewh8400\\viewkind0\n"
            "\\pard\\tx560\\tx1120\\pardirnatural\\qc\n\n"
            "\\f0\\fs24 \\cf0 Caf\\'e9 \\'93quoted\\'94\\\n"
            "\\pard\\pardeftab560\\slleading20\\partightenfactor0\n"
            "\\f1\\b\\fs28 \\cf2 \\uc0\\u8805  x {\\*\\comment hidden} y}";
        const auto text = RtfReader::read(rtf);
        QVERIFY(text);
        QCOMPARE(text->string(), QStringLiteral("Caf\u00e9 \u201cquoted\u201d\n\u2265 x  y"));
        const TextAttributes first = text->attributesAt(0);
        QCOMPARE(first.font()->postScriptName(), QStringLiteral("Helvetica"));
        QCOMPARE(first.font()->pointSize(), 12.0);
        // \cf0 picks the empty first entry of the colour table, which means the default colour and
        // is read as no attribute, not as black.
        QVERIFY(!first.foregroundColor());
        QCOMPARE(first.paragraphStyle()->alignment(), ParagraphStyle::AlignCenter);
        // 560 and 1120 twips divided by 20 are 28 and 56 pt.
        QCOMPARE(first.paragraphStyle()->tabStops(),
                 (QList<TextTab>{TextTab(TextTab::Left, 28), TextTab(TextTab::Left, 56)}));
        const TextAttributes last = text->attributesAt(text->length() - 1);
        // The table names only the regular face; \b turns it into the bold one, and the font
        // reports that face's own name.
        QCOMPARE(last.font()->postScriptName(), QStringLiteral("DejaVuSans-Bold"));
        QCOMPARE(last.font()->pointSize(), 14.0);
        QCOMPARE(last.foregroundColor(), std::optional<QColor>(QColor(255, 0, 0)));
        // \slleading20 is 20 twips, so 1 pt.
        QCOMPARE(last.paragraphStyle()->lineSpacing(), 1.0);
        // The second \pard starts from a clean paragraph: the two \tx stops of the first one must
        // not carry over. Its \pardeftab560 sets the interval of 28 pt instead.
        QVERIFY(last.paragraphStyle()->tabStops().isEmpty());
        QCOMPARE(last.paragraphStyle()->defaultTabInterval(), 28.0);
    }

    // Runs that name no font take the fallback's face, traits applied, at their own size when given.
    void fallbackFontForRunsNamingNone_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QStringList>("fonts"); // per run: name and size
        // The bold ends with its group. The space behind the closing brace is text and belongs to
        // the second run. Neither run has \fs, so both take the fallback's 9 pt.
        QTest::newRow("no table") << QByteArray("{\\rtf1\\ansi {\\b Loud} quiet}")
                                  << QStringList{"DejaVuSans-Bold 9", "DejaVuSans 9"};
        // \fs40 is 20 pt and wins over the fallback's 9 pt; only the face is borrowed.
        QTest::newRow("sized") << QByteArray("{\\rtf1\\ansi\\fs40 Big}") << QStringList{"DejaVuSans 20"};
        // The two runs show different default sizes: a font from the table without \fs gets RTF's
        // own 12 pt (24 half-points), while the run in \f7, which the table does not define, takes
        // the fallback with its 9 pt.
        QTest::newRow("index not in the table")
            << QByteArray("{\\rtf1{\\fonttbl\\f0\\fnil DejaVuSerif;}\\f0 A\\f7 B}")
            << QStringList{"DejaVuSerif 12", "DejaVuSans 9"};
    }
    void fallbackFontForRunsNamingNone()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QStringList, fonts);
        const auto read = RtfReader::read(rtf, Font(QStringLiteral("DejaVuSans"), 9));
        QVERIFY(read);
        QStringList runs;
        for (const auto& run : read->runs())
            runs << QStringLiteral("%1 %2")
                        .arg(run.attributes.font()->postScriptName())
                        .arg(run.attributes.font()->pointSize());
        // Compares the number of runs as well, since the list has one entry for each.
        QCOMPARE(runs, fonts);
        // Without a fallback such runs have no font.
        QVERIFY(!RtfReader::read("{\\rtf1\\ansi {\\b Loud}}")->attributesAt(0).font());
    }

    void otherCodePages()
    {
        // The page changes in mid-text. \f0 has no character set, so CF F0 is read in the
        // document's page 1251 as two Cyrillic letters; \f1 has set 128, so 82 A0 is one Shift-JIS
        // character.
        const auto text =
            RtfReader::read("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl\\f0\\fnil Arial;"
                            "\\f1\\fnil\\fcharset128 MS-Gothic;}\\f0 \\'cf\\'f0\\f1 \\'82\\'a0}");
        QVERIFY(text);
        QCOMPARE(text->string(), QStringLiteral("\u041f\u0440\u3042"));
    }

    void indentsOfEitherSign_data()
    {
        // The columns head to tail are what the reader should store, in points; left and width are
        // what layout should make of them. \ri has the opposite sign of the tail indent: \ri340 is
        // 340 / 20 = 17 pt inwards, stored as -17.
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<double>("head");
        QTest::addColumn<double>("firstHead");
        QTest::addColumn<double>("tail");
        // Where the first line of a justified paragraph starts and how wide it
        // is in a 432-pt column.
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("width");
        QTest::newRow("none") << QByteArray() << 0.0 << 0.0 << 0.0 << 0.0 << 432.0;
        QTest::newRow("right indent") << QByteArray("\\ri340") << 0.0 << 0.0 << -17.0 << 0.0 << 415.0;
        // A tail of +17 reaches past the margin, so the line is 432 + 17 = 449 pt wide.
        QTest::newRow("negative right indent: past the margin")
            << QByteArray("\\ri-340") << 0.0 << 0.0 << 17.0 << 0.0 << 449.0;
        QTest::newRow("left indent") << QByteArray("\\li720") << 36.0 << 36.0 << 0.0 << 36.0 << 396.0;
        // The line starts 18 pt left of the column and still ends at its right edge: 432 + 18 =
        // 450.
        QTest::newRow("negative left indent")
            << QByteArray("\\li-360") << -18.0 << -18.0 << 0.0 << -18.0 << 450.0;
        // \fi is relative to \li, while the style stores both from the margin: 36 - 36 = 0, so the
        // first line has the full column and only later lines are indented.
        QTest::newRow("hanging first line")
            << QByteArray("\\li720\\fi-720") << 36.0 << 0.0 << 0.0 << 0.0 << 432.0;
        // All three combined: the first line starts at 36 + 18 = 54 and ends 17 pt past the
        // margin, so its width is 432 - 54 + 17 = 395.
        QTest::newRow("indented first line, both margins")
            << QByteArray("\\li720\\fi360\\ri-340") << 36.0 << 54.0 << 17.0 << 54.0 << 395.0;
    }
    void indentsOfEitherSign()
    {
        QFETCH(QByteArray, format);
        QFETCH(double, head);
        QFETCH(double, firstHead);
        QFETCH(double, tail);
        QFETCH(double, left);
        QFETCH(double, width);
        const auto read = RtfReader::read(macParagraph(format, layouttest::sampleText().toLatin1()));
        QVERIFY(read);
        // The style is copied out of the optional without a check, which relies on the reader
        // giving each paragraph a style, even with no format at all.
        const ParagraphStyle style = *read->attributesAt(0).paragraphStyle();
        QCOMPARE(style.headIndent(), head);
        QCOMPARE(style.firstLineHeadIndent(), firstHead);
        QCOMPARE(style.tailIndent(), tail);
        QVERIFY(style.isTailIndentFromTrailingEdge());

        // Works because the paragraph is justified and the sample text fills more than one line; a
        // ragged or single line would only be as wide as its words.
        const QRectF line = firstLineLaidOut(*read, 432);
        QCOMPARE(line.left(), left);
        QCOMPARE(line.width(), width);

        // Written back so that it reads the same.
        const auto reread = RtfReader::read(sw::RtfWriter::write(*read));
        // Guards the dereference below; compareKept then checks that the sign of each indent
        // survives the writer.
        QVERIFY(reread);
        compareKept(*read, *reread);
    }

    void macDocuments_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("text");
        // Names in the order of first use, each listed once.
        QTest::addColumn<QStringList>("fonts");
        QTest::addColumn<double>("head");
        QTest::addColumn<double>("firstHead");
        QTest::addColumn<double>("tail");
        QTest::newRow("read-me, every paragraph 17 pt past the right margin")
            << "rtf/readme-negative-right-indent.rtf"
            << QStringLiteral(
                   "Read Me\n\nThank you for trying this release. The notes below describe what "
                   "changed since the last version, how to install it, and where to send your "
                   "comments when something does not work the way you expect.\n\nTo install, drag "
                   "the application into your Applications folder. Earlier versions can stay where "
                   "they are, but only one copy should be open at a time, or the two will compete "
                   "for the same settings file.\n\nPrinting on label sheets now follows the "
                   "calibration of each printer separately. If your labels were shifted after an "
                   "upgrade, open the calibration sheet once and print the test page again.\n\n"
                   "Thanks to everyone who sent reports and translations \u2013 the credits are in "
                   "the About panel.")
            << QStringList{"Helvetica-Bold", "Helvetica"} << 0.0 << 0.0 << 17.0;
        // A hanging list item: the first line starts at the margin with tab, bullet, tab, and the
        // wrapped lines stand at 36 pt. The bullet must be decoded by its font's character set,
        // not by the document's Big5 page.
        QTest::newRow("list in a Big5 document, bullets in an ANSI font")
            << "rtf/list-bullets-cp950.rtf"
            << QStringLiteral("\t\u2022\t\u4e2d\u6587\u8aaa\u660e\n\t\u2022\tSecond item")
            << QStringList{"LucidaGrande", "STHeiti"} << 36.0 << 0.0 << 0.0;
        // The font name is encoded text as well and has to be decoded by its own character set
        // before it can be compared.
        QTest::newRow("Mac Japanese, with a Japanese font name")
            << "rtf/mac-japanese.rtf"
            << QStringLiteral("\u65e5\u672c\u8a9e\u306e\u8aac\u660e\u66f8\n\u8868 \u00a9 "
                              "2005\u00a0Quoinmark\u2122\nCaf\u00e9")
            << QStringList{QStringLiteral("\u30d2\u30e9\u30ae\u30ce\u89d2\u30b4"), "Helvetica"} << 0.0 << 0.0
            << 0.0;
    }
    void macDocuments()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, text);
        QFETCH(QStringList, fonts);
        QFETCH(double, head);
        QFETCH(double, firstHead);
        QFETCH(double, tail);
        const auto read = RtfReader::read(sw::test::readFixture(fixture));
        QVERIFY(read);
        QCOMPARE(read->string(), text);
        QStringList used;
        // Runs without a font are passed over, so this checks the fonts that are used and not that
        // every run has one.
        for (const auto& run : read->runs())
            if (run.attributes.font() && !used.contains(run.attributes.font()->postScriptName()))
                used << run.attributes.font()->postScriptName();
        QCOMPARE(used, fonts);
        // One set of indents stands for the whole document: empty paragraphs and the last one are
        // checked like the others.
        for (const auto& paragraph : read->paragraphRanges(sw::TextRange(0, read->length()))) {
            const ParagraphStyle style = *read->attributesAt(paragraph.location).paragraphStyle();
            QCOMPARE(style.headIndent(), head);
            QCOMPARE(style.firstLineHeadIndent(), firstHead);
            QCOMPARE(style.tailIndent(), tail);
        }

        const auto reread = RtfReader::read(sw::RtfWriter::write(*read));
        QVERIFY(reread);
        compareKept(*read, *reread);
        // The same text goes through the container too, so names and styles must survive both ways
        // of saving.
        const auto flat = Rtfd::read(Rtfd::flatten(*read));
        QVERIFY(flat);
        compareKept(*read, *flat);
    }

    void negativeRightIndentKeepsTheColumnWidth()
    {
        // Laid out as the same text without indents in a column 17 pt wider:
        // not one word per line.
        const auto read = RtfReader::read(sw::test::readFixture("rtf/readme-negative-right-indent.rtf"));
        QVERIFY(read);
        // A copy, because the read text is still laid out with its styles below. Without a
        // paragraph style the text has no indents.
        AttributedString plain = *read;
        plain.removeAttribute(Name::ParagraphStyle, sw::TextRange(0, plain.length()));
        const auto indented = layouttest::flow(std::make_shared<sw::TextStorage>(*read), {QSizeF(432, 1e6)});
        const auto wider = layouttest::flow(std::make_shared<sw::TextStorage>(plain), {QSizeF(449, 1e6)});
        // 432 pt plus an indent of 17 pt past the margin has to break exactly like a plain column
        // of 449 pt.
        QCOMPARE(indented.lines(), wider.lines());
        // An absolute bound next to the comparison, which would also hold if both texts were
        // broken badly. The text has more than a hundred words, so one word per line would be far
        // over 30.
        QVERIFY(indented.lines().size() < 30);
    }

    void characterSets_data()
    {
        // The document column holds the header keywords, the font column those pasted into the
        // font table entry, and the bytes column the text as RTF source, where \'xx is one byte.
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QByteArray>("font");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // Used for the rows about a font's character set: the document says 1252, so a result from
        // another page can only come from the font.
        const QByteArray ansi = "\\ansi\\ansicpg1252";
        // The font's character set over the document's page.
        QTest::newRow("0 is ANSI under a Big5 document")
            << QByteArray("\\ansi\\ansicpg950") << QByteArray("\\fcharset0") << QByteArray("\\'95\\'93x\\'94")
            << QStringLiteral("\u2022\u201cx\u201d");
        // Four bytes make two characters. Read as 1252 they would be four.
        QTest::newRow("no character set: the document's page")
            << QByteArray("\\ansi\\ansicpg950") << QByteArray() << QByteArray("\\'a4\\'a4\\'a4\\'e5")
            << QStringLiteral("\u4e2d\u6587");
        QTest::newRow("1 is the default: the document's page")
            << QByteArray("\\ansi\\ansicpg1251") << QByteArray("\\fcharset1") << QByteArray("\\'cf\\'f0")
            << QStringLiteral("\u041f\u0440");
        // \cpg is more specific than \fcharset and wins: under character set 0 alone E1 E2 would
        // be accented Latin letters.
        QTest::newRow("a code page of the font's own")
            << ansi << QByteArray("\\fcharset0\\cpg1253") << QByteArray("\\'e1\\'e2")
            << QStringLiteral("\u03b1\u03b2");
        // Tells Mac Roman from 1252, where the same three bytes are a yen sign, a Z with caron and
        // an O with grave.
        QTest::newRow("77 Mac Roman") << ansi << QByteArray("\\fcharset77") << QByteArray("\\'a5\\'8e\\'d2")
                                      << QStringLiteral("\u2022\u00e9\u201c");
        QTest::newRow("78 Mac Japanese") << ansi << QByteArray("\\fcharset78")
                                         << QByteArray("a\\\\b\\'93\\'fa\\'96\\{\\'80\\'fd\\'fe\\'ff")
                                         << QStringLiteral("a\\b\u65e5\u672c\\\u00a9\u2122\u2026");
        QTest::newRow("79 Mac Korean")
            << ansi << QByteArray("\\fcharset79") << QByteArray("\\'c7\\'d1\\'b1\\'b9")
            << QStringLiteral("\ud55c\uad6d");
        // FD is a character by itself here. Taken for a lead byte, it would swallow the A behind
        // it.
        QTest::newRow("80 Mac Simplified Chinese")
            << ansi << QByteArray("\\fcharset80") << QByteArray("\\'bc\\'f2\\'cc\\'e5\\'fdA")
            << QStringLiteral("\u7b80\u4f53\u00a9A");
        // The same trap with FE: the trade mark sign must leave the A alone.
        QTest::newRow("81 Mac Traditional Chinese")
            << ansi << QByteArray("\\fcharset81") << QByteArray("\\'a4\\'a4\\'a4\\'e5\\'feA")
            << QStringLiteral("\u4e2d\u6587\u2122A");
        QTest::newRow("83 Mac Hebrew") << ansi << QByteArray("\\fcharset83") << QByteArray("\\'e0\\'fa")
                                       << QStringLiteral("\u05d0\u05ea");
        QTest::newRow("84 Mac Arabic") << ansi << QByteArray("\\fcharset84") << QByteArray("\\'c7\\'e4")
                                       << QStringLiteral("\u0627\u0644");
        QTest::newRow("85 Mac Greek")
            << ansi << QByteArray("\\fcharset85") << QByteArray("\\'b0\\'a1\\'e1\\'f6\\'80")
            << QStringLiteral("\u0391\u0393\u03b1\u03c9\u00c4");
        QTest::newRow("86 Mac Turkish")
            << ansi << QByteArray("\\fcharset86") << QByteArray("\\'da\\'dd\\'df\\'8e")
            << QStringLiteral("\u011e\u0131\u015f\u00e9");
        QTest::newRow("87 Mac Thai") << ansi << QByteArray("\\fcharset87") << QByteArray("\\'a1\\'d2")
                                     << QStringLiteral("\u0e01\u0e32");
        QTest::newRow("88 Mac Central European")
            << ansi << QByteArray("\\fcharset88") << QByteArray("\\'80\\'e1")
            << QStringLiteral("\u00c4\u0160");
        QTest::newRow("89 Mac Cyrillic") << ansi << QByteArray("\\fcharset89") << QByteArray("\\'80\\'e0")
                                         << QStringLiteral("\u0410\u0430");
        QTest::newRow("128 Shift-JIS")
            << ansi << QByteArray("\\fcharset128") << QByteArray("\\'82\\'a0") << QStringLiteral("\u3042");
        QTest::newRow("129 Hangul") << ansi << QByteArray("\\fcharset129") << QByteArray("\\'c7\\'d1")
                                    << QStringLiteral("\ud55c");
        // The trail byte 65 is a plain letter e in ASCII, so it counts as half of a character only
        // because D0 came before it.
        QTest::newRow("130 Johab") << ansi << QByteArray("\\fcharset130") << QByteArray("\\'d0\\'65")
                                   << QStringLiteral("\ud55c");
        QTest::newRow("134 GB2312") << ansi << QByteArray("\\fcharset134") << QByteArray("\\'d6\\'d0")
                                    << QStringLiteral("\u4e2d");
        QTest::newRow("136 Big5") << ansi << QByteArray("\\fcharset136") << QByteArray("\\'a4\\'a4")
                                  << QStringLiteral("\u4e2d");
        QTest::newRow("161 Greek") << ansi << QByteArray("\\fcharset161") << QByteArray("\\'e1\\'c1")
                                   << QStringLiteral("\u03b1\u0391");
        QTest::newRow("162 Turkish") << ansi << QByteArray("\\fcharset162") << QByteArray("\\'f0\\'fd")
                                     << QStringLiteral("\u011f\u0131");
        QTest::newRow("163 Vietnamese") << ansi << QByteArray("\\fcharset163") << QByteArray("\\'f5\\'d0")
                                        << QStringLiteral("\u01a1\u0110");
        QTest::newRow("177 Hebrew") << ansi << QByteArray("\\fcharset177") << QByteArray("\\'e0")
                                    << QStringLiteral("\u05d0");
        QTest::newRow("178 Arabic") << ansi << QByteArray("\\fcharset178") << QByteArray("\\'c7")
                                    << QStringLiteral("\u0627");
        QTest::newRow("186 Baltic") << ansi << QByteArray("\\fcharset186") << QByteArray("\\'e0")
                                    << QStringLiteral("\u0105");
        QTest::newRow("204 Cyrillic")
            << ansi << QByteArray("\\fcharset204") << QByteArray("\\'cf") << QStringLiteral("\u041f");
        QTest::newRow("222 Thai") << ansi << QByteArray("\\fcharset222") << QByteArray("\\'a1")
                                  << QStringLiteral("\u0e01");
        QTest::newRow("238 Central European")
            << ansi << QByteArray("\\fcharset238") << QByteArray("\\'8a") << QStringLiteral("\u0160");
        // The document's page alone.
        QTest::newRow("Mac document, Mac Japanese page")
            << QByteArray("\\mac\\ansicpg10001") << QByteArray() << QByteArray("\\'82\\'a0\\'fd")
            << QStringLiteral("\u3042\u00a9");
        // \mac without a page means Mac Roman, where A5 is a bullet.
        QTest::newRow("Mac document")
            << QByteArray("\\mac") << QByteArray() << QByteArray("\\'a5") << QStringLiteral("\u2022");
        // \pc selects the old PC page, where 82 is an accented e; in 1252 it would be a low
        // quotation mark.
        QTest::newRow("PC document") << QByteArray("\\pc") << QByteArray() << QByteArray("\\'82")
                                     << QStringLiteral("\u00e9");
        // Not another page's characters: replacements, and a line in the log.
        QTest::newRow("a page with no converter")
            << QByteArray("\\ansi\\ansicpg12345") << QByteArray() << QByteArray("ok\\'82\\'a0")
            << QStringLiteral("ok\ufffd\ufffd");
        // The last 82 is a lead byte and the group closes before its partner comes. It must turn
        // into one replacement, with the pair before it kept.
        QTest::newRow("a double-byte character cut short")
            << ansi << QByteArray("\\fcharset128") << QByteArray("\\'82\\'a0\\'82")
            << QStringLiteral("\u3042\ufffd");
    }
    void characterSets()
    {
        QFETCH(QByteArray, document);
        QFETCH(QByteArray, font);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        // The space before the font name ends the last keyword of the entry; without it the name
        // would be read as part of that keyword.
        const auto read = RtfReader::read("{\\rtf1" + document + "{\\fonttbl\\f0\\fnil" + font +
                                          " DejaVuSans;}\\f0 " + bytes + "}");
        QVERIFY(read);
        QCOMPARE(read->string(), text);
    }

    void containerLayouts_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("text");
        const QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl\\f0\\fnil Helvetica;}\\f0 Hello}";
        QTest::newRow("ours") << Rtfd::pack({{QStringLiteral("TXT.rtf"), rtf}}) << QStringLiteral("Hello");
        // The container's reader takes bare RTF as well, so a caller need not tell the two apart
        // first.
        QTest::newRow("plain RTF") << rtf << QStringLiteral("Hello");
        // An attachment beside the text, the text padded, and the text as a
        // file wrapper of its own (a directory whose ".." holds the bytes).
        const QByteArray padded =
            word(1) + word(0x80000000u) + word(quint32(rtf.size())) + word(4) + QByteArray(4, '\0') + rtf;
        // The plain form of a file block: 1, the length, then the bytes. The padded one above has
        // 0x80000000 in place of the length, then the length, the size of the padding (4), the
        // padding and the bytes.
        const QByteArray image = word(1) + word(3) + QByteArray("img");
        // After the magic word and two numbers come the entry count, all names, all block sizes
        // and then all blocks, in the same order. The text is found by adding up sizes, so each
        // size must count the whole block with its header: 8 + 3 = 11 for the image.
        QTest::newRow("padded, with an attachment")
            << QByteArray("rtfd") + word(0) + word(3) + word(2) + name("TXT.rtf") + name("pic.tiff") +
                   word(quint32(padded.size())) + word(quint32(image.size())) + padded + image
            << QStringLiteral("Hello");
        // The wrapper repeats the outer layout one level down: 3, the count, names, sizes, blocks.
        // The RTF is therefore reached through two tables, and each size must cover everything
        // nested in it.
        const QByteArray wrapperFile = word(1) + word(quint32(rtf.size())) + rtf;
        const QByteArray wrapperName = word(1) + word(7) + QByteArray("TXT.rtf");
        const QByteArray wrapper = word(3) + word(2) + name("..") + name("__@PreferredName@__") +
                                   word(quint32(wrapperFile.size())) + word(quint32(wrapperName.size())) +
                                   wrapperFile + wrapperName;
        QTest::newRow("file wrapper") << QByteArray("rtfd") + word(0) + word(3) + word(1) + name("TXT.rtf") +
                                             word(quint32(wrapper.size())) + wrapper
                                      << QStringLiteral("Hello");
    }
    void containerLayouts()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, text);
        const auto read = Rtfd::read(data);
        QVERIFY(read);
        QCOMPARE(read->string(), text);
    }

    void hostileInputReadsAsNone_data()
    {
        QTest::addColumn<QByteArray>("data");
        // A valid container as the starting point, so that cutting three bytes off its end is the
        // one thing wrong with the row built from it.
        const QByteArray good = Rtfd::flatten(AttributedString(QStringLiteral("x")));
        QTest::newRow("no RTF") << QByteArray("hello");
        QTest::newRow("truncated container") << good.left(good.size() - 3);
        // Over four billion entries are announced and no byte follows. The count has to be checked
        // against the data that is left, not used to reserve memory.
        QTest::newRow("huge entry count") << QByteArray("rtfd") + word(0) + word(3) + word(0xffffffffu);
        // The size is the largest signed 32-bit number, so adding it to an offset in 32-bit
        // arithmetic would overflow and could slip past a simple bounds check.
        QTest::newRow("block beyond the data") << QByteArray("rtfd") + word(0) + word(3) + word(1) +
                                                      name("TXT.rtf") + word(0x7fffffffu) + word(1);
        // The size of 8 is right, as two words follow; it is the type 9 that makes the block
        // unreadable.
        QTest::newRow("unknown block type") << QByteArray("rtfd") + word(0) + word(3) + word(1) +
                                                   name("TXT.rtf") + word(8) + word(9) + word(0);
        // Well-formed and with RTF inside, but under another name, so the entry's name counts and
        // not its content.
        QTest::newRow("no text file")
            << Rtfd::pack({{QStringLiteral("other.rtf"), QByteArray("{\\rtf1 x}")}});
        // A hundred thousand open groups, none of them closed. The reader must give up at some
        // depth and return nothing, not the text it has reached.
        QTest::newRow("groups nested too deep") << "{\\rtf1 " + QByteArray(100000, '{') + "x";
    }
    void hostileInputReadsAsNone()
    {
        QFETCH(QByteArray, data);
        QVERIFY(!Rtfd::read(data));
    }

    void strangeNumbersAreBounded()
    {
        // Each number is out of range in its own way: the font size does not fit 32 bits, the tab
        // stop is negative, the indent is the one 32-bit value whose negation overflows, and
        // colour 77 has no table to look in. \'zz is not hexadecimal.
        const auto text = RtfReader::read("{\\rtf1{\\fonttbl\\f0 DejaVuSans;}\\f0\\fs99999999999999 "
                                          "\\tx-5\\li-2147483648\\cf77 \\'zz big}");
        QVERIFY(text);
        // Only the end is checked, which leaves open what the bad escape turns into. What matters
        // is that reading goes on after it.
        QVERIFY(text->string().endsWith(QStringLiteral("big")));
        // The size is capped at 10000 pt and not wrapped round or dropped.
        QCOMPARE(text->attributesAt(0).font()->pointSize(), 10000.0);
        QVERIFY(!text->attributesAt(0).foregroundColor());
    }

    // A word processor's bold and italic runs over a font that is not installed under the name the
    // document gives (a core Mac font, a family name, the paste's fallback): each run is drawn with
    // the face of the substitute's family that has its traits.
    void traitsOfFontsNotInstalled_data()
    {
        // The last row has no font table, so its runs name no font and get the one passed to the
        // reader; in the other rows the document's own font is used.
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QString>("family");
        QTest::newRow("core Mac font")
            << QByteArray("{\\fonttbl\\f0\\fswiss Helvetica;}\\f0 ") << "Liberation Sans";
        QTest::newRow("family name") << QByteArray("{\\fonttbl\\f0\\froman\\fcharset0 DejaVu Serif;}\\f0 ")
                                     << "DejaVu Serif";
        QTest::newRow("fallback") << QByteArray() << "Liberation Sans";
    }
    void traitsOfFontsNotInstalled()
    {
        QFETCH(QByteArray, table);
        QFETCH(QString, family);
        // Each trait lives in its own group, and the single spaces between the groups are what the
        // split below relies on.
        const QByteArray rtf = "{\\rtf1\\ansi " + table + "plain {\\b bold} {\\i italic} {\\b\\i both}}";
        const auto read = RtfReader::read(rtf, Font(QStringLiteral("Helvetica"), 12));
        QVERIFY(read);
        QStringList drawn;
        // Looking a word up by its first occurrence works because the four words differ and none
        // is contained in an earlier one. With a repeated word the wrong run would be examined.
        for (const QString& word : read->string().split(u' ')) {
            const Font font = *read->attributesAt(int(read->string().indexOf(word))).font();
            const sw::FontFace& face = font.drawnFace();
            drawn << QStringLiteral("%1 %2 %3 %4")
                         .arg(word, face.family,
                              face.weight >= 600 ? QStringLiteral("bold") : QStringLiteral("regular"),
                              face.italic ? QStringLiteral("italic") : QStringLiteral("upright"));
        }
        // The expected list is written once with a placeholder, which is replaced by the row's
        // family before the comparison.
        QCOMPARE(drawn, (QStringList{"plain %1 regular upright", "bold %1 bold upright",
                                     "italic %1 regular italic", "both %1 bold italic"})
                            .replaceInStrings("%1", family));
    }

    void coreMacFontsDrawWithSubstitutes_data()
    {
        QTest::addColumn<QString>("postScriptName");
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::newRow("Helvetica") << "Helvetica"
                                   << "Liberation Sans" << false << false;
        QTest::newRow("Helvetica bold oblique") << "Helvetica-BoldOblique"
                                                << "Liberation Sans" << true << true;
        QTest::newRow("Arial") << "Arial-BoldMT"
                               << "Liberation Sans" << true << false;
        QTest::newRow("Times") << "Times-Roman"
                               << "Liberation Serif" << false << false;
        QTest::newRow("Times New Roman italic") << "TimesNewRomanPS-ItalicMT"
                                                << "Liberation Serif" << false << true;
        QTest::newRow("Courier") << "Courier-Bold"
                                 << "Liberation Mono" << true << false;
        QTest::newRow("Lucida Grande") << "LucidaGrande"
                                       << "DejaVu Sans" << false << false;
        QTest::newRow("Geneva") << "Geneva"
                                << "DejaVu Sans" << false << false;
        QTest::newRow("Monaco") << "Monaco"
                                << "DejaVu Sans Mono" << false << false;
    }
    void coreMacFontsDrawWithSubstitutes()
    {
        QFETCH(QString, postScriptName);
        QFETCH(QString, family);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        const Font font(postScriptName, 12);
        // A precondition, not a result: on a machine that has the real font there would be no
        // substitution to test, so the test fails here.
        QVERIFY(!font.isInstalled());
        // The substitute is used for drawing only. The font keeps the name it was asked for, which
        // is what gets written to a document.
        QCOMPARE(font.postScriptName(), postScriptName);
        QCOMPARE(font.drawnFace().family, family);
        // Weights are numbers, so a heavier or slightly lighter bold than 700 still passes from
        // 600 up.
        QCOMPARE(font.drawnFace().weight >= 600, bold);
        QCOMPARE(font.drawnFace().italic, italic);
        // The font handed to Qt must name the substitute's family as well, or Qt would run a
        // search of its own for the unknown name.
        const QFont qfont = font.toQFont();
        QCOMPARE(qfont.family(), family);
        // The name is written back unchanged.
        const auto read = RtfReader::read(
            sw::RtfWriter::write(AttributedString(QStringLiteral("x"), look(postScriptName, 12))));
        QCOMPARE(read->attributesAt(0).font()->postScriptName(), postScriptName);
    }

    void unknownFontsFallBackToFontconfig()
    {
        const Font font(QStringLiteral("NoSuchFoundryFace-Italic"), 12);
        QCOMPARE(font.postScriptName(), QStringLiteral("NoSuchFoundryFace-Italic"));
        // Checks only that there is a face to draw with. Which one it is depends on the fonts
        // installed, so no family is expected.
        QVERIFY(font.drawnFace().isValid());
    }
};

SW_TEST(TestRtf)
#include "tst_rtf.moc"
