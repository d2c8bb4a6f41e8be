// The in-place editor driven headless: mouse points, keys and input-method
// events, undo on a document undo manager, and a flow of several containers.
#include "LayoutTestSupport.h"
#include "TestSupport.h"
#include "TextEditingTestHost.h"

#include "platform/UndoManager.h"
#include "platform/rtf/RtfReader.h"
#include "platform/text/AttributeName.h"
#include "platform/text/Font.h"
#include "platform/text/PastedText.h"
#include "platform/text/TextEditingHost.h"
#include "platform/text/TextEditor.h"
#include "platform/text/TextEditorDelegate.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>

using namespace layouttest;
using sw::TextRange;

namespace {

using Host = TextEditingTestHost;

void key(sw::TextEditor& editor, int code, Qt::KeyboardModifiers modifiers = {}, const QString& text = {})
{
    Host::key(editor, code, modifiers, text);
}

void type(sw::TextEditor& editor, const QString& text)
{
    Host::type(editor, text);
}

// The x of the pen in front of character index on the first line.
qreal penX(const Flow& f, int index)
{
    // The index has to name a character that has a glyph cluster, since first() needs a list that
    // is not empty.
    return f.layout->glyphClusters(TextRange(index, 1)).first().location.x();
}

// Dropped (and then deleted) or pasted through the clipboard, which takes it, as `how` says
// ("drop", "paste", "paste as plain text"); whether a drop was taken.
bool pasteOrDrop(sw::TextEditor& editor, QMimeData* data, const QString& how)
{
    // The two ways differ in who owns the data. A drop leaves it with the caller, so it is deleted
    // here; the clipboard takes it over, so it must not be touched after setMimeData.
    if (how == QLatin1String("drop")) {
        // The point is near the right edge of the callers' 300-wide container and past their short
        // text, so the drop lands at the end, where the callers have put the caret for a paste.
        const bool taken = editor.performDrop(data, QPointF(290, 5));
        delete data;
        return taken;
    }
    QGuiApplication::clipboard()->setMimeData(data);
    if (how == QLatin1String("paste"))
        editor.paste();
    else
        editor.pasteAsPlainText();
    // For a paste this says nothing about success; the callers look at the result for drops and at
    // the storage and the host's refusals otherwise.
    return true;
}

} // namespace

