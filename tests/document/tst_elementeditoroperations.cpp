// The undo of the kernel view's finished mouse operations, with no widget: a
// press, moves and a release go to the view as a canvas sends them, the editor
// registers what the view answered finished, and one undo puts the element
// back as it was before the press, one redo as it was after.
#include "EditorTesting.h"
#include "TestSupport.h"

#include "kernel/components/CFTTextBlock.h"
#include "kernel/components/CFTTextExt.h"
#include "platform/Strings.h"

using editortest::EditorFixture;
using Finished = ElementEditor::FinishedOperation;

namespace {

constexpr int kFrameAdded = ViewResult::kFrameAddedAfter | ViewResult::kFrameAddedBefore;

QString rectText(const QRectF& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The element's components as the undo should give them back: bounds and angle,
// or a linked text's frames (its own rectangle is not its geometry).
QString componentsState(const EditorFixture& f)
{
    QStringList parts;
    for (CFTComponent* c : f.element->GetComponents(0, false)) {
        if (auto* text = dynamic_cast<CFTTextExt*>(c)) {
            for (int i = 0; i < text->blockCount(); ++i)
                parts << QStringLiteral("frame ") + rectText(text->getBlockAtPos(i)->GetNSBoundRect());
        } else {
            parts << rectText(c->GetNSBoundRect()) + QStringLiteral(" @%1").arg(c->GetAngle());
        }
    }
    return parts.join(QLatin1Char('\n'));
}

// A press, ten moves and a release, as one undo group; the editor is handed what a
// canvas hands it: a frame added on the way, and what the release finished.
// Answers the editor's first answer other than kNothing.
Finished drag(EditorFixture& f, const QPointF& from, const QPointF& to)
{
    sw::UndoManager* undo = f.undo();
    undo->beginUndoGrouping();
    Finished first = Finished::kNothing;
    bool frameAdded = false;
    auto finish = [&](int result) {
        const Finished now = f.editor->registerFinishedOperation(result, frameAdded);
        frameAdded = frameAdded || now == Finished::kFrameAdded;
        if (first == Finished::kNothing)
            first = now;
    };
    f.view->MouseLDown(from.x(), from.y(), 0);
    for (int i = 1; i <= 10; ++i) {
        const QPointF at = from + (to - from) * i / 10.0;
        const int result = f.view->MouseMove(at.x(), at.y(), 0);
        if (result & kFrameAdded)
            finish(result);
    }
    const int result = f.view->MouseUp(to.x(), to.y(), 0);
    if (result & (kFrameAdded | ViewResult::kGeometryChanged | ViewResult::kCreated))
        finish(result);
    undo->endUndoGrouping();
    return first;
}

} // namespace

class TestElementEditorOperations : public QObject
{
    Q_OBJECT
private slots:
    void undoRedo_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<bool>("linkedText");
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<int>("finished");
        QTest::addColumn<QString>("step");
        // The shape lies at (100, 100) sized 100 x 80, the linked text at (100, 100) 120 x 60.
        QTest::newRow("move") << int(kToolSelect) << false << QPointF(150, 140) << QPointF(180, 140)
                              << int(Finished::kGeometryChanged) << QStringLiteral("MOVE_OBJECT");
        QTest::newRow("handle") << int(kToolSelect) << false << QPointF(200, 180) << QPointF(230, 210)
                                << int(Finished::kGeometryChanged) << QStringLiteral("CHANGE_BOUND");
        QTest::newRow("create") << int(kToolRectangle) << false << QPointF(250, 30) << QPointF(330, 90)
                                << int(Finished::kCreated) << QStringLiteral("CREATE_OBJECT");
        // Sizing the frame the same press added stays that creation's step.
        QTest::newRow("frame after") << int(kToolAddNextFrame) << true << QPointF(250, 40)
                                     << QPointF(350, 120) << int(Finished::kFrameAdded)
                                     << QStringLiteral("CREATE_OBJECT");
        QTest::newRow("frame before")
            << int(kToolAddPreviousFrame) << true << QPointF(250, 40) << QPointF(350, 120)
            << int(Finished::kFrameAdded) << QStringLiteral("CREATE_OBJECT");
    }

    void undoRedo()
    {
        QFETCH(int, tool);
        QFETCH(bool, linkedText);
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(int, finished);
        QFETCH(QString, step);
        EditorFixture f(QSizeF(400, 300));
        sw::UndoManager* undo = f.undo();
        undo->setGroupsByEvent(false);
        if (linkedText) {
            CFTTextExt* text = f.view->CreateTextExtBoxWithBounds(100, 100, 120, 60);
            f.view->select(text);
            f.view->mLinkSource = text;
        } else {
            CFTComponent* shape = f.addShape(QRectF(100, 100, 100, 80));
            // A handle is picked only on a selected, unturned component.
            if (step == QStringLiteral("CHANGE_BOUND"))
                f.view->select(shape);
            else
                shape->SetAngle(10);
        }
        f.view->mToolMode = tool;
        const QString before = componentsState(f);

        QCOMPARE(int(drag(f, from, to)), finished);
        const QString after = componentsState(f);
        QVERIFY(after != before);
        QCOMPARE(undo->undoActionName(), swTr(step));
        undo->undo();
        QCOMPARE(componentsState(f), before);
        QVERIFY(!undo->canUndo());
        undo->redo();
        QCOMPARE(componentsState(f), after);
        undo->undo();
        QCOMPARE(componentsState(f), before);
    }

    // A rubber band finishes nothing: no step.
    void rubberBandTakesNoStep()
    {
        EditorFixture f(QSizeF(400, 300));
        f.undo()->setGroupsByEvent(false);
        f.addShape(QRectF(100, 100, 100, 80));
        QCOMPARE(int(drag(f, QPointF(20, 20), QPointF(90, 250))), int(Finished::kNothing));
        QVERIFY(!f.undo()->canUndo());
    }

    // Without a view the editor registers nothing, whatever the bits say.
    void unboundEditorTakesNoStep()
    {
        EditorFixture f;
        f.view->mCurrentComponent = f.addShape(QRectF(0, 0, 10, 10));
        f.editor->setView(nullptr);
        QCOMPARE(int(f.editor->registerFinishedOperation(ViewResult::kCreated, false)),
                 int(Finished::kNothing));
        QVERIFY(!f.undo()->canUndo());
    }
};

SW_TEST(TestElementEditorOperations)
#include "tst_elementeditoroperations.moc"
