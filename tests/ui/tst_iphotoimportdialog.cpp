// The photo-album import sheet over a library written under the temporary
// HOME: the library read on the loader, shared pictures listed once, an import
// with nothing selected, clicks and rubber bands on the painted grid, the
// column rule on real resizes, the tree's icons, and thumbnails read once
// while scrolling a 300-picture album.
#include "DialogScript.h"
#include "MouseEvents.h"
#include "PhotoAlbumFixture.h"
#include "TestSupport.h"
#include "catalogues/CiPhoto.h"
#include "catalogues/CiPhotoImportModel.h"
#include "import/BackgroundLoader.h"
#include "import/ui/CCDiPhotoImportDialog.h"
#include "import/ui/CiPhotoCatalogForDialog.h"
#include "import/ui/ImportSheetDelegate.h"
#include "platform/picture/ImageRegistry.h"
#include "platform/picture/ThumbnailCache.h"

#include <QMainWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSemaphore>
#include <QTreeWidget>

using sw::test::sendMouse;

namespace {

// Records the code the sheet ends with. The result starts at -1, so a sheet that never reported
// its end cannot pass for one that ended with 1.
class AlbumDelegate : public ImportSheetDelegate
{
public:
    void directoryImportSheetDidEnd(QWidget*, int code, CCDImportDialogController*) override
    {
        result = code;
        ++ends;
    }
    int result = -1;
    int ends = 0;
};

// Searches the whole tree, nested albums included, by exact text in the first column. The first
// match wins when names repeat, and an unknown name gives nullptr, so callers check before they
// dereference.
QTreeWidgetItem* itemNamed(QTreeWidget* tree, const QString& name)
{
    const QList<QTreeWidgetItem*> found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// QIcon has no equality operator, so icons are compared by what they draw. Rendering both at 16 by
// 16 and converting to one format lets the QImage comparison look at pixels alone.
QImage iconPixels(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

// A record without a title adds an empty string, so positions in the result still match positions
// in the records.
QStringList titles(const QVariantList& records)
{
    QStringList out;
    for (const QVariant& record : records)
        out.append(record.toMap().value("Title").toString());
    return out;
}

} // namespace

class TestIPhotoImportDialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<CCDiPhotoImportDialog> m_sheet;

    // The sheet owns these widgets. They are looked up by object name at each call, so the names
    // here must match those the sheet gives them.
    QTreeWidget* tree() const { return m_sheet->findChild<QTreeWidget*>("_albumOutlineView"); }
    QScrollArea* scrollView() const { return m_sheet->findChild<QScrollArea*>("m_scrollView"); }
    CiPhotoCatalogForDialog* grid() const { return m_sheet->catalog(); }

    // Replaces the album selection. A failed QVERIFY2 returns from this helper only, so the
    // calling test runs on with whatever was selected up to then.
    void showAlbums(const QStringList& names)
    {
        tree()->clearSelection();
        for (const QString& name : names) {
            QTreeWidgetItem* item = itemNamed(tree(), name);
            QVERIFY2(item, qPrintable(name));
            item->setSelected(true);
        }
    }

    // Grows or shrinks the sheet until the grid's view is that wide.
    void setViewWidth(int width)
    {
        // The sheet is resized by the amount the viewport is off: a 760 wide sheet with a 500 wide
        // viewport goes to 740 for a target of 480. Layout or a scroll bar can shift the viewport
        // again, hence up to four tries, with events processed between them so the new size is in
        // force when measured.
        for (int attempt = 0; attempt < 4 && scrollView()->viewport()->width() != width; ++attempt) {
            m_sheet->resize(m_sheet->width() + width - scrollView()->viewport()->width(), m_sheet->height());
            QCoreApplication::processEvents();
        }
        QCOMPARE(scrollView()->viewport()->width(), width);
    }

private slots:
    void initTestCase()
    {
        // The fixture has to be on disk before the sheet loads. Deleting the shared catalogue next
        // keeps an instance made earlier from carrying over into these tests.
        QVERIFY(sw::test::writePhotoAlbumFixture());
        sw::CiPhoto::deleteSharedInstance();
        m_sheet = std::make_unique<CCDiPhotoImportDialog>();
        QVERIFY(!m_sheet->isImported());
        m_sheet->loadDataFromiPhoto();
        // The load finishes later, through the event loop, so the state is polled rather than
        // checked once. The tests below share this one loaded sheet and choose their own albums
        // first where they depend on them.
        QTRY_VERIFY(m_sheet->isImported());
        m_sheet->resize(760, 520);
        m_sheet->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_sheet.get()));
    }
    void cleanupTestCase()
    {
        // The sheet goes before the shared catalogue, so it is never alive while the catalogue is
        // deleted.
        m_sheet.reset();
        sw::CiPhoto::deleteSharedInstance();
    }

    // The assistant asks for the view each time it lays out its import page: the view stays put.
    void viewStaysWhereItIsPut()
    {
        // A sheet of its own, so moving the view about does not disturb the shared one.
        CCDiPhotoImportDialog sheet;
        QWidget* view = sheet.getView();
        QWidget* home = view->parentWidget();
        QVERIFY(home);
        QCOMPARE(sheet.getView(), view);
        QCOMPARE(view->parentWidget(), home);

        QWidget assistantPage;
        view->setParent(&assistantPage);
        assistantPage.show();
        // Changing a widget's parent hides it, so the view has to be shown again explicitly.
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(&assistantPage));
        QCOMPARE(sheet.getView(), view);
        QCOMPARE(view->parentWidget(), &assistantPage);
        QVERIFY(view->isVisible());
        // Handed back before the page goes out of scope, since the page would otherwise delete the
        // view as its own child.
        view->setParent(home);
    }

    // Relies on running before any test that changes the shared sheet's albums. Qt Test runs the
    // slots in the order they are declared.
    void firstAlbumShownAfterLoading()
    {
        QCOMPARE(tree()->selectedItems().size(), 1);
        QCOMPARE(tree()->selectedItems().first()->text(0), QString("Library"));
        QCOMPARE(grid()->numberOfImages(), 500);
        QVERIFY(itemNamed(tree(), "Beach"));
        QCOMPARE(itemNamed(tree(), "Beach")->parent(), itemNamed(tree(), "Trips"));
    }

    void sharedPicturesListedOnceWithTheFirstAlbum()
    {
        showAlbums({"Beach", "Hills"});
        // 15 is the count after pictures found in both albums are merged. Index 5 must still carry
        // Beach's name, while index 10 comes from the part credited to Hills.
        QCOMPARE(grid()->numberOfImages(), 15);
        const QVariantList records = m_sheet->getData();
        QCOMPARE(records.size(), 15);
        QCOMPARE(records.at(5).toMap().value("Album Name").toString(), QString("Beach"));
        QCOMPARE(records.at(10).toMap().value("Album Name").toString(), QString("Hills"));
        QCOMPARE(titles(records).first(), QString("Picture 0"));
    }

    void importWithNothingSelectedTakesTheFirst400()
    {
        showAlbums({"Library"});
        grid()->deselectAllCells();
        DialogScript script;
        // The answer is prepared first, because the sheet call below returns only after the sheet
        // has ended; the delegate's result is read straight after it.
        script.answer("iPhotoImportDialog", 1);
        AlbumDelegate delegate;
        QMainWindow window;
        m_sheet->beginSheetModalForWindow(&window, &delegate);
        QCOMPARE(delegate.result, 1);
        const QVariantList records = m_sheet->getData();
        QCOMPARE(records.size(), 400);
        QCOMPARE(titles(records).last(), QString("Picture 399"));
        QCOMPARE(m_sheet->getArtWorks().size(), 400);
        // The limit of 400 applies to the records and artworks, not to the keys, which still cover
        // all 500 pictures. The fallback must also leave the model's selection empty.
        QCOMPARE(m_sheet->selectedImageKeys().size(), 500);
        QVERIFY(m_sheet->model().selectedCells().isEmpty());
    }

    void clickSelectsWhetherDrawnOrNot()
    {
        showAlbums({"Library"});
        scrollView()->verticalScrollBar()->setValue(0);
        // A cell far below the view has never been drawn; a click on it counts.
        const QPoint far(75 + 150, 168 * 150 + 80);
        QTest::mouseClick(grid(), Qt::LeftButton, {}, QPoint(75, 80));
        QTest::mouseClick(grid(), Qt::LeftButton, Qt::ControlModifier, far);
        // The far point is x 225, in the second column, and y 25280, which is 80 points into row
        // 150. With three columns that is cell 451, still inside the 500 pictures.
        const QList<int> expected{0, 150 * grid()->numberOfColumns() + 1};
        QCOMPARE(m_sheet->model().selectedCells(), expected);
        QCOMPARE(titles(m_sheet->getData()),
                 QStringList({"Picture 0", QString("Picture %1").arg(expected.last())}));
    }

    // The first row starts at x 470, right of the columns that end at 450. It expects no cells
    // even though the band then sweeps across several.
    void rubberBand_data()
    {
        QTest::addColumn<QPointF>("start");
        QTest::addColumn<QPointF>("end");
        QTest::addColumn<QList<int>>("cells");
        // The view is 480 wide: three columns of 150 and 30 points beside them.
        QTest::newRow("from between the cells") << QPointF(470, 20) << QPointF(20, 200) << QList<int>();
        // Cells are 150 by 168, so the corner (160, 200) lies in the second column and second row.
        // The band touches columns 0 and 1 of both rows: 0 and 1, then 3 and 4.
        QTest::newRow("over two rows") << QPointF(20, 20) << QPointF(160, 200) << QList<int>({0, 1, 3, 4});
        QTest::newRow("one cell") << QPointF(20, 20) << QPointF(140, 160) << QList<int>({0});
    }
    void rubberBand()
    {
        QFETCH(QPointF, start);
        QFETCH(QPointF, end);
        QFETCH(QList<int>, cells);
        setViewWidth(480);
        showAlbums({"Beach"});
        QCOMPARE(grid()->numberOfColumns(), 3);
        sendMouse(grid(), QEvent::MouseButtonPress, start);
        // The midpoint comes first so the band has to grow. In the two-row case (90, 110) is still
        // in cell 0, and the last move brings in the other three.
        sendMouse(grid(), QEvent::MouseMove, (start + end) / 2);
        sendMouse(grid(), QEvent::MouseMove, end);
        QVERIFY(!grid()->getSelectionBoxRect().isEmpty());
        // Grabbed before the release, which clears the band but must keep the cells it chose.
        const QImage during = grid()->grab().toImage();
        QCOMPARE(m_sheet->model().selectedCells(), cells);
        sendMouse(grid(), QEvent::MouseButtonRelease, end);
        QVERIFY(grid()->getSelectionBoxRect().isNull());
        QCOMPARE(m_sheet->model().selectedCells(), cells);
        // The band is drawn while it lasts: a white top edge.
        const QPoint corner = QPointF(std::min(start.x(), end.x()), std::min(start.y(), end.y())).toPoint();
        // One pixel row either side of the corner is accepted for the edge, and the sample sits 10
        // pixels in from the left. The image is indexed with widget coordinates, which holds at a
        // device pixel ratio of 1.
        bool edge = false;
        for (int y = corner.y() - 1; y <= corner.y() + 1; ++y)
            edge = edge || during.pixel(corner.x() + 10, y) == qRgb(255, 255, 255);
        QVERIFY(edge);
    }

    void cellDrawsPictureShadowAndCaption()
    {
        setViewWidth(480);
        showAlbums({"Beach"});
        const QImage cell = grid()->grab().toImage().copy(0, 0, 150, 168);
        // The 40 by 30 thumbnail fills the picture area's width, centred.
        const QRgb picture = QColor(Qt::darkCyan).rgb();
        // Pixel 6 is picture and pixel 4 is not, so the picture is about 140 wide around x 75. At
        // 40 to 30 that makes it about 105 high, leaving background at the top and room for the
        // caption from row 134.
        QCOMPARE(cell.pixel(75, 77), picture);
        QCOMPARE(cell.pixel(6, 77), picture);
        QVERIFY(cell.pixel(4, 77) != picture);
        // A shadow darker than the background just outside the picture.
        QVERIFY(qGray(cell.pixel(3, 77)) < qGray(cell.pixel(75, 3)));
        // The caption below the picture.
        int dark = 0;
        for (int y = 134; y < 160; ++y)
            for (int x = 0; x < 150; ++x)
                dark += qGray(cell.pixel(x, y)) < 128;
        // More than 20 dark pixels are asked for, so a few stray ones do not count as text.
        QVERIFY(dark > 20);
    }

    void selectedCellRinged()
    {
        setViewWidth(480);
        showAlbums({"Beach"});
        // Choosing the album again must leave no cell selected; a ring already on cell 0 would
        // make the two grabs alike.
        const QImage before = grid()->grab().toImage();
        QTest::mouseClick(grid(), Qt::LeftButton, {}, QPoint(75, 80));
        QCOMPARE(m_sheet->model().selectedCells(), QList<int>({0}));
        const QImage after = grid()->grab().toImage();
        // The ring is blue around the picture; the neighbour is unchanged.
        QVERIFY(before.copy(0, 0, 150, 168) != after.copy(0, 0, 150, 168));
        QCOMPARE(before.copy(150, 0, 150, 168), after.copy(150, 0, 150, 168));
        // The match is exact, so at least one pixel must carry the pure ring colour, not a blend
        // with what lies beneath.
        const QRgb ring = QColor::fromRgbF(0.27, 0.41, 0.93).rgb();
        bool ringed = false;
        for (int y = 0; y < 168 && !ringed; ++y)
            for (int x = 0; x < 150 && !ringed; ++x)
                ringed = after.pixel(x, y) == ring;
        QVERIFY(ringed);
    }

    // Each row begins at 400, so the outcome does not depend on the width an earlier test left
    // behind.
    void columnsFollowTheWidth_data()
    {
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<int>("columns");
        QTest::newRow("400 to 460") << QList<int>({400, 460}) << 3;
        QTest::newRow("400 to 510") << QList<int>({400, 510}) << 4;
        QTest::newRow("510 back to 400") << QList<int>({400, 510, 400}) << 2;
    }
    void columnsFollowTheWidth()
    {
        QFETCH(QList<int>, widths);
        QFETCH(int, columns);
        showAlbums({"Library"});
        for (const int width : widths)
            setViewWidth(width);
        QCOMPARE(grid()->numberOfColumns(), columns);
        // Every column inside the view: cells narrow when the rule gives more than fit.
        QCOMPARE(grid()->width(), widths.last());
        // Rows are rounded up: 500 pictures in 4 columns give 503 / 4 = 125 rows, 21000 points
        // high.
        QCOMPARE(grid()->height(), (500 + columns - 1) / columns * 168);
        // At 510 with 4 columns the pitch is 127, so the click lands at x 503, in cell 3. At 460
        // with 3 columns it stays 150 and the click is at 445, in cell 2.
        const int pitch = std::min(150, widths.last() / columns);
        grid()->deselectAllCells();
        QTest::mouseClick(grid(), Qt::LeftButton, {}, QPoint(columns * pitch - 5, 80));
        QCOMPARE(m_sheet->model().selectedCells(), QList<int>({columns - 1}));
    }

    // Ctrl+A in the grid chooses every picture shown.
    void selectAllKey()
    {
        showAlbums({"Beach"});
        QTest::mouseClick(grid(), Qt::LeftButton, {}, QPoint(75, 80));
        QCOMPARE(m_sheet->model().selectedCells(), QList<int>({0}));
        QTest::keySequence(grid(), QKeySequence::SelectAll);
        QList<int> all;
        for (int i = 0; i < grid()->numberOfImages(); ++i)
            all.append(i);
        // With a single picture the click alone would already satisfy the comparison below.
        QVERIFY(all.size() > 1);
        QCOMPARE(m_sheet->model().selectedCells(), all);
    }

    void iconsByAlbumType_data()
    {
        QTest::addColumn<QString>("album");
        QTest::addColumn<QString>("icon");
        QTest::newRow("no type") << "Library"
                                 << "library";
        QTest::newRow("Special Month") << "Hills"
                                       << "Cal";
        QTest::newRow("Special Roll") << "Big"
                                      << "roll";
        QTest::newRow("Folder") << "Trips"
                                << "folder";
        QTest::newRow("any other type") << "Beach"
                                        << "album";
    }
    void iconsByAlbumType()
    {
        QFETCH(QString, album);
        QFETCH(QString, icon);
        QTreeWidgetItem* item = itemNamed(tree(), album);
        QVERIFY(item);
        const QString path = sw::ImageRegistry::bundledImagePath(icon);
        // An empty path would give a null icon, and two null images compare equal, so a missing
        // icon would go unnoticed.
        QVERIFY(!path.isEmpty());
        QCOMPARE(iconPixels(item->icon(0)), iconPixels(QIcon(path)));
    }

    void scrollingReadsEachThumbnailOnce()
    {
        setViewWidth(480);
        showAlbums({"Big"});
        QCOMPARE(grid()->numberOfImages(), 300);
        // Thumbnails cached by earlier painting would hide reads. The counter is then compared
        // with its value at this point, not with zero.
        sw::ThumbnailCache::shared().clear();
        const int before = sw::ThumbnailCache::shared().fileReads();
        QScrollBar* bar = scrollView()->verticalScrollBar();
        // The second pass goes over the same positions and must be served from the cache. setValue
        // clamps the values that run past the maximum.
        for (int pass = 0; pass < 2; ++pass)
            for (int value = 0; value <= bar->maximum() + bar->singleStep(); value += bar->singleStep() * 7) {
                bar->setValue(value);
                // Paints at once. Queued updates would be merged, and the positions in between
                // might never be drawn.
                scrollView()->viewport()->repaint();
            }
        // Fewer than 300 would mean a picture was never drawn, more that one was read again.
        QCOMPARE(sw::ThumbnailCache::shared().fileReads() - before, 300);
    }

    void reloadKeepsTheTreeUsable()
    {
        m_sheet->updateSource();
        QTRY_COMPARE(tree()->selectedItems().size(), 1);
        // The scrolling test leaves Big chosen with its 300 pictures, so in a full run this count
        // shows that the whole library is back.
        QTRY_COMPARE(grid()->numberOfImages(), 500);
    }

    void reloadButtonReadsTheLibraryAgain()
    {
        // The library on disk does not change, so the wait below relies on a new read giving a
        // different albumsTree value, not different contents.
        const auto before = sw::CiPhoto::sharedInstance().albumsTree();
        showAlbums({"Beach"});
        auto* update = m_sheet->findChild<QPushButton*>("_btnUpdateSource");
        QVERIFY(update && update->isVisible());
        QTest::mouseClick(update, Qt::LeftButton);
        QTRY_VERIFY(sw::CiPhoto::sharedInstance().albumsTree() != before);
        // The read's end shows the first album again.
        QTRY_COMPARE(tree()->selectedItems().value(0) ? tree()->selectedItems().first()->text(0) : QString(),
                     QString("Library"));
        QTRY_COMPARE(grid()->numberOfImages(), 500);
    }

    void windowUpdateFollowsAnotherSheetsRead()
    {
        showAlbums({"Beach", "Big"});
        // A mark on the row tells whether the tree was built again.
        constexpr int kMark = Qt::UserRole + 7;
        // Rebuilding creates new items without this data, so the mark survives only while the old
        // rows do. Items are looked up by name each time, because pointers to the old ones would
        // dangle after a rebuild.
        itemNamed(tree(), "Beach")->setData(0, kMark, true);
        // The same library: the tree stays as it is.
        m_sheet->windowDidUpdate(m_sheet.get());
        QVERIFY(itemNamed(tree(), "Beach")->data(0, kMark).toBool());

        // Another sheet reads the library again: the tree is rebuilt with the same rows chosen.
        CCDiPhotoImportDialog other;
        other.loadDataFromiPhoto();
        QTRY_VERIFY(other.isImported());
        // The other sheet's read alone leaves this tree untouched; the rebuild comes with the
        // window update that follows.
        QVERIFY(itemNamed(tree(), "Beach")->data(0, kMark).toBool());
        m_sheet->windowDidUpdate(m_sheet.get());
        QVERIFY(!itemNamed(tree(), "Beach")->data(0, kMark).isValid());
        QStringList chosen;
        for (const QTreeWidgetItem* item : tree()->selectedItems())
            chosen.append(item->text(0));
        // selectedItems promises no useful order, so the names are sorted before comparing.
        chosen.sort();
        QCOMPARE(chosen, QStringList({"Beach", "Big"}));
        QCOMPARE(grid()->numberOfImages(), 310);
    }

    // Another sheet's read under way delays this sheet's, and never drops it.
    void aReadUnderWayDelaysTheLibrary()
    {
        QObject other;
        // Starts at zero, so the job launched below blocks its worker until something releases it.
        QSemaphore goOn;
        // Covers an early return from a failed check, which would otherwise leave the worker
        // waiting on a semaphore being destroyed. Declared after the semaphore, the guard runs
        // before it goes; the extra release on the normal path does no harm.
        const auto releaseWorker = qScopeGuard([&goOn] { goOn.release(); });
        BackgroundLoader::shared().launch(&other, [&goOn](const auto&) {
            goOn.acquire();
            return BackgroundLoader::Delivery();
        });
        CCDiPhotoImportDialog sheet;
        // Asked for while the first job still holds the loader, so the request has to wait its
        // turn and still be carried out.
        sheet.loadDataFromiPhoto();
        goOn.release();
        QTRY_VERIFY(sheet.isImported());
        QVERIFY(sheet.findChild<QTreeWidget*>("_albumOutlineView")->topLevelItemCount() > 0);
        // The job refers to the local semaphore, so the test waits for the loader to be idle
        // before its locals are destroyed.
        QTRY_VERIFY(!BackgroundLoader::shared().isProgressLaunching());
    }
};

SW_TEST(TestIPhotoImportDialog)
#include "tst_iphotoimportdialog.moc"
