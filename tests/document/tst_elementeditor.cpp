// The editor's undoable primitives, with no widget: each row sets, undoes and
// redoes, and checks the value, what the observer was told and the one step.
#include "EditorTesting.h"
#include "TestSupport.h"

#include "document/CCDDocument.h"
#include "document/edit/EditObserver.h"
#include "document/edit/ElementEditor.h"
#include "foundation/CDDColor.h"
#include "foundation/CDDText.h"
#include "kernel/components/CFTACircleText.h"
#include "kernel/components/CFTAText.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/components/CFTFilledBasicShape.h"
#include "kernel/components/CFTTextBlock.h"
#include "kernel/components/CFTTextExt.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/view/CFTCDView.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/text/AttributedString.h"
#include "platform/text/Font.h"
#include "platform/text/TextAttributes.h"
#include "platform/text/TextStorage.h"
#include "text/CCTextExtContainer.h"

#include <functional>
#include <map>
#include <memory>

namespace {

// Picks the component setUndoRedo builds for a row. Only kShape goes without a string; the other
// three get two lines of text before the first value is read.
enum Kind { kShape, kText, kLinkedText, kCircleText };

// One row of setUndoRedo. The edit and the reading of its result are kept apart, so the same steps
// of set, undo, redo and undo can check any property that fits in a QVariant.
struct PrimitiveCase
{
    Kind kind;
    // Must leave the component different from how setUndoRedo built it, as a row whose value stays
    // the same fails before it reaches undo.
    std::function<void(ElementEditor&, CFTComponent&)> set;
    // Called five times in a row's run: before the edit, after it, and after undo, redo and the
    // second undo. It must therefore depend on the component alone and change nothing.
    std::function<QVariant(CFTComponent*)> read;
    bool notifies; // tells the observer the selection's properties changed
};

// Shared by the "bound" and "move" rows, since both edits show in the same rectangle. Comparing
// all of it also catches an undo that restores the origin but not the size.
QVariant rect(CFTComponent* c)
{
    return c->GetNSBoundRect();
}

// The first frame's bounds and its text container's size.
QVariant firstFrame(CFTComponent* c)
{
    // The cast is unchecked, so the component must be a linked text with at least one frame. Only
    // the "frameBound" row uses this reader, and its kind is kLinkedText.
    CFTTextBlock* frame = static_cast<CFTTextExt*>(c)->getBlockAtPos(0);
    // The container is read together with the frame's bounds because the two have to change and
    // come back together. An undo that restored the frame but left the text flowing in a container
    // of the new size would give a different string here.
    const QSizeF container = frame->textBlock().getContainer()->size();
    return QString("%1 %2 %3 %4 / %5 %6")
        .arg(frame->GetOriginX())
        .arg(frame->GetOriginY())
        .arg(frame->GetSizeX())
        .arg(frame->GetSizeY())
        .arg(container.width())
        .arg(container.height());
}

// The one table behind both the row names and the test body, so each name the data slot lists can
// be looked up again. A new primitive needs only an entry here. The map is sorted, so rows run in
// the order of their names and not as written.
const std::map<QString, PrimitiveCase>& primitiveCases()
{
    using V = ElementEditor;
    // Built on the first call and kept until the program ends, which is what lets setUndoRedo hold
    // a reference to a row. The values are picked to differ from a new component's; "stroked"
    // inverts the current state instead, and so differs from either start.
    static const std::map<QString, PrimitiveCase> cases = {
        {"flipX",
         {kShape, [](V& v, CFTComponent& c) { v.setFlipX(c, true); },
          [](CFTComponent* c) { return QVariant(c->IsFlipX()); }, false}},
        {"shadow",
         {kShape, [](V& v, CFTComponent& c) { v.set(Property::kShadow, c, true); },
          [](CFTComponent* c) { return QVariant(c->IsShadowed()); }, true}},
        {"defaultShadow",
         {kShape, [](V& v, CFTComponent& c) { v.set(Property::kDefaultShadow, c, true); },
          [](CFTComponent* c) {
              // This edit can touch several shadow values at once, so all five go into one string
              // and undo has to bring back each of them. The colour is written with its alpha, so
              // a change of transparency alone counts too.
              return QVariant(QString("%1 %2 %3 %4 %5")
                                  .arg(c->IsShadowed())
                                  .arg(c->GetShadowOffsetX())
                                  .arg(c->GetShadowOffsetY())
                                  .arg(c->GetShadowBlurRadius())
                                  .arg(c->GetShadowColor()->toQColor().name(QColor::HexArgb)));
          },
          true}},
        {"stroked",
         {kShape, [](V& v, CFTComponent& c) { v.set(Property::kStroked, c, !c.IsStroked()); },
          [](CFTComponent* c) { return QVariant(c->IsStroked()); }, true}},
        {"lineWidth",
         {kShape, [](V& v, CFTComponent& c) { v.set(Property::kLineWidth, c, 7.5); },
          [](CFTComponent* c) { return QVariant(c->GetStrokeWidth()); }, true}},
        {"opacity",
         {kShape, [](V& v, CFTComponent& c) { v.set(Property::kOpacity, c, 0.25); },
          [](CFTComponent* c) { return QVariant(c->GetOpacity()); }, false}},
        {"angle",
         {kShape, [](V& v, CFTComponent& c) { v.setAngle(c, 0.7); },
          [](CFTComponent* c) { return QVariant(c->GetAngle()); }, false}},
        {"foreColor",
         {kShape, [](V& v, CFTComponent& c) { v.setForeColor(c, Qt::red); },
          [](CFTComponent* c) { return QVariant(c->GetStrokeColor()->toQColor().name()); }, true}},
        {"sideCount",
         {kShape, [](V& v, CFTComponent& c) { v.setSideCount(c, 6); },
          [](CFTComponent* c) { return QVariant(c->GetSideCount()); }, true}},
        {"shadowOffset",
         {kShape, [](V& v, CFTComponent& c) { v.set(Property::kShadowOffset, c, QSizeF(3, 4)); },
          [](CFTComponent* c) { return QVariant(QPointF(c->GetShadowOffsetX(), c->GetShadowOffsetY())); },
          true}},
        {"wrapType",
         {kShape, [](V& v, CFTComponent& c) { v.set(Property::kWrapType, c, 1); },
          [](CFTComponent* c) { return QVariant(int(c->GetTextWrapType())); }, false}},
        {"wrapInset",
         {kShape, [](V& v, CFTComponent& c) { v.set(Property::kWrapInset, c, 6); },
          [](CFTComponent* c) { return QVariant(c->GetWrapInset()); }, false}},
        {"bound",
         {kShape, [](V& v, CFTComponent& c) { v.setObjectBound(c, QRectF(5, 6, 70, 80)); }, rect, true}},
        {"move", {kShape, [](V& v, CFTComponent& c) { v.moveComponentDxDy(c, 3, -2); }, rect, false}},
        {"fontSize",
         {kText, [](V& v, CFTComponent& c) { v.setFontSize(c, 20); },
          [](CFTComponent* c) { return QVariant(c->GetFont(nullptr)->pointSize()); }, true}},
        {"alignment",
         {kText, [](V& v, CFTComponent& c) { v.setAlignment(c, textAlignment(2)); },
          [](CFTComponent* c) { return QVariant(int(c->GetAlignment())); }, true}},
        {"spacingLine",
         {kText, [](V& v, CFTComponent& c) { v.set(Property::kSpacingLine, c, 4); },
          [](CFTComponent* c) { return QVariant(c->GetSpacingLine()); }, true}},
        {"list",
         {kLinkedText, [](V& v, CFTComponent& c) { v.set(Property::kList, c, 3); },
          [](CFTComponent* c) { return QVariant(int(c->GetListType())); }, true}},
        {"frameBound",
         {kLinkedText,
          [](V& v, CFTComponent& c) {
              // The edit takes the frame as well as the text that holds it. Position 0 is also
              // where firstFrame looks, so the row reads back the same frame it moved.
              v.setObjectForGroupBound(static_cast<CFTTextExt&>(c).getBlockAtPos(0), &c,
                                       QRectF(30, 40, 120, 90));
          },
          firstFrame, true}},
        {"circleTextString",
         {kCircleText,
          [](V& v, CFTComponent& c) {
              // Replaces the "Label\nSecond" that setUndoRedo put in. The reader compares
              // characters only, so this row says nothing about whether the attributes come back.
              v.setAtributedStringForCircleText(c, CDDString(QStringLiteral("Round")));
          },
          [](CFTComponent* c) { return QVariant(c->GetTextData()->getAttributedString().string()); }, false}},
        {"underline",
         {kLinkedText, [](V& v, CFTComponent& c) { v.underlineForObject(c); },
          [](CFTComponent* c) {
              // Underlining leaves the characters alone, so the difference has to come from the
              // attributes after the bar. The string in front is there so that an edit or undo
              // that damaged the text would show as well.
              return QVariant(c->GetTextData()->getAttributedString().string() + "|" +
                              c->GetFontAttr(nullptr)->description());
          },
          false}},
    };
    return cases;
}

// Gives two runs, "Big" at 12 points and "small" at 3. The different fonts keep the runs apart,
// which the mixed text test needs: with a single size, an undo that put one size over the whole
// text would pass.
sw::AttributedString twoSizes()
{
    sw::TextAttributes big, small;
    big.setFont(sw::Font(QStringLiteral("DejaVuSans"), 12));
    small.setFont(sw::Font(QStringLiteral("DejaVuSans"), 3));
    sw::AttributedString text(QStringLiteral("Big"), big);
    text.append(sw::AttributedString(QStringLiteral("small"), small));
    return text;
}

// Lists the sizes in the order of the runs. A run without a font counts as 0, so a lost font shows
// up as a wrong number in the comparison instead of a null pointer being followed.
QList<double> runSizes(CFTComponent* c)
{
    QList<double> sizes;
    for (const auto& run : c->GetTextData()->contents().runs())
        sizes.append(run.attributes.font() ? run.attributes.font()->pointSize() : 0);
    return sizes;
}

} // namespace

