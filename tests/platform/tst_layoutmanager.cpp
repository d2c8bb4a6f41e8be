// Layout through containers, line model, queries by character and clusters.
#include "LayoutTestSupport.h"
#include "TestSupport.h"
#include "TextKitTesting.h"

#include "platform/text/AttributeName.h"
#include "platform/text/Font.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/LayoutUnits.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextMeasurement.h"

#include <QImage>
#include <QPainter>
#include <QTextBoundaryFinder>

using namespace layouttest;
using sw::TextRange;

namespace {

// Lays out short texts through containers of chosen sizes and checks the geometry that
// sw::LayoutManager reports for them. The flow helper ties a text storage, its containers and a
// line padding to one layout manager, and the tests then query that manager through the Flow. No
// test asks for layout by name: after an edit, a resize or a change in the list of containers, the
// next query must already answer for the new state. Many expected numbers are multiples of the
// line height below, or sums of it with spacing.
const qreal kDejaVu12LineHeight = 13.96875; // ascent 11.140625 + descent 2.828125

// Adds the paragraph style to the usual test attributes, so the font stays the same and only the
// style can move a line.
sw::TextAttributes withStyle(const sw::ParagraphStyle& style, qreal size = 12)
{
    sw::TextAttributes result = attributes(size);
    result.setParagraphStyle(style);
    return result;
}

} // namespace

class TestLayoutManager : public QObject
{
    Q_OBJECT
private slots:
    void lineHeightOfTwelvePointText()
    {
        Flow f = flow(storage(QStringLiteral("Hello")), {QSizeF(300, 300)});
        const QList<sw::LineFragment> lines = f.layout->lineFragments();
        QCOMPARE(lines.size(), 1);
        QVERIFY(qAbs(lines[0].rect.height() - kDejaVu12LineHeight) < 0.01);
        QVERIFY(qAbs(lines[0].baseline - 11.140625) < 0.01);
        // The height computed from the font alone must equal the laid-out one exactly, as other
        // tests use it to predict line positions.
        QCOMPARE(sw::LayoutManager::defaultLineHeightForFont(sw::Font(QStringLiteral("DejaVuSans"), 12)),
                 lines[0].rect.height());
    }

