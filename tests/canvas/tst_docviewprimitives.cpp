// The canvas's undoable primitives and the selection commands built on them:
// each row sets, undoes and redoes, and checks the value, the inspector's
// notification and the one step the command names.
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

#include <cmath>
#include <functional>

namespace {

enum Kind { kShape, kText, kLinkedText, kCircleText, kCounter, kFileField };

struct PrimitiveCase
{
    Kind kind;
    std::function<void(CCDDocView&, CFTComponent*)> set;
    std::function<QVariant(CFTComponent*)> read;
    bool notifies; // posts "Change Selection Notification"
};

QVariant rect(CFTComponent* c)
{
    return c->GetNSBoundRect();
}

// A counter's parameter with the hint label it rebuilds.
QVariant counter(CFTComponent* c)
{
    auto* field = static_cast<CFTCounterField*>(c);
    return QString("%1 %2 %3 %4 | %5")
        .arg(field->startNumber())
        .arg(field->increment())
        .arg(field->digitsCount())
        .arg(field->leadingZeros())
        .arg(field->getLabel()->getAttributedString().string());
}

QVariant fileField(CFTComponent* c)
{
    auto* field = static_cast<CFTFileField*>(c);
    return QString("%1 %2 %3 %4 | %5")
        .arg(field->fileName().string())
        .arg(field->fieldsCount())
        .arg(field->fieldNumber())
        .arg(field->delimiter().string())
        .arg(field->getLabel()->getAttributedString().string());
}

// The first frame's bounds and its text container's size.
QVariant firstFrame(CFTComponent* c)
{
    CFTTextBlock* frame = static_cast<CFTTextExt*>(c)->getBlockAtPos(0);
    const QSizeF container = frame->textBlock().getContainer()->size();
    return QString("%1 %2 %3 %4 / %5 %6")
        .arg(frame->GetOriginX())
        .arg(frame->GetOriginY())
        .arg(frame->GetSizeX())
        .arg(frame->GetSizeY())
        .arg(container.width())
        .arg(container.height());
}

const std::map<QString, PrimitiveCase>& primitiveCases()
{
    using V = CCDDocView;
    static const std::map<QString, PrimitiveCase> cases = {
        {"flipX",
         {kShape, [](V& v, CFTComponent* c) { v.setFlipX(true, c); },
          [](CFTComponent* c) { return QVariant(c->IsFlipX()); }, false}},
        {"shadow",
         {kShape, [](V& v, CFTComponent* c) { v.setShadow(true, c); },
          [](CFTComponent* c) { return QVariant(c->IsShadowed()); }, true}},
        {"defaultShadow",
         {kShape, [](V& v, CFTComponent* c) { v.setDefaultShadow(true, c); },
          [](CFTComponent* c) {
              return QVariant(QString("%1 %2 %3 %4 %5")
                                  .arg(c->IsShadowed())
                                  .arg(c->GetShadowOffsetX())
                                  .arg(c->GetShadowOffsetY())
                                  .arg(c->GetShadowBlurRadius())
                                  .arg(c->GetShadowColor()->toQColor().name(QColor::HexArgb)));
          },
          true}},
        {"stroked",
         {kShape, [](V& v, CFTComponent* c) { v.setStroked(!c->IsStroked(), c); },
          [](CFTComponent* c) { return QVariant(c->IsStroked()); }, true}},
        {"lineWidth",
         {kShape, [](V& v, CFTComponent* c) { v.setLineWidth(7.5, c); },
          [](CFTComponent* c) { return QVariant(c->GetStrokeWidth()); }, true}},
        {"opacity",
         {kShape, [](V& v, CFTComponent* c) { v.setOpacity(0.25, c); },
          [](CFTComponent* c) { return QVariant(c->GetOpacity()); }, false}},
        {"angle",
         {kShape, [](V& v, CFTComponent* c) { v.setAngle(0.7, c); },
          [](CFTComponent* c) { return QVariant(c->GetAngle()); }, false}},
        {"foreColor",
         {kShape, [](V& v, CFTComponent* c) { v.setForeColor(Qt::red, c); },
          [](CFTComponent* c) { return QVariant(c->GetStrokeColor()->toQColor().name()); }, true}},
        {"sideCount",
         {kShape, [](V& v, CFTComponent* c) { v.setSideCount(6, c); },
          [](CFTComponent* c) { return QVariant(c->GetSideCount()); }, true}},
        {"shadowOffset",
         {kShape, [](V& v, CFTComponent* c) { v.setShadowOffset(QSizeF(3, 4), c); },
          [](CFTComponent* c) { return QVariant(QPointF(c->GetShadowOffsetX(), c->GetShadowOffsetY())); },
          true}},
        {"wrapType",
         {kShape, [](V& v, CFTComponent* c) { v.setWrapType(textWrap(1), c); },
          [](CFTComponent* c) { return QVariant(int(c->GetTextWrapType())); }, false}},
        {"wrapInset",
         {kShape, [](V& v, CFTComponent* c) { v.setWrapInset(6, c); },
          [](CFTComponent* c) { return QVariant(c->GetWrapInset()); }, false}},
        {"bound",
         {kShape, [](V& v, CFTComponent* c) { v.setObjectBound(c, QRectF(5, 6, 70, 80)); }, rect, true}},
        {"move", {kShape, [](V& v, CFTComponent* c) { v.moveComponentDxDy(3, -2, c); }, rect, false}},
        {"fontSize",
         {kText, [](V& v, CFTComponent* c) { v.setFontSize(20, c); },
          [](CFTComponent* c) { return QVariant(c->GetFont(nullptr)->pointSize()); }, true}},
        {"alignment",
         {kText, [](V& v, CFTComponent* c) { v.setAlignment(textAlignment(2), c); },
          [](CFTComponent* c) { return QVariant(int(c->GetAlignment())); }, true}},
        {"spacingLine",
         {kText, [](V& v, CFTComponent* c) { v.setSpacingLine(4, c); },
          [](CFTComponent* c) { return QVariant(c->GetSpacingLine()); }, true}},
        {"list",
         {kLinkedText, [](V& v, CFTComponent* c) { v.setList(listType(3), c); },
          [](CFTComponent* c) { return QVariant(int(c->GetListType())); }, true}},
        {"frameBound",
         {kLinkedText,
          [](V& v, CFTComponent* c) {
              v.setObjectForGroupBound(static_cast<CFTTextExt*>(c)->getBlockAtPos(0), c,
                                       QRectF(30, 40, 120, 90));
          },
          firstFrame, true}},
        {"circleTextString",
         {kCircleText,
          [](V& v, CFTComponent* c) {
              v.setAtributedStringForCircleText(CDDString(QStringLiteral("Round")), c);
          },
          [](CFTComponent* c) { return QVariant(c->GetTextData()->getAttributedString().string()); }, false}},
        {"counterStart",
         {kCounter, [](V& v, CFTComponent* c) { v.setCounterStartNumber(7, c); }, counter, true}},
        {"counterIncrement",
         {kCounter, [](V& v, CFTComponent* c) { v.setCounterIncrement(3, c); }, counter, true}},
        {"counterDigits",
         {kCounter, [](V& v, CFTComponent* c) { v.setCounterNumberOfDigits(4, c); }, counter, true}},
        {"counterLeadingZeros",
         {kCounter, [](V& v, CFTComponent* c) { v.setCounterLeadingZeros(true, c); }, counter, true}},
        {"fileFieldCount",
         {kFileField, [](V& v, CFTComponent* c) { v.setFileCountFields(3, c); }, fileField, true}},
        {"fileFieldNumber",
         {kFileField, [](V& v, CFTComponent* c) { v.setFileNumberField(2, c); }, fileField, true}},
        {"fileFieldName",
         {kFileField,
          [](V& v, CFTComponent* c) { v.setFileFieldFileName(QStringLiteral("/tmp/names.txt"), c); },
          fileField, true}},
        {"fileFieldDelimiter",
         {kFileField, [](V& v, CFTComponent* c) { v.setDelimeter(QStringLiteral(";"), c); }, fileField,
          true}},
        {"underline",
         {kLinkedText, [](V& v, CFTComponent* c) { v.underlineForObject(c); },
          [](CFTComponent* c) {
              return QVariant(c->GetTextData()->getAttributedString().string() + "|" +
                              c->GetFontAttr(nullptr)->description());
          },
          false}},
    };
    return cases;
}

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

sw::AttributedString twoSizes()
{
    sw::TextAttributes big, small;
    big.setFont(sw::Font(QStringLiteral("DejaVuSans"), 12));
    small.setFont(sw::Font(QStringLiteral("DejaVuSans"), 3));
    sw::AttributedString text(QStringLiteral("Big"), big);
    text.append(sw::AttributedString(QStringLiteral("small"), small));
    return text;
}

QList<double> runSizes(CFTComponent* c)
{
    QList<double> sizes;
    for (const auto& run : c->GetTextData()->contents().runs())
        sizes.append(run.attributes.font() ? run.attributes.font()->pointSize() : 0);
    return sizes;
}

} // namespace

