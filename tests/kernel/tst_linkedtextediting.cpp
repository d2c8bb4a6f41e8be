// Editing a linked text in place: a click and the arrows move the one caret
// from frame to frame, typing pushes the text on, frames stand upright while
// edited, and Return in a list renumbers it in one undoable step.
#include "TestSupport.h"
#include "TextEditingTestHost.h"

#include "kernel/components/CFTTextBlock.h"
#include "kernel/components/CFTTextExt.h"
#include "platform/text/Font.h"
#include "platform/text/TextStorage.h"
#include "platform/text/TextStorageDelegate.h"
#include "text/CCLayoutManager.h"
#include "text/CCTextTagAttribute.h"
#include "text/CCTextView.h"
#include "text/SystemAttributeName.h"

#include <memory>
#include <numbers>

using sw::TextRange;

namespace {

// The text is 62 characters long and ends in a space, so repeated copies stay separate words. Six
// copies, 372 characters, reach past the first frame into the later ones.
const QString kWords = QStringLiteral("Linked frames carry one text from the first box into the next ");

// Names both font and size, since the number of characters a frame holds, and so every range the
// tests read, depends on them.
sw::TextAttributes look()
{
    sw::TextAttributes attributes;
    attributes.setFont(sw::Font(QStringLiteral("DejaVuSans"), 10));
    return attributes;
}

// The canvas's part: it passes the editors' and the storage's calls on to the component.
class Host : public TextEditingTestHost, public sw::TextStorageDelegate
{
public:
    // Borrowed from the Fixture, which sets it once the contents are in. Both overrides below use
    // it without a null test, so it has to be set before an editor or the storage calls this host.
    CFTComponent* component = nullptr;
    sw::TextStorageDelegate* textStorageDelegate() override { return this; }
    void textDidChange(sw::TextEditor& editor) override
    {
        TextEditingTestHost::textDidChange(editor);
        component->textDidChange(&editor);
    }
    void textStorageDidProcessEditing(sw::TextStorage& storage) override
    {
        component->textDidProcessEditing(&storage);
    }
};

// Three frames 120 × 40 side by side, 200 points apart.
struct Fixture
{
    // The host outlives the text: a frame still editing ends on its host when it goes.
    Host host;
    std::unique_ptr<CFTTextExt> text = std::make_unique<CFTTextExt>();

    explicit Fixture(const sw::AttributedString& contents)
    {
        text->InitWithOneTextBlockHavingOrigin({.x = 0, .y = 0, .width = 120, .height = 40});
        text->pushTextBlock(CFTTextExt::kAfterLast, 200, 0, 120, 40);
        text->pushTextBlock(CFTTextExt::kAfterLast, 400, 0, 120, 40);
        // The contents go in after the three frames are linked, so the text has its whole chain to
        // run through.
        storage()->setAttributedString(contents);
        host.component = text.get();
    }
    // The first block's contents stand for the whole linked text: the tests index this one string
    // with the ranges of later frames too.
    sw::TextStorage* storage() const { return text->GetTextBlock()->getContents(); }
    CFTTextBlock* frame(int i) const { return text->getBlockAtPos(i); }
    CCTextView* editor(int i) const { return frame(i)->textBlock().editor(); }
    // Asked afresh on each call, because an edit moves the boundaries between frames. A range kept
    // in a local is the one that held when it was taken.
    TextRange range(int i) const { return frame(i)->textBlock().containerRange(); }
    // The point is in the coordinates the frames were placed with: (1, 3) falls in the frame at x
    // 0 and (201, 3) in the one at x 200.
    void start(double x, double y) { text->startEditText(nullptr, &host, x, y); }
};

} // namespace

class TestLinkedTextEditing : public QObject
{
    Q_OBJECT
private slots:
    void clickInAFramePutsTheCaretThere()
    {
        Fixture f(sw::AttributedString(kWords.repeated(6), look()));
        const TextRange second = f.range(1);
        // With no text in the second frame its location would say nothing about where the click
        // went, so that case is ruled out first.
        QVERIFY(!second.isEmpty());
        f.start(201, 3);
        QVERIFY(f.text->isEditing());
        // Each of the three frames gets an editor on the host, although the click was in the
        // second; that one becomes the responder.
        QCOMPARE(f.host.shown.size(), size_t(3));
        QCOMPARE(f.host.responder, f.editor(1));
        QCOMPARE(f.editor(1)->selectedRange(), TextRange(second.location, 0));
        // Every frame's editor shows the one selection.
        QCOMPARE(f.editor(0)->selectedRange(), f.editor(1)->selectedRange());
        f.text->endEditText(nullptr);
        QVERIFY(f.host.shown.empty());
        QVERIFY(!f.text->isEditing());
    }