    // A text that is empty or ends in a paragraph end has one more, empty line after its last
    // character. The textLines column counts only lines that hold characters: "\n\n" has two of
    // them, and its extra line is a third.
    void extraLineFragment_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("textLines");
        QTest::addColumn<bool>("extra");
        QTest::newRow("empty text") << QString() << 0 << true;
        QTest::newRow("final line end") << QStringLiteral("abc\n") << 1 << true;
        QTest::newRow("final paragraph separator") << QStringLiteral("abc\u2029") << 1 << true;
        QTest::newRow("no final line end") << QStringLiteral("abc") << 1 << false;
        QTest::newRow("empty paragraphs") << QStringLiteral("\n\n") << 2 << true;
    }
    void extraLineFragment()
    {
        QFETCH(QString, text);
        QFETCH(int, textLines);
        QFETCH(bool, extra);
        Flow f = flow(storage(text), {QSizeF(300, 300)}, 5);
        QCOMPARE(f.lines().size(), textLines);
        // A null rect is the sign that there is no extra line.
        QCOMPARE(!f.layout->extraLineFragmentRect().isNull(), extra);
        if (!extra)
            return;
        const QRectF rect = f.layout->extraLineFragmentRect();
        // An empty text has no character to take a font from: the extra line uses the default font.
        const qreal height = text.isEmpty()
                                 ? sw::LayoutManager::defaultLineHeightForFont(sw::LayoutUnits::defaultFont())
                                 : kDejaVu12LineHeight;
        QVERIFY(qAbs(rect.height() - height) < 0.01);
        // The extra line follows directly below the others: after the two lines of "\n\n" its top
        // is at 27.9375.
        QVERIFY(qAbs(rect.top() - textLines * kDejaVu12LineHeight) < 0.01);
        QCOMPARE(f.layout->extraLineFragmentTextContainer(), f.container());
        QCOMPARE(f.layout->extraLineFragmentUsedRect().width(), 10.0); // padding + nothing + padding
        // The end of the text stands on the extra line.
        QCOMPARE(f.layout->lineFragmentRectForCharacter(text.size()), rect);
        QCOMPARE(f.layout->lineFragmentUsedRectForCharacter(text.size()),
                 f.layout->extraLineFragmentUsedRect());
        // The extra line adds no characters, so the container's range still ends with the text.
        QCOMPARE(f.layout->characterRangeForTextContainer(f.container()), TextRange(0, int(text.size())));
    }

    void emptyTextTakesDefaultAttributes()
    {
        Flow f = flow(storage(QString()), {QSizeF(300, 300)});
        // The attributes are set after the flow is built and must still reach the extra line,
        // which has no character to take a font from.
        f.layout->setDefaultAttributes(attributes(24));
        const qreal expected =
            sw::LayoutManager::defaultLineHeightForFont(sw::Font(QStringLiteral("DejaVuSans"), 24));
        QVERIFY(qAbs(f.layout->extraLineFragmentRect().height() - expected) < 0.01);
    }

    void flowsThroughThreeContainers()
    {
        // At 13.96875 points a line, four lines take 55.875 of the 60 points and a fifth would end
        // near 69.8. In the middle container three lines take about 41.9 of the 45 points and a
        // fourth would not fit.
        Flow f = flow(storage(sampleText()), {QSizeF(150, 60), QSizeF(120, 45), QSizeF(150, 60)}, 2);
        TextRange previous(0, 0);
        for (int i = 0; i < 3; ++i) {
            const TextRange range = f.layout->characterRangeForTextContainer(f.container(i));
            QVERIFY2(range.length > 0, qPrintable(QString::number(i)));
            // Each container starts where the one before it ended, so no character is skipped or
            // laid out twice.
            QCOMPARE(range.location, previous.end());
            const int lines = int(f.layout->lineFragments(f.container(i)).size());
            QCOMPARE(lines, i == 1 ? 3 : 4); // 60 and 45 points of 14-point lines
            for (const sw::LineFragment& line : f.layout->lineFragments(f.container(i)))
                QVERIFY(line.rect.bottom() <= f.container(i)->size().height());
            previous = range;
        }
        QVERIFY(f.layout->hasOverflow());
        QCOMPARE(f.layout->firstUnlaidCharacterIndex(), previous.end());
        // The first character past the last container belongs to none, while the one just before
        // it still lies in the third.
        QCOMPARE(f.layout->textContainerForCharacter(previous.end()), nullptr);
        TextRange effective;
        QCOMPARE(f.layout->textContainerForCharacter(previous.end() - 1, &effective), f.container(2));
        // The effective range is the container's whole range, not just the character asked about.
        QCOMPARE(effective, previous);

        // Room enough in a fourth container: the rest flows on into it.
        sw::TextContainer fourth(QSizeF(400, 1000));
        // The layout does not take this container over: it is a local declared after f, so it is
        // destroyed before f at the end of the test.
        f.layout->addTextContainer(&fourth);
        QVERIFY(!f.layout->hasOverflow());
        QCOMPARE(f.layout->characterRangeForTextContainer(&fourth),
                 TextRange::fromTo(previous.end(), int(sampleText().size())));
        // A container put in front takes the start of the text.
        sw::TextContainer front(QSizeF(150, 20));
        // A height of 20 has room for one line, as a second would end near 27.9. The rest of the
        // text must shift back through all the later containers.
        f.layout->insertTextContainer(&front, 0);
        QCOMPARE(f.layout->textContainers().first(), &front);
        QCOMPARE(f.layout->characterRangeForTextContainer(&front).location, 0);
        // f.container(0) is the first container the Flow made, which now stands second in the
        // layout's own order.
        QCOMPARE(f.layout->characterRangeForTextContainer(f.container(0)).location,
                 f.layout->characterRangeForTextContainer(&front).end());
        f.layout->removeTextContainer(&front);
        QCOMPARE(f.layout->characterRangeForTextContainer(f.container(0)).location, 0);
        // A container that goes away leaves the flow.
        f.containers.erase(f.containers.begin() + 1);
        // Nothing calls removeTextContainer here; destroying the container is enough. Of the four
        // containers three remain.
        QCOMPARE(f.layout->textContainers().size(), 3);
        // After the erase, index 1 names what was the third container, and its text must now join
        // on to that of the first.
        QCOMPARE(f.layout->characterRangeForTextContainer(f.container(1)).location,
                 f.layout->characterRangeForTextContainer(f.container(0)).end());
    }

    void lineThatFitsNowhereIsOverflow()
    {
        // Ten points are less than one line. The line is not forced in or clipped: no fragment is
        // made, the container gets an empty range at 0, and all the text is reported as overflow.
        Flow f = flow(storage(QStringLiteral("abc")), {QSizeF(100, 10)});
        QVERIFY(f.layout->lineFragments().isEmpty());
        QVERIFY(f.layout->hasOverflow());
        QCOMPARE(f.layout->firstUnlaidCharacterIndex(), 0);
        QCOMPARE(f.layout->characterRangeForTextContainer(f.container()), TextRange(0, 0));
    }

    void relaysOutAfterEditsAndGeometryChanges()
    {
        Flow f = flow(storage(QStringLiteral("one two three")), {QSizeF(1000, 100)});
        QCOMPARE(f.lines(), QStringList{QStringLiteral("one two three")});
        f.storage->append(QStringLiteral("\nfour"));
        // A line's range includes its line end, so the old line gains the "\n" and the new text
        // forms a second line.
        QCOMPARE(f.lines(), (QStringList{QStringLiteral("one two three\n"), QStringLiteral("four")}));
        // Three characters become one, so the untouched second line must move its range back by
        // two.
        f.storage->replaceCharacters(TextRange(0, 3), QStringLiteral("1"));
        QCOMPARE(f.lines(), (QStringList{QStringLiteral("1 two three\n"), QStringLiteral("four")}));
        f.container()->setSize(QSizeF(40, 100));
        // The wrap comes after the space, which stays with the line it ends; only the first
        // paragraph is too wide for 40 points.
        QCOMPARE(f.lines(),
                 (QStringList{QStringLiteral("1 two "), QStringLiteral("three\n"), QStringLiteral("four")}));
    }

    // Each row resizes a container that already holds a layout. Whatever the layout manager keeps
    // from the old size, the result must match a layout made at the new size from the start.
    void resizedContainerLaysOutAsAFreshOne_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QSizeF>("from");
        QTest::addColumn<QSizeF>("to"); // a width of 0: the widest line's used width and one point
        const QString address = QStringLiteral("Ada Lovelace\n12 Harbour Road\n1037 Lakeside\nNorway");
        const int left = int(sw::ParagraphStyle::AlignLeft);
        // At a width of a million points nothing wraps, so the old layout holds each paragraph on
        // one line before it is narrowed.
        QTest::newRow("narrowed to the widest line")
            << address << int(sw::ParagraphStyle::AlignNatural) << QSizeF(1e6, 1e6) << QSizeF(0, 60);
        QTest::newRow("narrowed, still roomy") << address << left << QSizeF(1e6, 1e6) << QSizeF(150, 100);
        QTest::newRow("widened") << address << left << QSizeF(150, 100) << QSizeF(400, 100);
        QTest::newRow("narrowed until lines wrap") << address << left << QSizeF(1e6, 1e6) << QSizeF(60, 300);
        // Two of the four lines fit in 30 points, as they end at 27.9375; the others must go and
        // be reported as not laid out.
        QTest::newRow("lowered below the last lines")
            << address << left << QSizeF(400, 400) << QSizeF(400, 30);
        // The reverse case: lines that had no room before must now appear.
        QTest::newRow("raised after an overflow") << address << left << QSizeF(400, 30) << QSizeF(400, 400);
        // A centred line in the wide container starts near half a million points. Narrowed to one
        // point more than the widest line, that line must start at 0.5.
        QTest::newRow("centred, narrowed")
            << address << int(sw::ParagraphStyle::AlignCenter) << QSizeF(1e6, 1e6) << QSizeF(0, 100);
        QTest::newRow("right-aligned, widened")
            << address << int(sw::ParagraphStyle::AlignRight) << QSizeF(150, 100) << QSizeF(300, 100);
        // A new width changes both the line breaks and how far the spaces are stretched, so
        // neither can be carried over.
        QTest::newRow("justified, narrowed") << sampleText() << int(sw::ParagraphStyle::AlignJustified)
                                             << QSizeF(500, 1000) << QSizeF(300, 1000);
        QTest::newRow("final line end")
            << QStringLiteral("one\ntwo\n") << int(sw::ParagraphStyle::AlignCenter) << QSizeF(1e6, 1e6)
            << QSizeF(80, 100);
        QTest::newRow("right to left")
            << QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD")
            << int(sw::ParagraphStyle::AlignNatural) << QSizeF(1e6, 1e6) << QSizeF(0, 40);
    }
    void resizedContainerLaysOutAsAFreshOne()
    {
        QFETCH(QString, text);
        QFETCH(int, alignment);
        QFETCH(QSizeF, from);
        QFETCH(QSizeF, to);
        sw::ParagraphStyle style;
        style.setAlignment(sw::ParagraphStyle::Alignment(alignment));
        Flow resized = flow(storage(text, withStyle(style)), {from}, 5);
        qreal widest = 0;
        // Measures the widest line and also makes sure that a finished layout exists at the old
        // size for the resize to work on.
        for (const sw::LineFragment& line : resized.layout->lineFragments())
            widest = qMax(widest, line.usedRect.width());
        // The used width includes the padding on both sides, and the extra point keeps rounding
        // from wrapping the widest line.
        if (to.width() == 0)
            to.setWidth(widest + 1);
        resized.container()->setSize(to);
        Flow fresh = flow(storage(text, withStyle(style)), {to}, 5);

        const QList<sw::LineFragment> got = resized.layout->lineFragments(),
                                      want = fresh.layout->lineFragments();
        // The loop below reads both lists up to the length of the first, so the lengths have to
        // agree before it runs.
        QCOMPARE(got.size(), want.size());
        for (qsizetype i = 0; i < got.size(); ++i) {
            QCOMPARE(got[i].characterRange, want[i].characterRange);
            QCOMPARE(got[i].rect, want[i].rect);
            QCOMPARE(got[i].usedRect, want[i].usedRect);
            QCOMPARE(got[i].baseline, want[i].baseline);
        }
        // Equal lines alone would not show a wrong record of where the overflow begins.
        QCOMPARE(resized.layout->firstUnlaidCharacterIndex(), fresh.layout->firstUnlaidCharacterIndex());
        // Line rects can agree while the glyphs inside are misplaced, so one character's position
        // is compared too.
        QCOMPARE(resized.layout->locationForCharacter(2), fresh.layout->locationForCharacter(2));
        // The glyphs land where a fresh layout puts them.
        const auto drawn = [&to](Flow& f) {
            // The cap bounds the image size; for the row that is 1000 points high, only the top
            // 600 are compared.
            QImage image(QSize(int(qMin(to.width(), 600.0)), int(qMin(to.height(), 600.0))),
                         QImage::Format_ARGB32_Premultiplied);
            // A new QImage has undefined pixels, so without the fill the two images could differ
            // where nothing is drawn.
            image.fill(Qt::white);
            QPainter painter(&image);
            f.layout->drawGlyphs(&painter, f.layout->characterRangeForTextContainer(f.container()),
                                 QPointF());
            return image;
        };
        QCOMPARE(drawn(resized), drawn(fresh));
    }

    void paragraphSpacing()
    {
        sw::ParagraphStyle style;
        style.setLineSpacing(3);
        style.setParagraphSpacingBefore(5);
        style.setParagraphSpacing(7);
        // Both lines are paragraphs of their own, so each gets the full spacing. The first keeps
        // its spacing before, and the last its spacing after.
        Flow f = flow(storage(QStringLiteral("first\nsecond"), withStyle(style)), {QSizeF(300, 300)});
        const QList<sw::LineFragment> lines = f.layout->lineFragments();
        QCOMPARE(lines.size(), 2);
        for (const sw::LineFragment& line : lines) {
            // Spacing before above, line spacing and spacing after below.
            QVERIFY(qAbs(line.rect.height() - (kDejaVu12LineHeight + 3 + 5 + 7)) < 0.01);
            QVERIFY(qAbs(line.usedRect.top() - line.rect.top() - 5) < 0.01);
            // The used rect takes in the line spacing but neither paragraph spacing. It starts 5
            // points down and is 16.96875 high, inside a line rect of 28.96875.
            QVERIFY(qAbs(line.usedRect.height() - (kDejaVu12LineHeight + 3)) < 0.01);
            QVERIFY(qAbs(line.baseline - line.rect.top() - 5 - 11.140625) < 0.01);
        }
        // The 7 points after the first paragraph and the 5 before the second add up; they do not
        // merge into the larger of the two.
        QCOMPARE(lines[1].rect.top(), lines[0].rect.bottom());
    }

    void alignmentPlacesUsedRect_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<qreal>("expectedLeft"); // as a fraction of the free width
        QTest::newRow("left") << int(sw::ParagraphStyle::AlignLeft) << 0.0;
        QTest::newRow("natural") << int(sw::ParagraphStyle::AlignNatural) << 0.0;
        QTest::newRow("centre") << int(sw::ParagraphStyle::AlignCenter) << 0.5;
        QTest::newRow("right") << int(sw::ParagraphStyle::AlignRight) << 1.0;
    }
    void alignmentPlacesUsedRect()
    {
        QFETCH(int, alignment);
        QFETCH(qreal, expectedLeft);
        sw::ParagraphStyle style;
        style.setAlignment(sw::ParagraphStyle::Alignment(alignment));
        Flow f = flow(storage(QStringLiteral("Word"), withStyle(style)), {QSizeF(200, 100)}, 5);
        const sw::LineFragment line = f.layout->lineFragments().at(0);
        // The width left for alignment to share out. If 40 of 200 points were used, 160 would be
        // free, and a centred line would start at 80 and a right-aligned one at 160.
        const qreal free = line.rect.width() - line.usedRect.width();
        QVERIFY(qAbs(line.usedRect.left() - free * expectedLeft) < 0.01);
        TextRange lineRange;
        QCOMPARE(f.layout->lineFragmentUsedRectForCharacter(3, &lineRange), line.usedRect);
        // Asking about the last character still gives the range of its whole line.
        QCOMPARE(lineRange, TextRange(0, 4));
        // With a single line, the container's used rect is that line's used rect.
        QCOMPARE(f.layout->usedRectForTextContainer(f.container()), line.usedRect);
        // The used rect includes the padding, so the first glyph starts 5 points inside it.
        QVERIFY(qAbs(f.layout->locationForCharacter(0).x() - (line.usedRect.left() + 5)) < 0.01);
    }

    void justifiedLinesFillTheirWidth()
    {
        sw::ParagraphStyle style;
        style.setAlignment(sw::ParagraphStyle::AlignJustified);
        Flow f = flow(storage(sampleText(), withStyle(style)), {QSizeF(150, 400)}, 5);
        const QList<sw::LineFragment> lines = f.layout->lineFragments();
        const QString text = sampleText();
        for (const sw::LineFragment& line : lines) {
            // Steps back over the spaces at the line's end, because it is the last visible
            // character that has to meet the right edge.
            int last = line.characterRange.end();
            while (text.at(last - 1).isSpace())
                --last;
            // A character's location is its left edge, so its advance is added to reach the right
            // one. For a stretched line the sum must be 145: the width of 150 less the padding of
            // 5.
            const qreal end = f.layout->locationForCharacter(last - 1).x() +
                              f.layout->glyphClusters(TextRange(last - 1, 1)).first().advance;
            // Comparing addresses finds the last line because the loop refers to the list's own
            // elements; with a copy in the loop variable no line would ever match.
            if (&line == &lines.last())
                QVERIFY(end < line.rect.width() - 5 - 1); // the last line is not stretched
            else
                QVERIFY2(qAbs(end - (line.rect.width() - 5)) < 0.01, qPrintable(QString::number(end)));
        }
    }

    void defaultTabStopsEvery28Points_data()
    {
        QTest::addColumn<qreal>("padding");
        QTest::newRow("no padding") << 0.0;
        QTest::newRow("padding 5") << 5.0;
    }
    void defaultTabStopsEvery28Points()
    {
        QFETCH(qreal, padding);
        Flow f = flow(storage(QStringLiteral("a\tb\tc\tccccccccccccccccc\td")), {QSizeF(1000, 100)}, padding);
        // Stops are counted from the padding and not from the container's edge: with a padding of
        // 5 the columns start at 33, 61 and 89.
        QCOMPARE(f.layout->locationForCharacter(2).x(), padding + 28);
        QCOMPARE(f.layout->locationForCharacter(4).x(), padding + 56);
        QCOMPARE(f.layout->locationForCharacter(6).x(), padding + 84);
        // A column wider than a stop moves on to the next stop of the grid.
        const qreal afterLongColumn = f.layout->locationForCharacter(24).x() - padding;
        // Character 24 is the "d" after the long column that starts at 84. Its exact stop depends
        // on the glyph widths, so only a whole multiple of 28 beyond 84 is asked for.
        QVERIFY(afterLongColumn > 84 && qFuzzyCompare(afterLongColumn / 28, qRound(afterLongColumn / 28)));
    }

    void kernAndLetterSpacingWidenLines()
    {
        Flow plain = flow(storage(QStringLiteral("AVAVAV")), {QSizeF(1000, 100)});
        sw::TextAttributes kerned = attributes();
        kerned.set(sw::AttributeName::Kern, 2.0);
        Flow spaced = flow(storage(QStringLiteral("AVAVAV"), kerned), {QSizeF(1000, 100)});
        const qreal plainWidth = plain.layout->lineFragments().at(0).usedRect.width();
        const qreal spacedWidth = spaced.layout->lineFragments().at(0).usedRect.width();
        // The kern follows each character, the last one included: six times 2 points is 12.
        QVERIFY2(qAbs(spacedWidth - plainWidth - 12) < 0.01,
                 qPrintable(QStringLiteral("%1 %2").arg(plainWidth).arg(spacedWidth)));
        // The font's own pair kerning stays on: AV is narrower than A plus V.
        Flow a = flow(storage(QStringLiteral("A")), {QSizeF(1000, 100)});
        Flow v = flow(storage(QStringLiteral("V")), {QSizeF(1000, 100)});
        Flow av = flow(storage(QStringLiteral("AV")), {QSizeF(1000, 100)});
        auto width = [](Flow& g) { return g.layout->lineFragments().at(0).usedRect.width(); };
        // Had the added kern replaced the font's own pairs, AV would be as wide as the two letters
        // set apart.
        QVERIFY(width(av) < width(a) + width(v) - 0.5);
    }

    // A shifted run extends its line only on the side it moves towards. The unshifted word keeps
    // the extent on the other side as it was.
    void raisedRunGrowsItsLine_data()
    {
        QTest::addColumn<qreal>("offset");
        QTest::newRow("raised") << 6.0;
        QTest::newRow("lowered") << -6.0;
    }
    void raisedRunGrowsItsLine()
    {
        QFETCH(qreal, offset);
        auto text = storage(QStringLiteral("plain shifted"));
        // This flow has a storage of its own, so the attribute added to the other one cannot reach
        // it, even though its lines are read later.
        Flow before = flow(storage(QStringLiteral("plain shifted")), {QSizeF(1000, 100)});
        text->addAttribute(sw::AttributeName::BaselineOffset, offset, TextRange(6, 7));
        Flow after = flow(text, {QSizeF(1000, 100)});
        const sw::LineFragment a = before.layout->lineFragments().at(0);
        const sw::LineFragment b = after.layout->lineFragments().at(0);
        // Both extents are measured from the baseline, since a raised run also moves the baseline
        // down within the line rect. With y growing downwards, baseline less top is the part
        // above.
        const qreal ascentGrowth = (b.baseline - b.rect.top()) - (a.baseline - a.rect.top());
        const qreal descentGrowth = (b.rect.bottom() - b.baseline) - (a.rect.bottom() - a.baseline);
        if (offset > 0) {
            QVERIFY(qAbs(ascentGrowth - offset) < 0.01);
            QVERIFY(qAbs(descentGrowth) < 0.01);
        } else {
            QVERIFY(qAbs(ascentGrowth) < 0.01);
            // The offset is negative here, so a growth of 6 and an offset of -6 must cancel out.
            QVERIFY(qAbs(descentGrowth + offset) < 0.01);
        }
    }

    void clustersOfCombiningMarksSurrogatesAndLigatures()
    {
        // e + combining acute, a surrogate pair, and "ffi", which DejaVu Sans sets as one glyph.
        const QString text = QStringLiteral("Ae\u0301b\U0001D400c office");
        Flow f = flow(storage(text), {QSizeF(1000, 100)}, 3);
        // Ranges count UTF-16 units, so the surrogate pair takes indexes 4 and 5, and "ffi" takes
        // 9 to 11.
        const QList<sw::GlyphCluster> clusters = f.layout->glyphClusters(TextRange(0, int(text.size())));
        QStringList pieces;
        for (const sw::GlyphCluster& cluster : clusters)
            pieces << text.mid(cluster.characterRange.location, cluster.characterRange.length);
        QCOMPARE(pieces, (QStringList{QStringLiteral("A"), QStringLiteral("e\u0301"), QStringLiteral("b"),
                                      QStringLiteral("\U0001D400"), QStringLiteral("c"), QStringLiteral(" "),
                                      QStringLiteral("o"), QStringLiteral("ffi"), QStringLiteral("c"),
                                      QStringLiteral("e")}));
        // Each query names a character inside a cluster and must get the whole of it: index 2 is
        // the accent on the "e" at 1, 5 the second half of the pair, and 10 the middle of the
        // ligature.
        QCOMPARE(f.layout->clusterRangeForCharacter(2), TextRange(1, 2));
        QCOMPARE(f.layout->clusterRangeForCharacter(5), TextRange(4, 2));
        QCOMPARE(f.layout->clusterRangeForCharacter(10), TextRange(9, 3));
    }

    void clusterAdvancesSumToLineWidth_data()
    {
        QTest::addColumn<qreal>("kern");
        QTest::newRow("plain") << 0.0;
        QTest::newRow("letter spaced") << 1.5;
    }
    void clusterAdvancesSumToLineWidth()
    {
        QFETCH(qreal, kern);
        sw::TextAttributes look = attributes();
        // The plain row leaves the attribute out altogether instead of setting a kern of zero.
        if (kern != 0)
            look.set(sw::AttributeName::Kern, kern);
        const QString text = QStringLiteral("Wave AV e\u0301\U0001D400 office");
        Flow f = flow(storage(text, look), {QSizeF(1000, 100)}, 4);
        const sw::LineFragment line = f.layout->lineFragments().at(0);
        qreal sum = 0;
        // Cluster locations are relative to the line rect, so its left edge is taken off; the 4 is
        // the padding before the first glyph.
        qreal x = line.usedRect.left() + 4 - line.rect.left();
        for (const sw::GlyphCluster& cluster : f.layout->glyphClusters(TextRange(0, int(text.size())))) {
            // Checked at each cluster, as a gap and an overlap could cancel out in the final sum.
            QVERIFY(qAbs(cluster.location.x() - x) < 0.001); // each starts where the last ended
            QCOMPARE(cluster.location.y(), line.baseline - line.rect.top());
            QCOMPARE(cluster.boundingRect.height(), line.rect.height());
            x += cluster.advance;
            sum += cluster.advance;
        }
        // The used width has 4 points of padding on each side, which belong to no cluster.
        QVERIFY(qAbs(sum - (line.usedRect.width() - 8)) < 0.001);
    }

    void characterAtPoint()
    {
        const QString text = QStringLiteral("Ae\u0301 office\nnext");
        Flow f = flow(storage(text), {QSizeF(1000, 100)});
        for (const sw::GlyphCluster& cluster : f.layout->glyphClusters(TextRange(0, int(text.size())))) {
            const QRectF box = cluster.boundingRect;
            // Starts at a value the query should not give, so a fraction left unwritten fails the
            // check below.
            qreal fraction = -1;
            const QPointF point(box.left() + box.width() * 0.25, box.center().y());
            // A point anywhere in a cluster gives the cluster's first character: a hit on the
            // accented "e" gives 1, not the accent at 2. The fraction tells how far across the
            // cluster the point lies, here a quarter.
            QCOMPARE(f.layout->characterIndexForPoint(point, f.container(), &fraction),
                     cluster.characterRange.location);
            QVERIFY(qAbs(fraction - 0.25) < 0.01);
        }
        // Beyond the end of a line: its last character; below the text: the last line.
        QCOMPARE(f.layout->characterIndexForPoint(QPointF(900, 5), f.container()), 9);
        // The two lines end near 28 points, so a point at 90 falls to the second line, and x = 0
        // picks its first character, the "n" at 11.
        QCOMPARE(f.layout->characterIndexForPoint(QPointF(0, 90), f.container()), 11);
    }

    void boundingRectOfRange()
    {
        Flow f = flow(storage(QStringLiteral("one two three four")), {QSizeF(60, 100)});
        QCOMPARE(f.lines(), (QStringList{QStringLiteral("one two "), QStringLiteral("three four")}));
        const QList<sw::LineFragment> lines = f.layout->lineFragments();
        // Within a line: the characters' extent, the line fragment's height.
        const QRectF two = f.layout->boundingRectForCharacterRange(TextRange(4, 3), f.container());
        QCOMPARE(two.top(), lines[0].rect.top());
        QCOMPARE(two.height(), lines[0].rect.height());
        QCOMPARE(two.left(), f.layout->locationForCharacter(4).x());
        // Across lines: the union.
        const QRectF across = f.layout->boundingRectForCharacterRange(TextRange(4, 8), f.container());
        QCOMPARE(across.top(), lines[0].rect.top());
        QCOMPARE(across.bottom(), lines[1].rect.bottom());
        // Another container holds none of it.
        sw::TextContainer other;
        // The container was never added to this layout, and the answer is a null rect.
        QVERIFY(f.layout->boundingRectForCharacterRange(TextRange(4, 8), &other).isNull());
    }

    // Measured size counts lines differently from a layout in one case: an empty text has no
    // height at all. A final line end still adds an empty line, so "ab\n" is two lines high.
    void measuringText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qreal>("kern");
        QTest::addColumn<qreal>("width"); // < 0: the width of the widest line alone
        QTest::addColumn<int>("lines");
        QTest::newRow("empty") << QString() << 0.0 << 0.0 << 0;
        // A tab at the end counts up to its stop, so the width is exactly 28 and not the width of
        // the letters.
        QTest::newRow("column to its tab stop") << QStringLiteral("cccc\t") << 0.0 << 28.0 << 1;
        QTest::newRow("two tab stops") << QStringLiteral("a\tb\t") << 0.0 << 56.0 << 1;
        QTest::newRow("widest line") << QStringLiteral("ab\ncdef") << 0.0 << -1.0 << 2;
        QTest::newRow("final line end") << QStringLiteral("ab\n") << 0.0 << -1.0 << 2;
        QTest::newRow("kern") << QStringLiteral("AVAV") << 1.0 << -1.0 << 1;
    }
    void measuringText()
    {
        QFETCH(QString, text);
        QFETCH(qreal, kern);
        QFETCH(qreal, width);
        QFETCH(int, lines);
        sw::TextAttributes look = attributes();
        if (kern != 0)
            look.set(sw::AttributeName::Kern, kern);
        const QSizeF size = sw::TextMeasurement::size(text, look);
        QVERIFY(qAbs(size.height() - lines * kDejaVu12LineHeight) < 0.01);
        if (width >= 0) {
            QCOMPARE(size.width(), width);
            return;
        }
        // The expected width is built from pieces measured without kern, to which the kern is
        // added afterwards.
        qreal widest = 0;
        // Splitting "ab\n" leaves an empty last piece, which counts as zero width.
        for (const QString& line : text.split(QLatin1Char('\n')))
            widest = qMax(widest, line.isEmpty() ? 0 : sw::TextMeasurement::size(line, attributes()).width());
        // Multiplying the kern by the length of the whole text works because the only row with a
        // kern has a single line: four characters at 1 point add 4.
        QVERIFY(qAbs(size.width() - widest - kern * text.size()) < 0.01);
        QCOMPARE(sw::TextMeasurement::fontMetrics(sw::Font(QStringLiteral("DejaVuSans"), 12)).lineHeight(),
                 kDejaVu12LineHeight);
    }
};

SW_TEST(TestLayoutManager)
#include "tst_layoutmanager.moc"
