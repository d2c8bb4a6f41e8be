// Edits of several components through the editor, with no widget: group
// flips and turns, the move to the other layer, capitals and the shadow
// colour, each undone and redone in place.
#include "EditorTesting.h"
#include "TestSupport.h"

#include "foundation/CDDColor.h"
#include "foundation/CDDString.h"
#include "foundation/CDDText.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/text/AttributedString.h"
#include "platform/text/Font.h"
#include "platform/text/TextAttributes.h"

using editortest::EditorFixture;

namespace {

// Each component's flips, angle and frame, as one comparable text.
QString groupState(const std::vector<CFTComponent*>& list)
{
    // The list's order is part of the text, so two states compare equal only when the same
    // components are given in the same order.
    QStringList parts;
    for (const CFTComponent* c : list) {
        const QRectF r = c->GetNSBoundRect();
        // Rounding to four decimals for the angle and three for the frame hides the noise of
        // mirroring and turning back. A shift of 0.0001 in x does not show, one of 0.01 does.
        parts << QString("%1%2 %3 [%4 %5 %6 %7]")
                     .arg(c->IsFlipX())
                     .arg(c->IsFlipY())
                     .arg(c->GetAngle(), 0, 'f', 4)
                     .arg(r.x(), 0, 'f', 3)
                     .arg(r.y(), 0, 'f', 3)
                     .arg(r.width(), 0, 'f', 3)
                     .arg(r.height(), 0, 'f', 3);
    }
    return parts.join(" | ");
}

} // namespace

// Each test builds its own fixture, so no selection, component or undo step passes from one to the
// next.
class TestElementEditorSelection : public QObject
{
    Q_OBJECT
private slots:
    // Two components of one selection, mirrored or turned about its centre.
    void groupEditsRoundTrip_data()
    {
        // The edit column picks the call made below: 0 flips across, 1 flips upside down, 2 turns.
        // An empty step means that the editor leaves the step's name to its caller.
        QTest::addColumn<int>("edit");
        QTest::addColumn<QString>("step");
        QTest::newRow("flip across") << 0 << QString();
        QTest::newRow("flip upside down") << 1 << QString();
        QTest::newRow("turn") << 2 << swTr("SET_ANGLE");
    }
    void groupEditsRoundTrip()
    {
        QFETCH(int, edit);
        QFETCH(QString, step);
        EditorFixture f(QSizeF(300, 300));
        CFTComponent* a = f.addShape(QRectF(10, 20, 40, 20));
        // The centres lie at x 30 and 110 in a joint frame running from 10 to 120. Mirrored about
        // its middle, 65, they land at 100 and 20, which is why the check on the flip across
        // expects a to the right of b.
        CFTComponent* b = f.addShape(QRectF(100, 60, 20, 50));
        f.select({a, b});
        const std::vector<CFTComponent*> list = {a, b};
        const QString before = groupState(list);
        if (edit == 0)
            f.editor->setFlipXForObjects(list, true);
        else if (edit == 1)
            f.editor->setFlipYForObjects(list, true);
        else
            f.editor->setAngleForObjects(list, 0.5);
        sw::UndoManager* undo = f.undo();
        // A flip's step gets its name here, after the edit and before the undo, as a caller would
        // do it. The turn must have brought its own name, so its step is left as found.
        if (step.isEmpty())
            undo->setActionName(step = QStringLiteral("STEP"));
        QCOMPARE(undo->undoActionName(), step);
        const QString after = groupState(list);
        QVERIFY2(after != before, qPrintable(after));
        // Both shapes start unturned, so a flip has to leave the angle at 0 while the turn gives
        // each the angle asked for.
        QCOMPARE(a->GetAngle(), edit == 2 ? 0.5 : 0.0);
        // Mirrored about the selection's centre: the two swap sides.
        if (edit == 0)
            QVERIFY(a->GetNSBoundRect().center().x() > b->GetNSBoundRect().center().x());
        undo->undo();
        QCOMPARE(groupState(list), before);
        // A single undo has to empty the stack: both components changed in one step, not in one
        // step each.
        QVERIFY(!undo->canUndo());
        undo->redo();
        QCOMPARE(groupState(list), after);
        // The second undo runs on what the redo registered, not on what the edit did.
        undo->undo();
        QCOMPARE(groupState(list), before);
    }

    // The selection's texts in capitals, runs kept; undo brings back each text as it was.
    void capitals()
    {
        EditorFixture f(QSizeF(300, 300));
        CFTAText* mixed = f.addText(QRectF(10, 10, 120, 30));
        const sw::TextAttributes look = mixed->GetFontAttr(nullptr).value_or(sw::TextAttributes());
        // The smaller font is derived from this one, so a text without a font must stop the test
        // here.
        QVERIFY(look.font());
        sw::TextAttributes small = look;
        // Only the size differs from the first look, so the size alone shows whether the second
        // run survived.
        small.setFont(look.font()->withPointSize(4));
        sw::AttributedString runs("big ", look);
        runs.append(sw::AttributedString("small", small));
        mixed->SetAttributedString(CDDString(runs));
        // A text already in capitals and a shape without text join the selection, so the command
        // has to cope with both beside the one text it changes.
        CFTAText* upper = f.addText(QRectF(10, 50, 120, 30));
        upper->SetAttributedString(CDDString(sw::AttributedString("LOUD", look)));
        CFTComponent* shape = f.addShape(QRectF(10, 90, 20, 20));
        f.select({mixed, upper, shape});
        const CDDString before = mixed->GetText()->getAttributedString();
        f.editor->capitalizeSelection();
        const CDDString now = mixed->GetText()->getAttributedString();
        QCOMPARE(now.string(), QString("BIG SMALL"));
        QCOMPARE(now.attributedString()->runCount(), 2);
        // In "BIG SMALL" the second run begins at index 4, so index 5 lies inside it and must
        // still have the 4 point font.
        QCOMPARE(now.attributedString()->attributesAt(5).font()->pointSize(), 4.0);
        sw::UndoManager* undo = f.undo();
        QCOMPARE(undo->undoActionName(), swTr("SET_TEXT_UPPERCASE"));
        undo->undo();
        // The dereferences compare the attributed strings by value; comparing the pointers would
        // only ask whether they are the same object.
        QVERIFY(*mixed->GetText()->getAttributedString().attributedString() == *before.attributedString());
        QVERIFY(!undo->canUndo());
        undo->redo();
        QCOMPARE(mixed->GetText()->getAttributedString().string(), QString("BIG SMALL"));
        // Nothing to raise: no step.
        undo->removeAllActions();
        // The redo has just left the mixed text in capitals and the other was so from the start,
        // so this second command finds no letter to change.
        f.editor->capitalizeSelection();
        QVERIFY(!undo->canUndo());
    }

