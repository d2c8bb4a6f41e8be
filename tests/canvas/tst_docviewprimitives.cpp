// The canvas's selection commands, each calling the editor's command (the
// editor's own rows are in the document tests): each row sets, undoes and
// redoes, and checks the value, the inspector's notification and the one step
// the command names.
#include "CanvasFixture.h"
#include "TestSupport.h"

#include "foundation/CDDText.h"
#include "kernel/components/CFTACircleText.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/components/CFTFileField.h"
#include "kernel/components/CFTTextBlock.h"
#include "kernel/components/CFTTextExt.h"
#include "platform/NotificationCenter.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/text/AttributedString.h"
#include "platform/text/Font.h"
#include "platform/text/TextAttributes.h"
#include "platform/text/TextStorage.h"
#include "platform/ui/ActionRouter.h"
#include "text/CCTextExtContainer.h"
#include "views/CCPictCatalog.h"

#include <QAction>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

namespace {

// Selects which component setUndoRedo() builds before it runs a row's command.
enum Kind { kShape, kText, kLinkedText, kCircleText, kCounter, kFileField };

// One row of the set, undo and redo test. The command and the way to read its result travel
// together, so a single test body serves properties of different types.
struct PrimitiveCase
{
    Kind kind;
    std::function<void(CCDDocView&, CFTComponent*)> set;
    // Called before the command and again after the command, each undo and the redo. It has to
    // return a QVariant whose equality reflects the property, because those comparisons are the
    // whole check.
    std::function<QVariant(CFTComponent*)> read;
    bool notifies; // posts "Change Selection Notification"
};

QVariant rect(CFTComponent* c)
{
    return c->GetNSBoundRect();
}

// The table is keyed by the row name that Qt Test shows. A std::map iterates in key order, so the
// rows run alphabetically, not in the order written here.
const std::map<QString, PrimitiveCase>& primitiveCases()
{
    using V = CCDDocView;
    // Built on the first call and kept for the whole run, so the reference that setUndoRedo()
    // takes to a row stays valid. Each value set below must differ from what a new component has,
    // or the row fails its check that something changed.
    static const std::map<QString, PrimitiveCase> cases = {
        {"lineWidth",
         {kShape, [](V& v, CFTComponent* c) { v.editor().set(Property::kLineWidth, *c, 7.5); },
          [](CFTComponent* c) { return QVariant(c->GetStrokeWidth()); }, true}},
        {"angle",
         {kShape, [](V& v, CFTComponent* c) { v.editor().setAngle(*c, 0.7); },
          [](CFTComponent* c) { return QVariant(c->GetAngle()); }, false}},
        {"bound",
         {kShape, [](V& v, CFTComponent* c) { v.editor().setObjectBound(*c, QRectF(5, 6, 70, 80)); }, rect,
          true}},
        {"fontSize",
         {kText, [](V& v, CFTComponent* c) { v.editor().setFontSize(*c, 20); },
          [](CFTComponent* c) { return QVariant(c->GetFont(nullptr)->pointSize()); }, true}},
        {"underline",
         {kLinkedText, [](V& v, CFTComponent* c) { v.editor().underlineForObject(*c); },
          [](CFTComponent* c) {
              // Joins the text with the description of its font attributes, so an undo that brings
              // back one but not the other still differs from the value read at the start.
              return QVariant(c->GetTextData()->getAttributedString().string() + "|" +
                              c->GetFontAttr(nullptr)->description());
          },
          false}},
    };
    return cases;
}

// Counts the selection notifications posted from its construction on. The observer captures this,
// so the object must stay where it was built: a copy would have a count of its own that never
// moves.
struct Observed
{
    int notifications = 0;
    explicit Observed(QObject* owner)
    {
        sw::NotificationCenter::defaultCenter().addObserver(
            owner, QStringLiteral("Change Selection Notification"), nullptr,
            [this](const sw::Notification&) { ++notifications; });
    }
};

} // namespace

