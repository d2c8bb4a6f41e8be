// Cursors by kind: drawn once, with the hot spots the editing tools aim with.
#include "TestSupport.h"
#include "foundation/CAEnvironment.h"

#include <QCursor>
#include <QImage>
#include <QPixmap>

// Checks the cursor that CAEnvironment hands out for each kind number. Thirteen kinds are bitmaps,
// compared by hot spot, size and drawing, while 6, 7 and unknown numbers give system shapes.
// Cursors come back by reference, and comparing addresses shows that repeated calls return the
// same object.
class TestCursors : public QObject
{
    Q_OBJECT
private slots:
    void drawnCursors_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QPoint>("hotSpot");
        // Kinds 6 and 7 are left out because they are system cursors. The two arrays pair by
        // index, so index 10 gives kind 12 the spot (11, 4); the loop's 13 must match both
        // lengths.
        const int kinds[] = {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 14};
        const QPoint spots[] = {{7, 7}, {7, 7}, {7, 7}, {7, 7},  {5, 6}, {6, 6}, {5, 6},
                                {5, 6}, {0, 0}, {0, 0}, {11, 4}, {4, 4}, {6, 6}};
        for (int i = 0; i < 13; ++i)
            QTest::addRow("kind %d", kinds[i]) << kinds[i] << spots[i];
    }
    void drawnCursors()
    {
        QFETCH(int, kind);
        QFETCH(QPoint, hotSpot);
        const QCursor& cursor = CAEnvironment::cursorFromType(kind);
        QCOMPARE(&CAEnvironment::cursorFromType(kind), &cursor);
        QCOMPARE(cursor.shape(), Qt::BitmapCursor);
        QCOMPARE(cursor.hotSpot(), hotSpot);
        const QImage image = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(16, 16));
        int black = 0;
        // Counts pixels that are both nearly opaque and dark, so a blank or all-white image fails.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                black += qAlpha(image.pixel(x, y)) > 200 && qGray(image.pixel(x, y)) < 64;
        QVERIFY2(black >= 8, "the cursor shows a drawing");
        // Distinct drawings: no two kinds share an image.
        for (int other : {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 14})
            if (other != kind)
                QVERIFY(CAEnvironment::cursorFromType(other).pixmap().toImage() != cursor.pixmap().toImage());
    }

    void systemCursors()
    {
        QCOMPARE(CAEnvironment::cursorFromType(6).shape(), Qt::IBeamCursor);
        QCOMPARE(CAEnvironment::cursorFromType(7).shape(), Qt::ArrowCursor);
        // Unknown numbers must share the arrow object itself, not just its shape.
        QCOMPARE(&CAEnvironment::cursorFromType(99), &CAEnvironment::cursorFromType(7));
        QCOMPARE(&CAEnvironment::cursorFromType(15), &CAEnvironment::cursorFromType(7));
        QCOMPARE(&CAEnvironment::cursorFromType(-1), &CAEnvironment::cursorFromType(7));
    }
};

SW_TEST(TestCursors)
#include "tst_cursors.moc"
