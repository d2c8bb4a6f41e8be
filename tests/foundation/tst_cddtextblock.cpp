// The text engine of a linked text's frame: the vertical inset rule, sizes and
// insets that documents hold out of range, one flow through several engines,
// and lists made, retyped and taken away on the whole text.
#include "TestSupport.h"
#include "TextKitTesting.h"
#include "foundation/CDDColor.h"
#include "foundation/CDDTextBlock.h"
#include "platform/text/AttributeName.h"
#include "platform/text/Font.h"
#include "platform/text/FontManager.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextStorage.h"
#include "platform/text/TextTab.h"
#include "text/CCLayoutManager.h"
#include "text/CCTextExtContainer.h"
#include "text/CCTextList.h"
#include "text/CCTextTagAttribute.h"
#include "text/SystemAttributeName.h"

#include <QColor>
#include <QList>
#include <QStringList>

#include <limits>
#include <memory>

namespace {

// NaN and infinity fail or distort ordinary range checks: any ordered comparison with NaN is
// false, and subtracting insets from infinity still leaves infinity.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The font is set explicitly so that tests can tell it from a default one. No colour or kerning is
// set, so any found later came from the call under test.
sw::TextAttributes look()
{
    sw::TextAttributes attributes;
    attributes.setFont(sw::Font(QStringLiteral("DejaVuSans"), 10));
    return attributes;
}

// An engine on a flow of its own, w × h, holding text.
std::unique_ptr<CDDTextBlock> engine(const QString& text, double w = 240, double h = 180)
{
    // The order matters: setLayoutManager with nullptr gives the block a flow of its own, and only
    // then is there a text storage for getContents() to fill. invalidateLayout comes last and
    // places the frame at 0, 0 with no rotation, so callers get a block that already has its
    // geometry.
    auto made = std::make_unique<CDDTextBlock>(w, h);
    made->setLayoutManager(nullptr, false);
    made->getContents()->setAttributedString(sw::AttributedString(text, look()));
    made->invalidateLayout(nullptr, 0, 0, w, h, 0);
    return made;
}

// The text at index must carry a paragraph style, because value() throws on an empty optional. The
// locations come back in the order in which the style holds its tab stops.
QList<double> tabLocations(const sw::TextStorage& text, int index)
{
    QList<double> locations;
    const sw::ParagraphStyle style = text.attributesAt(index).paragraphStyle().value();
    for (const sw::TextTab& tab : style.tabStops())
        locations.append(tab.location());
    return locations;
}

// The empty range at index is widened to its whole paragraph, and every line fragment whose
// characters meet that paragraph is counted. The extra line fragment, the empty line after a final
// line break, is left out because it shows none of the paragraph's characters.
int linesOfParagraph(CDDTextBlock& block, int index)
{
    int lines = 0;
    const sw::TextRange paragraph = block.getContents()->paragraphRange(sw::TextRange(index, 0));
    for (const sw::LineFragment& line : block.getLayoutManager()->lineFragments())
        if (!line.isExtraLineFragment && paragraph.intersects(line.characterRange))
            ++lines;
    return lines;
}

} // namespace

// Slots ending in _data supply the rows for the slot of the same name, and Qt Test runs that slot
// once per row. Each test builds its own blocks, mostly through engine(), so no state passes from
// one to the next. Many edit the text storage directly through getContents() and then question the
// block, which must therefore answer from the current text and not from an earlier copy.
class TestCDDTextBlock : public QObject
{
    Q_OBJECT
private slots:
    // All rows start from a frame top of 100. A frame more than three insets high loses one inset
    // at the top and one at the bottom; otherwise the text gets the lower half of the frame.
    // Unusable insets and heights are taken as 0 before that choice is made.
    void insetRule_data()
    {
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("inset");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("area");
        QTest::newRow("no inset") << 30.0 << 0.0 << 100.0 << 30.0;
        // 30 is more than 3 × 9 = 27, so the top moves to 100 + 9 = 109 and 30 - 2 × 9 = 12
        // remains.
        QTest::newRow("more than three insets high") << 30.0 << 9.0 << 109.0 << 12.0;
        // The boundary case: 30 is not more than 3 × 10, so the halving applies, with top 100 + 15
        // = 115 and height 15. Plain insets would have given 110 and 10.
        QTest::newRow("three insets high: the lower half") << 30.0 << 10.0 << 115.0 << 15.0;
        QTest::newRow("negative inset counts as 0") << 30.0 << -5.0 << 100.0 << 30.0;
        QTest::newRow("inset not a number counts as 0") << 30.0 << kNaN << 100.0 << 30.0;
        QTest::newRow("infinite inset counts as 0") << 30.0 << kInfinity << 100.0 << 30.0;
        QTest::newRow("negative height counts as 0") << -30.0 << 0.0 << 100.0 << 0.0;
        QTest::newRow("height not a number counts as 0") << kNaN << 4.0 << 100.0 << 0.0;
    }

