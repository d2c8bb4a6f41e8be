// Editing a simple text in place through the shared editor: starting and
// ending, where the editor stands, the selection-aware operations, and the
// editor moving from one text to another.
#include "TestSupport.h"
#include "TextEditingTestHost.h"

#include "foundation/CDDColor.h"
#include "foundation/CDDText.h"
#include "platform/text/AttributeName.h"
#include "platform/text/Font.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextStorage.h"
#include "text/CCFieldEditor.h"
#include "text/CCLayoutManager.h"

#include <QInputMethodEvent>

#include <numbers>

using sw::AttributedString;
using sw::TextAttributes;
using sw::TextRange;

namespace {

// Foreground colour and font are both set, so a test can tell one look from another by point size
// or by colour alone.
TextAttributes lookOfSize(double size, const QColor& color = Qt::black)
{
    TextAttributes attributes;
    attributes.setFont(sw::Font(QStringLiteral("DejaVuSans"), size));
    attributes.setForegroundColor(color);
    return attributes;
}

void assign(CDDText& text, const QString& characters, const TextAttributes& attributes = lookOfSize(12))
{
    text.setAttributedString(CDDString(AttributedString(characters, attributes)));
}

// Supplies the host and frame for a session. It is declared before the texts in each test, so it
// is destroyed after them and a text left editing still has its host.
struct Edit
{
    TextEditingTestHost host;
    double w = 200, h = 40;

    // A null click starts without a mouse position. The angle is in radians. With the defaults the
    // frame runs from (10, 20) to (210, 60), which gives the numbers the tests below expect.
    void start(CDDText& text, const QPointF* click = nullptr, double angle = 0, double x = 10, double y = 20)
    {
        text.startEditing(x, y, w, h, textAlignment(0), click, &host, false, -1, true, angle);
    }
};

} // namespace

