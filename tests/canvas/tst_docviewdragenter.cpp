// A drag entering the canvas, as the window system delivers it: refused as it enters, a drag
// reaches the canvas no more. A colour, which lands only on a component, is taken over a bare
// spot too, so that it can go on to the component it is dropped on.
#include "CanvasFixture.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QMimeData>

class TestDocViewDragEnter : public QObject
{
    Q_OBJECT

private slots:
    void colourCrossesABareSpotToTheBox_data()
    {
        QTest::addColumn<QPointF>("enter"); // where the drag enters, in the element's points
        QTest::addColumn<bool>("offered");  // the canvas offers a drop there
        QTest::newRow("entering over a bare spot") << QPointF(300, 250) << false;
        QTest::newRow("entering over the box") << QPointF(100, 70) << true;
    }
    void colourCrossesABareSpotToTheBox()
    {
        QFETCH(QPointF, enter);
        QFETCH(bool, offered);
        CanvasFixture f(kDocumentDVDCover, QSizeF(400, 300));
        CFTFilledBasicShape* box = f.addShape(QRectF(50, 50, 100, 40), Qt::white);
        QMimeData data;
        data.setColorData(QColor(Qt::blue));
        const auto at = [&f](const QPointF& point) { return f.canvas->pointToWidget().map(point); };
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;

        QDragEnterEvent entering(at(enter).toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(f.canvas, &entering);
        QVERIFY(entering.isAccepted());
        QDragMoveEvent there(at(enter).toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(f.canvas, &there);
        QCOMPARE(there.isAccepted(), offered);
        QDragMoveEvent over(at(QPointF(100, 70)).toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(f.canvas, &over);
        QVERIFY(over.isAccepted());
        QDropEvent dropped(at(QPointF(100, 70)), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(f.canvas, &dropped);
        QCOMPARE(box->GetFillColor()->toQColor(), QColor(Qt::blue));
    }

    // Anything else the canvas takes nowhere is refused as it enters.
    void whatTheCanvasTakesNowhereIsRefused()
    {
        CanvasFixture f(kDocumentDVDCover, QSizeF(400, 300));
        QMimeData data;
        data.setData(QStringLiteral("application/x-unknown"), QByteArray("?"));
        QDragEnterEvent entering(f.canvas->pointToWidget().map(QPointF(300, 250)).toPoint(), Qt::CopyAction,
                                 &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(f.canvas, &entering);
        QVERIFY(!entering.isAccepted());
    }
};

SW_TEST(TestDocViewDragEnter)
#include "tst_docviewdragenter.moc"