    void insetRule()
    {
        QFETCH(double, height);
        QFETCH(double, inset);
        QFETCH(double, top);
        QFETCH(double, area);
        // No row expects -1, so an output that textArea leaves unwritten makes the comparison
        // fail.
        double gotTop = -1, gotHeight = -1;
        CDDTextBlock::textArea(100, height, inset, &gotTop, &gotHeight);
        QCOMPARE(gotTop, top);
        QCOMPARE(gotHeight, area);
    }

    // The inset works in two ways: horizontally as the container's line fragment padding,
    // vertically by moving and shortening the container. That is why the width stays at the full
    // 200.
    void insetPadsAndMovesTheContainer()
    {
        auto block = engine(QStringLiteral("text"), 200, 90);
        block->SetInsetOffset(10);
        QCOMPARE(block->GetInsetOffset(), 10.0);
        QCOMPARE(block->getContainer()->lineFragmentPadding(), 10.0);
        // The height of 90 is more than three insets of 10, so the container starts at 7 + 10 = 17
        // and is 90 - 20 = 70 high. The x position and the angle pass through unchanged.
        block->invalidateLayout(nullptr, 5, 7, 200, 90, 0.5);
        QCOMPARE(block->getContainer()->getOriginX(), 5.0);
        QCOMPARE(block->getContainer()->getOriginY(), 17.0);
        QCOMPARE(block->getContainer()->size(), QSizeF(200, 70));
        QCOMPARE(block->getContainer()->getAngle(), 0.5);
        // A negative inset is already replaced by 0 when it is set, so the getter does not hand
        // back -3.
        block->SetInsetOffset(-3);
        QCOMPARE(block->GetInsetOffset(), 0.0);
    }