// Each test puts text into a CDDText, starts a session through Edit, acts on the one shared editor
// as a user would, and then checks the text, the editor and the host. Some tests leave the session
// open on purpose and rely on the text's destruction to finish it.
class TestCDDTextEditing : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this after every test function. The editor is shared by all texts, so selection
    // or typing attributes left by one test could otherwise affect the next.
    void cleanup() { CDDText::resetSharedEditor(); }

    void clickPlacesTheCaret()
    {
        Edit edit;
        CDDText text;
        assign(text, QStringLiteral("Hello"));
        // A click in the frame (host coordinates) right of the third letter.
        const QRectF third =
            text.layoutManager().boundingRectForCharacterRange(TextRange(2, 1), text.getContainer());
        // The glyph's rectangle is relative to the text container, so the frame's origin (10, 20)
        // is added. Half a point inside the right edge is nearer to the end of the letter at index
        // 2 than to its start, hence caret position 3.
        const QPointF click(10 + third.right() - 0.5, 20 + third.center().y());
        edit.start(text, &click);
        QVERIFY(text.isEditing());
        QCOMPARE(CDDText::sharedEditor().selectedRange(), TextRange(3, 0));
        QCOMPARE(edit.host.responder, &CDDText::sharedEditor());
        QCOMPARE(edit.host.shown.size(), size_t(1));
        text.endEditing();
        QVERIFY(edit.host.shown.empty());
        QCOMPARE(edit.host.responder, nullptr);
    }

    void assignedTextKeepsItsCharactersNewTextTypesInItsDefaultLook()
    {
        Edit edit;
        CDDText assigned;
        assign(assigned, QStringLiteral("Kept"), lookOfSize(20));
        edit.start(assigned);
        QCOMPARE(assigned.getString().string(), QStringLiteral("Kept"));
        assigned.endEditing();

        CDDText fresh;
        // The "M" only carries the 26-point look. It must not turn up as content, which is why the
        // text is still empty once editing has started.
        fresh.setDefText(CDDString(AttributedString(QStringLiteral("M"), lookOfSize(26))));
        edit.start(fresh);
        QVERIFY(fresh.isEmpty());
        QCOMPARE(CDDText::sharedEditor().typingAttributes().font()->pointSize(), 26.0);
        // Typing goes through the editor, so this shows that the default look reaches real
        // characters and not just the typing attributes.
        TextEditingTestHost::type(CDDText::sharedEditor(), QStringLiteral("x"));
        QCOMPARE(fresh.GetFont(nullptr).pointSize(), 26.0);
        fresh.endEditing();
        QVERIFY(!fresh.isNewText());
    }

    void emptiedTextKeepsTheTypedLook()
    {
        Edit edit;
        CDDText text;
        assign(text, QStringLiteral("ab"), lookOfSize(12));
        edit.start(text);
        CCFieldEditor& editor = CDDText::sharedEditor();
        editor.selectAll();
        TextEditingTestHost::key(editor, Qt::Key_Backspace);
        QVERIFY(text.isEmpty());
        // With no characters left, there is nothing in the text to hold attributes. The look is
        // set after the deletion and before the session ends, so 30 points and red can only have
        // come from the typing attributes, not from the deleted 12-point text.
        editor.setTypingAttributes(lookOfSize(30, Qt::red));
        text.endEditing();
        QVERIFY(!text.isEditing());
        QCOMPARE(text.GetFont(nullptr).pointSize(), 30.0);
        CDDColor color;
        text.getTextColor(color);
        QCOMPARE(color.toQColor(), QColor(Qt::red));
    }

    void turnedTextEditsTurnedAboutItsCentre()
    {
        Edit edit;
        CDDText text;
        assign(text, QStringLiteral("upside down"));
        edit.start(text, nullptr, std::numbers::pi);
        const CCFieldEditor& editor = CDDText::sharedEditor();
        // The angle was given as pi radians, while the editor reports its rotation in degrees.
        QCOMPARE(editor.frameRotation(), 180.0);
        // The frame's centre stays where it is; its top-left corner goes to the bottom-right.
        const QPointF centre = editor.transform().map(QPointF(edit.w / 2, edit.h / 2));
        // The centre is (10 + 200 / 2, 20 + 40 / 2) = (110, 40). A tolerance is needed because the
        // sine of pi is not exactly zero in floating point.
        QVERIFY(qAbs(centre.x() - 110) < 1e-9 && qAbs(centre.y() - 40) < 1e-9);
        const QPointF origin = editor.transform().map(QPointF(0, 0));
        // A half turn about (110, 40) takes (10, 20) to (2 * 110 - 10, 2 * 40 - 20) = (210, 60).
        QVERIFY(qAbs(origin.x() - 210) < 1e-9 && qAbs(origin.y() - 60) < 1e-9);
        text.endEditing();
        // The next text to borrow the editor must not inherit this turn.
        QCOMPARE(editor.frameRotation(), 0.0);
    }

    void startingTakesTheEditorFromItsHolder()
    {
        // The hosts outlive the texts: a text still editing ends on its host when it goes.
        Edit one;
        Edit other;
        CDDText first;
        assign(first, QStringLiteral("first"));
        CDDText second;
        assign(second, QStringLiteral("second"));
        bool firstEnded = false;
        first.setEditingTakenAwayHandler([&] { firstEnded = true; });
        one.start(first);
        CCFieldEditor& editor = CDDText::sharedEditor();
        // The caret goes behind the five letters, so the composed character lands at the end.
        editor.setSelectedRange(TextRange(5, 0));
        // The first argument is preedit text and no commit string is set, so the "!" is still
        // pending when the second text starts.
        QInputMethodEvent compose(QStringLiteral("!"), {});
        editor.inputMethodEvent(&compose);
        // The first text is deliberately not ended beforehand: the takeover itself has to finish
        // its session.
        other.start(second);
        QVERIFY(firstEnded);
        QVERIFY(!first.isEditing());
        QVERIFY(second.isEditing());
        // The first text's pending input was committed, and its host lost the editor.
        QCOMPARE(first.getString().string(), QStringLiteral("first!"));
        QVERIFY(one.host.shown.empty());
        QCOMPARE(other.host.shown.size(), size_t(1));
        // The editor works directly on the second text's own storage.
        QCOMPARE(editor.textStorage(), &second.contents());
    }

    void setStringWhileEditingIsUndoable()
    {
        Edit edit;
        CDDText text;
        assign(text, QStringLiteral("old"));
        edit.start(text);
        text.setString(CDDString(QStringLiteral("new text")), nullptr);
        QCOMPARE(text.getString().string(), QStringLiteral("new text"));
        // The replacement is left selected as a whole, all eight characters of "new text".
        QCOMPARE(CDDText::sharedEditor().selectedRange(), TextRange(0, 8));
        edit.host.undo.undo();
        QCOMPARE(text.getString().string(), QStringLiteral("old"));
    }

    void kerningWhileEditingTakesTheWordAtTheCaret()
    {
        Edit edit;
        CDDText text;
        assign(text, QStringLiteral("one two three"));
        edit.start(text);
        // Position 5 lies inside "two", which covers indices 4 to 6, and nothing is selected, so
        // the operation has to find its own range.
        CDDText::sharedEditor().setSelectedRange(TextRange(5, 0));
        text.SetSpacingCharacter(2);
        const sw::TextStorage& contents = text.contents();
        // The range begins one character before the word, at the space at index 3, and ends with
        // the "o" at index 6. The "e" at 2 and the space at 7 just outside it stay at zero.
        QCOMPARE(contents.attributesAt(3).number(sw::AttributeName::Kern), 2.0);
        QCOMPARE(contents.attributesAt(6).number(sw::AttributeName::Kern), 2.0);
        QCOMPARE(contents.attributesAt(7).number(sw::AttributeName::Kern), 0.0);
        QCOMPARE(contents.attributesAt(2).number(sw::AttributeName::Kern), 0.0);
        // The getter is also called with a bare caret, and reports the value just applied around
        // it.
        QCOMPARE(text.GetSpacingCharacter(), 2.0);
    }
};

SW_TEST(TestCDDTextEditing)
#include "tst_cddtextediting.moc"
