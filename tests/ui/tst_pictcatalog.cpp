// The thumbnail grid as the user meets it: columns following the width, refills
// that leave no gaps, ready-made pictures' names, what clicks send and drags
// carry, and loading that decodes only the cells in view (plus a row) while
// painting never touches a file.
#include "CatalogueTesting.h"
#include "MouseEvents.h"
#include "TestSupport.h"
#include "catalogues/CCThumbnailLoader.h"
#include "catalogues/ui/CCDDocumentCatalog.h"
#include "foundation/CAEnvironment.h"
#include "platform/PasteboardTypes.h"
#include "platform/picture/Image.h"
#include "platform/picture/ImageRegistry.h"
#include "views/CCPictCatalog.h"

#include <QApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using sw::CCPictCatalog;

namespace {

// Stands in for the target of a grid's action. It counts the calls, so a test can tell one send
// from none or from two.
class Receiver : public QObject
{
    Q_OBJECT
public:
    int sent = 0;
    // Invokable so that it can be called by name through the meta-object; the test sets the action
    // as "replaceImage:".
    Q_INVOKABLE void replaceImage(QObject*) { ++sent; }
};

// One entry as changeBySearch takes it: name is a path relative to the folder passed beside the
// list, and an empty hint leaves the caption to the grid.
QVariantMap item(const QString& name, const QString& hint = QString())
{
    return {{QStringLiteral("name"), name}, {QStringLiteral("hint"), hint}};
}

// The middle of a cell in the grid's own coordinates, taken from cellFrame, so the mouse tests
// hold whatever the cell size or inset.
QPointF cellCentre(const CCPictCatalog& grid, int index)
{
    return grid.cellFrame(index).center();
}

} // namespace

// Every test row gets its own temporary folder, which holds a copy of the fixture library and any
// pictures the test writes beside it.
class TestPictCatalog : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

    QString library() const { return m_dir->filePath("BundleLibrary"); }
    QString clipArt() const { return library() + "/ClipArt/Images"; }