using editortest::EditorFixture;

// Every test builds its own EditorFixture, so no undo step, selection or observer count is carried
// from one to the next. By Qt Test's convention a slot ending in _data supplies the rows for the
// slot of the same name.
class TestElementEditor : public QObject
{
    Q_OBJECT
private slots:
    // A row holds just the table's key and the test fetches the case by it. The functions
    // themselves then never have to travel through a test column, which would need them registered
    // as a meta type.
    void setUndoRedo_data()
    {
        QTest::addColumn<QString>("name");
        for (const auto& [name, unused] : primitiveCases())
            QTest::newRow(qPrintable(name)) << name;
    }

    // Runs one row from start to end: build the component by its kind, read, edit, read again,
    // then compare after each undo and redo. The text is set on the component directly and before
    // the first read, so it belongs to the state undo must return to.
    void setUndoRedo()
    {
        QFETCH(QString, name);
        const PrimitiveCase& row = primitiveCases().at(name);
        EditorFixture f;
        CFTComponent* c = nullptr;
        if (row.kind == kShape)
            c = f.addShape(QRectF(10, 10, 40, 30));
        else if (row.kind == kText)
            c = f.addText(QRectF(10, 10, 80, 30));
        else if (row.kind == kLinkedText)
            c = f.view->CreateTextExtBoxWithBounds(10, 10, 80, 60);
        else
            c = f.view->CreateCircleTextWithBounds(10, 10, 80, 80);
        if (row.kind == kText || row.kind == kLinkedText || row.kind == kCircleText)
            c->SetString(CDDString(QStringLiteral("Label\nSecond")));
        sw::UndoManager* undo = f.undo();
        const QVariant before = row.read(c);
        row.set(*f.editor, *c);
        // Set after the edit, because a name belongs to a step that exists. The same name must
        // then be found on the undo side and, once undone, on the redo side.
        undo->setActionName(QStringLiteral("STEP"));
        const QVariant after = row.read(c);
        // Guards the checks below: if the edit changed nothing, the comparison after undo would
        // pass whatever undo did.
        QVERIFY2(after != before, qPrintable(after.toString()));
        // Works in both directions. A row with notifies false fails if the observer hears of a
        // selection change at all, not just when one is missing.
        QCOMPARE(f.seen.selections > 0, row.notifies);
        // Either way of asking for a repaint will do, so an edit may move from one to the other
        // without failing here. Asking for neither would leave the old picture on screen.
        QVERIFY(f.seen.invalidations + f.seen.displays > 0);
        QCOMPARE(undo->undoActionName(), swTr("STEP"));
        undo->undo();
        QCOMPARE(row.read(c), before);
        QVERIFY(undo->canRedo());
        QCOMPARE(undo->redoActionName(), QStringLiteral("STEP"));
        undo->redo();
        QCOMPARE(row.read(c), after);
        // Undoing once more shows that redo registered its own way back. An edit whose redo
        // changed the value without recording a step would pass every check above and fail here.
        undo->undo();
        QCOMPARE(row.read(c), before);
    }

