// The small views and cells of the window and the import sheets: the list
// delegate with a picture at its left, the view that remembers the size asked
// of it, the browser item that carries an icon without drawing it.
#include "TestSupport.h"
#include "platform/picture/Image.h"
#include "views/CCDImageAndTextCell.h"
#include "views/CCDImportDialogView.h"
#include "views/CCDMinSizeView.h"
#include "views/CCDTextImageCell.h"

#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QStandardItemModel>

// Exercises the window's small views and cells, partly as plain geometry and partly through real
// widgets. The picture and text frames are first checked as pure functions, and the delegate test
// then uses the same frame function to find the picture in a grabbed list view. The remaining
// tests cover the size view's record of what was asked against what it took, an icon kept out of
// the decoration role, and a view that paints nothing.
class TestWindowCells : public QObject
{
    Q_OBJECT

    static QPixmap square(int side, const QColor& colour)
    {
        // A new pixmap's contents are undefined until it is filled.
        QPixmap pixmap(side, side);
        pixmap.fill(colour);
        return pixmap;
    }

private slots:
    void imageFrames_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QRect>("imageFrame");
        QTest::addColumn<QRect>("textFrame");
        // Down means towards the bottom edge: the spare height is 21 - 16 = 5, and its half, 2.5,
        // becomes 3, so y is 23. The text starts where the picture ends, at 10 + 3 + 16 = 29, and
        // keeps 100 - 19 = 81 of the width.
        QTest::newRow("centred, odd room rounds down")
            << QRect(10, 20, 100, 21) << QSize(16, 16) << QRect(13, 23, 16, 16) << QRect(29, 20, 81, 21);
        // The spare height is 10 - 14 = -4, so the picture starts 2 above the cell and is not
        // shrunk to fit.
        QTest::newRow("taller picture")
            << QRect(0, 0, 50, 10) << QSize(8, 14) << QRect(3, -2, 8, 14) << QRect(11, 0, 39, 10);
        // A default QSize is invalid, with -1 for each side. It must count as no picture, leaving
        // the text just the inset: x 3, width 50 - 3 = 47.
        QTest::newRow("no picture") << QRect(0, 0, 50, 10) << QSize() << QRect() << QRect(3, 0, 47, 10);
    }
    void imageFrames()
    {
        QFETCH(QRect, frame);
        QFETCH(QSize, image);
        QFETCH(QRect, imageFrame);
        QFETCH(QRect, textFrame);
        QCOMPARE(CCDImageAndTextCell::imageFrameForCellFrame(frame, image), imageFrame);
        QCOMPARE(CCDImageAndTextCell::textFrameForCellFrame(frame, image), textFrame);
    }

    void delegateDrawsPictureThenText()
    {
        QStandardItemModel model;
        auto* withPicture = new QStandardItem(QStringLiteral("Pictures"));
        withPicture->setData(square(16, Qt::red), Qt::DecorationRole);
        model.appendRow(withPicture);
        model.appendRow(new QStandardItem(QStringLiteral("Pictures"))); // the same text, no picture
        QListView view;
        // The view does not take ownership in setItemDelegate, so the delegate gets it as its
        // parent to be deleted along with it.
        auto* delegate = new CCDImageAndTextCell(&view);
        view.setItemDelegate(delegate);
        view.setModel(&model);
        view.resize(200, 100);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        QStyleOptionViewItem option;
        option.initFrom(&view);
        option.decorationSize = QSize(16, 16);
        // Both rows hold the same text, so any difference in width between the two hints comes
        // from the picture.
        const QSize plain = delegate->sizeHint(option, model.index(1, 0));
        const QSize pictured = delegate->sizeHint(option, model.index(0, 0));
        QVERIFY(pictured.height() >= 16);

        const QRect row = view.visualRect(model.index(0, 0));
        const QImage image = view.viewport()->grab().toImage();
        // Frames are in logical points but the grabbed image is in device pixels, so each sampled
        // point is multiplied by this ratio.
        const qreal ratio = image.devicePixelRatio();
        const QRect picture = CCDImageAndTextCell::imageFrameForCellFrame(row, QSize(16, 16));
        const QRgb inside = image.pixel((QPointF(picture.center()) * ratio).toPoint());
        QCOMPARE(QColor(inside), QColor(Qt::red));
        // Nothing red left of the picture's 3-point inset.
        QVERIFY(QColor(image.pixel((QPointF(row.x() + 1, picture.center().y()) * ratio).toPoint())) !=
                QColor(Qt::red));
        // The picture widens the cell by its own width: both have the 3-point inset.
        QCOMPARE(pictured.width() - plain.width(), 16);

        // The editor takes the text part only.
        QLineEdit editor;
        // The earlier option carries the whole view's rectangle; the editor has to be placed
        // within the row.
        QStyleOptionViewItem at = option;
        at.rect = row;
        delegate->updateEditorGeometry(&editor, at, model.index(0, 0));
        // 19 is the inset of 3 plus the picture's 16.
        QCOMPARE(editor.geometry().x(), row.x() + 19);
    }

    // The record drops the fraction towards zero, so 300.7 becomes 300 and -5.5 becomes -5, and it
    // keeps values under the minimum. The size taken is held to at least 100 by 50.
    void minSizeView_data()
    {
        QTest::addColumn<QSizeF>("asked");
        QTest::addColumn<QSize>("recorded");
        QTest::addColumn<QSize>("taken");
        QTest::newRow("large") << QSizeF(300.7, 200.2) << QSize(300, 200) << QSize(300, 200);
        QTest::newRow("below the minimum") << QSizeF(40.9, 10) << QSize(40, 10) << QSize(100, 50);
        QTest::newRow("negative") << QSizeF(-5.5, -1) << QSize(-5, -1) << QSize(100, 50);
    }
    void minSizeView()
    {
        QFETCH(QSizeF, asked);
        QFETCH(QSize, recorded);
        QFETCH(QSize, taken);
        CCDMinSizeView view;
        view.setFrameSize(asked);
        QCOMPARE(QSize(view.requestedWidth(), view.requestedHeight()), recorded);
        QCOMPARE(view.size(), taken);
        // A whole frame is taken as asked, below the minimum too, and recorded the same way.
        view.setFrame(QRectF(QPointF(3, 4), QSizeF(40.5, 20)));
        // The geometry follows the rounding of QRectF::toRect, while the recorded width of 40.5
        // loses its fraction and is 40.
        QCOMPARE(view.geometry(), QRectF(3, 4, 40.5, 20).toRect());
        QCOMPARE(QSize(view.requestedWidth(), view.requestedHeight()), QSize(40, 20));
        // The negative row would give a negative width here, so it is raised to 1. Width varies by
        // row, so only the height, 60.5 recorded as 60, and the position are checked.
        view.setFrame(QRectF(QPointF(3, 4), QSizeF(std::max(asked.width(), 1.0), 60.5)));
        QCOMPARE(view.requestedHeight(), 60);
        QCOMPARE(view.pos(), QPoint(3, 4));
    }

    void textImageCellKeepsItsIconOutOfDrawing()
    {
        CCDTextImageCell cell(QStringLiteral("Track 1"));
        QVERIFY(!cell.iconPicture());
        QImage pixels(4, 4, QImage::Format_ARGB32);
        pixels.fill(Qt::blue);
        const auto icon = sw::Image::fromBitmap(pixels);
        cell.setIcon(icon);
        QCOMPARE(cell.iconPicture(), icon);
        // Views and delegates ask for an item's picture through this role, so an invalid value
        // keeps the icon from being drawn.
        QVERIFY(!cell.data(Qt::DecorationRole).isValid());
        QCOMPARE(cell.text(), QStringLiteral("Track 1"));
    }

    void importDialogViewDrawsNothingOfItsOwn()
    {
        CCDImportDialogView view;
        view.resize(40, 30);
        QImage image(view.size(), QImage::Format_ARGB32);
        image.fill(Qt::green);
        // Without DrawWindowBackground, green can be replaced only by painting of the view's own
        // or of a child.
        view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        QCOMPARE(QColor(image.pixel(20, 15)), QColor(Qt::green));
    }
};

SW_TEST(TestWindowCells)
#include "tst_windowcells.moc"
