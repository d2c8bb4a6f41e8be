// The design element's sides: lists and pools (the same object goes back and
// forth, linked partners travel together, ownership ends with the element
// unless erased), z-order, turned sides, bounds, the component-list archive,
// side clones with guidelines, print series and smart-field values.
#include "ComponentTesting.h"
#include "TestSupport.h"
#include "foundation/CDDArchive.h"
#include "kernel/components/CFTCounterField.h"
#include "kernel/components/CFTFilledBasicShape.h"
#include "kernel/components/CFTTextBlock.h"
#include "kernel/components/CFTTextExt.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/document/CFTLayoutGuideline.h"
#include "kernel/document/CFTSmartField.h"

#include <memory>

namespace {

// A shape with a partner that travels with it, as a linked text frame does.
class LinkedShape : public CFTFilledBasicShape
{
public:
    // Only x varies, because originsX() tells shapes apart by it.
    explicit LinkedShape(double x) : CFTFilledBasicShape(x, 0, 10, 10, nullptr) {}
    CFTComponent* GetLinked() const override { return partner; }
    // A plain link that this class does not delete. Null means no partner, and a link one way is
    // enough for the tests here.
    CFTComponent* partner = nullptr;
};

// Counts its deletions so that a test sees who deleted it, and when.
class CountedShape : public CFTFilledBasicShape
{
public:
    // The counter is borrowed and must outlive the shape, including a shape that the element
    // deletes in its own destructor.
    explicit CountedShape(int* deleted) : CFTFilledBasicShape(0, 0, 10, 10, nullptr), deleted(deleted) {}
    ~CountedShape() override { ++*deleted; }
    int* deleted;
};

// The caller owns the result until an element takes it over through AddObject; tests that keep a
// shape out of an element hold it in a unique_ptr.
CFTFilledBasicShape* placedShape(double x, double y = 0, double w = 10, double h = 10)
{
    return new CFTFilledBasicShape(x, y, w, h, nullptr);
}

// Turns a component list into its x origins in list order, so one comparison checks both which
// objects are present and their z-order. This works only while the shapes in a test have different
// x values.
QList<double> originsX(const std::vector<CFTComponent*>& list)
{
    QList<double> xs;
    for (const CFTComponent* c : list)
        xs << c->GetOriginX();
    return xs;
}

} // namespace

// A component added to a side sits in the side's back list (true) or front list (false).
// DeleteObject moves it from there to the element's pool, AddObject brings it back, and the
// element's destructor frees what lists and pools still hold. The tests follow objects along this
// path by pointer, by x origin or by counting deletions.
class TestDesignElement : public QObject
{
    Q_OBJECT
private slots:
    void deleteAndAddBackExchangeTheSameObject()
    {
        CFTCDDocument element;
        CFTComponent* c = placedShape(1);
        element.AddObject(c, 0, false);
        // Adding an object that is already in the list must not enter it twice; a second entry
        // would be freed twice at the end.
        element.AddObject(c, 0, false);
        QCOMPARE(element.GetComponents(0, false).size(), size_t(1));
        // Deleting takes the object off the side but keeps it alive in the pool, which is why the
        // pointer can still be used below. The second deletion answers false because the list no
        // longer holds it.
        QVERIFY(element.DeleteObject(c, 0, false));
        QVERIFY(element.GetComponents(0, false).empty());
        QVERIFY(element.isInPool(c));
        QVERIFY(!element.DeleteObject(c, 0, false));
        element.AddObject(c, 0, false);
        QCOMPARE(element.GetComponents(0, false).front(), c);
        QVERIFY(!element.isInPool(c));
    }

    void linkedPartnersTravelTogether()
    {
        CFTCDDocument element;
        auto* first = new LinkedShape(1);
        auto* second = new LinkedShape(2);
        // Only the first shape points to the second, so adding or deleting the first has to carry
        // the partner along. The partner lands right after it in the list.
        first->partner = second;
        element.AddObject(first, 0, true);
        QCOMPARE(originsX(element.GetComponents(0, true)), QList<double>({1, 2}));
        QVERIFY(element.DeleteObject(first, 0, true));
        QVERIFY(element.GetComponents(0, true).empty());
        QVERIFY(element.isInPool(first) && element.isInPool(second));
        element.AddObject(first, 0, true);
        QCOMPARE(originsX(element.GetComponents(0, true)), QList<double>({1, 2}));
        QVERIFY(!element.isInPool(second));
    }