    // Sets the line width to the value it already has. The editor does not compare first, so the
    // step exists and can be undone and redone; code that counts steps may rely on one for each
    // call.
    void sameValueStillMakesAStep()
    {
        EditorFixture f;
        CFTComponent* c = f.addShape(QRectF(10, 10, 40, 30));
        f.editor->set(Property::kLineWidth, *c, c->GetStrokeWidth());
        QVERIFY(f.undo()->canUndo());
        f.undo()->undo();
        QVERIFY(f.undo()->canRedo());
    }

    // Its steps call the editor: when it goes, they go with it, and the
    // document's other steps stay.
    void stepsGoWithTheEditor()
    {
        EditorFixture f;
        CFTComponent* c = f.addShape(QRectF(10, 10, 40, 30));
        sw::UndoManager* undo = f.undo();
        // With grouping by event the two registrations below could end up in one step. Switching
        // it off and opening each group by hand keeps them apart, so one undo can reach one of
        // them without the other.
        undo->setGroupsByEvent(false);
        int other = 0;
        undo->beginUndoGrouping();
        // Registered with the fixture as its target and not the editor, so it stands for a step
        // that belongs to some other part of the document and has to outlive the editor.
        undo->registerUndo(&f, [&other] { ++other; });
        undo->endUndoGrouping();
        undo->beginUndoGrouping();
        f.editor->set(Property::kLineWidth, *c, 9);
        undo->endUndoGrouping();
        f.editor.reset();
        // The line width step was the newer one, but it left with the editor, so this undo reaches
        // the older group. That is why the width stays 9 and the counter goes from 0 to 1.
        undo->undo();
        QCOMPARE(c->GetStrokeWidth(), 9.0);
        QCOMPARE(other, 1);
    }

