// The simple text value: reading its look, measuring, setting characters,
// restyling the whole text (the metrics text following), restyling a foreign
// text, and drawing a plain frame. DejaVu fonts are pinned.
#include "PictureTestSupport.h"
#include "TestSupport.h"
#include "TextKitTesting.h"

#include "foundation/CAEnvironment.h"
#include "foundation/CDDColor.h"
#include "foundation/CDDDrawer.h"
#include "foundation/CDDPen.h"
#include "foundation/CDDText.h"
#include "platform/text/Font.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextMeasurement.h"
#include "platform/text/TextStorage.h"
#include "text/CCDFontManager.h"
#include "text/CCTextTagAttribute.h"
#include "text/SystemAttributeName.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <limits>

using sw::AttributedString;
using sw::Font;
using sw::ParagraphStyle;
using sw::TextAttributes;
namespace Name = sw::AttributeName;

namespace {

TextAttributes look(const QString& font, double size, const QColor& color = Qt::black)
{
    TextAttributes attributes;
    attributes.setFont(Font(font, size));
    attributes.setForegroundColor(color);
    return attributes;
}
// The two looks differ in face, size and colour. The colour keeps the runs apart even after a test
// has given both the same font.
const TextAttributes kPlain = look(QStringLiteral("DejaVuSans"), 12, Qt::blue);
const TextAttributes kBold = look(QStringLiteral("DejaVuSans-Bold"), 14, Qt::red);

// "plain" in the plain look, then "BOLD" in the bold one.
void setTwoRuns(CDDText& text)
{
    // Nine characters: 0 to 4 are plain, 5 to 8 are bold. Tests below use positions 6 and 7 to
    // look into the second run.
    AttributedString s(QStringLiteral("plain"), kPlain);
    s.append(AttributedString(QStringLiteral("BOLD"), kBold));
    text.setAttributedString(CDDString(s));
}

// Adds a tag to a copy of the look. Each call makes its own tag object, so two fields with the
// same number stay two fields.
TextAttributes field(const TextAttributes& base, int tag)
{
    TextAttributes attributes = base;
    attributes.setIdentityValue(Name::TextTag, CCTextTagAttribute::textTagAttribute(tag));
    return attributes;
}

// Puts the runs of the contents and of the metrics text into one list with a bar between them, for
// example "DejaVuSans 12", "|", "DejaVuSans 12", so one comparison covers both.
QStringList fonts(const CDDText& text)
{
    return sw::test::fontRuns(text.contents()) + QStringList{QStringLiteral("|")} +
           sw::test::fontRuns(text.defText());
}

} // namespace