private slots:
    void init()
    {
        // Qt calls init before each test function and each data row, so no row sees the files
        // another one wrote.
        m_dir = std::make_unique<QTemporaryDir>();
        // A copy, because the shape test writes into the library folder and the fixture itself has
        // to stay as it is.
        sw::test::copyTree(QStringLiteral(SW_CLIPART_FIXTURE) + "/BundleLibrary", library());
        // Only bundleLibrary is replaced; the other roots keep the values they had.
        CAEnvironment::Roots roots = CAEnvironment::roots();
        roots.bundleLibrary = library();
        CAEnvironment::setRoots(roots);
    }
    void cleanup()
    {
        // The roots go back first, so the environment does not point at the folder once the next
        // line has deleted it.
        CAEnvironment::resetRoots();
        m_dir.reset();
    }

    // A column takes 77 points, a 74-point cell and a 3-point gap. The plain rows fit by width
    // alone, while the live rows also depend on the direction: shrinking may only take columns
    // away, growing may only add them.
    void columnsFollowTheWidth_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("oldWidth");
        QTest::addColumn<bool>("live");
        QTest::addColumn<int>("startColumns"); // set by a plain fit to startColumns * 77 first
        QTest::addColumn<int>("columns");
        QTest::newRow("100 growing from 90: remainder 23 is no column") << 100.0 << 90.0 << false << 1 << 1;
        // One column leaves 120 - 77 = 43 points, enough here for a second one that the edge cuts,
        // where the 23 points of the row above are not.
        QTest::newRow("120 growing") << 120.0 << 90.0 << false << 1 << 2;
        // Narrower than one cell, and still one column: the count does not fall to zero.
        QTest::newRow("50") << 50.0 << 0.0 << false << 3 << 1;
        // 300 points have room for three whole columns (231), yet the grid stays at the two it
        // started with because it is shrinking.
        QTest::newRow("live shrink never adds") << 300.0 << 310.0 << true << 2 << 2;
        QTest::newRow("live shrink removes") << 160.0 << 240.0 << true << 3 << 2;
        // 80 points hold a single column, but a growing grid keeps its three.
        QTest::newRow("live growth never removes") << 80.0 << 70.0 << true << 3 << 3;
        // Five columns take 385 points; the 15 left over add no sixth.
        QTest::newRow("live growth adds") << 400.0 << 160.0 << true << 2 << 5;
    }
    void columnsFollowTheWidth()
    {
        QFETCH(double, width);
        QFETCH(double, oldWidth);
        QFETCH(bool, live);
        QFETCH(int, startColumns);
        QFETCH(int, columns);
        for (int i = 0; i < 7; ++i)
            sw::test::writeTestFile(m_dir->filePath(QStringLiteral("p%1.png").arg(i)),
                                    sw::test::pngBytes({8, 8}, Qt::red));
        CCPictCatalog grid;
        // Sets the starting column count while the grid is empty. The live rows depend on it, as
        // their result is measured against the columns already there.
        grid.fitMatrixWithSize({startColumns * 77.0, 100}, {0, 0}, false);
        QVariantList items;
        for (int i = 0; i < 7; ++i)
            items.append(item(QStringLiteral("p%1.png").arg(i)));
        grid.changeBySearch(items, m_dir->path());
        // Refits a filled grid, so the pictures must flow into new rows. The width comes back as
        // given, not rounded to whole columns.
        QCOMPARE(grid.fitMatrixWithSize({width, 100}, {oldWidth, 100}, live), width);
        QCOMPARE(grid.model().columns(), columns);
        // The cells flow into the new rows, each moved 2.5 points in; the frame is 2.5 points larger.
        const int rows = (7 + columns - 1) / columns;
        // Rounded up: seven pictures in 3 columns make (7 + 2) / 3 = 3 rows, in 5 columns 11 / 5 =
        // 2.
        QCOMPARE(grid.model().rows(), rows);
        // The first cell of the second row. It exists in each data row, since seven pictures
        // outnumber the widest case of five columns.
        QCOMPARE(grid.cellFrame(columns), QRectF(2.5, 93 + 2.5, 74, 90));
        // The last row has no gap below it, hence the 3 taken off: three rows give 279 - 3 + 2.5 =
        // 278.5, which is 279 whole pixels.
        QCOMPARE(grid.height(), int(std::ceil(rows * 93 - 3 + 2.5)));
        // Cell 0 spans 2.5 to 76.5 across, so this point is just inside its right edge and the
        // next one just outside its left.
        QCOMPARE(grid.cellAtPoint({2.5 + 73.9, 2.5}), 0);
        QCOMPARE(grid.cellAtPoint({2.4, 10}), -1);
    }

    // Both plated grids, the thumbnails' and the collages': every cell moved 2.5 points right and
    // down, a hit looked up 2.5 points back, the grid 2.5 points larger than its cells.
    void cellsStandTwoAndAHalfPointsIn_data()
    {
        QTest::addColumn<bool>("documents");
        QTest::newRow("thumbnail grid") << false;
        QTest::newRow("document grid") << true;
    }
    void cellsStandTwoAndAHalfPointsIn()
    {
        QFETCH(bool, documents);
        QVariantList items;
        for (int i = 0; i < 3; ++i) {
            const QString name = QStringLiteral("p%1.png").arg(i);
            sw::test::writeTestFile(m_dir->filePath(name), sw::test::pngBytes({8, 8}, Qt::red));
            items.append(item(name));
        }
        CCPictCatalog thumbnails;
        sw::CCDDocumentCatalog collages;
        QWidget* grid = documents ? static_cast<QWidget*>(&collages) : &thumbnails;
        // These two lambdas put the same questions to whichever grid the row names, so one set of
        // numbers checks both classes.
        const auto frame = [&](int index) {
            return documents ? collages.cellFrame(index) : thumbnails.cellFrame(index);
        };
        const auto hit = [&](QPointF at) {
            return documents ? collages.cellAtPoint(at) : thumbnails.cellAtPoint(at);
        };
        if (documents) {
            collages.changeBySearch(items, m_dir->path());
        } else {
            // The thumbnail grid is fitted to two columns to match the document grid, which is
            // expected to have two without a fit.
            thumbnails.fitMatrixWithSize({2 * 77.0, 100}, {0, 0}, false);
            thumbnails.changeBySearch(items, m_dir->path());
        }
        QCOMPARE(frame(0), QRectF(2.5, 2.5, 74, 90));
        QCOMPARE(frame(2), QRectF(2.5, 93 + 2.5, 74, 90));
        // The probes lie 0.1 point to either side of an edge. Cell 0 ends at 76.5 across and 92.5
        // down, and cell 1 starts at 2.5 + 77 = 79.5, so 76.6 falls in the gap and 79.6 hits cell
        // 1.
        QCOMPARE(hit({2.6, 2.6}), 0);
        QCOMPARE(hit({2.4, 2.6}), -1);
        QCOMPARE(hit({2.6, 2.4}), -1);
        QCOMPARE(hit({76.4, 92.4}), 0);
        QCOMPARE(hit({76.6, 50}), -1);
        QCOMPARE(hit({79.6, 2.6}), 1);
        // Two rows of two columns: 151 by 183 points of cells, and 2.5 more, in whole pixels.
        QCOMPARE(grid->size(), QSize(154, 186));
    }

    void missingFilesLeaveNoGap()
    {
        sw::test::writeTestFile(m_dir->filePath("a.png"), sw::test::pngBytes({8, 8}, Qt::red));
        sw::test::writeTestFile(m_dir->filePath("c.png"), sw::test::pngBytes({8, 8}, Qt::blue));
        CCPictCatalog grid;
        // b.png is never written. Its entry is dropped together with its hint, and c.png moves up
        // from the third place to the second.
        grid.changeBySearch({item("a.png"), item("b.png", "gone"), item("c.png", "Sea")}, m_dir->path());
        QCOMPARE(grid.imagesCount(), 2);
        QCOMPARE(grid.model().cellAt(1).imageRef, "PREFIX_FILE" + m_dir->filePath("c.png"));
        // With no hint given, the caption is the file's name without its extension.
        QCOMPARE(grid.model().cellAt(0).imageHint, QStringLiteral("a"));
        QCOMPARE(grid.model().cellAt(1).imageHint, QStringLiteral("Sea"));
        QCOMPARE(grid.getImages().size(), 2);
        // An empty list leaves nothing.
        grid.changeBySearch({}, m_dir->path());
        QCOMPARE(grid.imagesCount(), 0);
        QCOMPARE(grid.model().rows(), 0);
    }

    void readyMadePicturesAreNumbered()
    {
        QList<std::shared_ptr<sw::Image>> pictures;
        QVariantList items;
        for (int i = 0; i < 3; ++i) {
            // The list shares each picture with the entry, so the names the grid gives can be read
            // back from the same objects.
            pictures.append(sw::Image::fromData(sw::test::pngBytes({10, 5}, Qt::green)));
            QVariantMap entry = item(QStringLiteral("X"));
            entry.insert(QStringLiteral("image"), QVariant::fromValue(pictures.last()));
            items.append(entry);
        }
        CCPictCatalog grid;
        // No file called X exists in the folder; an entry that brings its own image counts without
        // one. Repeated names get a number from the second on, which keeps them apart.
        grid.changeBySearch(items, m_dir->path());
        QCOMPARE(pictures[0]->name(), QStringLiteral("FULLSIZE_X"));
        QCOMPARE(pictures[1]->name(), QStringLiteral("FULLSIZE_X1"));
        QCOMPARE(pictures[2]->name(), QStringLiteral("FULLSIZE_X2"));
        QCOMPARE(grid.imagesCount(), 3);
    }

    void clicksSelectAndSend_data()
    {
        QTest::addColumn<bool>("placeholder");
        QTest::addColumn<bool>("selects");
        QTest::newRow("picture") << false << true;
        QTest::newRow("placeholder") << true << false;
    }
    void clicksSelectAndSend()
    {
        QFETCH(bool, placeholder);
        QFETCH(bool, selects);
        CCPictCatalog grid;
        Receiver receiver;
        grid.setTarget(&receiver);
        grid.setAction(QStringLiteral("replaceImage:"));
        if (placeholder) {
            // Makes cells that have no picture yet, as during a search. They must neither select,
            // send nor drag.
            grid.prepareMatrix(3);
        } else {
            grid.changeBySearch({item("Transportation/Red car.pdf")}, clipArt());
        }
        int dragged = 0;
        // Replaces the real drag, which would run its own event loop. The starter receives the
        // drag's data and has to delete it.
        grid.setDragStarter([&dragged](CCPictCatalog*, CCPictCatalog::Drag drag) {
            ++dragged;
            delete drag.data;
        });
        sw::test::sendMouse(&grid, QEvent::MouseButtonPress, cellCentre(grid, 0));
        sw::test::sendMouse(&grid, QEvent::MouseButtonRelease, cellCentre(grid, 0));
        QCOMPARE(grid.selectedIndex(), selects ? 0 : -1);
        QCOMPARE(receiver.sent, selects ? 1 : 0);
        // A press moved less than the drag distance is no drag; past it, one for a picture.
        const QPointF start = cellCentre(grid, 0);
        sw::test::sendMouse(&grid, QEvent::MouseButtonPress, start);
        sw::test::sendMouse(&grid, QEvent::MouseMove,
                            start + QPointF(QApplication::startDragDistance() - 1, 0));
        QCOMPARE(dragged, 0);
        sw::test::sendMouse(&grid, QEvent::MouseMove,
                            start + QPointF(QApplication::startDragDistance() + 1, 0));
        sw::test::sendMouse(&grid, QEvent::MouseButtonRelease,
                            start + QPointF(QApplication::startDragDistance() + 1, 0));
        QCOMPARE(dragged, selects ? 1 : 0);
        // Still one: the release that ends a drag must not send the action a second time.
        QCOMPARE(receiver.sent, selects ? 1 : 0);
    }

    void dragsCarryThePicture()
    {
        CCPictCatalog grid;
        grid.changeBySearch({item("Transportation/Red car.pdf"), item("Food/Red apple.pdf")}, clipArt());
        CCPictCatalog::Drag drag = grid.dragForCell(0);
        QVERIFY(drag.data);
        QFile pdf(clipArt() + "/Transportation/Red car.pdf");
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QCOMPARE(drag.data->data("application/pdf"), pdf.readAll());
        QCOMPARE(drag.data->data(sw::PasteboardTypes::mimeType(sw::PasteboardTypes::NamedImage)),
                 QByteArray("FULLSIZE_Transportation/Red car.pdf"));
        // The drag carries only a name under this type, so the picture has to be registered under
        // that same name for a receiver to find it.
        QVERIFY(sw::ImageRegistry::registeredImage("FULLSIZE_Transportation/Red car.pdf"));
        // A full-size picture drags a 196-point image of its aspect, half transparent.
        QCOMPARE(drag.image.width(), 196);
        QVERIFY(qAlpha(drag.image.toImage().pixel(drag.image.rect().center())) <= 128);
        delete drag.data;

        // Not by reference: the picture's data only.
        grid.setLoadByReference(false);
        // A second drag from the same grid, whose data the caller again owns and deletes.
        drag = grid.dragForCell(1);
        QVERIFY(drag.data);
        QVERIFY(!drag.data->hasFormat(sw::PasteboardTypes::mimeType(sw::PasteboardTypes::NamedImage)));
        QVERIFY(drag.data->hasFormat("application/pdf"));
        delete drag.data;
        // An empty cell drags nothing.
        QVERIFY(!grid.dragForCell(5).data);
    }

    void shapesOnlyFromTheShapeFolder_data()
    {
        QTest::addColumn<bool>("shapeFolder");
        QTest::newRow("the library's shape folder") << true;
        QTest::newRow("a user's folder named BasicShapes") << false;
    }
    void shapesOnlyFromTheShapeFolder()
    {
        QFETCH(bool, shapeFolder);
        // Both folders end in BasicShapes, so the name alone cannot decide; only the one inside
        // the library root counts.
        const QString folder = shapeFolder ? library() + "/BasicShapes" : m_dir->filePath("Mine/BasicShapes");
        sw::test::writeTestFile(folder + "/Star.png", sw::test::pngBytes({20, 20}, Qt::yellow));
        QStringList shapes;
        // The payload maker is static and serves every grid. This one notes each file it is asked
        // for and returns data that can be told from a plain picture's.
        CCPictCatalog::setShapePayload([&shapes](const QString& file, const QSizeF&) {
            shapes.append(file);
            CCPictCatalog::Drag drag;
            drag.data = new QMimeData;
            drag.data->setData(sw::PasteboardTypes::mimeType(sw::PasteboardTypes::ProductDocument), "shape");
            return drag;
        });
        CCPictCatalog grid;
        grid.changeBySearch({item("Star.png")}, folder);
        grid.resize(200, 200);
        // Painting is what asks for the thumbnail, so without this grab the wait below would have
        // nothing to wait for.
        grid.grab();
        QTRY_VERIFY(grid.model().cellAt(0).loaded);
        CCPictCatalog::Drag drag = grid.dragForCell(0);
        // Cleared before the checks that follow, since a failing one returns at once and the
        // callback refers to the local list.
        CCPictCatalog::setShapePayload({});
        QVERIFY(drag.data);
        QCOMPARE(drag.data->hasFormat(sw::PasteboardTypes::mimeType(sw::PasteboardTypes::ProductDocument)),
                 shapeFolder);
        QCOMPARE(shapes.size(), shapeFolder ? 1 : 0);
        delete drag.data;
    }

    void onlyVisibleCellsAreDecoded()
    {
        constexpr int kPictures = 10000;
        const QByteArray png = sw::test::pngBytes({16, 16}, Qt::red);
        QVariantList items;
        for (int i = 0; i < kPictures; ++i) {
            // Zero-padded to five digits, so the file name gives back the cell index: p00042 is
            // cell 42.
            const QString name = QStringLiteral("p%1.png").arg(i, 5, 10, QLatin1Char('0'));
            QVERIFY(sw::test::writeTestFile(m_dir->filePath("many/" + name), png));
            items.append(item(name));
        }
        QScrollArea area;
        area.resize(250, 400);
        auto* grid = new CCPictCatalog;
        grid->installInScrollArea(&area);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        // The row arithmetic below divides by 3 and relies on this.
        QCOMPARE(grid->model().columns(), 3);
        QSet<int> decoded;
        connect(&grid->loader(), &sw::CCThumbnailLoader::decoded, this,
                [&](const QString& key, const QImage&) {
                    decoded.insert(QFileInfo(key).completeBaseName().mid(1).toInt());
                });
        grid->changeBySearch(items, m_dir->filePath("many"));
        // Scrolls before any event is processed, so the cells at the top are not asked for. The
        // exact count further down depends on that.
        area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum() / 2);
        // Painting only draws and asks for loading later.
        area.viewport()->grab(); // the window, not the whole grid: 10,000 cells took minutes
        QCOMPARE(grid->decodeRequests(), 0);
        // Asks for at least one request as well as an idle loader, because the loader is also idle
        // before it has begun.
        QTRY_VERIFY(grid->decodeRequests() > 0 && grid->loader().waitingCount() == 0 &&
                    grid->loader().runningCount() == 0);
        QTest::qWait(20);
        const int top = area.verticalScrollBar()->value();
        // Rows from the one at the top edge to one past the bottom edge. With top 930 and a
        // 398-point view: 927.5 / 93 gives row 9, 1325.5 / 93 gives 14, plus one is 15, so 7 rows
        // and 21 cells.
        const int firstRow = int((top - 2.5) / 93);
        const int lastRow = int((top + area.viewport()->height() - 2.5) / 93) + 1;
        QVERIFY(!decoded.isEmpty());
        for (int index : std::as_const(decoded))
            QVERIFY2(index / 3 >= firstRow && index / 3 <= lastRow, qPrintable(QString::number(index)));
        // Equality, not just a range check: every cell of those rows must have been decoded, the
        // extra row included.
        QCOMPARE(decoded.size(), (lastRow - firstRow + 1) * 3);

        // What was decoded is shown without the files.
        QDir(m_dir->filePath("many")).removeRecursively();
        // The first cell of the second row in view, as the first row may be cut by the top edge.
        const int visible = firstRow * 3 + 3;
        const QPoint inside = grid->mapTo(area.viewport(), grid->cellFrame(visible).center().toPoint());
        const QImage shot = area.viewport()->grab().toImage();
        // The grabbed image is in device pixels, so the point is scaled to match.
        const QColor colour = shot.pixelColor(inside * shot.devicePixelRatio());
        QVERIFY2(colour.red() > 200 && colour.green() < 60, qPrintable(colour.name()));
    }

    void shownPicturesStayUnderTheBound()
    {
        const QByteArray png = sw::test::pngBytes({64, 64}, Qt::blue);
        QVariantList items;
        for (int i = 0; i < 600; ++i) {
            const QString name = QStringLiteral("p%1.png").arg(i);
            sw::test::writeTestFile(m_dir->filePath("some/" + name), png);
            items.append(item(name));
        }
        QScrollArea area;
        area.resize(250, 400);
        auto* grid = new CCPictCatalog;
        // Room for 40 pictures of 64 x 64 pixels at 4 bytes each, far below the 600 in the list,
        // so scrolling has to let earlier ones go.
        grid->setCacheBytes(64 * 64 * 4 * 40);
        grid->installInScrollArea(&area);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        grid->changeBySearch(items, m_dir->filePath("some"));
        QScrollBar* bar = area.verticalScrollBar();
        for (int value = 0; value <= bar->maximum(); value += 400) {
            bar->setValue(value);
            QTRY_VERIFY(grid->loader().waitingCount() == 0 && grid->loader().runningCount() == 0);
            // Lets results still queued reach the grid, so the bytes are counted with them in.
            QCoreApplication::processEvents();
            QVERIFY(grid->shownBytes() <= grid->cacheBytes());
        }
        // Without this, a grid that showed nothing would pass the bound at every stop.
        QVERIFY(grid->shownBytes() > 0);
    }
};

// The moc output is included last because it needs the full definitions of both Q_OBJECT classes,
// which exist only in this source file.
SW_TEST(TestPictCatalog)
#include "tst_pictcatalog.moc"
