// The editors of the text frames: data fields edited as one unit, selections
// that keep list markers whole, pasting, and the address-field keys.
#include "TestSupport.h"
#include "TextEditingTestHost.h"

#include "text/CCFieldEditor.h"
#include "text/CCLayoutManager.h"
#include "text/CCTextList.h"
#include "text/CCTextTagAttribute.h"
#include "text/CCTextView.h"
#include "text/SystemAttributeName.h"

#include "platform/Strings.h"
#include "platform/text/Font.h"
#include "platform/text/TextStorage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

using sw::TextRange;

namespace {

// The plain look of the test texts. The field and marker attributes start from it too, so those
// runs differ from ordinary text only in the attribute added.
sw::TextAttributes look()
{
    sw::TextAttributes attributes;
    attributes.setFont(sw::Font(QStringLiteral("DejaVuSans"), 12));
    return attributes;
}

sw::TextAttributes field(int tag)
{
    sw::TextAttributes attributes = look();
    attributes.setIdentityValue(sw::AttributeName::TextTag, CCTextTagAttribute::textTagAttribute(tag));
    return attributes;
}

// A text in a CCLayoutManager shown by a CCTextView.
struct ViewFixture
{
    std::shared_ptr<sw::TextStorage> storage = std::make_shared<sw::TextStorage>();
    CCLayoutManager layout;
    sw::TextContainer container{QSizeF(300, 200)};
    TextEditingTestHost host;
    CCTextView view;

    // Connects storage, layout manager, container and view while the text is still empty. The
    // tests add their text afterwards, so it reaches the layout as changes to the storage.
    ViewFixture()
    {
        layout.setTextStorage(storage);
        layout.addTextContainer(&container);
        host.attach(view, &container);
    }
    // Appends to the storage directly, not through the view, so setting up the text is not an edit
    // by the user.
    void add(const QString& text, const sw::TextAttributes& attributes = look())
    {
        storage->append(sw::AttributedString(text, attributes));
    }
};

constexpr int kArtist = 2;

} // namespace

// Most tests type or select through the view and then read three places: the storage for text and
// attributes, the view for its selection and highlighted field, and the host's undo manager for
// how the edits were grouped. Fields are runs carrying a tag attribute and list markers are runs
// carrying a list attribute, so the tests create both by appending runs with the right attributes.
// The address-field test builds its own chain, because it needs a CCFieldEditor in place of the
// view.
class TestCCTextView : public QObject
{
    Q_OBJECT
private slots:
    void deletingAHighlightedFieldRemovesEveryOccurrence()
    {
        ViewFixture f;
        f.add(QStringLiteral("By "));
        f.add(QStringLiteral("Artist"), field(kArtist));
        f.add(QStringLiteral(" and "));
        f.add(QStringLiteral("Artist"), field(kArtist));
        f.add(QStringLiteral("."));
        // A copy of text and attributes, so the comparison after undo also notices a field that
        // comes back without its tag.
        const sw::AttributedString before(*f.storage);
        f.layout.setHighlightedDataField(kArtist);
        QVERIFY(!f.view.shouldDrawInsertionPoint());
        // One key event: one group, as the event loop makes it.
        f.host.undo.beginUndoGrouping();
        TextEditingTestHost::key(f.view, Qt::Key_Backspace);
        f.host.undo.endUndoGrouping();
        // Only the field runs go; the spaces around them stay, which leaves two in a row after
        // "By".
        QCOMPARE(f.storage->string(), QStringLiteral("By  and ."));
        QCOMPARE(f.host.undo.undoActionName(), swTr("DELETE_FIELD"));
        f.host.undo.undo();
        QCOMPARE(*f.storage, before);
        // One undo has brought both occurrences back and nothing is left to undo, so deleting them
        // was a single step.
        QVERIFY(!f.host.undo.canUndo());
    }

    void clickOnAFieldHighlightsItAndAnyOtherSelectionClearsIt()
    {
        ViewFixture f;
        f.add(QStringLiteral("Artist"), field(kArtist));
        f.add(QStringLiteral(" plays"));
        // The box of the third character. Its centre is well inside the field, so the click cannot
        // land on a boundary.
        const QRectF inField = f.layout.boundingRectForCharacterRange(TextRange(2, 1), &f.container);
        f.view.mousePress(inField.center());
        QCOMPARE(f.view.highlightedDataField(), kArtist);
        QVERIFY(!f.view.shouldDrawInsertionPoint());
        // The field ends at 6; position 9 is in " plays".
        f.view.setSelectedRange(TextRange(9, 0));
        QCOMPARE(f.view.highlightedDataField(), 0);
        QVERIFY(f.view.shouldDrawInsertionPoint());
    }