// Every test builds its own CanvasFixture, so no selection or undo step carries over from one row
// to the next. As the Q_OBJECT class lives in a .cpp file, the .moc include at the end is needed
// for its slots to be found.
class TestDocViewPrimitives : public QObject
{
    Q_OBJECT
private slots:
    void setUndoRedo_data()
    {
        QTest::addColumn<QString>("name");
        // Only the name goes into the test table, and setUndoRedo() looks the rest up by it, so
        // PrimitiveCase need not be a type that Qt Test can store. The qPrintable buffer dies with
        // the statement, which is fine because newRow keeps its own copy.
        for (const auto& [name, unused] : primitiveCases())
            QTest::newRow(qPrintable(name)) << name;
    }

    // Runs one row through set, undo, redo and undo again, reading the value after each. A new
    // property needs only an entry in primitiveCases().
    void setUndoRedo()
    {
        QFETCH(QString, name);
        const PrimitiveCase& row = primitiveCases().at(name);
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        CFTComponent* c = nullptr;
        if (row.kind == kShape)
            c = f.addShape(QRectF(10, 10, 40, 30));
        else if (row.kind == kText)
            c = f.addText(QRectF(10, 10, 80, 30));
        else if (row.kind == kLinkedText)
            c = f.view().CreateTextExtBoxWithBounds(10, 10, 80, 60);
        else if (row.kind == kCircleText)
            c = f.view().CreateCircleTextWithBounds(10, 10, 80, 80);
        else if (row.kind == kCounter) {
            auto* field = new CFTCounterField(10, 10, f.element->getDefaultText());
            field->ChangeLabel();
            f.element->AddObject(c = field, 0, false);
        } else {
            auto* field = new CFTFileField(10, 10, f.element->getDefaultText());
            field->ChangeLabel();
            f.element->AddObject(c = field, 0, false);
        }
        // The text goes in before the first reading and before the observer exists, so it is part
        // of the starting state and its own notifications are not counted.
        if (row.kind == kText || row.kind == kLinkedText || row.kind == kCircleText)
            c->SetString(CDDString(QStringLiteral("Label\nSecond")));
        sw::UndoManager* undo = f.document->undoManager();
        QObject owner;
        Observed seen(&owner);
        const QVariant before = row.read(c);
        row.set(*f.canvas, c);
        // Replaces whatever name the command gave its step, so the same name checks work for every
        // row.
        undo->setActionName(QStringLiteral("STEP"));
        const QVariant after = row.read(c);
        // Without this check a command that did nothing would pass, since every later comparison
        // would hold trivially.
        QVERIFY2(after != before, qPrintable(after.toString()));
        // Only whether a notification came is compared, not how many: a row marked true may post
        // several, a row marked false must post none.
        QCOMPARE(seen.notifications > 0, row.notifies);
        QCOMPARE(undo->undoActionName(), swTr("STEP"));
        // A single undo has to bring the whole value back, so a command that split its change over
        // two steps would fail at the next comparison.
        undo->undo();
        QCOMPARE(row.read(c), before);
        QVERIFY(undo->canRedo());
        QCOMPARE(undo->redoActionName(), QStringLiteral("STEP"));
        undo->redo();
        QCOMPARE(row.read(c), after);
        // The second undo shows that redo registered its own way back, which the first undo cannot
        // tell.
        undo->undo();
        QCOMPARE(row.read(c), before);
    }

    // Z-order commands over a layer of five: the selection keeps its relative
    // order, one named step, undo back to the original order.
    void zOrder_data()
    {
        QTest::addColumn<QString>("selector");
        QTest::addColumn<QList<int>>("selected");
        // Both lists hold indices into the five shapes as first added, and expected reads from the
        // back of the layer to the front.
        QTest::addColumn<QList<int>>("expected");
        QTest::addColumn<QString>("step");
        // Each selected shape passes one unselected neighbour: 0 passes 1 and 2 passes 3, while 4
        // is already in front and stays, giving 1, 0, 3, 2, 4.
        QTest::newRow("step front, separated")
            << "stepFront" << QList<int>{0, 2, 4} << QList<int>{1, 0, 3, 2, 4} << "STEP_FRONT";
        // Shape 4 cannot go further and 3 must not pass it, as both are selected, so the order
        // stays as it was.
        QTest::newRow("step front, adjacent at the top")
            << "stepFront" << QList<int>{4, 3} << QList<int>{0, 1, 2, 3, 4} << "STEP_FRONT";
        // Neighbours move as a block: 1 and 2 both go past 3 and keep their order.
        QTest::newRow("step front, adjacent block")
            << "stepFront" << QList<int>{1, 2} << QList<int>{0, 3, 1, 2, 4} << "STEP_FRONT";
        QTest::newRow("step back, adjacent block")
            << "stepBack" << QList<int>{3, 2} << QList<int>{0, 2, 3, 1, 4} << "STEP_BACK";
        QTest::newRow("order back, middle ones")
            << "orderBack" << QList<int>{3, 1} << QList<int>{1, 3, 0, 2, 4} << "SEND_BACK";
        // Shape 3 is selected before 1, yet 1 still ends up behind 3: the order in the layer
        // counts, not the order of selection.
        QTest::newRow("order front, middle ones")
            << "orderFront" << QList<int>{3, 1} << QList<int>{0, 2, 4, 1, 3} << "SEND_FRONT";
    }

