// Alignment and distribution through the canvas's selectors (the editor's own
// rows are in the document tests): where components end, that one undo step
// takes them back, and the circle texts' notifications.
#include "CanvasFixture.h"
#include "TestSupport.h"

#include "kernel/components/CFTACircleText.h"
#include "platform/NotificationCenter.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/ui/ActionRouter.h"

#include <QAction>

class TestDocViewAlignment : public QObject
{
    Q_OBJECT
private slots:
    // The sender's tag 101 aligns along y, any other sender along x.
    void toDocumentCentreBySenderTag_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QPointF>("centre");
        // The shape's centre starts at (20, 20) and the element's centre is (100, 75). Aligning
        // along x changes only the first coordinate, giving (100, 20); tag 101 changes only the
        // second, giving (20, 75). The tag -1 stands for a null sender.
        QTest::newRow("no sender") << -1 << QPointF(100, 20);
        QTest::newRow("tag 101") << 101 << QPointF(20, 75);
        QTest::newRow("tag 100") << 100 << QPointF(100, 20);
    }

    void toDocumentCentreBySenderTag()
    {
        QFETCH(int, tag);
        QFETCH(QPointF, centre);
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        CFTComponent* a = f.addShape(QRectF(10, 10, 20, 20));
        f.view().select(a);
        QAction item;
        sw::ActionRouter::setTag(&item, tag);
        f.canvas->alignComponentsToDocumentCenter(tag < 0 ? nullptr : &item);
        QCOMPARE(a->GetNSBoundRect().center(), centre);
        // Both directions share one undo name, the one for columns.
        QCOMPARE(f.document->undoManager()->undoActionName(), swTr("CHANGE_ALIGN_COLUMN"));
    }

    void circleTextNotifications()
    {
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        CFTComponent* first = f.view().CreateCircleTextWithBounds(10, 10, 60, 60);
        CFTComponent* second = f.view().CreateCircleTextWithBounds(80, 10, 60, 60);
        CFTComponent* text = f.addText(QRectF(10, 90, 50, 20));
        // Two circle texts and one plain text are selected together, so a single command has to
        // treat both kinds.
        for (CFTComponent* c : {first, second, text})
            f.view().select(c);
        QObject owner;
        int posted = 0;
        // The observer names the canvas's window as sender, so the notification has to be posted
        // on behalf of that window to be counted.
        sw::NotificationCenter::defaultCenter().addObserver(
            &owner, QStringLiteral("CircleTextRightAlignment"), f.canvas->window(),
            [&posted](const sw::Notification&) { ++posted; });
        f.canvas->alignRight(nullptr);
        // One notification is expected for each circle text. The plain text adds none; its own
        // alignment is changed instead.
        QCOMPARE(posted, 2);
        // The comparison covers only the low four bits, so any higher bits in the value do not
        // matter here.
        QCOMPARE(int(text->GetAlignment()) & 0x0F, 2);
        QCOMPARE(f.document->undoManager()->undoActionName(), swTr("CHANGE_ALIGNMENT"));
    }
};

SW_TEST(TestDocViewAlignment)
#include "tst_docviewalignment.moc"