    void shadowColour()
    {
        EditorFixture f;
        CFTComponent* c = f.addShape(QRectF(10, 10, 40, 30));
        const QColor before = c->GetShadowColor()->toQColor();
        // The call names its component, so nothing needs to be selected for it.
        f.editor->set(Property::kShadowColor, *c, QColor(Qt::red));
        QCOMPARE(c->GetShadowColor()->toQColor(), QColor(Qt::red));
        // The counts need only be above zero: the edit must report a repaint, a display and a
        // selection update, however often.
        QVERIFY(f.seen.invalidations > 0 && f.seen.displays > 0 && f.seen.selections > 0);
        sw::UndoManager* undo = f.undo();
        undo->undo();
        QCOMPARE(c->GetShadowColor()->toQColor(), before);
        undo->redo();
        QCOMPARE(c->GetShadowColor()->toQColor(), QColor(Qt::red));
        // A colour that is none changes nothing.
        undo->removeAllActions();
        f.editor->set(Property::kShadowColor, *c, QColor());
        QCOMPARE(c->GetShadowColor()->toQColor(), QColor(Qt::red));
        // The history was emptied just before, so a step found here could only come from the
        // colour that is none.
        QVERIFY(!undo->canUndo());
    }

    // The selection lands on top of the other layer in its order; the views
    // keeping a layer's picture are told on the move, its undo and its redo.
    void toTheOtherLayer_data()
    {
        QTest::addColumn<bool>("fromBackground");
        QTest::newRow("to the background") << false;
        QTest::newRow("to the foreground") << true;
    }
    void toTheOtherLayer()
    {
        QFETCH(bool, fromBackground);
        // The flag is true for the back layer, so this is the layer the selection should arrive
        // on.
        const bool to = !fromBackground;
        EditorFixture f(QSizeF(300, 300));
        // The shapes are added straight to the element with the layer as a flag, since the cases
        // need components on both layers.
        auto add = [&](const QRectF& rect, bool back) {
            auto* shape = new CFTFilledBasicShape(rect.x(), rect.y(), rect.width(), rect.height(),
                                                  f.element->getDefaultBox());
            f.element->AddObject(shape, 0, back);
            return shape;
        };
        CFTComponent* a = add(QRectF(10, 10, 20, 20), fromBackground);
        CFTComponent* b = add(QRectF(20, 20, 20, 20), fromBackground);
        CFTComponent* c = add(QRectF(30, 30, 20, 20), fromBackground);
        CFTComponent* resident = add(QRectF(60, 60, 20, 20), to);
        // The view has to be editing the layer that holds the selection. The command then moves it
        // to the opposite one, so in the second row sendToBackground brings components to the
        // front.
        f.view->setEditBackgroundMode(fromBackground);
        // Selected top first, c before a, while the result below expects a before c: the layer's
        // order counts, not the order of selecting.
        f.select({c, a});
        f.editor->sendToBackground();
        QCOMPARE(f.element->GetComponents(0, to), std::vector<CFTComponent*>({resident, a, c}));
        QCOMPARE(f.element->GetComponents(0, fromBackground), std::vector<CFTComponent*>({b}));
        QVERIFY(f.view->mSelection.empty());
        // One entry for each notice, holding the side, so the list grows by a single 0 with the
        // move, with its undo and with its redo.
        QCOMPARE(f.seen.layerChanges, QList<int>({0}));
        sw::UndoManager* undo = f.undo();
        QCOMPARE(undo->undoActionName(), swTr("SEND_TO_BACKGROUND"));
        undo->undo();
        // Undo must put a and c back at their old places around b; adding them on top would give
        // b, a, c.
        QCOMPARE(f.element->GetComponents(0, fromBackground), std::vector<CFTComponent*>({a, b, c}));
        QCOMPARE(f.element->GetComponents(0, to), std::vector<CFTComponent*>({resident}));
        QCOMPARE(f.seen.layerChanges, QList<int>({0, 0}));
        undo->redo();
        QCOMPARE(f.element->GetComponents(0, to), std::vector<CFTComponent*>({resident, a, c}));
        QCOMPARE(f.seen.layerChanges, QList<int>({0, 0, 0}));
        // Nothing selected: nothing moves, no step.
        undo->removeAllActions();
        f.editor->sendToBackground();
        QVERIFY(!undo->canUndo());
    }
};

SW_TEST(TestElementEditorSelection)
#include "tst_elementeditorselection.moc"