    void zOrder()
    {
        QFETCH(QString, selector);
        QFETCH(QList<int>, selected);
        QFETCH(QList<int>, expected);
        QFETCH(QString, step);
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        std::vector<CFTComponent*> shapes;
        for (int i = 0; i < 5; ++i)
            shapes.push_back(f.addShape(QRectF(i * 20, 0, 10, 10)));
        for (int i : selected)
            f.view().select(shapes[i]);
        // The command is looked up by name at run time, so a renamed slot, or one that no longer
        // takes a QObject*, fails here and not at compile time.
        QVERIFY(QMetaObject::invokeMethod(f.canvas, qPrintable(selector), Q_ARG(QObject*, nullptr)));
        std::vector<CFTComponent*> want;
        for (int i : expected)
            want.push_back(shapes[i]);
        // The vectors hold pointers, so this compares the identity of the shapes as well as their
        // order.
        QCOMPARE(f.element->GetComponents(0, false), want);
        sw::UndoManager* undo = f.document->undoManager();
        // The row with the adjacent pair at the top leaves the order as it was, so no step name is
        // required of it.
        if (want != shapes)
            QCOMPARE(undo->undoActionName(), swTr(step));
        undo->undo();
        QCOMPARE(f.element->GetComponents(0, false), shapes);
    }

    // Setting an angle for a group turns its members by the same amount: a goes from 0.1 to 0.5,
    // so b goes from 0.3 to 0.7 and keeps its lead of 0.2.
    void groupAngle()
    {
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        CFTComponent* a = f.addShape(QRectF(10, 10, 20, 20));
        CFTComponent* b = f.addShape(QRectF(60, 10, 20, 20));
        a->SetAngle(0.1);
        b->SetAngle(0.3);
        f.view().select(a);
        f.view().select(b);
        f.canvas->editor().setAngleForObjects({a, b}, 0.5);
        // Compared with a tolerance, since sums such as 0.3 + 0.4 are not exact in floating point.
        QCOMPARE_LT(std::abs(a->GetAngle() - 0.5), 1e-9);
        QCOMPARE_LT(std::abs(b->GetAngle() - 0.7), 1e-9);
        sw::UndoManager* undo = f.document->undoManager();
        QCOMPARE(undo->undoActionName(), swTr("SET_ANGLE"));
        undo->undo();
        QCOMPARE_LT(std::abs(a->GetAngle() - 0.1), 1e-9);
        QCOMPARE_LT(std::abs(b->GetAngle() - 0.3), 1e-9);
        // The place is checked along with the angle, so a group turn that also shifts the shape
        // has to put it back.
        QCOMPARE(a->GetNSBoundRect(), QRectF(10, 10, 20, 20));
    }

    // The row names say where the object lies as seen from the given centre, with y growing
    // downwards. The object's own centre is (50, 50), so a centre at (50, 80) has it above, at a
    // quarter turn.
    void angleOfObject_data()
    {
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<double>("angle");
        QTest::newRow("above") << QPointF(50, 80) << M_PI / 2;
        QTest::newRow("below") << QPointF(50, 20) << -M_PI / 2;
        // The sign matters here: plus and minus pi are the same direction, but the comparison
        // accepts only plus pi.
        QTest::newRow("left") << QPointF(80, 50) << M_PI;
        QTest::newRow("on the centre") << QPointF(50, 50) << 0.0;
    }