class TestCDDText : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and data row, so a change to the shared font
    // manager does not reach the next one.
    void cleanup() { sw::FontManager::resetSharedFontManager(); }

    void newText()
    {
        CDDText text;
        QVERIFY(text.isEmpty());
        QVERIFY(text.isNewText());
        QVERIFY(!text.isCircleText());
        QCOMPARE(text.defText().string(), QStringLiteral("M"));
        QCOMPARE(text.getContOffsetX(), 1.0);
        QCOMPARE(text.getContSizeX(), 4.0);
        // Starts white, so the black expected below must have been written by the getter.
        CDDColor color(1, 1, 1, 1);
        text.getTextColor(color);
        QCOMPARE(color, CDDColor(0, 0, 0, 1));
        QVERIFY(CDDText(true).isCircleText());
    }

    // The "mixed" pointer is optional: a null one is not asked (the text frame
    // passes null when it sets its string).
    void firstRunAndMixed_data()
    {
        QTest::addColumn<int>("runs"); // 0: empty text
        QTest::addColumn<bool>("mixed");
        QTest::newRow("empty: the metrics text's look") << 0 << false;
        QTest::newRow("one run") << 1 << false;
        QTest::newRow("two runs") << 2 << true;
    }
    void firstRunAndMixed()
    {
        QFETCH(int, runs);
        QFETCH(bool, mixed);
        CDDText text;
        // Gives the metrics text its look. The row without characters has no other source for its
        // font and attributes.
        text.setDefComponent(kPlain);
        if (runs == 1)
            text.setString(CDDString(QStringLiteral("one")), &kPlain);
        if (runs == 2)
            setTwoRuns(text);
        // All three rows expect the plain look: from the metrics text when empty, otherwise from
        // the first run, even if a second one follows.
        QCOMPARE(text.GetFontAttr(nullptr), kPlain);
        QCOMPARE(text.GetFont(nullptr), Font(QStringLiteral("DejaVuSans"), 12));
        // Both flags start as the opposite of the expected answer, so a getter that never writes
        // its flag fails.
        bool attributesMixed = !mixed;
        bool fontMixed = !mixed;
        text.GetFontAttr(&attributesMixed);
        text.GetFont(&fontMixed);
        QCOMPARE(attributesMixed, mixed);
        QCOMPARE(fontMixed, mixed);
        // Equality needs exactly one uniform run. An empty text answers false although its metrics
        // text has the very look asked for, and two runs answer false although the first one
        // matches.
        QCOMPARE(text.IsEqualFontAttr(kPlain), runs == 1);
        QCOMPARE(text.IsEqualFont(Font(QStringLiteral("DejaVuSans"), 12)), runs == 1);
    }

    void emptyTextMeasuresItsDefaultLook()
    {
        CDDText text;
        text.setDefComponent(kBold);
        const Font bold(QStringLiteral("DejaVuSans-Bold"), 14);
        const double line = sw::LayoutManager::defaultLineHeightForFont(bold);
        // The width of an empty text does not depend on its look: it is 4 here in bold 14 as it
        // was for a new text.
        QCOMPARE(text.getContSizeX(), 4.0);
        QCOMPARE(text.getContSizeY(), line);
        QCOMPARE(text.minSizeY(), line);
        // The baseline lies one line height down, less the font's descent.
        QCOMPARE(text.GetBaseLineOffset(), line - sw::TextMeasurement::fontMetrics(bold).descent);
        QCOMPARE(text.getDefXSpacing(), sw::TextMeasurement::size(QStringLiteral("M"), kBold).width() - 2);
        // With no characters there is nothing to hit, even at a point inside the measured height.
        QVERIFY(!text.hitPoint(5, 5));
    }

    void measuringText()
    {
        CDDText text;
        text.setString(CDDString(QStringLiteral("wide line\nx")), &kPlain);
        // The longer of the two lines decides the width; "x" plays no part in it.
        const double wide = sw::TextMeasurement::size(QStringLiteral("wide line"), kPlain).width();
        const double line =
            sw::LayoutManager::defaultLineHeightForFont(Font(QStringLiteral("DejaVuSans"), 12));
        QCOMPARE(text.getContSizeX(), wide + 2 + 1); // both paddings, plus 1
        QCOMPARE(text.getContSizeY(), 2 * line);
        // The first baseline: as for the empty text in the same font.
        CDDText empty;
        empty.setDefComponent(kPlain);
        // A tolerance of half a unit, because one offset is measured on laid-out text and the
        // other computed from the font.
        QVERIFY(qAbs(text.GetBaseLineOffset() - empty.GetBaseLineOffset()) < 0.5);
        QCOMPARE(text.getSpaceXSpacing(" "), sw::TextMeasurement::size(QStringLiteral(" "), kPlain).width());
        // Measuring gives the container its size back.
        text.getContainer()->setSize(QSizeF(30, 200));
        // The results are dropped; the calls are made to see whether they leave the container's
        // size changed.
        text.getContSizeX();
        text.getContSizeY();
        QCOMPARE(text.getContainer()->size(), QSizeF(30, 200));
    }

    void hitPoint_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("hit");
        // A line of this 12-point font is about 14 high, so y = 5 falls in the first line, y = 20
        // in the second and y = 60 below both.
        QTest::newRow("on the first line") << QPointF(10, 5) << true;
        QTest::newRow("on the second line") << QPointF(3, 20) << true;
        QTest::newRow("right of the text") << QPointF(300, 5) << false;
        QTest::newRow("below the text") << QPointF(10, 60) << false;
    }
    void hitPoint()
    {
        QFETCH(QPointF, point);
        QFETCH(bool, hit);
        CDDText text;
        text.setString(CDDString(QStringLiteral("some text\nmore")), &kPlain);
        QCOMPARE(text.hitPoint(point.x(), point.y()), hit);
    }

    void settingCharacters()
    {
        CDDText text;
        text.setString(CDDString(QStringLiteral("abc")), &kPlain);
        QVERIFY(!text.isNewText());
        QCOMPARE(text.defText().attributesAt(0), kPlain); // the look follows the first run
        // The same characters change nothing, not even the attributes.
        text.setString(CDDString(QStringLiteral("abc")), &kBold);
        // Equal characters end the call early, so setString cannot be used to restyle a text.
        QCOMPARE(text.contents().attributesAt(0), kPlain);
        // Null attributes: plain characters.
        text.setString(CDDString(QStringLiteral("xyz")), nullptr);
        // The attributes are really empty: the former look is not carried over and no default font
        // is filled in.
        QCOMPARE(text.contents().attributesAt(0), TextAttributes());
        QCOMPARE(text.getString(), CDDString(QStringLiteral("xyz")));
        // The copy counts as attributed even though its attributes are empty, unlike the CDDString
        // made from the text itself further down.
        QVERIFY(text.getAttributedString().isAttributed());
        // The attributed copy is independent of the text.
        const CDDString copy = text.getAttributedString();
        text.setString(CDDString(QStringLiteral("new")), nullptr);
        QCOMPARE(copy.string(), QStringLiteral("xyz"));
        // CDDString of a text: its plain characters.
        QCOMPARE(CDDString(text).string(), QStringLiteral("new"));
        QVERIFY(!CDDString(text).isAttributed());
        CDDString assigned;
        // Assignment is checked apart from construction; both must give the plain characters.
        assigned = text;
        QCOMPARE(assigned.string(), QStringLiteral("new"));
    }

    void numbersAndLeadingZeros_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("after");
        QTest::newRow("short: zeros in front") << QStringLiteral("7") << 3 << QStringLiteral("007");
        QTest::newRow("long enough") << QStringLiteral("1234") << 3 << QStringLiteral("1234");
        QTest::newRow("no digits asked") << QStringLiteral("12") << 0 << QStringLiteral("12");
        // The digit count is the width of the whole text with its sign: "-5" at 4 becomes "-005",
        // four characters and not four digits.
        QTest::newRow("negative: zeros after the sign")
            << QStringLiteral("-5") << 4 << QStringLiteral("-005");
        QTest::newRow("negative, long enough") << QStringLiteral("-50") << 3 << QStringLiteral("-50");
        // A digit count read from a document is whatever it says: the zeros stop at the widest
        // text the counter may take, not at gigabytes.
        const int widest = int(CDDText::kMaxLeadingZerosWidth);
        QTest::newRow("huge digit count")
            << QStringLiteral("7") << std::numeric_limits<int>::max() << QString(widest - 1, u'0') + u'7';
        QTest::newRow("huge digit count, negative") << QStringLiteral("-5") << std::numeric_limits<int>::max()
                                                    << u'-' + QString(widest - 2, u'0') + u'5';
    }
    void numbersAndLeadingZeros()
    {
        QFETCH(QString, before);
        QFETCH(int, digits);
        QFETCH(QString, after);
        CDDText text;
        // Starts with a bold character, so the number and the zeros must take over a look that is
        // already there.
        text.setString(CDDString(QStringLiteral("x")), &kBold);
        text.setStringIntValue(before.toInt());
        QCOMPARE(text.getString().string(), before);
        text.addLeadingZeros(digits);
        QCOMPARE(text.getString().string(), after);
        // The zeros join the run of the digits instead of forming one of their own.
        QCOMPARE(text.contents().runCount(), 1);
        QCOMPARE(text.contents().attributesAt(0), kBold);
    }

    void fontSizeByFactor_data()
    {
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("expected");
        // The product is cut to a whole number first and then raised to at least 3: 12 x 0.1 = 1.2
        // becomes 1, then 3, and 13 x 0.2 = 2.6 becomes 2, then 3. Above that only the cut shows:
        // 10 x 1.55 = 15.5 gives 15.
        QTest::newRow("12 x 0.1 truncates to 1: 3") << 12.0 << 0.1 << 3.0;
        QTest::newRow("13 x 0.2 truncates to 2: 3") << 13.0 << 0.2 << 3.0;
        QTest::newRow("12 x 0.25 = 3 stays") << 12.0 << 0.25 << 3.0;
        QTest::newRow("12 x 1.5") << 12.0 << 1.5 << 18.0;
        QTest::newRow("10 x 1.55 truncates") << 10.0 << 1.55 << 15.0;
        QTest::newRow("not a number: unchanged") << 12.0 << std::numeric_limits<double>::quiet_NaN() << 12.0;
        QTest::newRow("infinite: unchanged") << 12.0 << std::numeric_limits<double>::infinity() << 12.0;
    }
    void fontSizeByFactor()
    {
        QFETCH(double, size);
        QFETCH(double, factor);
        QFETCH(double, expected);
        CDDText text;
        text.setDefComponent(look(QStringLiteral("DejaVuSans"), size));
        AttributedString s(QStringLiteral("ab"), look(QStringLiteral("DejaVuSans"), size));
        // The second run differs in face and size but not in colour, so once the first font covers
        // both, they merge into one run.
        s.append(AttributedString(QStringLiteral("cd"), look(QStringLiteral("DejaVuSans-Bold"), 20)));
        text.setAttributedString(CDDString(s));
        text.updateFontSizeWithKoeff(factor);
        // The first font at the new size over the whole text.
        const QString font = QStringLiteral("DejaVuSans ") + QString::number(expected);
        // With a factor that is not finite the runs stay as they were, so only the size of the
        // first font is compared.
        if (std::isfinite(factor))
            QCOMPARE(fonts(text), (QStringList{font, QStringLiteral("|"), font}));
        else
            QCOMPARE(text.GetFont(nullptr).pointSize(), size);
    }

    void snapshotAndRestore()
    {
        CDDText text;
        setTwoRuns(text);
        text.snapshotObject();
        text.updateFontSizeWithKoeff(2);
        QCOMPARE(text.GetFont(nullptr).pointSize(), 24.0);
        text.restoreObject();
        // Restoring brings back the size, 24 to 12, but not the bold face: scaling had already put
        // the first run's font over both runs. They remain two runs because of their colours.
        QCOMPARE(sw::test::fontRuns(text.contents()), (QStringList{"DejaVuSans 12", "DejaVuSans 12"}));
    }

    void fontChanges_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("expected"); // contents runs | metrics text
        // The runs stay apart by their colours.
        QTest::newRow("font") << "font"
                              << QStringList{"DejaVuSerif 9", "DejaVuSerif 9", "|", "DejaVuSerif 9"};
        QTest::newRow("size") << "size"
                              << QStringList{"DejaVuSans 20", "DejaVuSans-Bold 20", "|", "DejaVuSans 20"};
        // Adds 2 to the size of each run and keeps its face: 12 becomes 14 and 14 becomes 16.
        // Increase and decrease below work differently, as they put the first run's font over
        // everything.
        QTest::newRow("change size") << "change"
                                     << QStringList{"DejaVuSans 14", "DejaVuSans-Bold 16", "|",
                                                    "DejaVuSans 14"};
        QTest::newRow("increase: the first run's face, one larger")
            << "increase" << QStringList{"DejaVuSans 13", "DejaVuSans 13", "|", "DejaVuSans 13"};
        QTest::newRow("decrease") << "decrease"
                                  << QStringList{"DejaVuSans 11", "DejaVuSans 11", "|", "DejaVuSans 11"};
        QTest::newRow("converter: the armed size")
            << "converter" << QStringList{"DejaVuSans 30", "DejaVuSans-Bold 30", "|", "DejaVuSans 30"};
        QTest::newRow("null converter: nothing")
            << "null" << QStringList{"DejaVuSans 12", "DejaVuSans-Bold 14", "|", "DejaVuSans 12"};
    }
    void fontChanges()
    {
        QFETCH(QString, operation);
        QFETCH(QStringList, expected);
        CDDText text;
        setTwoRuns(text);
        CCDFontManager manager;
        if (operation == "font")
            text.SetFont(Font(QStringLiteral("DejaVuSerif"), 9));
        else if (operation == "size")
            text.SetFontSize(&manager, 20);
        else if (operation == "change")
            text.ChangeFontSize(&manager, 2);
        else if (operation == "increase")
            text.IncreaseFontSize(&manager);
        else if (operation == "decrease")
            text.DecreaseFontSize(&manager);
        else if (operation == "converter") {
            // The converter has to be armed for sizes and told the size before the text asks it to
            // convert. It then changes the size run by run and leaves the faces alone.
            manager.setConvertSize(true, true);
            manager.setFontSize(30);
            text.SetFont(&manager);
        } else {
            // The cast names the font-manager overload, since SetFont also takes a font. With a
            // null manager the size 20 in the next call is ignored as well.
            text.SetFont(static_cast<const sw::FontManager*>(nullptr));
            text.SetFontSize(nullptr, 20);
        }
        QCOMPARE(fonts(text), expected);
    }

    void defaultFontOfTheEnvironment()
    {
        CDDText text;
        setTwoRuns(text);
        text.SetDefaultFont();
        const Font font = CAEnvironment::defaultFont();
        QVERIFY(font.isValid());
        // Two equal entries, as the colours still separate the runs, and both match the metrics
        // text's font.
        QCOMPARE(sw::test::fontRuns(text.contents()),
                 QStringList(2, sw::test::fontRuns(text.defText()).first()));
        QCOMPARE(text.GetFont(nullptr), font);
        QCOMPARE(text.defText().attributesAt(0).font(), std::optional<Font>(font));

        // A fresh text's metrics text has no font yet: it takes the default one.
        CDDText fresh;
        fresh.SetDefaultFont();
        // The text is empty, so this answer comes from the metrics text.
        QCOMPARE(fresh.GetFont(nullptr), font);
        QVERIFY(fresh.contents().isEmpty());
    }

    void fontOnlyWhereThereIsOne()
    {
        CDDText text;
        // Null attributes leave the characters without a font, and the metrics text follows them.
        // SetFont then finds no font to replace on either side, whereas SetDefaultFont above gives
        // one even to a fresh text.
        text.setString(CDDString(QStringLiteral("no font")), nullptr);
        text.SetFont(Font(QStringLiteral("DejaVuSerif"), 9));
        QCOMPARE(fonts(text), (QStringList{"none", "|", "none"}));
    }

    void attributeSets()
    {
        CDDText text;
        setTwoRuns(text);
        // The whole attribute set is replaced, not merged, so the two runs become one and the
        // metrics text takes the same set.
        text.SetFontAttr(&kBold, false);
        QCOMPARE(text.contents().runCount(), 1);
        QCOMPARE(text.contents().attributesAt(0), kBold);
        QCOMPARE(text.defText().attributesAt(0), kBold);
        // A null set changes nothing; the cast again chooses between two overloads.
        text.SetFontAttr(static_cast<const TextAttributes*>(nullptr), false);
        QCOMPARE(text.contents().attributesAt(0), kBold);

        // A converter's colour gives way to the colour at the start when asked.
        setTwoRuns(text);
        sw::FontManager converter;
        converter.setAttributeChange({{Name::ForegroundColor, QColor(Qt::green)}, {Name::Kern, 2.0}});
        // With true, the colour at the start, blue, goes to both runs, even the one that was red,
        // while the converter's kern still arrives.
        text.SetFontAttr(&converter, true);
        for (const auto& run : text.contents().runs()) {
            QCOMPARE(run.attributes.foregroundColor(), std::optional<QColor>(QColor(Qt::blue)));
            QCOMPARE(run.attributes.number(Name::Kern), 2.0);
        }
        // With false the converter's green comes through, also in the second run and in the
        // metrics text.
        text.SetFontAttr(&converter, false);
        QCOMPARE(text.contents().attributesAt(6).foregroundColor(), std::optional<QColor>(QColor(Qt::green)));
        QCOMPARE(text.defText().attributesAt(0).foregroundColor(), std::optional<QColor>(QColor(Qt::green)));
    }

    void colourBaselineAndKern()
    {
        CDDText text;
        setTwoRuns(text);
        text.setTextColor(CDDColor(0, 1, 0, 1));
        CDDColor color;
        text.getTextColor(color);
        QCOMPARE(color, CDDColor(0, 1, 0, 1));
        text.setKerning(1.5f);
        QCOMPARE(text.GetSpacingCharacter(), 1.5);
        text.loosenKerning();
        text.loosenKerning();
        text.tightenKerning();
        // The kern moves in steps of 0.1: 1.5 + 0.1 + 0.1 - 0.1 = 1.6. QCOMPARE allows for the
        // tiny rounding errors of such sums.
        QCOMPARE(text.GetSpacingCharacter(), 1.6);
        text.raiseBaseline();
        text.raiseBaseline();
        text.lowerBaseline();
        // Kern and baseline steps must reach the metrics text too, or characters typed into an
        // emptied text would lose them. The baseline ends at 0 + 0.1 + 0.1 - 0.1 = 0.1.
        for (const sw::TextStorage* t : {&text.contents(), &text.defText()}) {
            QCOMPARE(t->attributesAt(0).number(Name::BaselineOffset), 0.1);
            QCOMPARE(t->attributesAt(0).number(Name::Kern), 1.6);
        }
        // Sets the offset outright instead of adding to the 0.1 reached before, and covers the
        // second run as well.
        text.setBaseline(-2);
        QCOMPARE(text.contents().attributesAt(7).number(Name::BaselineOffset), -2.0);
        // Character spacing is the characters' own.
        text.SetSpacingCharacter(4);
        QCOMPARE(text.GetSpacingCharacter(), 4.0);
        // The metrics text keeps the 1.6 from the kerning calls, because SetSpacingCharacter
        // changes only the contents.
        QCOMPARE(text.defText().attributesAt(0).number(Name::Kern), 1.6);
    }

    void paragraphSpacings_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("line") << int(kSpacingLine);
        QTest::newRow("before the paragraph") << int(kSpacingBeforeParagraph);
        QTest::newRow("after the paragraph") << int(kSpacingAfterParagraph);
    }
    void paragraphSpacings()
    {
        QFETCH(int, type);
        CDDText text;
        // An empty text has no paragraph to ask and answers 0.
        QCOMPARE(text.GetParagraphSpacing(paragraphSpacingType(type)), 0.0);
        text.SetParagraphSpacing(paragraphSpacingType(type), 5); // empty: nothing to set
        text.setString(CDDString(QStringLiteral("one\ntwo")), &kPlain);
        text.SetParagraphSpacing(paragraphSpacingType(type), 5);
        QCOMPARE(text.GetParagraphSpacing(paragraphSpacingType(type)), 5.0);
        // Goes through the values 0 to 2: setting one spacing must leave the other two at zero.
        for (int other = 0; other < 3; ++other) {
            if (other != type)
                QCOMPARE(text.GetParagraphSpacing(paragraphSpacingType(other)), 0.0);
        }
        // Every paragraph, not the metrics text.
        const ParagraphStyle second = *text.contents().attributesAt(5).paragraphStyle();
        QCOMPARE(second, *text.contents().attributesAt(0).paragraphStyle());
        QVERIFY(!text.defText().attributesAt(0).paragraphStyle());
    }

    // Only the alignment changes: spacing and tab stops stay, paragraph by paragraph.
    void alignment_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("platform");
        QTest::newRow("left") << int(kTextAlignLeft) << int(ParagraphStyle::AlignLeft);
        QTest::newRow("centre") << int(kTextAlignCenter) << int(ParagraphStyle::AlignCenter);
        QTest::newRow("right") << int(kTextAlignRight) << int(ParagraphStyle::AlignRight);
        QTest::newRow("justified: centred") << int(kTextAlignJustified) << int(ParagraphStyle::AlignCenter);
    }
    void alignment()
    {
        QFETCH(int, alignment);
        QFETCH(int, platform);
        CDDText text;
        text.setString(CDDString(QStringLiteral("one\ntwo")), &kPlain);
        // Both spacings are set before the alignment, so a fresh paragraph style put in place of
        // the old one would lose them and fail below.
        text.SetSpacingLine(3);
        text.SetSpacingAfterParagraph(2);
        // Any image will do: it stands for a shadow drawn earlier, which no longer fits once the
        // lines move and so must be dropped.
        text.setShadowCache(QImage(4, 4, QImage::Format_ARGB32));
        text.SetAlignment(textAlignment(alignment));
        for (int index : {0, 5}) {
            const ParagraphStyle style = *text.contents().attributesAt(index).paragraphStyle();
            QCOMPARE(int(style.alignment()), platform);
            QCOMPARE(style.lineSpacing(), 3.0);
            QCOMPARE(style.paragraphSpacing(), 2.0);
            QCOMPARE(style.tabStops(), ParagraphStyle::defaultTabStops());
        }
        // Alignment reaches the metrics text, unlike the paragraph spacings in the test above.
        QCOMPARE(int(text.defText().attributesAt(0).paragraphStyle()->alignment()), platform);
        QVERIFY(text.shadowCache().isNull());
    }

    // The source's plain runs and field 5 restyle a target with fields 5 and 7:
    // field 5 takes the field's look, everything else the plain look.
    void copyAttributesToString()
    {
        // The source offers two looks: plain for text outside fields and bold for field 5. It has
        // nothing for field 7.
        CDDText source;
        AttributedString s(QStringLiteral("Name: "), kPlain);
        s.append(AttributedString(QStringLiteral("Field"), field(kBold, 5)));
        source.setAttributedString(CDDString(s));

        const TextAttributes bare = look(QStringLiteral("DejaVuSerif"), 8);
        AttributedString target(QStringLiteral("a "), bare);
        target.append(AttributedString(QStringLiteral("five"), field(bare, 5)));
        target.append(AttributedString(QStringLiteral(" "), bare));
        target.append(AttributedString(QStringLiteral("seven"), field(bare, 7)));
        // The target gets a paragraph style that the source lacks. It must be gone afterwards,
        // because the looks replace the old attributes instead of adding to them.
        target.addAttribute(Name::ParagraphStyle, QVariant::fromValue(ParagraphStyle()),
                            {0, target.length()});
        source.copyAttributesToString(&target);

        auto fontAt = [&](int i) { return target.attributesAt(i).font()->postScriptName(); };
        QCOMPARE(fontAt(0), QStringLiteral("DejaVuSans"));
        QCOMPARE(fontAt(2), QStringLiteral("DejaVuSans-Bold"));
        QCOMPARE(target.attributesAt(2).foregroundColor(), std::optional<QColor>(QColor(Qt::red)));
        // The target reads "a five seven": field 5 covers 2 to 5, the blank is 6 and field 7
        // starts at 7. The blank must not take the bold look of the field before it.
        QCOMPARE(fontAt(6), QStringLiteral("DejaVuSans"));
        QCOMPARE(fontAt(7), QStringLiteral("DejaVuSans"));
        QCOMPARE(target.attributesAt(7).foregroundColor(), std::optional<QColor>(QColor(Qt::blue)));
        // The target's own fields stay, each its own.
        QCOMPARE(CCTextTagAttribute::fromAttribute(target.attributeAt(Name::TextTag, 7))->tag(), 7);
        // Only the look of a field is copied, so plain characters do not become part of one.
        QVERIFY(!target.attributesAt(0).contains(Name::TextTag));
        QVERIFY(!target.attributesAt(0).paragraphStyle());
    }

    void copyAttributesFromFieldsOnly()
    {
        CDDText source;
        // The source has no plain run at all, so the look of its field has to serve for the
        // target's plain characters.
        source.setAttributedString(CDDString(AttributedString(QStringLiteral("F"), field(kBold, 5))));
        AttributedString target(QStringLiteral("plain"));
        source.copyAttributesToString(&target);
        QCOMPARE(target.attributesAt(0), kBold); // the field's look without its field

        // Must come before the call that logs. Qt Test also fails the test if the announced
        // warning does not appear.
        QTest::ignoreMessage(QtWarningMsg, "Attempt to set attribs to not mutable string!");
        source.copyAttributesToString(nullptr);
        CDDText empty;
        AttributedString untouched(QStringLiteral("x"), kPlain);
        // An empty source has no look to give, and its metrics text is not used in its place.
        empty.copyAttributesToString(&untouched);
        QCOMPARE(untouched.attributesAt(0), kPlain);
    }

    void drawsInsideTheFrame_data()
    {
        QTest::addColumn<double>("angle");
        QTest::newRow("upright") << 0.0;
        // The angle is in radians, so this is half a turn.
        QTest::newRow("turned half round") << M_PI;
    }
    void drawsInsideTheFrame()
    {
        QFETCH(double, angle);
        CDDText text;
        text.setString(CDDString(QStringLiteral("Frame text that wraps")), &kPlain);
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        CDDDrawer drawer(false, &painter);
        // White like the canvas, so the filled background adds no ink and the measured bounds are
        // those of the characters.
        CDDColor back(1, 1, 1, 1);
        // The parameters are named one by one; those left out keep their defaults.
        text.draw({.x = 20, .y = 10, .w = 80, .h = 60, .back = &back, .drawer = &drawer, .angle = angle});
        painter.end();
        // Bounds of what was drawn. The frame covers x 20 to 99 and y 10 to 69, and text that did
        // not wrap or that turned about a wrong point would reach outside it.
        const QRect ink = picturetest::inkBounds(image);
        QVERIFY(!ink.isEmpty());
        QVERIFY2(QRect(20, 10, 80, 60).contains(ink), qPrintable(QStringLiteral("ink %1,%2 %3x%4")
                                                                     .arg(ink.x())
                                                                     .arg(ink.y())
                                                                     .arg(ink.width())
                                                                     .arg(ink.height())));
        // Upright, the text starts at the frame's top-left corner; turned, at its bottom-right.
        if (angle == 0)
            QVERIFY(ink.top() < 14 && ink.left() < 24);
        else
            QVERIFY(ink.bottom() > 65 && ink.right() > 95);
    }

    void backgroundAndOutline()
    {
        CDDText text; // empty: only the frame is drawn
        QImage image(60, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        CDDDrawer drawer(false, &painter);
        CDDColor back(0, 1, 0, 1), outline(1, 0, 0, 1);
        CDDPen pen;
        // Two units wide, so the pixel column at the frame's left edge, x = 10, is fully covered
        // by the outline.
        pen.mWidth = 2;
        text.draw(10, 10, 40, 40, false, true, &back, kTextAlignLeft, false, &drawer, 0, nullptr, &outline,
                  &pen);
        painter.end();
        // One pixel inside the frame, one on its left edge and one outside: background, outline
        // and untouched canvas.
        QCOMPARE(image.pixel(30, 30), qRgb(0, 255, 0));
        QCOMPARE(image.pixel(10, 30), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(5, 5), qRgb(255, 255, 255));
    }
};

SW_TEST(TestCDDText)
#include "tst_cddtext.moc"