    void rightAtTheEndOfAFrameEntersTheNext()
    {
        Fixture f(sw::AttributedString(kWords.repeated(6), look()));
        f.start(1, 3);
        QCOMPARE(f.host.responder, f.editor(0));
        const int end = f.range(0).end();
        // Offset `end` is both the end of the first frame's range and the first character of the
        // second's. Starting at end - 1, one step right lands on it, and the caret has to count as
        // the second frame's.
        f.editor(0)->setSelectedRange(TextRange(end - 1, 0));
        TextEditingTestHost::key(*f.editor(0), Qt::Key_Right);
        QCOMPARE(f.editor(0)->selectedRange(), TextRange(end, 0));
        QCOMPARE(f.host.responder, f.editor(1));
        // The editors share the selection, so both could draw a caret at this offset. The empty
        // rectangle shows that the first one does not.
        QVERIFY(f.editor(0)->insertionPointRect().isEmpty());
        QVERIFY(!f.editor(1)->insertionPointRect().isEmpty());
    }

    void typingPushesTheTextOnAndTheOverflowFollows()
    {
        QString numbered;
        // Every word differs, so a shift of the text always changes what a frame shows; repeated
        // sentences could look the same after one.
        for (int i = 0; i < 20; ++i)
            numbered += QStringLiteral("word%1 ").arg(i);
        Fixture f(sw::AttributedString(numbered, look()));
        f.start(1, 3);
        QVERIFY(!f.frame(2)->textBlock().isOverflowing());
        // Reads the range and the string anew at each call, since typing changes both.
        auto shownInThird = [&f] {
            return f.storage()->string().mid(f.range(2).location, f.range(2).length);
        };
        const QString third = shownInThird();
        QVERIFY(!third.isEmpty());
        f.editor(0)->setSelectedRange(TextRange(0, 0));
        TextEditingTestHost::type(*f.editor(0), QStringLiteral("More "));
        QVERIFY(shownInThird() != third);
        // Another 186 characters exceed what the three frames hold. The excess counts as overflow
        // on the last frame, while the second hands its own on to the next.
        TextEditingTestHost::type(*f.editor(0), kWords.repeated(3));
        QVERIFY(f.frame(2)->textBlock().isOverflowing());
        QVERIFY(!f.frame(1)->textBlock().isOverflowing());
    }

    void aTurnedFrameIsUprightWhileEdited()
    {
        Fixture f(sw::AttributedString(kWords, look()));
        const double turned = 30 * std::numbers::pi / 180;
        f.frame(1)->SetAngle(turned);
        // The click goes into the first frame but the second is the turned one, so this shows that
        // editing sets every frame upright, not just the one clicked.
        f.start(1, 3);
        QCOMPARE(f.frame(1)->GetAngle(), 0.0);
        QCOMPARE(f.editor(1)->frameRotation(), 0.0);
        f.text->endEditText(nullptr);
        QCOMPARE(f.frame(1)->GetAngle(), turned);
    }

    void returnInAListRenumbersAndUndoRestoresTheText()
    {
        Fixture f(sw::AttributedString(QStringLiteral("one\ntwo\nthree"), look()));
        f.frame(0)->SetListType(listType(1));
        // The markers are real characters in the storage, here four for each item: tab, digit,
        // full stop, tab. Offsets in a list have to count them.
        QCOMPARE(f.storage()->string(), QStringLiteral("\t1.\tone\n\t2.\ttwo\n\t3.\tthree"));
        // A copy of characters and attributes, so the comparison after the undo also catches a
        // style that was not put back.
        const sw::AttributedString before(*f.storage());
        f.start(1, 3);
        CCTextView* editor = f.editor(0);
        editor->setSelectedRange(TextRange(7, 0)); // after "one"
        // One key event: one undo group, as the event loop makes it.
        f.host.undo.beginUndoGrouping();
        TextEditingTestHost::key(*editor, Qt::Key_Return);
        f.host.undo.endUndoGrouping();
        QCOMPARE(f.storage()->string(), QStringLiteral("\t1.\tone\n\t2.\t\n\t3.\ttwo\n\t4.\tthree"));
        // The first item with its line break fills offsets 0 to 7 and the new marker 8 to 11, so
        // the caret stands at 12, ready for the item's text.
        QCOMPARE(editor->selectedRange(), TextRange(12, 0));
        f.host.undo.undo();
        QCOMPARE(*f.storage(), before);
    }