    void angleOfObject()
    {
        QFETCH(QPointF, centre);
        QFETCH(double, angle);
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        CFTComponent* c = f.addShape(QRectF(40, 40, 20, 20));
        QCOMPARE_LT(std::abs(ElementEditor::getAngleOfObject(*c, centre) - angle), 1e-9);
    }

    // Mirrored about the group's axis; undo restores each one's flag and place.
    void groupFlip()
    {
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        CFTComponent* a = f.addShape(QRectF(10, 10, 20, 20));
        // Wider than a on purpose, to tell two axes apart. The centres 20 and 80 have their mean
        // at 50, while the middle of the joint bound, 10 to 100, is 55 and would put a at x = 80
        // instead of 70.
        CFTComponent* b = f.addShape(QRectF(60, 10, 40, 20));
        b->setFlipX(true);
        // Read back before the flip, with b already flipped, so undo has to restore each shape's
        // own flag and cannot simply clear both.
        const bool aFlag = a->IsFlipX(), bFlag = b->IsFlipX();
        f.view().select(a);
        f.view().select(b);
        f.canvas->editor().setFlipXForObjects({a, b}, true);
        // About the mean of the centres, x = 50.
        QCOMPARE(a->GetNSBoundRect(), QRectF(70, 10, 20, 20));
        QCOMPARE(b->GetNSBoundRect(), QRectF(0, 10, 40, 20));
        // With a no longer selected, undo must still move it back, so the step has to remember its
        // objects and not go by the current selection.
        f.view().deselect(a);
        f.document->undoManager()->undo();
        QCOMPARE(a->GetNSBoundRect(), QRectF(10, 10, 20, 20));
        QCOMPARE(b->GetNSBoundRect(), QRectF(60, 10, 40, 20));
        QCOMPARE(a->IsFlipX(), aFlag);
        QCOMPARE(b->IsFlipX(), bFlag);
    }