// Tests that need a host declare the flow, then the host, then the editor. The editor is thus
// destroyed first, while the host and the layout it is attached to still exist. The host keeps the
// undo manager, the current responder and the counts of what it was told.
class TestTextEditor : public QObject
{
    Q_OBJECT
private slots:
    void clickPlacesCaret_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<qreal>("across"); // how far across the character's cluster
        QTest::addColumn<int>("expected");
        QTest::newRow("left half of the first") << 0 << 0.2 << 0;
        QTest::newRow("right half of the first") << 0 << 0.8 << 1;
        QTest::newRow("inside the word") << 3 << 0.3 << 3;
        QTest::newRow("right half of the last") << 4 << 0.9 << 5;
    }
    void clickPlacesCaret()
    {
        QFETCH(int, target);
        QFETCH(qreal, across);
        QFETCH(int, expected);
        Flow f = flow(storage(QStringLiteral("Hello")), {QSizeF(200, 100)});
        Host host;
        sw::TextEditor editor;
        host.attach(editor, f.container());
        const sw::GlyphCluster cluster = f.layout->glyphClusters(TextRange(target, 1)).first();
        // The fraction is taken of the cluster's advance, counted from its left edge. For the
        // first letter 0.2 is before the middle and gives caret 0, while 0.8 is past it and gives
        // 1. The last letter at 0.9 gives 5, the length of the text.
        editor.mousePress(QPointF(cluster.boundingRect.x() + across * cluster.advance, 5));
        QCOMPARE(editor.selectedRange(), TextRange(expected, 0));
        // A press does more than move the caret: the editor becomes the host's responder, and the
        // host hears of the new selection.
        QCOMPARE(host.responder, &editor);
        QVERIFY(host.selectionChanges > 0);
    }

    void shiftClickAndDoubleClickSelect()
    {
        Flow f = flow(storage(QStringLiteral("one two three")), {QSizeF(300, 100)});
        Host host;
        sw::TextEditor editor;
        host.attach(editor, f.container());
        // The last argument is the number of clicks. One unit past the pen of character 5 lies in
        // the w of "two", and the double click selects that word: three characters from 4.
        editor.mousePress(QPointF(penX(f, 5) + 1, 5), {}, 2);
        QCOMPARE(editor.selectedRange(), TextRange(4, 3));
        editor.mousePress(QPointF(penX(f, 1), 5));
        // The plain click before this leaves its anchor at 1, and the shifted click moves the
        // other end to 9, which makes 8 characters.
        editor.mousePress(QPointF(penX(f, 9), 5), Qt::ShiftModifier);
        QCOMPARE(editor.selectedRange(), TextRange(1, 8));
        // The key moves the end that the shifted click set, from 9 to 8. The anchor stays at 1, so
        // the selection shrinks to 7 characters.
        key(editor, Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(editor.selectedRange(), TextRange(1, 7));
    }

    void typingCoalescesUntilTheCaretMoves()
    {
        Flow f = flow(storage(QStringLiteral("ab")), {QSizeF(300, 100)});
        Host host;
        sw::TextEditor editor;
        host.attach(editor, f.container());
        editor.setSelectedRange(TextRange(2, 0));
        type(editor, QStringLiteral("cde"));
        QCOMPARE(f.storage->string(), QStringLiteral("abcde"));
        // Moving the caret from 5 to 4 closes the run of typing. The X goes in between d and e and
        // has to be an undo step of its own.
        key(editor, Qt::Key_Left);
        type(editor, QStringLiteral("X"));
        QCOMPARE(f.storage->string(), QStringLiteral("abcdXe"));
        host.undo.undo();
        QCOMPARE(f.storage->string(), QStringLiteral("abcde"));
        // This one step takes back c, d and e together; that nothing is left to undo afterwards
        // proves that they were joined.
        host.undo.undo();
        QCOMPARE(f.storage->string(), QStringLiteral("ab"));
        QVERIFY(!host.undo.canUndo());
        // Redo brings back one step, the three letters; the X would need a second redo.
        host.undo.redo();
        QCOMPARE(f.storage->string(), QStringLiteral("abcde"));
    }

    void typedTextTakesTheTypingAttributes()
    {
        Flow f = flow(storage(QStringLiteral("ab")), {QSizeF(300, 100)});
        Host host;
        sw::TextEditor editor;
        host.attach(editor, f.container());
        editor.setSelectedRange(TextRange(2, 0));
        // Starting from a copy of the current look changes the colour and leaves the font and
        // other attributes as they are.
        sw::TextAttributes look = editor.typingAttributes();
        look.setForegroundColor(Qt::red);
        editor.setTypingAttributes(look);
        type(editor, QStringLiteral("c"));
        QCOMPARE(f.storage->attributesAt(2).foregroundColor(), std::optional<QColor>(QColor(Qt::red)));
        // The letter before the caret must not change: the typing look applies to what is typed
        // after it is set.
        QVERIFY(!f.storage->attributesAt(1).foregroundColor());
    }

    // A colour given to the caret or to a few letters is the look of what is typed next, and the
    // host hears of it (the Text page's colour well shows it; it stayed black).
    void colourGivenIsTheTypingLook_data()
    {
        QTest::addColumn<int>("location");
        QTest::addColumn<int>("length");
        QTest::newRow("caret") << 1 << 0;
        QTest::newRow("caret at the end") << 3 << 0;
        QTest::newRow("letters") << 1 << 2;
    }
    void colourGivenIsTheTypingLook()
    {
        QFETCH(int, location);
        QFETCH(int, length);
        const TextRange selected(location, length);
        Flow f = flow(storage(QStringLiteral("abc")), {QSizeF(300, 100)});
        Host host;
        sw::TextEditor editor;
        host.attach(editor, f.container());
        editor.setSelectedRange(selected);
        editor.changeColor(Qt::blue);
        // Exactly one message is expected; a second for the same change would fail as well.
        QCOMPARE(host.typingAttributeChanges, 1);
        QCOMPARE(editor.typingAttributes().foregroundColor(), std::optional<QColor>(QColor(Qt::blue)));
        QCOMPARE(editor.selectedRange(), selected);
        // For the selection from 1 of length 2, letters 1 and 2 have to be coloured and letter 0
        // not. For a caret the length is 0 and the condition is false for all three, so the colour
        // is in the typing look but not in the storage.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(f.storage->attributesAt(i).foregroundColor().has_value(),
                     i >= selected.location && i < selected.location + selected.length);
    }

    void undoActsOnTheStorageItWasMadeIn()
    {
        Flow first = flow(storage(QStringLiteral("first")), {QSizeF(300, 100)});
        Flow second = flow(storage(QStringLiteral("second")), {QSizeF(300, 100)});
        Host host;
        sw::TextEditor editor;
        host.attach(editor, first.container());
        editor.setSelectedRange(TextRange(5, 0));
        type(editor, QStringLiteral("!"));
        // The same editor moves to another storage between the typing and the undo. Were the undo
        // to act on whatever the editor shows now, it would change "second" and leave the
        // exclamation mark in "first".
        host.attach(editor, second.container());
        host.undo.undo();
        QCOMPARE(first.storage->string(), QStringLiteral("first"));
        QCOMPARE(second.storage->string(), QStringLiteral("second"));
    }

    void deleteKeys_data()
    {
        // The key codes are cast to int because the type put into a row has to match the type of
        // its column.
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("expected");
        // With the caret at 2, Backspace takes the b before it and Delete, two rows on, the c
        // after it. At the outer ends of the text both keys leave it as it is.
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << 2 << QStringLiteral("acd");
        QTest::newRow("backspace at start") << int(Qt::Key_Backspace) << 0 << QStringLiteral("abcd");
        QTest::newRow("delete") << int(Qt::Key_Delete) << 2 << QStringLiteral("abd");
        QTest::newRow("delete at end") << int(Qt::Key_Delete) << 4 << QStringLiteral("abcd");
        QTest::newRow("return") << int(Qt::Key_Return) << 2 << QStringLiteral("ab\ncd");
        QTest::newRow("tab") << int(Qt::Key_Tab) << 1 << QStringLiteral("a\tbcd");
    }
    void deleteKeys()
    {
        QFETCH(int, code);
        QFETCH(int, caret);
        QFETCH(QString, expected);
        Flow f = flow(storage(QStringLiteral("abcd")), {QSizeF(300, 100)});
        Host host;
        sw::TextEditor editor;
        host.attach(editor, f.container());
        editor.setSelectedRange(TextRange(caret, 0));
        key(editor, code);
        QCOMPARE(f.storage->string(), expected);
    }

    void arrowsCrossContainersOfAFlow()
    {
        // The three editors stand on three containers of one layout, so they share a single
        // storage, and the checks below expect them to share one selection too.
        Flow f = flow(storage(sampleText()), {QSizeF(120, 40), QSizeF(120, 40), QSizeF(120, 40)});
        Host host;
        sw::TextEditor editors[3];
        for (int i = 0; i < 3; ++i)
            host.attach(editors[i], f.container(i));
        const TextRange firstFrame = f.layout->characterRangeForTextContainer(f.container(0));
        const TextRange secondFrame = f.layout->characterRangeForTextContainer(f.container(1));
        // The test needs text that reaches the second frame; with an empty range there the caret
        // checks below would mean nothing.
        QVERIFY(!secondFrame.isEmpty());
        // A click in frame 2 puts the caret there.
        editors[1].mousePress(QPointF(1, 2));
        QCOMPARE(editors[1].selectedRange(), TextRange(secondFrame.location, 0));
        QCOMPARE(host.responder, &editors[1]);
        // A click in one editor shows in the selection of the others, not just in that of the
        // editor clicked.
        QCOMPARE(editors[0].selectedRange(), editors[1].selectedRange());
        // Right from the end of frame 1's characters enters frame 2.
        editors[0].mousePress(QPointF(1, 2));
        // From one before the end the first key reaches the boundary between the frames, and the
        // second goes one past it, which is clearly inside frame 2.
        editors[0].setSelectedRange(TextRange(firstFrame.end() - 1, 0));
        key(editors[0], Qt::Key_Right);
        key(editors[0], Qt::Key_Right);
        QCOMPARE(editors[0].selectedRange().location, firstFrame.end() + 1);
        QCOMPARE(host.responder, &editors[1]);
        // The selection is shared but the caret is not: it has a rectangle in the editor whose
        // container holds it and an empty one in the first editor, even though that one received
        // the keys.
        QVERIFY(editors[0].insertionPointRect().isEmpty());
        QVERIFY(!editors[1].insertionPointRect().isEmpty());
    }

    void typingPushesTextOnThroughTheFlow()
    {
        Flow f = flow(storage(sampleText().left(200)), {QSizeF(120, 40), QSizeF(120, 40)});
        Host host;
        sw::TextEditor editor;
        host.attach(editor, f.container(0));
        // The start of the second frame is noted before typing, since the layout answers for the
        // text as it is when asked.
        const int secondStart = f.layout->characterRangeForTextContainer(f.container(1)).location;
        editor.setSelectedRange(TextRange(0, 0));
        type(editor, QStringLiteral("More words in front "));
        // The editor is attached to the first container alone, yet the second has to be laid out
        // anew. Line breaks decide how many characters the first frame holds, so the test asks for
        // a different start and not for a certain one.
        QVERIFY(f.layout->characterRangeForTextContainer(f.container(1)).location != secondStart);
    }

    void preeditStaysOutOfTheStorageUntilCommitted()
    {
        Flow f = flow(storage(QStringLiteral("ab")), {QSizeF(300, 100)});
        Host host;
        sw::TextEditor editor;
        host.attach(editor, f.container());
        editor.setSelectedRange(TextRange(1, 0));
        // Taken before composing starts, so that the caret's shift by the composed text can be
        // seen.
        const QRectF before = editor.inputMethodQuery(Qt::ImCursorRectangle).toRectF();
        QInputMethodEvent compose(QStringLiteral("ni"), {});
        editor.inputMethodEvent(&compose);
        QCOMPARE(f.storage->string(), QStringLiteral("ab"));
        // Composed text is provisional, so it must not leave an undo step behind.
        QVERIFY(!host.undo.canUndo());
        QCOMPARE(editor.markedText(), QStringLiteral("ni"));
        // The caret the input method is told sits after the composed text.
        QVERIFY(editor.inputMethodQuery(Qt::ImCursorRectangle).toRectF().x() > before.x());
        // Drawing in the middle of composing has to show the marked text without writing it into
        // the storage, which is checked again afterwards.
        QImage image(300, 100, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        editor.draw(&painter);
        painter.end();
        QCOMPARE(f.storage->string(), QStringLiteral("ab"));

        // This event has a commit string and no preedit, so it puts the final character in place
        // of the composed letters and ends the composing.
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("\u4f60"));
        editor.inputMethodEvent(&commit);
        QCOMPARE(f.storage->string(), QStringLiteral("a\u4f60b"));
        QVERIFY(!editor.hasMarkedText());
        // A single undo restores the text and none remains: the commit is one step, and the
        // composing before it added none.
        host.undo.undo();
        QCOMPARE(f.storage->string(), QStringLiteral("ab"));
        QVERIFY(!host.undo.canUndo());
    }

    void endingCommitsPendingText()
    {
        Flow f = flow(storage(QStringLiteral("ab")), {QSizeF(300, 100)});
        Host host;
        sw::TextEditor editor;
        host.attach(editor, f.container());
        editor.setSelectedRange(TextRange(2, 0));
        QInputMethodEvent compose(QStringLiteral("ka"), {});
        editor.inputMethodEvent(&compose);
        // Ending the composing keeps the text and does not drop it: the two letters go in at 2,
        // and the caret ends behind them at 4.
        editor.unmarkText();
        QCOMPARE(f.storage->string(), QStringLiteral("abka"));
        QCOMPARE(editor.selectedRange(), TextRange(4, 0));
    }

    void copyAndPaste()
    {
        sw::TextAttributes red = attributes();
        red.setForegroundColor(Qt::red);
        auto text = storage(QStringLiteral("plain "));
        text->append(sw::AttributedString(QStringLiteral("red"), red));
        Flow f = flow(text, {QSizeF(300, 100)});
        Host host;
        sw::TextEditor editor;
        host.attach(editor, f.container());
        // "plain " is six characters long with its space, so the red word starts at 6.
        editor.setSelectedRange(TextRange(6, 3));
        editor.copy();
        // The copy has to offer plain text beside its styles, for programs that read nothing else.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("red"));
        editor.setSelectedRange(TextRange(0, 0));
        // The clipboard still holds the red word, so the paste in front brings both its letters
        // and its colour.
        editor.paste();
        QCOMPARE(f.storage->string(), QStringLiteral("redplain red"));
        QCOMPARE(f.storage->attributesAt(0).foregroundColor(), std::optional<QColor>(QColor(Qt::red)));
        editor.setSelectedRange(TextRange(f.storage->length(), 0));
        editor.pasteAsPlainText();
        QCOMPARE(f.storage->string(), QStringLiteral("redplain redred"));
        // The first three letters are the word pasted in front; cutting them leaves the text that
        // followed, the plain copy at the end included.
        editor.setSelectedRange(TextRange(0, 3));
        editor.cut();
        QCOMPARE(f.storage->string(), QStringLiteral("plain redred"));
    }

    // Rich text of more runs than a paste or a drop may take in is refused whole, with a
    // message for the host to show, and the text stays as it was; plain text is not taken
    // in its place.
    void richTextBeyondTheBoundIsRefused_data()
    {
        QTest::addColumn<bool>("drop");
        QTest::addColumn<int>("runs");
        QTest::addColumn<QString>("refusal");
        // The limit is read from the reader's constant, so the expected message follows when the
        // bound changes.
        const QString beyond = QStringLiteral("it has more than %1 runs of differing styles.")
                                   .arg(sw::RtfReader::kMaxPastedRuns);
        QTest::newRow("pasted within") << false << 100 << QString();
        QTest::newRow("dropped within") << true << 100 << QString();
        // One more than the bound is the smallest count that has to be refused.
        QTest::newRow("pasted beyond") << false << int(sw::RtfReader::kMaxPastedRuns) + 1
                                       << QStringLiteral("The text was not pasted: ") + beyond;
        QTest::newRow("dropped beyond") << true << int(sw::RtfReader::kMaxPastedRuns) + 1
                                        << QStringLiteral("The text was not dropped: ") + beyond;
    }
    void richTextBeyondTheBoundIsRefused()
    {
        QFETCH(bool, drop);
        QFETCH(int, runs);
        QFETCH(QString, refusal);
        QByteArray rtf("{\\rtf1\\ansi ");
        // Even turns write a bold a and odd turns a plain b, so neighbours differ in style and
        // each letter is a run of its own. With 100 runs the last two letters are a and b, which
        // the check for the ending relies on.
        for (int i = 0; i < runs; ++i)
            rtf += i % 2 ? QByteArray("b") : QByteArray("{\\b a}");
        rtf += '}';
        auto* data = new QMimeData;
        data->setData(QStringLiteral("text/rtf"), rtf);
        // The plain text beside it is made of x, so falling back to it could not pass for the rich
        // text: the accepted rows look for the ending ab, the refused ones for the old text.
        data->setText(QString(runs, u'x'));
        Flow f = flow(storage(QStringLiteral("kept")), {QSizeF(300, 100)});
        Host host;
        sw::TextEditor editor;
        host.attach(editor, f.container());
        editor.setSelectedRange(TextRange(4, 0));
        const bool taken = pasteOrDrop(editor, data, drop ? "drop" : "paste");
        // Just a drop reports whether it was taken. It has to say no when it refuses, or the
        // source of the drag would believe that its text had arrived.
        if (drop)
            QCOMPARE(taken, refusal.isEmpty());
        if (refusal.isEmpty()) {
            QCOMPARE(f.storage->length(), 4 + runs);
            QVERIFY(f.storage->string().endsWith(QStringLiteral("ab")));
            QVERIFY(host.refusals.isEmpty());
        } else {
            QCOMPARE(f.storage->string(), QStringLiteral("kept"));
            // The whole list is compared, so the host must get this one message and no second.
            QCOMPARE(host.refusals, QStringList{refusal});
        }
    }

    // Plain text, and rich text of few runs but as many characters, beyond what a paste or a
    // drop may take in is refused whole the same way; within the bound it is taken.
    void textOfTooManyCharactersIsRefused_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("rich");
        QTest::addColumn<int>("characters");
        QTest::addColumn<QString>("refusal");
        const int beyond = int(sw::PastedText::kMaxCharacters) + 1;
        const QString reason =
            QStringLiteral("it has more than %1 characters.").arg(sw::PastedText::kMaxCharacters);
        for (const char* how : {"paste", "paste as plain text", "drop"}) {
            const QString verb = QLatin1String(how) == QLatin1String("drop") ? QStringLiteral("dropped")
                                                                             : QStringLiteral("pasted");
            // The name is made a QByteArray first, because two C strings cannot be joined with a
            // plus.
            const QByteArray name(how);
            QTest::newRow(name + ": plain within") << how << false << 100 << QString();
            QTest::newRow(name + ": plain beyond")
                << how << false << beyond << QStringLiteral("The text was not %1: ").arg(verb) + reason;
        }
        QTest::newRow("paste: rich within") << "paste" << true << 100 << QString();
        QTest::newRow("paste: rich beyond")
            << "paste" << true << beyond << QStringLiteral("The text was not pasted: ") + reason;
        QTest::newRow("drop: rich beyond")
            << "drop" << true << beyond << QStringLiteral("The text was not dropped: ") + reason;
    }
    void textOfTooManyCharactersIsRefused()
    {
        QFETCH(QString, how);
        QFETCH(bool, rich);
        QFETCH(int, characters);
        QFETCH(QString, refusal);
        auto* data = new QMimeData;
        // The characters form one run, so the bound on runs plays no part and the number of
        // characters decides.
        if (rich)
            data->setData(QStringLiteral("text/rtf"), "{\\rtf1\\ansi " + QByteArray(characters, 'x') + '}');
        // The plain text is as long as the rich one, so the length check below holds for whichever
        // of the two is taken.
        data->setText(QString(characters, u'y'));
        Flow f = flow(storage(QStringLiteral("kept")), {QSizeF(300, 100)});
        Host host;
        sw::TextEditor editor;
        host.attach(editor, f.container());
        editor.setSelectedRange(TextRange(4, 0));
        const bool taken = pasteOrDrop(editor, data, how);
        if (how == QLatin1String("drop"))
            QCOMPARE(taken, refusal.isEmpty());
        if (refusal.isEmpty()) {
            QCOMPARE(f.storage->length(), 4 + characters);
            QVERIFY(host.refusals.isEmpty());
        } else {
            QCOMPARE(f.storage->string(), QStringLiteral("kept"));
            QCOMPARE(host.refusals, QStringList{refusal});
        }
    }

    void fontPanelFollowsTheCaretExceptAtTheEnd()
    {
        Flow f = flow(storage(QStringLiteral("abc")), {QSizeF(300, 100)});
        Host host;
        sw::TextEditor editor;
        host.attach(editor, f.container());
        sw::Font font;
        editor.setSelectedRange(TextRange(1, 0));
        // The answer comes in two parts: the result says whether there is a font to show, and the
        // font is filled in through the pointer. At the end of the text the result is no, and the
        // font is not looked at.
        QVERIFY(editor.fontForFontPanel(&font));
        QCOMPARE(font.pointSize(), 12.0);
        editor.setSelectedRange(TextRange(3, 0));
        QVERIFY(!editor.fontForFontPanel(&font));
    }

    void drawsGlyphsSelectionAndCaret()
    {
        Flow f = flow(storage(QStringLiteral("Hello")), {QSizeF(200, 40)});
        Host host;
        sw::TextEditor editor;
        host.attach(editor, f.container());
        // Each call draws the editor afresh, so the count reflects the selection at that moment.
        // Pixels darker than the middle grey of 128 count as ink.
        auto inkIn = [&](const QRectF& rect) {
            QImage image(200, 40, QImage::Format_ARGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            editor.draw(&painter);
            // The painting has to be finished before the pixels are read.
            painter.end();
            int dark = 0;
            // The rectangle is widened to whole pixels and then cut to the image, since asking for
            // a pixel outside the image is not valid.
            const QRect area = rect.toAlignedRect().intersected(image.rect());
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    dark += qGray(image.pixel(x, y)) < 128;
            return dark;
        };
        editor.setSelectedRange(TextRange(5, 0));
        // The rectangle is kept past the change of selection below, where the same spot has to be
        // empty.
        const QRectF caret = editor.insertionPointRect();
        QVERIFY(!caret.isEmpty());
        // The caret stands after the last glyph, where no glyph ink is.
        QVERIFY(inkIn(caret.adjusted(0, 2, 0, -2)) > 0);
        // The area stops one unit short of the caret, so dark pixels found here come from the
        // glyphs.
        QVERIFY(inkIn(QRectF(0, 0, caret.left() - 1, 40)) > 0);
        editor.setSelectedRange(TextRange(0, 5));
        // A selection of five letters shows no caret, so the strip that was dark before has none.
        // The two units cut off above and below keep the check away from the ends of the caret.
        QCOMPARE(inkIn(caret.adjusted(0, 2, 0, -2)), 0);
    }

    void rotatedFrameMapsPointsBack()
    {
        // The mapping depends on the frame and its rotation alone, so this test needs no host and
        // no container.
        sw::TextEditor editor;
        editor.setFrame(QRectF(100, 50, 80, 40));
        editor.setFrameRotation(90);
        const QPointF inside(10, 5);
        // The point goes out through the transform and has to come back unchanged, which ties the
        // two directions to each other whatever the angle.
        QCOMPARE(editor.containerPointForHostPoint(editor.transform().map(inside)), inside);
        // The frame turns about its top left corner, so that corner stays at 100, 50. Turned about
        // the middle at 140, 70, a quarter turn clockwise would carry it to 160, 30.
        QCOMPARE(editor.transform().map(QPointF(0, 0)), QPointF(100, 50));
    }
};

SW_TEST(TestTextEditor)
#include "tst_texteditor.moc"
