// The size of the text an import preview drags: what the drop target is decides
// the frame, the type size, the picture's scale and the grab point.
#include "TestSupport.h"
#include "import/DragTextSizing.h"

class TestDragTextSizing : public QObject
{
    Q_OBJECT
private slots:
    // In the canvas rows, text taller than the default frame is shrunk by frame height / text
    // height, and the grab point is the centre of the resulting size.
    void sizing_data()
    {
        QTest::addColumn<bool>("responderIsView");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("defaultHeight"); // < 0: the responder is no canvas
        QTest::addColumn<QSizeF>("content");
        QTest::addColumn<double>("fontSize");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QPointF>("grab");

        // The preview is 300 × 200; the mouse went down at (40, 25).
        QTest::newRow("no view answers: the preview's size, the press point")
            << false << 2.0 << 100.0 << QSizeF(500, 400) << 10.0 << QSizeF(300, 200) << 1.0
            << QPointF(40, 25);
        // The default height of -1 leaves the request's field unset. The content size is then
        // ignored and the preview keeps 300 × 200, but the zoom still applies and the grab point
        // moves to the centre, (150, 100).
        QTest::newRow("a view other than the canvas: its zoom, the centre")
            << true << 2.0 << -1.0 << QSizeF(500, 400) << 10.0 << QSizeF(300, 200) << 2.0
            << QPointF(150, 100);
        QTest::newRow("text lower than the default frame keeps its height")
            << true << 1.0 << 100.0 << QSizeF(320, 60) << 10.0 << QSizeF(320, 60) << 1.0 << QPointF(160, 30);
        // The factor is 100 / 200 = 0.5: the type goes from 10 to 5 points, the width from 320 to
        // 160, and the height is that of the default frame.
        QTest::newRow("text twice too tall: 5-point type, half the width")
            << true << 1.0 << 100.0 << QSizeF(320, 200) << 5.0 << QSizeF(160, 100) << 1.0 << QPointF(80, 50);
        // The factor 100 / 400 would give 2.5-point type, but 4 points is the floor. The width
        // follows the type actually used, 320 × 4 / 10 = 128, while the height is still limited to
        // 100.
        QTest::newRow("text four times too tall: 4 points and 0.4 of the width")
            << true << 1.5 << 100.0 << QSizeF(320, 400) << 4.0 << QSizeF(128, 100) << 1.5 << QPointF(64, 50);
        // The limit itself counts as fitting, so nothing shrinks.
        QTest::newRow("exactly the default height") << true << 1.0 << 100.0 << QSizeF(320, 100) << 10.0
                                                    << QSizeF(320, 100) << 1.0 << QPointF(160, 50);
    }
    void sizing()
    {
        QFETCH(bool, responderIsView);
        QFETCH(double, zoom);
        QFETCH(double, defaultHeight);
        QFETCH(QSizeF, content);
        QFETCH(double, fontSize);
        QFETCH(QSizeF, size);
        QFETCH(double, scale);
        QFETCH(QPointF, grab);
        DragTextSizingRequest request;
        request.viewSize = QSizeF(300, 200);
        request.pressPoint = QPointF(40, 25);
        request.responderIsView = responderIsView;
        request.zoom = zoom;
        // Assigned only for a canvas; otherwise the field stays as a fresh request has it, which
        // is how "no canvas" is told apart from a height.
        if (defaultHeight >= 0)
            request.defaultFrameHeight = defaultHeight;
        request.contentWidth = content.width();
        request.contentHeight = content.height();
        const DragTextSizing sizing = dragTextSizing(request);
        QCOMPARE(sizing.fontSize, fontSize);
        QCOMPARE(sizing.size, size);
        QCOMPARE(sizing.scale, scale);
        QCOMPARE(sizing.grabPoint, grab);
    }

    // The picture is the dragged size times the zoom, with neither side above 1024 and the
    // proportions kept.
    void pictureSize_data()
    {
        QTest::addColumn<QSizeF>("content");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QSize>("picture");
        QTest::newRow("small") << QSizeF(320, 60) << 1.0 << QSize(320, 60);
        QTest::newRow("zoomed") << QSizeF(320, 60) << 2.0 << QSize(640, 120);
        // 16000 × 400 is scaled by 1024 / 16000 = 0.064, and the height of 25.6 rounds to 26.
        QTest::newRow("long lines at a high zoom") << QSizeF(4000, 100) << 4.0 << QSize(1024, 26);
        QTest::newRow("tall") << QSizeF(100, 100) << 20.0 << QSize(1024, 1024);
    }
    void pictureSize()
    {
        QFETCH(QSizeF, content);
        QFETCH(double, zoom);
        QFETCH(QSize, picture);
        DragTextSizingRequest request;
        request.viewSize = QSizeF(300, 200);
        request.responderIsView = true;
        request.zoom = zoom;
        // Taller than any content in the rows, so the text itself never shrinks and the picture
        // depends on zoom and limit alone.
        request.defaultFrameHeight = 200;
        request.contentWidth = content.width();
        request.contentHeight = content.height();
        QCOMPARE(dragTextSizing(request).pictureSize, picture);
    }
};

SW_TEST(TestDragTextSizing)
#include "tst_dragtextsizing.moc"