    // The menu tag is not the list type itself: tag 1 gives type 3 and tag 3 gives type 1.
    void listTags_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("type");
        QTest::newRow("bullet") << 1 << 3;
        QTest::newRow("numbered") << 3 << 1;
        QTest::newRow("none") << 0 << 0;
    }

    void listTags()
    {
        QFETCH(int, tag);
        QFETCH(int, type);
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        CFTComponent* text = f.view().CreateTextExtBoxWithBounds(10, 10, 80, 60);
        text->SetString(CDDString(QStringLiteral("One\nTwo")));
        // Starts from a type that no row expects, so even the row for no list has to make a real
        // change.
        text->SetListType(listType(4));
        f.view().select(text);
        QAction item;
        sw::ActionRouter::setTag(&item, tag);
        f.canvas->setList(&item);
        QCOMPARE(int(text->GetListType()), type);
        QCOMPARE(f.document->undoManager()->undoActionName(), swTr("CHANGE_LIST"));
    }

    // The two rows cover both outcomes: a selected shape changes its type in place, while with
    // only a text selected a new shape is inserted.
    void replaceShapeByName_data()
    {
        QTest::addColumn<bool>("shapeSelected");
        QTest::newRow("shape") << true;
        QTest::newRow("only a text") << false;
    }

    void replaceShapeByName()
    {
        QFETCH(bool, shapeSelected);
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        CFTComponent* shape = f.addShape(QRectF(10, 10, 40, 40));
        CFTComponent* text = f.addText(QRectF(60, 10, 40, 20));
        f.view().select(shapeSelected ? shape : text);
        const compType before = shape->getType();
        f.canvas->replaceBasicShapeWithName(QStringLiteral("5-Point Star"));
        sw::UndoManager* undo = f.document->undoManager();
        if (shapeSelected) {
            QCOMPARE(shape->getType(), kCompFivePointStar);
            // Still the shape and the text: the replacement adds no component, and the same shape
            // pointer is read again after the undo.
            QCOMPARE(f.element->GetComponents(0, false).size(), size_t(2));
            QCOMPARE(undo->undoActionName(), swTr("CHANGE_IMAGE"));
            undo->undo();
            QCOMPARE(shape->getType(), before);
            return;
        }
        QCOMPARE(f.element->GetComponents(0, false).size(), size_t(3));
        // The new component is last in the layer, in front of the others, and its centre is the
        // middle of the 200 by 150 document, (100, 75).
        CFTComponent* made = f.element->GetComponents(0, false).back();
        QCOMPARE(made->getType(), kCompFivePointStar);
        QCOMPARE(made->GetNSBoundRect().center(), QPointF(100, 75));
        QCOMPARE(undo->undoActionName(), swTr("INSERT_OBJECT"));
    }

    // "replaceBasicShape:" takes the shape a catalogue's cell or a menu item names;
    // an item naming none is disabled and changes nothing.
    void replaceShapeFromSender_data()
    {
        QTest::addColumn<int>("sender");
        QTest::newRow("catalogue cell") << 0;
        QTest::newRow("item with a shape") << 1;
        QTest::newRow("item without") << 2;
    }
    void replaceShapeFromSender()
    {
        QFETCH(int, sender);
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        CFTComponent* shape = f.addShape(QRectF(10, 10, 40, 40));
        f.view().select(shape);
        const compType before = shape->getType();
        sw::CCPictCatalog grid;
        QTemporaryDir shapes;
        QAction item(QStringLiteral("Replace Shape..."));
        // The menu item is the sender unless the catalogue row replaces it below. The row without
        // a shape uses it as it is, with no represented object.
        QObject* from = &item;
        if (sender == 0) {
            grid.resize(400, 300);
            // The cell's file is there, as the shape library's are: a click on a missing one only says so.
            QVERIFY(shapes.isValid());
            // The file bears the name of the shape that the test expects to get.
            const QString file = shapes.filePath(QStringLiteral("5-Point Star.png"));
            QImage(4, 4, QImage::Format_ARGB32_Premultiplied).save(file);
            grid.fillWithReferences({QStringLiteral("PREFIX_FILE") + file}, {QString()});
            const QPoint cell = grid.cellFrame(0).center().toPoint();
            // Press and release at the same point make the click that selects the cell, which has
            // to happen before the catalogue is used as the sender.
            QTest::mousePress(&grid, Qt::LeftButton, {}, cell);
            QTest::mouseRelease(&grid, Qt::LeftButton, {}, cell);
            QCOMPARE(grid.selectedIndex(), 0);
            from = &grid;
        } else if (sender == 1) {
            sw::ActionRouter::setRepresentedObject(
                &item, QVariantMap{{QStringLiteral("shapeName"), QStringLiteral("5-Point Star")}});
        }
        sw::ActionRouter::adopt(&item, QStringLiteral("replaceBasicShape:"));
        sw::ActionRouter::setTarget(&item, f.canvas);
        // Validation looks at the menu item, not at the sender used below, so it is false in the
        // catalogue row too, where the item names no shape.
        QCOMPARE(sw::ActionRouter::validate(&item), sender == 1);
        // The action is sent even when the item was found disabled, so the command itself has to
        // ignore a sender that names no shape.
        f.step([&] { sw::ActionRouter::sendAction(QStringLiteral("replaceBasicShape:"), f.canvas, from); });
        sw::UndoManager* undo = f.document->undoManager();
        if (sender == 2) {
            QCOMPARE(shape->getType(), before);
            // Adding and selecting the shape leave nothing to undo, so any step found here would
            // come from the command.
            QVERIFY(!undo->canUndo());
            return;
        }
        QCOMPARE(shape->getType(), kCompFivePointStar);
        QCOMPARE(undo->undoActionName(), swTr("CHANGE_IMAGE"));
    }

    // The distances are in screen pixels and are divided by the zoom: at 200 percent, 4 and -2
    // become 2 and -1, which takes the corner from (10, 10) to (12, 9).
    void moveByScreenPixels()
    {
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        CFTComponent* c = f.addShape(QRectF(10, 10, 20, 20));
        f.view().select(c);
        f.canvas->setZoomByValue(200);
        f.canvas->moveByDx(4, -2);
        QCOMPARE(c->GetNSBoundRect().topLeft(), QPointF(12, 9));
        QCOMPARE(f.document->undoManager()->undoActionName(), swTr("MOVE_OBJECT"));
        f.document->undoManager()->undo();
        QCOMPARE(c->GetNSBoundRect().topLeft(), QPointF(10, 10));
    }
};

SW_TEST(TestDocViewPrimitives)
#include "tst_docviewprimitives.moc"
