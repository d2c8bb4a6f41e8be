// The circle text's sheet: typing reaches the circle text at once, the
// inspector's alignment reaches the sheet, OK keeps the text and Cancel puts
// the opening text back, both ending the edit.
#include "TestSupport.h"
#include "TextEditingTestHost.h"

#include "foundation/CDDText.h"
#include "foundation/ui/CDDCircleTextEditor.h"
#include "kernel/components/CFTACircleText.h"
#include "platform/NotificationCenter.h"
#include "platform/text/Font.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextEditor.h"
#include "platform/text/TextStorage.h"

#include <QTest>

namespace {

// Gives the whole string one set of attributes. The blue is what later checks look for to see that
// the look travelled along with the characters.
sw::AttributedString styled(const QString& characters)
{
    sw::TextAttributes look;
    look.setFont(sw::Font(QStringLiteral("DejaVuSans"), 14));
    look.setForegroundColor(Qt::blue);
    return sw::AttributedString(characters, look);
}

// A circle text already being edited in an open sheet. The hooks are static and the change hook
// captures this, so two fixtures must not be alive at the same time.
struct Fixture
{
    CFTACircleText circle;
    CDDCircleTextEditor sheet;
    QList<sw::AttributedString> changes;
    TextEditingTestHost host; // stands for the canvas

    explicit Fixture(const QString& opening = QStringLiteral("Ring"))
    {
        circle.GetTextData()->setAttributedString(CDDString(styled(opening)));
        // Does the canvas's part: it records the contents and writes them into the circle text.
        // The tests see typed characters in circleText() because of this write.
        CDDCircleTextEditor::setChangeHook(
            [this](sw::TextEditingHost*, CFTACircleText& text, const sw::AttributedString& contents) {
                changes.append(contents);
                text.GetTextData()->setAttributedString(CDDString(contents));
            });
        // show() returns at once, so the constructor can finish and the test can type into the
        // open sheet.
        CDDCircleTextEditor::setRunHook([](QDialog& dialog, sw::TextEditingHost*) { dialog.show(); });
        // This sheet, not the one the start-up wiring opens.
        CFTACircleText::setEditorSheet({});
        // The edit has to be under way before the sheet runs; OK and Cancel are later checked by
        // isEditing() turning false.
        circle.startEditText(nullptr, &host);
        sheet.runSheet(circle, &host);
    }
    // Clears both hooks, since the change hook would otherwise keep a pointer to a destroyed
    // fixture.
    ~Fixture()
    {
        CDDCircleTextEditor::setChangeHook({});
        CDDCircleTextEditor::setRunHook({});
    }
    QWidget* view() const { return sheet.findChild<QWidget*>(QStringLiteral("textView")); }
    QString circleText() { return circle.GetTextData()->getString().string(); }
};

} // namespace

class TestCircleTextEditor : public QObject
{
    Q_OBJECT
private slots:
    // One key must produce exactly one change: "Ring" plus "s" gives "Rings" and a single entry in
    // changes.
    void typingReachesTheCircleTextAtOnce()
    {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.sheet));
        QTest::keyClicks(f.view(), QStringLiteral("s"));
        QCOMPARE(f.circleText(), QStringLiteral("Rings"));
        QCOMPARE(f.changes.size(), 1);
        // The attributed text goes on, not its characters alone.
        QCOMPARE(f.changes.last().attributesAt(0).foregroundColor(), std::optional<QColor>(QColor(Qt::blue)));
    }

    void typingAfterOpening_data()
    {
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::newRow("a new circle text's sample is typed over")
            << CFTACircleText::sampleText() << QStringLiteral("Side A") << QStringLiteral("Side A");
        QTest::newRow("a text of the user's is added to")
            << QStringLiteral("Ring") << QStringLiteral("s") << QStringLiteral("Rings");
    }
    // The opening text decides what the first key does. The sample is replaced, leaving "Side A"
    // alone, while "Ring" is kept and "s" goes after it.
    void typingAfterOpening()
    {
        QFETCH(QString, opening);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        Fixture f(opening);
        QVERIFY(QTest::qWaitForWindowExposed(&f.sheet));
        QTest::keyClicks(f.view(), typed);
        QCOMPARE(f.circleText(), result);
    }

    void rightAlignmentNotificationAlignsTheText()
    {
        Fixture f;
        // The sender is passed as the base pointer that runSheet() was given. A derived object and
        // its base can have different addresses, so the cast keeps the two comparable.
        sw::NotificationCenter::defaultCenter().post(QStringLiteral("CircleTextRightAlignment"),
                                                     static_cast<sw::TextEditingHost*>(&f.host));
        const auto style = f.sheet.textView().textStorage()->attributesAt(0).paragraphStyle();
        // The paragraph style may be absent, so it is checked before it is dereferenced.
        QVERIFY(style);
        QCOMPARE(style->alignment(), sw::ParagraphStyle::AlignRight);
    }

    void okKeepsTheText()
    {
        Fixture f;
        QTest::keyClicks(f.view(), QStringLiteral("!"));
        f.sheet.btnOk();
        QCOMPARE(f.sheet.result(), CDDCircleTextEditor::kReturnOk);
        QVERIFY(!f.circle.isEditing());
        QCOMPARE(f.circleText(), QStringLiteral("Ring!"));
    }

    // Typing has already changed the circle text to "Ringxyz" by the time Cancel comes, so closing
    // the sheet is not enough. The opening text has to go out through the change hook as one more
    // change, with its blue intact, which is why the last entry in changes is checked as well as
    // the circle text.
    void cancelPutsTheOpeningTextBack()
    {
        Fixture f;
        QTest::keyClicks(f.view(), QStringLiteral("xyz"));
        QCOMPARE(f.circleText(), QStringLiteral("Ringxyz"));
        f.sheet.btnCancel();
        QCOMPARE(f.sheet.result(), CDDCircleTextEditor::kReturnCancel);
        QVERIFY(!f.circle.isEditing());
        QCOMPARE(f.circleText(), QStringLiteral("Ring"));
        QCOMPARE(f.changes.last().string(), QStringLiteral("Ring"));
        QCOMPARE(f.changes.last().attributesAt(0).foregroundColor(), std::optional<QColor>(QColor(Qt::blue)));
    }
};

SW_TEST(TestCircleTextEditor)
#include "tst_circletexteditor.moc"