    // Runs of 12 and 3 points changed by -5: undo brings back 12 and 3, not 12 and 8.
    void mixedTextComesBackRunByRun_data()
    {
        // The number is matched by the if chain in the test: 0 changes the size by a delta, 1 sets
        // one size for all runs, and anything else raises the baseline.
        QTest::addColumn<int>("primitive");
        QTest::newRow("changeFontSize") << 0;
        QTest::newRow("setFontSize") << 1;
        QTest::newRow("raiseBaseline") << 2;
    }

    void mixedTextComesBackRunByRun()
    {
        QFETCH(int, primitive);
        EditorFixture f;
        CFTAText* text = f.addText(QRectF(10, 10, 120, 40));
        // Put in on the component itself, past the editor, so the single undo further down has to
        // end at this text. An inverse that merely added 5 would turn 7 back into 12 but could
        // make 8 of a run that had stayed at 3.
        text->SetAttributedString(CDDString(twoSizes()));
        const QList<double> before = runSizes(text);
        QCOMPARE(before, QList<double>({12, 3}));
        const sw::AttributedString contents(text->GetTextData()->contents());
        if (primitive == 0)
            f.editor->changeFontSize(*text, -5);
        else if (primitive == 1)
            f.editor->setFontSize(*text, 9);
        else
            f.editor->raiseBaselineForObject(*text);
        // The whole contents are compared and not just the sizes, because raising the baseline is
        // a change that need not show in a font size.
        QVERIFY(sw::AttributedString(text->GetTextData()->contents()) != contents);
        f.undo()->undo();
        QCOMPARE(runSizes(text), before);
        QVERIFY(sw::AttributedString(text->GetTextData()->contents()) == contents);
    }