    // EreaseObject hands the component back to the caller: it is neither in a list nor in the
    // pool, and the element no longer frees it.
    void erasedComponentOutlivesTheElement()
    {
        int deleted = 0;
        auto* kept = new CountedShape(&deleted);
        auto* pooled = new CountedShape(&deleted);
        {
            // The block ends the element's life so that the counter can be read afterwards.
            CFTCDDocument element;
            element.AddObject(kept, 0, false);
            element.AddObject(pooled, 0, true);
            element.AddObject(new CountedShape(&deleted), 0, false);
            QVERIFY(element.EreaseObject(kept, 0, false));
            QVERIFY(!element.isInPool(kept));
            QVERIFY(element.DeleteObject(pooled, 0, true));
        }
        // Two of three are gone: the pooled shape and the one still on the front list. The erased
        // shape is left for the test to delete, which brings the count to 3.
        QCOMPARE(deleted, 2);
        delete kept;
        QCOMPARE(deleted, 3);
    }

    void guidelinesAreOwnedInSidesAndPool()
    {
        auto element = std::make_unique<CFTCDDocument>();
        auto* a = new CFTLayoutGuideline(kGuidelineVertical, 10);
        auto* b = new CFTLayoutGuideline(kGuidelineHorizontal, 20);
        QVERIFY(element->AddLayoutGuideline(a, 0));
        // A guideline already on the side is refused, so the side holds it once.
        QVERIFY(!element->AddLayoutGuideline(a, 0));
        QVERIFY(element->AddLayoutGuideline(b, 0));
        QVERIFY(element->DeleteLayoutGuideline(a, 0));
        QVERIFY(element->isInPool(a));
        QVERIFY(element->AddLayoutGuideline(a, 0));
        QVERIFY(!element->isInPool(a));
        // Clearing a side moves all its guidelines to the pool instead of freeing them, as the
        // next checks on both pointers show.
        element->DeleteLayoutGuidelines(0);
        QVERIFY(element->GetLayoutGuidelines(0).empty());
        QVERIFY(element->isInPool(a) && element->isInPool(b));
        // From here on the element holds objects in both states: this guideline on the side, and
        // a, b and a deleted shape in the pools. Destroying it has to free each of them once.
        QVERIFY(element->AddLayoutGuideline(new CFTLayoutGuideline(kGuidelineVertical, 5), 0));
        element->AddObject(placedShape(0), 0, false);
        element->DeleteObject(element->GetComponents(0, false).front(), 0, false);
        element.reset(); // LeakSanitizer checks the pools and the side were freed
    }

    void badSidesChangeNothing()
    {
        CFTCDDocument element;
        // The test keeps ownership, because AddObject on a side that does not exist must not take
        // the object. If it did, the shape would be freed twice.
        auto c = std::unique_ptr<CFTComponent>(placedShape(0));
        // A new element has the single side 0, so 1 is the first index past the end.
        for (int side : {-1, 1, 7}) {
            QVERIFY(element.GetComponents(side, false).empty());
            QCOMPARE(element.GetComponentsPtr(side, true), nullptr);
            element.AddObject(c.get(), side, false);
            QVERIFY(!element.DeleteObject(c.get(), side, false));
            // Lives on the stack, so an element that kept it would later free memory that it does
            // not own.
            CFTLayoutGuideline g;
            QVERIFY(!element.AddLayoutGuideline(&g, side));
            element.DeleteLayoutGuidelines(side);
            element.SendToFront(side, false, c.get());
            // The size query answers for a missing side too, with 118 on a new element.
            QCOMPARE(element.getDocumentSizeX(side), 118.0);
        }
        QVERIFY(element.isEmpty());
        QVERIFY(!element.isInPool(c.get()));
    }