    void typingAfterAMarkerLeavesTheMarkerInItsList()
    {
        Fixture f(sw::AttributedString(QStringLiteral("one\ntwo"), look()));
        f.frame(0)->SetListType(listType(1));
        f.start(1, 3);
        CCTextView* editor = f.editor(0);
        editor->setSelectedRange(TextRange(4, 0)); // right after the first marker
        TextEditingTestHost::type(*editor, QStringLiteral("x"));
        QCOMPARE(f.storage()->string().left(8), QStringLiteral("\t1.\txone"));
        // The marker's four characters, offsets 0 to 3, carry the list attribute. The typed
        // character at 4 must not take it over from the tab before it, or it would count as part
        // of the marker.
        QVERIFY(f.storage()->attributeAt(sw::AttributeName::TextList, 0).isValid());
        QVERIFY(f.storage()->attributeAt(sw::AttributeName::TextList, 3).isValid());
        QVERIFY(!f.storage()->attributeAt(sw::AttributeName::TextList, 4).isValid());
    }

    void aLookForTheParagraphsKeepsFieldsAndUndoesExactly()
    {
        sw::AttributedString contents(QStringLiteral("By "), look());
        sw::TextAttributes field = look();
        field.setIdentityValue(sw::AttributeName::TextTag, CCTextTagAttribute::textTagAttribute(2));
        field.setForegroundColor(Qt::red);
        // Offsets: "By " is 0 to 2, "Artist" 3 to 8, the line break 9 and "next" 10 to 13. The
        // checks at 5 and 12 thus look into the field and into the second paragraph.
        contents.append(sw::AttributedString(QStringLiteral("Artist"), field));
        contents.append(sw::AttributedString(QStringLiteral("\nnext"), look()));
        Fixture f(contents);
        const sw::AttributedString before(*f.storage());
        f.start(1, 3);
        f.editor(0)->setSelectedRange(TextRange(1, 0));
        sw::TextAttributes bigger;
        bigger.setFont(sw::Font(QStringLiteral("DejaVuSans"), 14));
        // The selection is a bare caret at 1, yet the font reaches the whole first paragraph. Only
        // the font is given, so the field's tag and red colour have to survive.
        f.frame(0)->SetFontAttr(&bigger);
        QCOMPARE(f.storage()->attributesAt(5).font()->pointSize(), 14.0);
        QVERIFY(f.storage()->attributesAt(5).contains(sw::AttributeName::TextTag));
        QCOMPARE(f.storage()->attributesAt(12).font()->pointSize(), 10.0);
        f.host.undo.undo();
        QCOMPARE(*f.storage(), before);
    }

    void theInsetMovesTheEditorByTheInsetRule_data()
    {
        QTest::addColumn<double>("inset");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("height");
        // The frame is 40 high. Three insets of 9 make 27, which fits, so the editor starts at 9
        // and loses 9 at both ends: 40 - 18 = 22.
        QTest::newRow("room for the inset") << 9.0 << 9.0 << 22.0;
        // Three insets of 14 make 42, more than 40, so the inset is not applied as given: the
        // editor runs from 20 to 40.
        QTest::newRow("frame not three insets high") << 14.0 << 20.0 << 20.0;
    }
    void theInsetMovesTheEditorByTheInsetRule()
    {
        QFETCH(double, inset);
        QFETCH(double, top);
        QFETCH(double, height);
        Fixture f(sw::AttributedString(kWords, look()));
        f.start(1, 3);
        // Set while the editor is up, so it is the live editor that has to move. Its width stays
        // 120.
        f.frame(0)->SetInsetOffset(inset);
        QCOMPARE(f.editor(0)->frame(), QRectF(0, top, 120, height));
    }

    void aListWhileEditingTakesTheSelectedParagraphs()
    {
        Fixture f(sw::AttributedString(QStringLiteral("one\n\ntwo\nthree"), look()));
        f.start(1, 3);
        f.editor(0)->setSelectedRange(TextRange(1, 6)); // from "one" into "two"
        f.frame(0)->SetListType(listType(1));
        // The selection covers offsets 1 to 6, ending inside "two". Partly selected paragraphs
        // become items whole; the empty one between gets neither marker nor number, and "three"
        // lies outside.
        QCOMPARE(f.storage()->string(), QStringLiteral("\t1.\tone\n\n\t2.\ttwo\nthree"));
        // The first item takes offsets 0 to 7, the empty paragraph 8 and the second item 9 to 16,
        // so the caret ends up at 17, the start of "three".
        QCOMPARE(f.editor(0)->selectedRange(), TextRange(17, 0));
        QCOMPARE(f.frame(0)->GetListType(), listType(0)); // the caret's paragraph is no item
    }

    void caretGoesToAFramesFirstCharacter()
    {
        Fixture f(sw::AttributedString(kWords.repeated(6), look()));
        f.start(1, 3);
        // Editing began in the first frame, so the caret skips a frame here and the responder has
        // to change with it.
        f.text->placeCaretInFrame(f.frame(2));
        QCOMPARE(f.editor(2)->selectedRange(), TextRange(f.range(2).location, 0));
        QCOMPARE(f.host.responder, f.editor(2));
    }
};

SW_TEST(TestLinkedTextEditing)
#include "tst_linkedtextediting.moc"