    // A covering picture's tile switch comes back covering, not tiled.
    void tileUndoKeepsPlacing()
    {
        EditorFixture f;
        CFTComponent* c = f.addShape(QRectF(10, 10, 40, 30));
        c->SetDataPlacing(placingMode(3));
        // Read back from the component, so the test compares with what it really holds. The switch
        // is a bool while the placing is a mode, so undo has to keep the old mode itself; the bool
        // alone could not tell which one to restore.
        const placingMode old = c->GetDataPlacing();
        f.editor->set(Property::kTile, *c, false);
        f.undo()->undo();
        QCOMPARE(c->GetDataPlacing(), old);
    }

    void removalUndoKeepsDepth()
    {
        EditorFixture f;
        CFTComponent* a = f.addShape(QRectF(0, 0, 10, 10));
        CFTComponent* b = f.addShape(QRectF(20, 0, 10, 10));
        CFTComponent* c = f.addShape(QRectF(40, 0, 10, 10));
        const std::vector<CFTComponent*> order = {a, b, c};
        f.view->select(b);
        // The middle one of three is removed on purpose. An undo that just appended it would give
        // a, c, b, which the comparison with the old order catches; removing c could not show the
        // difference.
        f.editor->deleteObject(b, 0, false, true, 0);
        QCOMPARE(f.element->GetComponents(0, false), std::vector<CFTComponent*>({a, c}));
        sw::UndoManager* undo = f.undo();
        undo->undo();
        QCOMPARE(f.element->GetComponents(0, false), order);
        QVERIFY(f.view->isSelected(b));
        undo->redo();
        QCOMPARE(f.element->GetComponents(0, false), std::vector<CFTComponent*>({a, c}));
        undo->undo();
        QCOMPARE(f.element->GetComponents(0, false), order);
    }

    // Some frames of a linked text selected: those frames go, the text stays;
    // redo removes exactly the frame undo put back, whatever is selected then.
    void selectedFramesOfALinkedText()
    {
        EditorFixture f(QSizeF(300, 300));
        CFTTextExt* text = f.view->CreateTextExtBoxWithBounds(10, 10, 100, 60);
        // The second frame starts at y 100, below the first, which ends at 10 + 60 = 70. The
        // result has to be 0 or more for the rest of the test to mean anything.
        QVERIFY(text->pushTextBlock(CFTTextExt::kAfterLast, 10, 100, 100, 60) >= 0);
        QCOMPARE(text->blockCount(), 2);
        CFTTextBlock* second = text->getBlockAtPos(1);
        // Clears whatever selection creating the frames left behind, so that exactly the second
        // frame is selected when deleteObject runs.
        text->deselectAll();
        text->selectTextBlock(second);
        f.view->select(text);
        f.editor->deleteObject(text, 0, false, false, 0);
        QCOMPARE(text->blockCount(), 1);
        QCOMPARE(f.element->GetComponents(0, false).size(), size_t(1));
        // The observer must also be told to end text editing, as an edit may be open in a frame
        // that is about to go.
        QVERIFY(f.seen.endedEdits > 0);
        sw::UndoManager* undo = f.undo();
        undo->undo();
        QCOMPARE(text->blockCount(), 2);
        text->deselectAll();
        undo->redo();
        QCOMPARE(text->blockCount(), 1);
        // The count alone would also be 1 if redo had taken the first frame. Only addresses are
        // compared, so the removed frame is never read through its pointer.
        QCOMPARE(text->getBlockAtPos(0) != second, true);
        QCOMPARE(f.element->GetComponents(0, false).size(), size_t(1));
    }