    void fieldCommandsChangeEveryOccurrenceInOneStep()
    {
        ViewFixture f;
        f.add(QStringLiteral("Artist"), field(kArtist));
        f.add(QStringLiteral(" x "));
        f.add(QStringLiteral("Artist"), field(kArtist));
        // The commands below are given with no selection made. They find their text through the
        // highlighted field: its two runs are at 0 to 6 and 9 to 15, so positions 0 and 10 are in
        // the field and 7 is in the plain text between.
        f.layout.setHighlightedDataField(kArtist);
        f.view.changeColor(Qt::blue);
        QCOMPARE(f.storage->attributesAt(0).foregroundColor(), std::optional<QColor>(QColor(Qt::blue)));
        QCOMPARE(f.storage->attributesAt(10).foregroundColor(), std::optional<QColor>(QColor(Qt::blue)));
        QVERIFY(!f.storage->attributesAt(7).foregroundColor());
        f.view.loosenKerning();
        // Read in the second run: kerning, like colour, has to reach every occurrence. One
        // loosening sets 0.1 where there was none.
        QCOMPARE(f.storage->attributesAt(10).number(sw::AttributeName::Kern), 0.1);
        // Two commands were given, so two undos must be enough to take back both, with both
        // occurrences covered by each.
        f.host.undo.undo();
        f.host.undo.undo();
        QVERIFY(!f.storage->attributesAt(10).foregroundColor());
    }

    void selectionTakesTheWholeListMarker_data()
    {
        QTest::addColumn<TextRange>("requested");
        QTest::addColumn<TextRange>("expected");
        // The marker "\t1.\t" takes positions 0 to 4. A caret at 2 would split it, so it becomes a
        // selection of the whole marker.
        QTest::newRow("caret inside the marker") << TextRange(2, 0) << TextRange(0, 4);
        // The request covers 2 to 7. Its start moves back to 0 and its end stays, which gives a
        // length of 7.
        QTest::newRow("from inside the marker into the text") << TextRange(2, 5) << TextRange(0, 7);
        QTest::newRow("in the text") << TextRange(5, 2) << TextRange(5, 2);
        // A caret on the marker's edge does not split it and stays a caret.
        QTest::newRow("caret at the marker's start") << TextRange(0, 0) << TextRange(0, 0);
    }
    void selectionTakesTheWholeListMarker()
    {
        QFETCH(TextRange, requested);
        QFETCH(TextRange, expected);
        ViewFixture f;
        sw::TextAttributes marker = look();
        // The list attribute is what makes these characters a marker; the item's text is added as
        // a run without it.
        marker.setIdentityValue(sw::AttributeName::TextList, std::make_shared<CCTextList>(1));
        f.add(QStringLiteral("\t1.\t"), marker);
        f.add(QStringLiteral("first item\n"));
        f.view.setSelectedRange(requested);
        QCOMPARE(f.view.selectedRange(), expected);
    }

    void leftArrowPassesAListMarker()
    {
        ViewFixture f;
        f.add(QStringLiteral("intro\n"));
        sw::TextAttributes marker = look();
        marker.setIdentityValue(sw::AttributeName::TextList, std::make_shared<CCTextList>(1));
        f.add(QStringLiteral("\t1.\t"), marker);
        f.add(QStringLiteral("item"));
        f.view.setSelectedRange(TextRange(10, 0)); // the item's first character
        TextEditingTestHost::key(f.view, Qt::Key_Left);
        // "intro\n" takes 0 to 6 and the marker 6 to 10. The first press would put the caret
        // inside the marker, so the whole marker is selected; the second collapses the selection
        // to its start, and the third moves on to 5, before the line break.
        QCOMPARE(f.view.selectedRange(), TextRange(6, 4));
        TextEditingTestHost::key(f.view, Qt::Key_Left);
        QCOMPARE(f.view.selectedRange(), TextRange(6, 0));
        TextEditingTestHost::key(f.view, Qt::Key_Left);
        QCOMPARE(f.view.selectedRange(), TextRange(5, 0));
    }

