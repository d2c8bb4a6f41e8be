// Editing text frames in place through the shared editor: the click, the
// editor following the frame, the address keys, a second frame taking the
// editor, and the circle text's sheet hook.
#include "TestSupport.h"
#include "TextEditingTestHost.h"

#include "foundation/CDDText.h"
#include "kernel/components/CFTAAddressText.h"
#include "kernel/components/CFTACircleText.h"
#include "kernel/components/CFTAText.h"
#include "kernel/components/CFTDefComponentText.h"
#include "text/CCFieldEditor.h"

#include <memory>
#include <numbers>

using sw::TextRange;

namespace {

std::unique_ptr<CFTAText> frame(double x, double y, double w, double h, const QString& text)
{
    CFTDefComponentText style;
    style.Init();
    auto made = std::make_unique<CFTAText>(x, y, w, h, &style);
    made->SetString(CDDString(text));
    return made;
}

} // namespace

class TestTextFrameEditing : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this after each slot, also after a failed one. The editor and the sheet hook
    // are shared by all frames and would carry over; the hook set in circleTextOpensItsSheet()
    // also refers to a local variable of that slot.
    void cleanup()
    {
        CDDText::resetSharedEditor();
        CFTACircleText::setEditorSheet({});
    }

    void editingFollowsTheFrame()
    {
        TextEditingTestHost host;
        auto text = frame(10, 20, 200, 30, QStringLiteral("Hello"));
        // The click is 1 unit inside the left edge, before the first letter, so the caret goes to
        // position 0 with nothing selected.
        text->startEditText(nullptr, &host, 11, 30);
        QVERIFY(text->isEditing());
        CCFieldEditor& editor = CDDText::sharedEditor();
        QCOMPARE(editor.selectedRange(), TextRange(0, 0));
        QCOMPARE(host.responder, &editor);
        QVERIFY(!editor.isAddressFieldEditor());
        text->SetOrigin(50, 60);
        QCOMPARE(editor.frame().topLeft(), QPointF(50, 60));
        // The frame takes radians and the editor reports degrees: pi becomes 180.
        text->SetAngle(std::numbers::pi);
        QCOMPARE(editor.frameRotation(), 180.0);
        text->endEditText(nullptr);
        QVERIFY(!text->isEditing());
        QVERIFY(host.shown.empty());
    }

    void colourStaysWhileTheEditorHasASelection()
    {
        TextEditingTestHost host;
        auto text = frame(10, 20, 200, 30, QStringLiteral("Hello"));
        text->startEditText(nullptr, &host);
        // With a selection in the editor a fill colour does not reach the frame; the same call
        // works once the edit has ended.
        text->selectAll();
        const CDDColor red(1, 0, 0, 1);
        text->SetFillColor(&red);
        QVERIFY(!text->IsFilled());
        text->endEditText(nullptr);
        text->SetFillColor(&red);
        QVERIFY(text->IsFilled());
    }

    void addressFieldKeysEndTheEdit_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("movement");
        // The expected numbers are the movement codes that the host is told when the edit ends: 17
        // forward, 18 backward, 0 for neither.
        QTest::newRow("tab") << int(Qt::Key_Tab) << 17;
        QTest::newRow("shift-tab") << int(Qt::Key_Backtab) << 18;
        QTest::newRow("enter") << int(Qt::Key_Enter) << 0;
    }
    void addressFieldKeysEndTheEdit()
    {
        QFETCH(int, code);
        QFETCH(int, movement);
        TextEditingTestHost host; // outlives the text, which may still be editing on it
        CFTAAddressText address;
        static_cast<CFTComponent&>(address).SetString(CDDString(QStringLiteral("Main Street")));
        address.startEditText(nullptr, &host);
        CCFieldEditor& editor = CDDText::sharedEditor();
        QVERIFY(editor.isAddressFieldEditor());
        TextEditingTestHost::key(editor, code);
        QCOMPARE(host.endedWith, movement);
        // Reset to a value that is none of the codes, so that the Return key below can be seen not
        // to end the edit.
        host.endedWith = -1;
        TextEditingTestHost::key(editor, Qt::Key_Return);
        QCOMPARE(host.endedWith, -1);
        // Return, unlike Enter, goes into the text: the address had no line break before and has
        // one now.
        QCOMPARE(address.GetTextData()->getString().string().count(QLatin1Char('\n')), 1);
    }

    void anotherFrameTakesTheEditor()
    {
        TextEditingTestHost one;
        TextEditingTestHost other;
        auto first = frame(0, 0, 100, 30, QStringLiteral("first"));
        auto second = frame(0, 100, 100, 30, QStringLiteral("second"));
        first->startEditText(nullptr, &one);
        // There is one editor for all frames, so starting here has to end the first frame's edit
        // and clear its host. Two hosts keep the two apart.
        second->startEditText(nullptr, &other);
        QVERIFY(!first->isEditing());
        QVERIFY(second->isEditing());
        QVERIFY(one.shown.empty());
    }

    void circleTextOpensItsSheet()
    {
        TextEditingTestHost host;
        CFTACircleText circle(nullptr);
        CFTACircleText* opened = nullptr;
        // With a sheet set, the circle text calls it in place of showing the editor in the host,
        // yet still counts as being edited until endEditText().
        CFTACircleText::setEditorSheet([&](CFTACircleText& text, sw::TextEditingHost*) { opened = &text; });
        circle.startEditText(nullptr, &host, 5, 5);
        QCOMPARE(opened, &circle);
        QVERIFY(circle.isEditing());
        QVERIFY(host.shown.empty());
        circle.endEditText(nullptr);
        QVERIFY(!circle.isEditing());
    }
};

SW_TEST(TestTextFrameEditing)
#include "tst_textframeediting.moc"
