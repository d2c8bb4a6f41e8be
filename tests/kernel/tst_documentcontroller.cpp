// The document's list of design elements: adding and deleting with the
// released list, ownership at the end, and the "Quiverbox Pages" archive.
#include "TestSupport.h"
#include "foundation/CDDArchive.h"
#include "kernel/components/CFTFilledBasicShape.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/document/CFTCDDocumentController.h"

#include <memory>

namespace {

// Counts its deletions, so a test sees that the controller freed it.
class CountedElement : public CFTCDDocument
{
public:
    // The counter is borrowed and written by the destructor, so it must outlive the controller
    // that deletes the element.
    explicit CountedElement(int* deleted) : deleted(deleted) {}
    ~CountedElement() override { ++*deleted; }
    int* deleted;
};

} // namespace

class TestDocumentController : public QObject
{
    Q_OBJECT
private slots:
    void addingTwiceKeepsOneCopy()
    {
        CFTCDDocumentController controller;
        auto* a = new CFTCDDocument;
        // The answer is the index of the new entry, or -1 when nothing was added, both for an
        // element already in the list and for null.
        QCOMPARE(controller.AddDocument(a), 0);
        QCOMPARE(controller.AddDocument(a), -1);
        QCOMPARE(controller.AddDocument(nullptr), -1);
        QCOMPARE(controller.count(), 1);
    }

    void deleteIndices_data()
    {
        QTest::addColumn<int>("deleted");
        QTest::addColumn<int>("answer");
        // The answer is the index before the deleted one, held at 0: deleting 2 gives 1, deleting
        // 1 gives 0, and deleting 0 gives 0 too. An element that is not in the list gives -1.
        QTest::newRow("A") << 0 << 0;
        QTest::newRow("B") << 1 << 0;
        QTest::newRow("C") << 2 << 1;
        QTest::newRow("never added") << 3 << -1;
    }
    void deleteIndices()
    {
        QFETCH(int, deleted);
        QFETCH(int, answer);
        CFTCDDocumentController controller;
        CFTCDDocument* elements[3];
        // Creates the element, keeps its pointer and adds it in one expression; the reference in
        // the loop is what writes to the array.
        for (auto*& element : elements)
            controller.AddDocument(element = new CFTCDDocument);
        // Lives on the stack, which works because it is never added and so never belongs to the
        // controller.
        CFTCDDocument stranger;
        CFTACoreDoc* target = deleted < 3 ? elements[deleted] : &stranger;
        // Points at the last of three elements. Deleting leaves this index alone, so with two
        // elements left it is past the end and currentElement() is null.
        controller.m_currentIndex = 2;
        QCOMPARE(controller.DeleteDocument(target), answer);
        QCOMPARE(controller.count(), answer < 0 ? 3 : 2);
        QCOMPARE(controller.isReleased(target), answer >= 0);
        QCOMPARE(controller.m_currentIndex, 2u);
        if (answer >= 0)
            QCOMPARE(controller.currentElement(), nullptr); // the caller corrects the index
    }

    void deletedElementComesBackAtTheEnd()
    {
        CFTCDDocumentController controller;
        auto* a = new CFTCDDocument;
        auto* b = new CFTCDDocument;
        controller.AddDocument(a);
        controller.AddDocument(b);
        controller.AddDocument(new CFTCDDocument);
        controller.DeleteDocument(b);
        // With b gone from the middle, the other two hold indices 0 and 1, so b returns at 2 and
        // leaves the released list.
        QCOMPARE(controller.AddDocument(b), 2);
        QCOMPARE(controller.elementAt(2), b);
        QVERIFY(!controller.isReleased(b));
        // An index past either end gives null.
        QCOMPARE(controller.elementAt(3), nullptr);
        QCOMPARE(controller.elementAt(-1), nullptr);
    }

    void controllerDeletesListedAndReleasedElements()
    {
        // Declared outside the block, since the controller's destructor raises it at the closing
        // brace.
        int deleted = 0;
        {
            CFTCDDocumentController controller;
            controller.AddDocument(new CountedElement(&deleted));
            auto* released = new CountedElement(&deleted);
            controller.AddDocument(released);
            controller.DeleteDocument(released);
        }
        QCOMPARE(deleted, 2);
    }

    void pagesReadBackInOrder()
    {
        CFTCDDocumentController controller;
        for (double width : {100.0, 200.0}) {
            auto* element = new CFTCDDocument;
            element->setSize(width, 50);
            // The shape's x is a tenth of the page width, 10 or 20, and so tells later which page
            // its component was read into.
            element->AddObject(new CFTFilledBasicShape(width / 10, 1, 2, 3, nullptr), 0, false);
            controller.AddDocument(element);
        }
        CDDArchive archive(true);
        QVERIFY(controller.Serialize(archive));
        // Switching the same archive from storing to reading lets it be read back without a copy.
        archive.m_bStoring = false;

        CFTCDDocumentController read;
        read.AddDocument(new CFTCDDocument); // reading appends behind what is there
        QVERIFY(read.Serialize(archive));
        QCOMPARE(read.count(), 3);
        QCOMPARE(read.elementAt(1)->getWidth(), 100.0);
        QCOMPARE(read.elementAt(2)->getWidth(), 200.0);
        QCOMPARE(read.elementAt(2)->GetComponents(0, false).front()->GetOriginX(), 20.0);
    }

    void archiveWithoutPagesAddsNothing_data()
    {
        QTest::addColumn<QVariantMap>("dictionary");
        QTest::newRow("no key") << QVariantMap{};
        QTest::newRow("not an array") << QVariantMap{{"Quiverbox Pages", "text"}};
    }
    void archiveWithoutPagesAddsNothing()
    {
        QFETCH(QVariantMap, dictionary);
        CDDArchive archive(false);
        archive.Attach(dictionary);
        CFTCDDocumentController controller;
        // A missing or unusable page list counts as success: the answer is true and the list stays
        // empty.
        QVERIFY(controller.Serialize(archive));
        QCOMPARE(controller.count(), 0);
    }

    void brokenSecondPageStopsTheReading()
    {
        CFTCDDocument page;
        CDDArchive one(true);
        page.Serialize(one);
        const QVariantMap record = one.Dettach();
        CDDArchive archive(false);
        archive.Attach(
            QVariantMap{{"Quiverbox Pages", QVariantList{record, QStringLiteral("not a record"), record}}});
        CFTCDDocumentController controller;
        // The first record is read and kept, the text in second place fails the call, and the good
        // third record is not reached: the count is 1.
        QVERIFY(!controller.Serialize(archive));
        QCOMPARE(controller.count(), 1);
    }
};

SW_TEST(TestDocumentController)
#include "tst_documentcontroller.moc"