class TestDocViewPrimitives : public QObject
{
    Q_OBJECT
private slots:
    void setUndoRedo_data()
    {
        QTest::addColumn<QString>("name");
        for (const auto& [name, unused] : primitiveCases())
            QTest::newRow(qPrintable(name)) << name;
    }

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
        if (row.kind == kText || row.kind == kLinkedText || row.kind == kCircleText)
            c->SetString(CDDString(QStringLiteral("Label\nSecond")));
        sw::UndoManager* undo = f.document->undoManager();
        QObject owner;
        Observed seen(&owner);
        const QVariant before = row.read(c);
        row.set(*f.canvas, c);
        undo->setActionName(QStringLiteral("STEP"));
        const QVariant after = row.read(c);
        QVERIFY2(after != before, qPrintable(after.toString()));
        QCOMPARE(seen.notifications > 0, row.notifies);
        QCOMPARE(undo->undoActionName(), swTr("STEP"));
        undo->undo();
        QCOMPARE(row.read(c), before);
        QVERIFY(undo->canRedo());
        QCOMPARE(undo->redoActionName(), QStringLiteral("STEP"));
        undo->redo();
        QCOMPARE(row.read(c), after);
        undo->undo();
        QCOMPARE(row.read(c), before);
    }

    void sameValueStillMakesAStep()
    {
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        CFTComponent* c = f.addShape(QRectF(10, 10, 40, 30));
        sw::UndoManager* undo = f.document->undoManager();
        f.canvas->setLineWidth(c->GetStrokeWidth(), c);
        QVERIFY(undo->canUndo());
        undo->undo();
        QVERIFY(undo->canRedo());
    }

    // Runs of 12 and 3 points changed by -5: undo brings back 12 and 3, not 12 and 8.
    void mixedTextComesBackRunByRun_data()
    {
        QTest::addColumn<int>("primitive");
        QTest::newRow("changeFontSize") << 0;
        QTest::newRow("setFontSize") << 1;
        QTest::newRow("raiseBaseline") << 2;
    }

    void mixedTextComesBackRunByRun()
    {
        QFETCH(int, primitive);
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        CFTAText* text = f.addText(QRectF(10, 10, 120, 40));
        text->SetAttributedString(CDDString(twoSizes()));
        const QList<double> before = runSizes(text);
        QCOMPARE(before, QList<double>({12, 3}));
        const sw::AttributedString contents(text->GetTextData()->contents());
        if (primitive == 0)
            f.canvas->changeFontSize(-5, text);
        else if (primitive == 1)
            f.canvas->setFontSize(9, text);
        else
            f.canvas->raiseBaselineForObject(text);
        QVERIFY(sw::AttributedString(text->GetTextData()->contents()) != contents);
        f.document->undoManager()->undo();
        QCOMPARE(runSizes(text), before);
        QVERIFY(sw::AttributedString(text->GetTextData()->contents()) == contents);
    }

    // A covering picture's tile switch comes back covering, not tiled.
    void tileUndoKeepsPlacing()
    {
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        CFTComponent* c = f.addShape(QRectF(10, 10, 40, 30));
        c->SetDataPlacing(placingMode(3));
        const placingMode old = c->GetDataPlacing();
        f.canvas->setTile(false, c);
        f.document->undoManager()->undo();
        QCOMPARE(c->GetDataPlacing(), old);
    }

    void removalUndoKeepsDepth()
    {
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        CFTComponent* a = f.addShape(QRectF(0, 0, 10, 10));
        CFTComponent* b = f.addShape(QRectF(20, 0, 10, 10));
        CFTComponent* c = f.addShape(QRectF(40, 0, 10, 10));
        const std::vector<CFTComponent*> order = {a, b, c};
        f.view().select(b);
        f.canvas->deleteObject(b, 0, false, true, 0);
        QCOMPARE(f.element->GetComponents(0, false), std::vector<CFTComponent*>({a, c}));
        sw::UndoManager* undo = f.document->undoManager();
        undo->undo();
        QCOMPARE(f.element->GetComponents(0, false), order);
        QVERIFY(f.view().isSelected(b));
        undo->redo();
        QCOMPARE(f.element->GetComponents(0, false), std::vector<CFTComponent*>({a, c}));
        undo->undo();
        QCOMPARE(f.element->GetComponents(0, false), order);
    }

    // Some frames of a linked text selected: those frames go, the text stays;
    // redo removes exactly the frame undo put back, whatever is selected then.
    void selectedFramesOfALinkedText()
    {
        CanvasFixture f(kDocumentDVDCover, QSizeF(300, 300));
        CFTTextExt* text = f.view().CreateTextExtBoxWithBounds(10, 10, 100, 60);
        QVERIFY(text->pushTextBlock(CFTTextExt::kAfterLast, 10, 100, 100, 60) >= 0);
        QCOMPARE(text->blockCount(), 2);
        CFTTextBlock* second = text->getBlockAtPos(1);
        text->deselectAll();
        text->selectTextBlock(second);
        f.view().select(text);
        f.canvas->deleteObject(text, 0, false, false, 0);
        QCOMPARE(text->blockCount(), 1);
        QCOMPARE(f.element->GetComponents(0, false).size(), size_t(1));
        sw::UndoManager* undo = f.document->undoManager();
        undo->undo();
        QCOMPARE(text->blockCount(), 2);
        text->deselectAll();
        undo->redo();
        QCOMPARE(text->blockCount(), 1);
        QCOMPARE(text->getBlockAtPos(0) != second, true);
        QCOMPARE(f.element->GetComponents(0, false).size(), size_t(1));
    }

    // The frame a gesture took away comes back; undo and redo take it and bring it again.
    void frameRecreation()
    {
        CanvasFixture f(kDocumentDVDCover, QSizeF(300, 300));
        CFTTextExt* text = f.view().CreateTextExtBoxWithBounds(10, 10, 100, 60);
        QVERIFY(text->pushTextBlock(CFTTextExt::kAfterLast, 10, 100, 100, 60) >= 0);
        sw::UndoManager* undo = f.document->undoManager();
        undo->setGroupsByEvent(false);
        f.canvas->undoCreateTextBlockForGroup(text, CFTTextExt::kAfterLast);
        QCOMPARE(text->blockCount(), 1);
        undo->removeAllActions();
        QVERIFY(f.canvas->createTextBlockForGroup(text, CFTTextExt::kAfterLast));
        QCOMPARE(text->blockCount(), 2);
        QCOMPARE(text->getBlockAtPos(1)->GetNSBoundRect(), QRectF(10, 100, 100, 60));
        undo->undo();
        QCOMPARE(text->blockCount(), 1);
        undo->redo();
        QCOMPARE(text->blockCount(), 2);
        // Nothing to re-create, or no linked text: false and no step.
        undo->removeAllActions();
        QVERIFY(!f.canvas->createTextBlockForGroup(text, CFTTextExt::kAfterLast));
        QVERIFY(!f.canvas->createTextBlockForGroup(f.addShape(QRectF(0, 0, 5, 5)), CFTTextExt::kAfterLast));
        QVERIFY(!undo->canUndo());
    }

    void insertionUndoRemoves()
    {
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        CFTComponent* a = f.addShape(QRectF(0, 0, 10, 10));
        auto* made = new CFTFilledBasicShape(5, 5, 10, 10, f.element->getDefaultBox());
        f.canvas->insertTextualObject(made);
        QCOMPARE(f.element->GetComponents(0, false), std::vector<CFTComponent*>({a, made}));
        QVERIFY(f.view().isSelected(made));
        f.document->undoManager()->undo();
        QCOMPARE(f.element->GetComponents(0, false), std::vector<CFTComponent*>({a}));
        QVERIFY(!f.view().isSelected(made));
        f.document->undoManager()->redo();
        QCOMPARE(f.element->GetComponents(0, false), std::vector<CFTComponent*>({a, made}));
    }

    // Z-order commands over a layer of five: the selection keeps its relative
    // order, one named step, undo back to the original order.
    void zOrder_data()
    {
        QTest::addColumn<QString>("selector");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QList<int>>("expected");
        QTest::addColumn<QString>("step");
        QTest::newRow("step front, separated")
            << "stepFront" << QList<int>{0, 2, 4} << QList<int>{1, 0, 3, 2, 4} << "STEP_FRONT";
        QTest::newRow("step front, adjacent at the top")
            << "stepFront" << QList<int>{4, 3} << QList<int>{0, 1, 2, 3, 4} << "STEP_FRONT";
        QTest::newRow("step front, adjacent block")
            << "stepFront" << QList<int>{1, 2} << QList<int>{0, 3, 1, 2, 4} << "STEP_FRONT";
        QTest::newRow("step back, adjacent block")
            << "stepBack" << QList<int>{3, 2} << QList<int>{0, 2, 3, 1, 4} << "STEP_BACK";
        QTest::newRow("order back, middle ones")
            << "orderBack" << QList<int>{3, 1} << QList<int>{1, 3, 0, 2, 4} << "SEND_BACK";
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
        QVERIFY(QMetaObject::invokeMethod(f.canvas, qPrintable(selector), Q_ARG(QObject*, nullptr)));
        std::vector<CFTComponent*> want;
        for (int i : expected)
            want.push_back(shapes[i]);
        QCOMPARE(f.element->GetComponents(0, false), want);
        sw::UndoManager* undo = f.document->undoManager();
        if (want != shapes)
            QCOMPARE(undo->undoActionName(), swTr(step));
        undo->undo();
        QCOMPARE(f.element->GetComponents(0, false), shapes);
    }

    void groupAngle()
    {
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        CFTComponent* a = f.addShape(QRectF(10, 10, 20, 20));
        CFTComponent* b = f.addShape(QRectF(60, 10, 20, 20));
        a->SetAngle(0.1);
        b->SetAngle(0.3);
        f.view().select(a);
        f.view().select(b);
        f.canvas->setAngleForObjects(0.5, {a, b});
        QCOMPARE_LT(std::abs(a->GetAngle() - 0.5), 1e-9);
        QCOMPARE_LT(std::abs(b->GetAngle() - 0.7), 1e-9);
        sw::UndoManager* undo = f.document->undoManager();
        QCOMPARE(undo->undoActionName(), swTr("SET_ANGLE"));
        undo->undo();
        QCOMPARE_LT(std::abs(a->GetAngle() - 0.1), 1e-9);
        QCOMPARE_LT(std::abs(b->GetAngle() - 0.3), 1e-9);
        QCOMPARE(a->GetNSBoundRect(), QRectF(10, 10, 20, 20));
    }

    void angleOfObject_data()
    {
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<double>("angle");
        QTest::newRow("above") << QPointF(50, 80) << M_PI / 2;
        QTest::newRow("below") << QPointF(50, 20) << -M_PI / 2;
        QTest::newRow("left") << QPointF(80, 50) << M_PI;
        QTest::newRow("on the centre") << QPointF(50, 50) << 0.0;
    }

    void angleOfObject()
    {
        QFETCH(QPointF, centre);
        QFETCH(double, angle);
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        CFTComponent* c = f.addShape(QRectF(40, 40, 20, 20));
        QCOMPARE_LT(std::abs(f.canvas->getAngleOfObject(c, centre) - angle), 1e-9);
    }

    // Mirrored about the group's axis; undo restores each one's flag and place.
    void groupFlip()
    {
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        CFTComponent* a = f.addShape(QRectF(10, 10, 20, 20));
        CFTComponent* b = f.addShape(QRectF(60, 10, 40, 20));
        b->setFlipX(true);
        const bool aFlag = a->IsFlipX(), bFlag = b->IsFlipX();
        f.view().select(a);
        f.view().select(b);
        f.canvas->setFlipXForObjects(true, {a, b});
        // About the mean of the centres, x = 50.
        QCOMPARE(a->GetNSBoundRect(), QRectF(70, 10, 20, 20));
        QCOMPARE(b->GetNSBoundRect(), QRectF(0, 10, 40, 20));
        f.view().deselect(a);
        f.document->undoManager()->undo();
        QCOMPARE(a->GetNSBoundRect(), QRectF(10, 10, 20, 20));
        QCOMPARE(b->GetNSBoundRect(), QRectF(60, 10, 40, 20));
        QCOMPARE(a->IsFlipX(), aFlag);
        QCOMPARE(b->IsFlipX(), bFlag);
    }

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
        text->SetListType(listType(4));
        f.view().select(text);
        QAction item;
        sw::ActionRouter::setTag(&item, tag);
        f.canvas->setList(&item);
        QCOMPARE(int(text->GetListType()), type);
        QCOMPARE(f.document->undoManager()->undoActionName(), swTr("CHANGE_LIST"));
    }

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
            QCOMPARE(f.element->GetComponents(0, false).size(), size_t(2));
            QCOMPARE(undo->undoActionName(), swTr("CHANGE_IMAGE"));
            undo->undo();
            QCOMPARE(shape->getType(), before);
            return;
        }
        QCOMPARE(f.element->GetComponents(0, false).size(), size_t(3));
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
        QAction item(QStringLiteral("Replace Shape..."));
        QObject* from = &item;
        if (sender == 0) {
            grid.resize(400, 300);
            grid.fillWithReferences({QStringLiteral("PREFIX_FILE/library/BasicShapes/5-Point Star.png")},
                                    {QString()});
            const QPoint cell = grid.cellFrame(0).center().toPoint();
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
        QCOMPARE(sw::ActionRouter::validate(&item), sender == 1);
        f.step([&] { sw::ActionRouter::sendAction(QStringLiteral("replaceBasicShape:"), f.canvas, from); });
        sw::UndoManager* undo = f.document->undoManager();
        if (sender == 2) {
            QCOMPARE(shape->getType(), before);
            QVERIFY(!undo->canUndo());
            return;
        }
        QCOMPARE(shape->getType(), kCompFivePointStar);
        QCOMPARE(undo->undoActionName(), swTr("CHANGE_IMAGE"));
    }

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