    void outOfRangeSizesEndTheLayout_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::newRow("negative") << -50.0 << -20.0;
        QTest::newRow("not a number") << kNaN << kNaN;
        QTest::newRow("infinite") << kInfinity << kInfinity;
    }

    // With no usable room the layout must still come to an end, and the block must report a range
    // starting at 0 and an overflow. A layout that kept looking for space would hang here.
    void outOfRangeSizesEndTheLayout()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        auto block = engine(QStringLiteral("Some words that find no room"), width, height);
        // engine() has already laid the text out once with these sizes; this second pass adds an
        // angle that is not a number.
        block->invalidateLayout(nullptr, 0, 0, width, height, kNaN);
        QCOMPARE(block->containerRange().location, 0);
        QVERIFY(block->isOverflowing());
    }

    // A frame the text overflows holds no glyphs, yet it reads the look of the text
    // it would show (the size set on it), not the default font.
    void overflowedFrameReadsItsText_data()
    {
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("overflows");
        QTest::newRow("the line fits") << 180.0 << false;
        // A height of 4 is too low for a line of 10 point text, so the container stays without
        // glyphs.
        QTest::newRow("no line fits") << 4.0 << true;
    }
    void overflowedFrameReadsItsText()
    {
        QFETCH(double, height);
        QFETCH(bool, overflows);
        const auto block = engine(QStringLiteral("Fresh"), 240, height);
        QCOMPARE(block->isOverflowing(), overflows);
        // Starting from true proves that GetFont writes the flag, since the check below needs
        // false.
        bool mixed = true;
        QCOMPARE(block->GetFont(&mixed), sw::Font(QStringLiteral("DejaVuSans"), 10));
        QVERIFY(!mixed);
        const auto attributes = block->GetFontAttr(&mixed);
        QVERIFY(attributes);
        QCOMPARE(attributes->font(), sw::Font(QStringLiteral("DejaVuSans"), 10));
    }

    // Blocks that are given the same layout manager share one text storage, and the text runs
    // through their containers in container order, not in the order the blocks were made.
    void framesShareOneFlow()
    {
        auto first = std::make_unique<CDDTextBlock>(100, 30);
        first->setLayoutManager(nullptr, false);
        auto second = std::make_unique<CDDTextBlock>(100, 30);
        second->setLayoutManager(first->sharedLayoutManager(), false);
        auto before = std::make_unique<CDDTextBlock>(100, 30);
        // The second argument picks the end of the flow: true puts this container in front of the
        // existing ones, while false added the second block's behind them.
        before->setLayoutManager(first->sharedLayoutManager(), true);
        QCOMPARE(first->getContents(), second->getContents());
        const auto& containers = first->getLayoutManager()->textContainers();
        QCOMPARE(containers.size(), 3);
        QCOMPARE(containers[0], static_cast<sw::TextContainer*>(before->getContainer()));
        QCOMPARE(containers[2], static_cast<sw::TextContainer*>(second->getContainer()));

        // The sentence has 49 characters and is repeated 8 times, giving 392, far more than three
        // frames of 100 × 30 can show. Each frame is therefore filled, and some text is left over
        // after the last.
        first->getContents()->setAttributedString(sw::AttributedString(
            QStringLiteral("one two three four five six seven eight nine ten ").repeated(8), look()));
        QCOMPARE(first->containerRange().location, before->containerRange().end());
        QCOMPARE(second->containerRange().location, first->containerRange().end());
        // Only the last frame reports the overflow. Text that the first frame cannot hold
        // continues in the second, so it does not count as overflowing there.
        QVERIFY(second->isOverflowing());
        QVERIFY(!first->isOverflowing());

        // The text outlives the frame that made the flow.
        const std::weak_ptr<CCLayoutManager> flow = first->sharedLayoutManager();
        // The blocks own the flow jointly, and the weak pointer adds no owner. Destroying one
        // block takes its container out, leaving two; the flow itself goes with the last block.
        first.reset();
        QCOMPARE(flow.lock()->textContainers().size(), 2);
        before.reset();
        second.reset();
        QVERIFY(flow.expired());
    }

    void hyphenationToggles()
    {
        auto block = engine(QStringLiteral("text"));
        QVERIFY(!block->IsHyphenation());
        block->SetHyphenation(true);
        QVERIFY(block->IsHyphenation());
        // Passing true again switches hyphenation off, so a caller who wants it on has to ask
        // IsHyphenation() first.
        block->SetHyphenation(true);
        QVERIFY(!block->IsHyphenation());
        // Hyphenation counts as on even at a factor as small as 0.05 set directly on the layout
        // manager.
        block->getLayoutManager()->setHyphenationFactor(0.05f);
        QVERIFY(block->IsHyphenation());
    }

    void numberedList()
    {
        auto block = engine(QStringLiteral("a\nb\nc"));
        block->SetListType(listType(CCTextList::Numbered));
        const sw::TextStorage& text = *block->getContents();
        QCOMPARE(text.string(), QStringLiteral("\t1.\ta\n\t2.\tb\n\t3.\tc"));
        // Each item, such as "\t1.\ta\n", is 6 characters long, so 0, 6 and 12 are the starts of
        // the three paragraphs.
        for (int index : {0, 6, 12}) {
            // The first tab leads to the marker at 2 and the second to the item's text at 17. The
            // head indent is also 17, so wrapped lines align with that text. Only the first three
            // stops are compared, as the style may hold more.
            QCOMPARE(tabLocations(text, index).mid(0, 3), (QList<double>{2, 17, 47}));
            QCOMPARE(text.attributesAt(index).paragraphStyle()->headIndent(), 17.0);
        }
        QCOMPARE(int(block->GetListType()), int(CCTextList::Numbered));
        const auto list = block->selectedTextList();
        QVERIFY(list);
        // The last paragraph carries the same list as the one the block reports, so the three
        // items belong to one list and not to three.
        QCOMPARE(CCTextList::fromAttribute(text.attributeAt(sw::AttributeName::TextList, 12)), list);

        // Bullets replace every marker, the items keep their text.
        block->SetListType(listType(CCTextList::Bullet));
        QCOMPARE(text.string(), QStringLiteral("\t\u2022\ta\n\t\u2022\tb\n\t\u2022\tc"));
        QCOMPARE(block->selectedTextList(), list);

        // Type 0 removes the list together with the marker characters and their tabs, which brings
        // back the text as it was before numbering.
        block->SetListType(listType(0));
        QCOMPARE(text.string(), QStringLiteral("a\nb\nc"));
    }

    void returnAtTheEndOpensAnItem()
    {
        auto block = engine(QStringLiteral("a"));
        block->SetListType(listType(CCTextList::Numbered));
        sw::TextStorage& text = *block->getContents();
        // The line break copies the attributes of the last character, list included. That makes
        // the new, still empty paragraph part of the list, and updateTextList can then write "2."
        // into it.
        text.append(sw::AttributedString(QStringLiteral("\n"), text.attributesAt(text.length() - 1)));
        block->updateTextList(block->selectedTextList());
        QCOMPARE(text.string(), QStringLiteral("\t1.\ta\n\t2.\t"));

        // An item holding nothing but its marker goes with type 0.
        text.deleteCharacters(sw::TextRange(0, 6));
        QCOMPARE(text.string(), QStringLiteral("\t2.\t"));
        // The first item was cut straight from the storage, so the remaining marker still reads
        // "2."; removal has to work with whatever marker is there and leave no characters behind.
        block->SetListType(listType(0));
        QCOMPARE(text.string(), QString());
    }

    void itemKeepsItsLinesWhenTheMarkerGoes()
    {
        const QString item =
            QStringLiteral("many words in one item wrap onto several lines of a narrow frame");
        // The narrow width of 120 forces wrapping, and the height of 400 leaves room for all the
        // lines, so the count is not cut short by an overflow.
        auto block = engine(item, 120, 400);
        block->SetListType(listType(CCTextList::Numbered));
        const int listed = linesOfParagraph(*block, 0);
        QVERIFY(listed >= 3);
        // Removing the list changes both the characters and the paragraph style, and the item must
        // be laid out again over several lines and not collapse into fewer than three.
        block->SetListType(listType(0));
        QCOMPARE(block->getContents()->string(), item);
        QVERIFY(linesOfParagraph(*block, 0) >= 3);
    }

    void copyAttributesSkipsListMarkers()
    {
        auto block = engine(QStringLiteral("a\nb"));
        block->SetListType(listType(CCTextList::Numbered));
        sw::TextStorage& text = *block->getContents();
        // The items' own characters in red; the markers keep their look.
        text.addAttribute(sw::AttributeName::ForegroundColor, QColor(Qt::red), sw::TextRange(4, 1));
        sw::AttributedString target(QStringLiteral("plain"));
        // The text starts with the marker "\t1.\t", which has no red; the first item's own
        // character is at index 4. A red result shows that the look was read from behind the
        // marker.
        block->copyAttributesToString(&target);
        QCOMPARE(target.attributesAt(0).foregroundColor(), std::optional<QColor>(QColor(Qt::red)));
        // The list attribute is not copied, as it would make the target text a member of this
        // block's list.
        QVERIFY(!target.attributesAt(0).contains(sw::AttributeName::TextList));

        // The expected warning must be announced before the call that prints it. Qt Test also
        // fails the test if the message never arrives, so this checks that a null target is
        // reported.
        QTest::ignoreMessage(QtWarningMsg, "Attempt to set attribs to not mutable string!");
        block->copyAttributesToString(nullptr);
    }

    void dataFields()
    {
        // An empty text gives no list at all, whereas a text without fields gives a list that is
        // empty. Callers have to tell these two answers apart.
        auto block = engine(QString());
        QVERIFY(!block->containDataFields());
        block->getContents()->setAttributedString(sw::AttributedString(QStringLiteral("plain"), look()));
        QCOMPARE(block->containDataFields(), QStringList());
        QCOMPARE(block->numberOfDataFields(), 0);

        // Each tag once, in order of first appearance, though a field used
        // twice is two separate runs.
        sw::AttributedString fields;
        // Tag 0 stands for a run without a tag attribute. The runs 7, none, 3, 7 must give "7" and
        // "3", so the count is 2 although three runs are fields.
        for (const int tag : {7, 0, 3, 7}) {
            sw::TextAttributes attributes = look();
            if (tag)
                attributes.setIdentityValue(sw::AttributeName::TextTag,
                                            CCTextTagAttribute::textTagAttribute(tag));
            fields.append(sw::AttributedString(QStringLiteral("ab"), attributes));
        }
        block->getContents()->setAttributedString(fields);
        QCOMPARE(block->containDataFields(), (QStringList{QStringLiteral("7"), QStringLiteral("3")}));
        QCOMPARE(block->numberOfDataFields(), 2);
    }

    // With a data field highlighted, font and colour changes reach exactly its
    // characters, whatever runs of the changed attribute it shares with the text
    // around it ("Dear " + field 7 "Name" + "!", all in one font); with none
    // highlighted, the whole text.
    void highlightedFieldChanges_data()
    {
        // The two flags combine into four rows, so both setters are tried with and without a
        // highlighted field.
        QTest::addColumn<bool>("font"); // else the colour
        QTest::addColumn<bool>("highlighted");
        QTest::newRow("font of the field") << true << true;
        QTest::newRow("colour of the field") << false << true;
        QTest::newRow("font of the whole text") << true << false;
        QTest::newRow("colour of the whole text") << false << false;
    }

    void highlightedFieldChanges()
    {
        QFETCH(bool, font);
        QFETCH(bool, highlighted);
        auto block = engine(QString());
        sw::TextAttributes field = look();
        field.setIdentityValue(sw::AttributeName::TextTag, CCTextTagAttribute::textTagAttribute(7));
        sw::AttributedString text(QStringLiteral("Dear "), look());
        text.append(sw::AttributedString(QStringLiteral("Name"), field));
        text.append(sw::AttributedString(QStringLiteral("!"), look()));
        block->getContents()->setAttributedString(text);
        if (highlighted)
            block->SetHighlightedDataField(textTagAttribute(7));
        // Both family and size differ from look(), so an untouched character cannot match by
        // accident.
        const sw::Font serif(QStringLiteral("DejaVuSerif"), 14);
        if (font)
            block->SetFont(serif);
        else
            block->setTextColor(CDDColor(QColor(Qt::red)));
        const sw::TextStorage& after = *block->getContents();
        for (int i = 0; i < after.length(); ++i) {
            // "Dear " takes up indexes 0 to 4 and "Name" 5 to 8. Comparing against reached checks
            // both directions: the field's characters must change, and with a highlight the others
            // must not.
            const bool reached = !highlighted || (i >= 5 && i < 9);
            const sw::TextAttributes attributes = after.attributesAt(i);
            if (font)
                QCOMPARE(attributes.font() == std::optional<sw::Font>(serif), reached);
            else
                QCOMPARE(attributes.foregroundColor() == std::optional<QColor>(Qt::red), reached);
        }
    }

    // Kerning while editing reaches the selection, or with a caret its word and
    // the space in front ("one two three").
    void kernRangeForSelection_data()
    {
        // In "one two three" the spaces are at 3 and 7. A caret at 4 or 7 touches "two" and gives
        // the range 3 to 6, so at 7 the word before the caret wins over the one after it. The
        // first word has no space in front, and a real selection is returned as it is.
        QTest::addColumn<int>("location");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("reached");
        QTest::newRow("caret inside the middle word") << 5 << 0 << " two";
        QTest::newRow("caret right after a space") << 4 << 0 << " two";
        QTest::newRow("caret before the space after") << 7 << 0 << " two";
        QTest::newRow("caret at the start") << 0 << 0 << "one";
        QTest::newRow("caret at the end") << 13 << 0 << " three";
        QTest::newRow("a selection") << 1 << 5 << "ne tw";
    }

    void kernRangeForSelection()
    {
        QFETCH(int, location);
        QFETCH(int, length);
        QFETCH(QString, reached);
        const QString text = QStringLiteral("one two three");
        const sw::TextRange range =
            CDDTextBlock::kernRangeForSelection(text, sw::TextRange(location, length));
        QCOMPARE(text.mid(range.location, range.length), reached);

        auto block = engine(text);
        block->SetSpacingCharacter(2.5f, range);
        QCOMPARE(block->GetSpacingCharacterAt(range.location), 2.5);
        QCOMPARE(block->GetSpacingCharacterAt(range.end() - 1), 2.5);
        // The character after the range must keep a kerning of 0. The guard is needed because
        // asking past the end answers for the last character, which would be 2.5 here.
        if (range.end() < text.size())
            QCOMPARE(block->GetSpacingCharacterAt(range.end()), 0.0);
    }

    void kerningAtAndPastTheEnd()
    {
        auto block = engine(QStringLiteral("ab"));
        // The range 1 to 10 shrinks to the single character "b", so the query for the whole text
        // below still answers 0.
        block->SetSpacingCharacter(1.5f, sw::TextRange(1, 10)); // clamped to the text
        QCOMPARE(block->GetSpacingCharacter(), 0.0);
        QCOMPARE(block->GetSpacingCharacterAt(2), 1.5); // past the end: the last character
        // Without a range the kerning goes to the whole text, including the "a" that the call
        // above left out.
        block->SetSpacingCharacter(3.0f);
        QCOMPARE(block->GetSpacingCharacter(), 3.0);
        // An empty text has no last character to fall back on, so the answer is 0.
        QCOMPARE(engine(QString())->GetSpacingCharacterAt(0), 0.0);
    }

    void fontAttributesByConverter_data()
    {
        QTest::addColumn<bool>("keepColor");
        QTest::addColumn<QColor>("second"); // the colour of the second run afterwards
        QTest::newRow("colour converted") << false << QColor(Qt::red);
        // With keepColor the converter's red is dropped, yet the second run does not stay green:
        // it takes the blue of the first run, so the whole text ends in one colour.
        QTest::newRow("colour kept") << true << QColor(Qt::blue);
    }

    void fontAttributesByConverter()
    {
        QFETCH(bool, keepColor);
        QFETCH(QColor, second);
        auto block = engine(QString());
        sw::TextAttributes blue = look(), green = look();
        blue.setForegroundColor(Qt::blue);
        green.setForegroundColor(Qt::green);
        sw::AttributedString text(QStringLiteral("ab"), blue);
        text.append(sw::AttributedString(QStringLiteral("cd"), green));
        block->getContents()->setAttributedString(text);
        // The converter carries an underline and a colour change. The underline must reach both
        // runs in either row, so keepColor holds back the colour alone.
        sw::FontManager converter;
        converter.setAttributeChange(sw::TextAttributes{
            {sw::AttributeName::Underline, 1}, {sw::AttributeName::ForegroundColor, QColor(Qt::red)}});
        block->SetFontAttr(&converter, keepColor);
        const sw::TextStorage& after = *block->getContents();
        QCOMPARE(after.attributesAt(3).number(sw::AttributeName::Underline), 1.0);
        QCOMPARE(after.attributesAt(3).foregroundColor(), std::optional<QColor>(second));
        QCOMPARE(after.attributesAt(0).number(sw::AttributeName::Underline), 1.0);
        // A null converter leaves the text as it is. The cast gives the null pointer the
        // FontManager type.
        block->SetFontAttr(static_cast<const sw::FontManager*>(nullptr), false);
        QCOMPARE(after.attributesAt(3).foregroundColor(), std::optional<QColor>(second));
    }

    // The paragraphs of "ab\ncd\nef" a range meets.
    void paragraphsOfARange_data()
    {
        // The paragraphs begin at 0, 3 and 6, and each includes its closing line break. The range
        // 1 to 4 meets two of them, and locations at or beyond the length of 8 fall back to the
        // last one. An empty text still has one paragraph, which is empty.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("location");
        QTest::addColumn<int>("length");
        QTest::addColumn<QStringList>("paragraphs");
        const QString text = QStringLiteral("ab\ncd\nef");
        QTest::newRow("caret in the first") << text << 1 << 0 << QStringList{"ab\n"};
        QTest::newRow("caret on a line end") << text << 2 << 0 << QStringList{"ab\n"};
        QTest::newRow("caret in the second") << text << 4 << 0 << QStringList{"cd\n"};
        QTest::newRow("across two") << text << 1 << 4 << QStringList{"ab\n", "cd\n"};
        QTest::newRow("all") << text << 0 << 8 << QStringList{"ab\n", "cd\n", "ef"};
        QTest::newRow("caret at the end: the last") << text << 8 << 0 << QStringList{"ef"};
        QTest::newRow("past the end: the last") << text << 20 << 3 << QStringList{"ef"};
        QTest::newRow("empty text") << QString() << 0 << 0 << QStringList{""};
    }

    void paragraphsOfARange()
    {
        QFETCH(QString, text);
        QFETCH(int, location);
        QFETCH(int, length);
        QFETCH(QStringList, paragraphs);
        auto block = engine(text);
        QStringList found;
        // The ranges are checked by the text they cut out, and paragraphsForRange must then
        // deliver the same pieces as attributed strings.
        for (const sw::TextRange& range : block->paragraphsRangeForRange(sw::TextRange(location, length)))
            found.append(text.mid(range.location, range.length));
        QCOMPARE(found, paragraphs);
        QStringList substrings;
        for (const sw::AttributedString& paragraph :
             block->paragraphsForRange(sw::TextRange(location, length)))
            substrings.append(paragraph.string());
        QCOMPARE(substrings, paragraphs);
        // A block that was never given a layout manager returns no paragraphs, unlike an empty
        // text, which returns one.
        QVERIFY(CDDTextBlock().paragraphsRangeForRange(sw::TextRange(0, 0)).isEmpty()); // no text at all
    }
};

// Because the Q_OBJECT class is defined in a .cpp file, its moc output has to be included at the
// end, after the class.
SW_TEST(TestCDDTextBlock)
#include "tst_cddtextblock.moc"