    void pasteStripsOnlyWhatIsPasted()
    {
        ViewFixture f;
        f.add(QStringLiteral("Artist"), field(kArtist));
        f.add(QStringLiteral(" "));
        sw::AttributedString pasted(QStringLiteral("Other"), field(5));
        // The caret stands after "Artist ", at the end of the text, so the pasted word takes 7 to
        // 12 and position 8 below is inside it.
        f.view.setSelectedRange(TextRange(7, 0));
        f.view.pasteText(pasted);
        QCOMPARE(f.storage->string(), QStringLiteral("Artist Other"));
        // The field that was there before the paste keeps its tag; only the pasted "Other" has
        // lost the one it came with.
        QVERIFY(f.storage->attributesAt(0).contains(sw::AttributeName::TextTag));
        QVERIFY(!f.storage->attributesAt(8).contains(sw::AttributeName::TextTag));
    }

    void addressFieldKeys_data()
    {
        QTest::addColumn<bool>("address");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("modifiers");
        // The movement the host is told when a key ends editing. It is -1 in the rows where the
        // key types a character and editing goes on; in the others the text stays "ab".
        QTest::addColumn<int>("movement");
        QTest::addColumn<QString>("text");
        QTest::newRow("tab") << true << int(Qt::Key_Tab) << 0 << 17 << QStringLiteral("ab");
        QTest::newRow("shift-tab") << true << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << 18
                                   << QStringLiteral("ab");
        QTest::newRow("enter") << true << int(Qt::Key_Enter) << 0 << 0 << QStringLiteral("ab");
        // Return and Enter are different keys here: in an address field Return adds a line, while
        // Enter ends editing.
        QTest::newRow("return starts a line")
            << true << int(Qt::Key_Return) << 0 << -1 << QStringLiteral("ab\n");
        // Without the address setting the same key is ordinary typing and puts a tab into the
        // text.
        QTest::newRow("tab outside an address")
            << false << int(Qt::Key_Tab) << 0 << -1 << QStringLiteral("ab\t");
    }
    void addressFieldKeys()
    {
        QFETCH(bool, address);
        QFETCH(int, code);
        QFETCH(int, modifiers);
        QFETCH(int, movement);
        QFETCH(QString, text);
        auto storage = std::make_shared<sw::TextStorage>(sw::AttributedString(QStringLiteral("ab"), look()));
        CCLayoutManager layout;
        layout.setTextStorage(storage);
        sw::TextContainer container(QSizeF(200, 100));
        layout.addTextContainer(&container);
        TextEditingTestHost host;
        CCFieldEditor editor;
        host.attach(editor, &container);
        editor.setAddressFieldEditor(address);
        editor.setSelectedRange(TextRange(2, 0));
        // The test table holds the modifiers as a plain int, which is turned back into Qt's flags
        // here.
        TextEditingTestHost::key(editor, code, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(host.endedWith, movement);
        QCOMPARE(storage->string(), text);
    }

    // What a drag offers: taken (a copy) and put in at the drop point, or refused.
    void drops_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("text"); // after a drop at the end of "ab"
        QTest::newRow("plain text") << "text/plain" << QByteArray("x") << true << "abx";
        // The name is folded over two lines. Unfolding a vCard removes the line break and the one
        // blank after it, so of the two blanks one remains and the name reads "Ann Lane". The text
        // comes from FN, not from the structured N.
        QTest::newRow("a vCard") << "text/vcard"
                                 << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lane;Ann\r\n"
                                               "FN:Ann\r\n  Lane\r\nEND:VCARD\r\n")
                                 << true << "abAnn Lane";
        QTest::newRow("something else") << "application/octet-stream" << QByteArray("x") << false << "ab";
    }
    void drops()
    {
        QFETCH(QString, format);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, accepted);
        QFETCH(QString, text);
        ViewFixture f;
        f.add(QStringLiteral("ab"));
        QMimeData data;
        data.setData(format, bytes);
        // The question asked during the drag and the drop itself have to agree: a format that is
        // refused must also leave the text alone when it is dropped.
        QCOMPARE(f.view.acceptsDrop(&data), accepted);
        // The point is on the first line, far to the right of "ab" in the 300-point container, so
        // the drop goes in after the last character.
        QCOMPARE(f.view.performDrop(&data, QPointF(290, 5)), accepted);
        QCOMPARE(f.storage->string(), text);
    }
};

SW_TEST(TestCCTextView)
#include "tst_cctextview.moc"