    // The frame a gesture took away comes back; undo and redo take it and bring it again.
    void frameRecreation()
    {
        EditorFixture f(QSizeF(300, 300));
        CFTTextExt* text = f.view->CreateTextExtBoxWithBounds(10, 10, 100, 60);
        QVERIFY(text->pushTextBlock(CFTTextExt::kAfterLast, 10, 100, 100, 60) >= 0);
        sw::UndoManager* undo = f.undo();
        undo->setGroupsByEvent(false);
        // Takes the second frame away and leaves the editor with something to bring back. The call
        // further down depends on it having run first.
        f.editor->undoCreateTextBlockForGroup(text, CFTTextExt::kAfterLast);
        QCOMPARE(text->blockCount(), 1);
        // Clears the stack so that the undo below can only meet the step createTextBlockForGroup
        // makes itself.
        undo->removeAllActions();
        QVERIFY(f.editor->createTextBlockForGroup(text, CFTTextExt::kAfterLast));
        QCOMPARE(text->blockCount(), 2);
        // The frame returns with the bounds it was first given, not with a default size or a place
        // worked out anew.
        QCOMPARE(text->getBlockAtPos(1)->GetNSBoundRect(), QRectF(10, 100, 100, 60));
        undo->undo();
        QCOMPARE(text->blockCount(), 1);
        undo->redo();
        QCOMPARE(text->blockCount(), 2);
        // Nothing to re-create, or no linked text: false and no step.
        undo->removeAllActions();
        QVERIFY(!f.editor->createTextBlockForGroup(text, CFTTextExt::kAfterLast));
        // A plain shape in place of a linked text has to be refused. The shape is added while the
        // call's argument is being worked out, and the next check needs that to leave no step
        // either.
        QVERIFY(!f.editor->createTextBlockForGroup(f.addShape(QRectF(0, 0, 5, 5)), CFTTextExt::kAfterLast));
        QVERIFY(!undo->canUndo());
    }

    void insertionUndoRemoves()
    {
        EditorFixture f;
        CFTComponent* a = f.addShape(QRectF(0, 0, 10, 10));
        // Made by hand and styled from the default box, but not yet part of the element. The test
        // never deletes it after handing it to the editor.
        auto* made = new CFTFilledBasicShape(5, 5, 10, 10, f.element->getDefaultBox());
        f.editor->insertTextualObject(made);
        QCOMPARE(f.element->GetComponents(0, false), std::vector<CFTComponent*>({a, made}));
        QVERIFY(f.view->isSelected(made));
        f.undo()->undo();
        QCOMPARE(f.element->GetComponents(0, false), std::vector<CFTComponent*>({a}));
        QVERIFY(!f.view->isSelected(made));
        // Compared by address, so redo has to put the same object back. A fresh copy would look
        // alike on the page and still fail.
        f.undo()->redo();
        QCOMPARE(f.element->GetComponents(0, false), std::vector<CFTComponent*>({a, made}));
    }

    // Without a view or a document the edits that need one change nothing.
    void unboundEditorChangesNothing()
    {
        EditorFixture f;
        CFTComponent* a = f.addShape(QRectF(0, 0, 10, 10));
        f.editor->setView(nullptr);
        // Selected through the view and not the editor, so there is a real selection to move. The
        // component staying put then comes from the editor having no view, not from having nothing
        // selected.
        f.view->select(a);
        f.editor->moveSelectedByPoint(QPointF(5, 5));
        f.editor->deleteObject(a, 0, false, true, 0);
        QCOMPARE(a->GetNSBoundRect(), QRectF(0, 0, 10, 10));
        QCOMPARE(f.element->GetComponents(0, false).size(), size_t(1));
        QVERIFY(!f.undo()->canUndo());
    }
};

// The include that follows is needed because a class with Q_OBJECT is declared in a .cpp file: its
// generated code has to be compiled in the same place.
SW_TEST(TestElementEditor)
#include "tst_elementeditor.moc"