    // The list runs from back to front, so its last entry is the frontmost. A step swaps
    // neighbours: moving 2 towards the front in 1, 2, 3, 4 gives 1, 3, 2, 4, and moving 3 towards
    // the back gives the same order.
    void zOrder_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<double>("moved");
        QTest::addColumn<QList<double>>("order");
        QTest::newRow("front from the middle") << "SendToFront" << 2.0 << QList<double>({1, 3, 4, 2});
        QTest::newRow("back from the middle") << "SendToBack" << 3.0 << QList<double>({3, 1, 2, 4});
        QTest::newRow("step to front") << "StepToFront" << 2.0 << QList<double>({1, 3, 2, 4});
        QTest::newRow("step to front: the last stays") << "StepToFront" << 4.0 << QList<double>({1, 2, 3, 4});
        QTest::newRow("step to back") << "StepToBack" << 3.0 << QList<double>({1, 3, 2, 4});
        QTest::newRow("step to back: the first stays") << "StepToBack" << 1.0 << QList<double>({1, 2, 3, 4});
    }
    void zOrder()
    {
        QFETCH(QString, operation);
        QFETCH(double, moved);
        QFETCH(QList<double>, order);
        CFTCDDocument element;
        for (double x : {1, 2, 3, 4})
            element.AddObject(placedShape(x), 0, false);
        // The shapes are added in the order of their x values, so the shape with x = 2 is at index
        // 1.
        CFTComponent* c = element.GetComponents(0, false)[size_t(moved) - 1];
        // The final branch takes every other name, so a new operation in the table needs its own
        // branch here.
        if (operation == "SendToFront")
            element.SendToFront(0, false, c);
        else if (operation == "SendToBack")
            element.SendToBack(0, false, c);
        else if (operation == "StepToFront")
            element.StepToFront(0, false, c);
        else
            element.StepToBack(0, false, c);
        QCOMPARE(originsX(element.GetComponents(0, false)), order);
    }

    void turnedSideExchangesWidthAndHeight()
    {
        CFTCDDocument element;
        element.setSize(200, 100);
        // Orientation 1 turns only this side: side 0 and the call without an index still report
        // the 200 x 100 set on the element.
        auto side = std::make_unique<CFTACoreDoc::ftSide>();
        side->setPageOrientation(1);
        // The element takes the side over and answers with its index, 1 after the side it started
        // with.
        QCOMPARE(element.addSide(std::move(side)), 1);
        QCOMPARE(element.getDocumentSizeX(0), 200.0);
        QCOMPARE(element.getDocumentSizeX(1), 100.0);
        QCOMPARE(element.getDocumentSizeY(1), 200.0);
        QCOMPARE(element.getDocumentSizeX(), 200.0);
    }

    void boundsOfLists()
    {
        std::vector<CFTComponent*> none;
        double l = 0, t = 0, r = 0, b = 0;
        CFTACoreDoc::GetBoundForComponents(&l, &t, &r, &b, none);
        // With nothing to measure, the starting values remain: minimum at 1e6 and maximum at -1e6.
        // A right edge below the left one therefore means an empty list.
        QCOMPARE(QList<double>({l, t, r, b}), QList<double>({1e6, 1e6, -1e6, -1e6}));
        CFTACoreDoc::GetSelectionRectForComponents(&l, &t, &r, &b, none);
        // The last two values are a width and a height here, not edges, hence -1e6 - 1e6 = -2e6.
        QCOMPARE(QList<double>({l, t, r, b}), QList<double>({1e6, 1e6, -2e6, -2e6}));
        std::unique_ptr<CFTComponent> a(placedShape(10, 20, 30, 40)), c(placedShape(50, 5, 10, 10));
        CFTACoreDoc::GetBoundForComponents(&l, &t, &r, &b, {a.get(), c.get()});
        // The shapes span 10 to 40 by 20 to 60 and 50 to 60 by 5 to 15, so the union runs from
        // (10, 5) to (60, 60). As a selection rectangle the same area is 50 wide and 55 high.
        QCOMPARE(QList<double>({l, t, r, b}), QList<double>({10, 5, 60, 60}));
        CFTACoreDoc::GetSelectionRectForComponents(&l, &t, &r, &b, {a.get(), c.get()});
        QCOMPARE(QList<double>({l, t, r, b}), QList<double>({10, 5, 50, 55}));

        // A linked text bounds all its frames, and selects with its selected ones.
        CFTTextExt text;
        CFTTextBlock* first = nullptr;
        text.pushTextBlock(CFTTextExt::kAfterLast, 100, 100, 50, 40, &first);
        text.pushTextBlock(CFTTextExt::kAfterLast, 300, 200, 50, 40);
        // Clears whatever selection the pushes left, so that exactly the first frame is selected.
        text.deselectAll();
        text.selectTextBlock(first);
        CFTACoreDoc::GetBoundForComponents(&l, &t, &r, &b, {&text});
        // The union of both frames: 300 + 50 = 350 on the right and 200 + 40 = 240 at the bottom.
        // The selection rectangle below covers the first frame alone.
        QCOMPARE(QList<double>({l, t, r, b}), QList<double>({100, 100, 350, 240}));
        CFTACoreDoc::GetSelectionRectForComponents(&l, &t, &r, &b, {&text});
        QCOMPARE(QList<double>({l, t, r, b}), QList<double>({100, 100, 50, 40}));
    }

    void componentListArchive()
    {
        CDDArchive archive(true);
        std::vector<CFTComponent*> empty;
        QVERIFY(CFTACoreDoc::SerializeComponents(archive, &empty, false));
        // An empty list writes no key at all, so reading has to take a missing key as an empty
        // list and not as a failure.
        QVERIFY(!archive.objectForKey("Components").isValid());
        // SerializeComponents writes or reads according to this flag, so the same archive can be
        // read back.
        archive.m_bStoring = false;
        QVERIFY(CFTACoreDoc::SerializeComponents(archive, &empty, false));
        QVERIFY(empty.empty());

        CFTCDDocument element;
        element.AddObject(placedShape(1), 0, false);
        element.AddObject(placedShape(2), 0, false);
        CDDArchive written(true);
        QVERIFY(CFTACoreDoc::SerializeComponents(written, element.GetComponentsPtr(0, false), false));
        // An unreadable item is skipped; the others are read and the answer is false.
        QVariantList items = written.objectForKey("Components").toList();
        // The bad item goes between two good ones, so finding 2 afterwards shows that reading went
        // on past it.
        items.insert(1, QVariantMap{{"Class ID", "No Such Class"}});
        CDDArchive reading(false);
        reading.Attach(QVariantMap{{"Components", items}});
        CFTCDDocument other;
        // False does not mean that nothing was read: the good items are already in the list, and
        // here the other element owns them.
        QVERIFY(!CFTACoreDoc::SerializeComponents(reading, other.GetComponentsPtr(0, true), false));
        QCOMPARE(originsX(other.GetComponents(0, true)), QList<double>({1, 2}));
    }

    void cloneHoldsNewEqualObjects()
    {
        CFTCDDocument element;
        element.AddObject(placedShape(1), 0, true);
        element.AddObject(placedShape(2), 0, false);
        element.AddLayoutGuideline(new CFTLayoutGuideline(kGuidelineVertical, 40), 0);
        element.getSide(0)->setNote(QStringLiteral("note"));
        element.getSide(0)->setPageOrientation(1);
        // The caller owns the clone, and the clone has its own components and guidelines; sharing
        // them with the original would free them twice.
        std::unique_ptr<CFTACoreDoc::ftSide> copy(element.getSide(0)->clone());
        QCOMPARE(originsX(copy->backList), QList<double>({1}));
        QCOMPARE(originsX(copy->frontList), QList<double>({2}));
        QVERIFY(copy->frontList.front() != element.GetComponents(0, false).front());
        QCOMPARE(copy->guidelines.size(), size_t(1));
        QVERIFY(copy->guidelines.front() != element.GetLayoutGuidelines(0).front());
        QCOMPARE(copy->guidelines.front()->getPosition(), 40.0);
        QCOMPARE(copy->guidelines.front()->getType(), kGuidelineVertical);
        QCOMPARE(copy->getNote(), CDDString(QStringLiteral("note")));
        QCOMPARE(copy->getPageOrientation(), 1);
    }

    void pageFieldsHearTheirSide()
    {
        CFTCDDocument element;
        // With the side the element starts with, these make three, so a field on index 1 shows
        // page 2 of 3.
        element.addSide(std::make_unique<CFTACoreDoc::ftSide>());
        element.addSide(std::make_unique<CFTACoreDoc::ftSide>());
        auto* field = new CFTSmartField(0, 0, nullptr, textCategory(CFTSmartField::kPageNumber));
        field->SetDataFormat(QStringLiteral("#P of #C"));
        // The format is set first; adding the field to a side is what tells it the page and the
        // count.
        element.AddObject(field, 1, false);
        QCOMPARE(field->GetString(), QStringLiteral("2 of 3"));
        QCOMPARE(field->GetValue().value1, 2);
        QCOMPARE(field->GetValue().value2, 3);
    }

    void dateFieldsReadTheClock()
    {
        const QDateTime now(QDate(2024, 3, 5), QTime(10, 30));
        // The clock is shared by all documents, so a test that replaces it must put it back.
        CFTACoreDoc::setClock([now] { return now; });
        CFTCDDocument element;
        auto* field = new CFTSmartField(0, 0, nullptr, textCategory(CFTSmartField::kDate));
        field->SetDataFormat(QStringLiteral("%Y-%m-%d"));
        element.AddObject(field, 0, true);
        // Restored before the checks, because a failing QCOMPARE leaves the function at once and
        // would leave the fixed time in place for later tests. The field still shows the fixed
        // date, so it took the time when it was added.
        CFTACoreDoc::setClock({});
        QCOMPARE(field->GetString(), QStringLiteral("2024-03-05"));
        QCOMPARE(field->GetValue().type, int(CDDVariant::kObject));
    }

    void printSeriesStepsCountersOfSideZero()
    {
        CFTCDDocument element;
        auto* front = new CFTCounterField(0, 0, nullptr);
        auto* back = new CFTCounterField(0, 0, nullptr);
        auto* elsewhere = new CFTCounterField(0, 0, nullptr);
        element.AddObject(front, 0, false);
        element.AddObject(back, 0, true);
        element.addSide(std::make_unique<CFTACoreDoc::ftSide>());
        element.AddObject(elsewhere, 1, false);
        element.resetObjects();
        // resetObjects comes first, then the value for the print, and clearObjects ends the
        // series. Both lists of side 0 follow the value, while the counter on side 1 keeps a
        // different text.
        element.setValueObjects(2);
        QCOMPARE(front->GetString(), back->GetString());
        QVERIFY(front->GetString() != elsewhere->GetString());
        element.clearObjects();
    }
};

SW_TEST(TestDesignElement)
#include "tst_designelement.moc"
