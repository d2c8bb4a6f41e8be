// The thumbnail grid's cells: refills that leave no gaps for missing files,
// references by folder, ready-made pictures under numbered names, internet
// placeholders, and the column count that follows the width.
#include "CatalogueTesting.h"
#include "TestSupport.h"
#include "catalogues/CCPictGridModel.h"
#include "foundation/CAEnvironment.h"
#include "platform/picture/Image.h"
#include "platform/picture/ImageRegistry.h"

#include <QTemporaryDir>

using sw::CCPictGridModel;

namespace {

// One entry in the form changeBySearch takes; the default empty hint leaves it to the grid to
// derive one from the name.
QVariantMap item(const QString& name, const QString& hint = {})
{
    return {{"name", name}, {"hint", hint}};
}

// Lists the cells in index order with an empty string for an unused cell, so gaps and trailing
// cells show up in comparisons.
QStringList references(const CCPictGridModel& grid)
{
    QStringList result;
    for (int i = 0; i < grid.cellCount(); ++i)
        result.append(grid.cellAt(i).imageRef);
    return result;
}

} // namespace

// Each test works on real files in a temporary folder that serves as the bundle library, because
// the grid checks names against the disk and chooses the form of reference by folder. Tests fill a
// grid through changeBySearch, or through prepareForSearch and addSearchResult, and then read the
// cells back. A new grid has two columns, from which the expected row and cell counts follow.
class TestPictGridModel : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

    QString clipArt() const { return m_dir->filePath("BundleLibrary/ClipArt/Images"); }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // The bytes are no complete PDF: filling the grid needs the files to exist, not to be
        // readable pictures. Food/Gone.pdf is absent on purpose.
        for (const QString& name :
             QStringList{"Food/Apple.pdf", "Food/Pear.pdf", "Food/Plum.pdf", "Food/Pie.v2.pdf", "Food/.bin"})
            QVERIFY(sw::test::writeTestFile(clipArt() + "/" + name, "%PDF-1.4"));
        QVERIFY(
            sw::test::writeTestFile(m_dir->filePath("Mine/photo.png"), sw::test::pngBytes({4, 4}, Qt::red)));
        // Takes the present roots and changes one, so the others keep their values. The roots lie
        // outside this object, which is why cleanup has to reset them.
        CAEnvironment::Roots roots = CAEnvironment::roots();
        roots.bundleLibrary = m_dir->filePath("BundleLibrary");
        CAEnvironment::setRoots(roots);
    }
    void cleanup()
    {
        // Before the folder is deleted, so that no root points to a directory that is gone.
        CAEnvironment::resetRoots();
        m_dir.reset();
    }

    void columnsForWidth_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("oldWidth");
        QTest::addColumn<bool>("live");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("columns");
        // The remainders follow from 77 per column: 100 - 77 = 23 and 120 - 77 = 43. Growing adds
        // a column when more than half of one, 38.5, is left over.
        QTest::newRow("100 growing from 90: remainder 23 is not above 38.5")
            << 100.0 << 90.0 << false << 1 << 1;
        QTest::newRow("120 growing: remainder 43") << 120.0 << 90.0 << false << 1 << 2;
        // Shrinking uses four tenths of a column, 30.8, so 110 - 77 = 33 still earns a second
        // column; growing to the same width would not.
        QTest::newRow("110 shrinking: remainder 33 above 30.8") << 110.0 << 200.0 << false << 3 << 2;
        QTest::newRow("50") << 50.0 << 0.0 << false << 2 << 1;
        // The count never falls below one, even without width.
        QTest::newRow("nothing") << 0.0 << 0.0 << false << 2 << 1;
        // 300 holds three columns with 69 left over, which would make four at rest. While the
        // width is being dragged smaller, the present two stay.
        QTest::newRow("live shrink never adds") << 300.0 << 310.0 << true << 2 << 2;
        // 100 works out at one column, but a live growth keeps the present three.
        QTest::newRow("live growth never removes") << 100.0 << 90.0 << true << 3 << 3;
        QTest::newRow("live growth adds") << 400.0 << 90.0 << true << 2 << 5;
    }
    void columnsForWidth()
    {
        QFETCH(double, width);
        QFETCH(double, oldWidth);
        QFETCH(bool, live);
        QFETCH(int, current);
        QFETCH(int, columns);
        QCOMPARE(CCPictGridModel::columnsForWidth(width, oldWidth, live, current), columns);
    }

    void refill_data()
    {
        QTest::addColumn<QVariantList>("items");
        QTest::addColumn<bool>("inClipArt");
        QTest::addColumn<QStringList>("refs"); // "~" stands for the temporary folder
        // An empty hint gives the name less its extension, its folder kept.
        QTest::addColumn<QStringList>("hints");
        QTest::newRow("empty") << QVariantList() << true << QStringList() << QStringList();
        // Pear moves up into the second cell, and its empty hint becomes the name without ".pdf".
        QTest::newRow("missing file leaves no gap")
            << QVariantList{item("Food/Apple.pdf", "Apple"), item("Food/Gone.pdf", "Gone"),
                            item("Food/Pear.pdf")}
            << true << QStringList{"Food/Apple.pdf", "Food/Pear.pdf"} << QStringList{"Apple", "Food/Pear"};
        // Three pictures in two columns need two rows, so there is a fourth cell, and it must be
        // empty.
        QTest::newRow("odd count leaves the last cell empty")
            << QVariantList{item("Food/Apple.pdf"), item("Food/Pear.pdf"), item("Food/Plum.pdf")} << true
            << QStringList{"Food/Apple.pdf", "Food/Pear.pdf", "Food/Plum.pdf", ""}
            << QStringList{"Food/Apple", "Food/Pear", "Food/Plum", ""};
        QTest::newRow("only the last extension goes; a leading dot starts none")
            << QVariantList{item("Food/Pie.v2.pdf"), item("Food/.bin")} << true
            << QStringList{"Food/Pie.v2.pdf", "Food/.bin"} << QStringList{"Food/Pie.v2", "Food/.bin"};
        // Three steps up from BundleLibrary/ClipArt/Images is the temporary folder, so the first
        // name leads to a photo that exists. It is refused for where it lies, not for being
        // missing.
        QTest::newRow("names leaving the folder take no cell")
            << QVariantList{item("../../../Mine/photo.png"), item("/etc/passwd"), item("Food/Apple.pdf")}
            << true << QStringList{"Food/Apple.pdf", ""} << QStringList{"Food/Apple", ""};
        // Outside the clip art folder the reference is the prefix with the full path, instead of
        // the name relative to the folder.
        QTest::newRow("other folder: file references")
            << QVariantList{item("photo.png", "Photo")} << false
            << QStringList{"PREFIX_FILE~/Mine/photo.png", ""} << QStringList{"Photo", ""};
    }
    void refill()
    {
        QFETCH(QVariantList, items);
        QFETCH(bool, inClipArt);
        QFETCH(QStringList, refs);
        QFETCH(QStringList, hints);
        CCPictGridModel grid;
        // Filled with three pictures first, so that a cell left over from an earlier search would
        // show up after the refill below.
        grid.changeBySearch({item("Food/Apple.pdf"), item("Food/Pear.pdf"), item("Food/Plum.pdf")},
                            clipArt());
        grid.changeBySearch(items, inClipArt ? clipArt() : m_dir->filePath("Mine"));
        // The folder's path differs from run to run, so the rows can't contain it.
        refs.replaceInStrings("~", m_dir->path());
        QCOMPARE(references(grid), refs);
        QStringList shownHints;
        for (int i = 0; i < grid.cellCount(); ++i)
            shownHints.append(grid.cellAt(i).imageHint);
        QCOMPARE(shownHints, hints);
        QCOMPARE(grid.imagesCount(), int(std::count_if(refs.cbegin(), refs.cend(),
                                                       [](const QString& r) { return !r.isEmpty(); })));
        // Rounded up for two columns: three pictures give two rows, one gives one, none gives
        // none.
        QCOMPARE(grid.rows(), (grid.imagesCount() + 1) / 2);
    }

    void readyMadePicturesGetNumberedNames()
    {
        QImage bitmap(2, 2, QImage::Format_RGB32);
        bitmap.fill(Qt::blue);
        QVariantList items;
        QList<std::shared_ptr<sw::Image>> images;
        for (int i = 0; i < 3; ++i) {
            // The test keeps its own pointer to each picture, since the names are read from the
            // pictures themselves after the grid has set them.
            images.append(sw::Image::fromBitmap(bitmap));
            items.append(
                QVariantMap{{"name", "X"}, {"hint", ""}, {"image", QVariant::fromValue(images.last())}});
        }
        CCPictGridModel grid;
        // This folder was never created: entries that bring their picture get a cell without any
        // file.
        grid.changeBySearch(items, m_dir->filePath("nowhere"));
        QCOMPARE(grid.imagesCount(), 3);
        // The first of several equal names stays bare and the next ones get 1 and 2, which keeps
        // the names distinct.
        QCOMPARE(images[0]->name(), "FULLSIZE_X");
        QCOMPARE(images[1]->name(), "FULLSIZE_X1");
        QCOMPARE(images[2]->name(), "FULLSIZE_X2");
        QVERIFY(grid.cellAt(2).loaded);
        QVERIFY(grid.cellAt(2).imageRef.isEmpty());
    }

    void internetPlaceholders()
    {
        CCPictGridModel grid;
        grid.prepareForSearch(5);
        QCOMPARE(grid.rows(), 3);
        // Five placeholders in two columns take three rows; the sixth cell belongs to no result
        // and stays empty.
        QCOMPARE(references(grid), QStringList({"loading", "loading", "loading", "loading", "loading", ""}));
        grid.addSearchResult(0, "http://i.example/a%20b.jpg", "http://s.example/",
                             sw::test::pngBytes({4, 4}, Qt::red));
        grid.addSearchResult(1, "http://i.example/c.jpg", "http://s.example/", "not a picture");
        // Prefix, picture address and site are separated by spaces, so the address has to keep its
        // %20: a plain space would split it.
        QCOMPARE(grid.cellAt(0).imageRef,
                 "PREFIX_URL_NEED_LOAD http://i.example/a%20b.jpg http://s.example/");
        QVERIFY(grid.cellAt(0).image);
        // The thumbnail can be looked up in the registry by the cell's reference, and it is the
        // same object as in the cell.
        QCOMPARE(sw::ImageRegistry::registeredImage(grid.cellAt(0).imageRef), grid.cellAt(0).image);
        // Unlike the reference, the tool tip shows the last part of the address decoded.
        QCOMPARE(grid.cellAt(0).toolTip, "a b.jpg");
        // An invalid thumbnail: the reference, and no picture.
        QCOMPARE(grid.cellAt(1).imageRef, "PREFIX_URL_NEED_LOAD http://i.example/c.jpg http://s.example/");
        QVERIFY(!grid.cellAt(1).image);
        grid.addSearchResult(2, "http://i.example/d.jpg", "http://s.example/",
                             sw::test::pngBytes({4, 4}, Qt::red));

        // Stopped during the fourth: the placeholders go, and the rows after theirs.
        grid.clearLoadingCells();
        // Three results remain of five, so two rows are enough: the last row goes, and the fourth
        // cell stays but is emptied.
        QCOMPARE(grid.rows(), 2);
        QCOMPARE(grid.cellAt(3).imageRef, "");
        QCOMPARE(grid.imagesCount(), 3);
        grid.addSearchResult(7, "http://i.example/e.jpg", "http://s.example/",
                             {}); // beyond the grid: nothing
        QCOMPARE(grid.cellCount(), 4);
    }

    void fittingKeepsTheOrder()
    {
        CCPictGridModel grid;
        grid.changeBySearch({item("Food/Apple.pdf"), item("Food/Pear.pdf"), item("Food/Plum.pdf")},
                            clipArt());
        // 240 fits three columns of 77 with 9 left over, too little for a fourth. All three
        // pictures now share one row, and the empty fourth cell disappears.
        QCOMPARE(grid.fitMatrixWithSize({240, 300}, {0, 0}, false), 240.0);
        QCOMPARE(grid.columns(), 3);
        QCOMPARE(grid.rows(), 1);
        QCOMPARE(references(grid), QStringList({"Food/Apple.pdf", "Food/Pear.pdf", "Food/Plum.pdf"}));
        // 80 leaves 3 beyond one column, so the pictures stand one below the other in the same
        // order.
        grid.fitMatrixWithSize({80, 300}, {240, 300}, false);
        QCOMPARE(grid.columns(), 1);
        QCOMPARE(references(grid), QStringList({"Food/Apple.pdf", "Food/Pear.pdf", "Food/Plum.pdf"}));
    }

    void failedPictureLoggedOnce()
    {
        CCPictGridModel grid;
        grid.changeBySearch({item("Food/Apple.pdf")}, clipArt());
        // Each ignoreMessage takes in one message and fails the test if none comes. The second one
        // further down therefore demands that the failure is logged again after the refill.
        QTest::ignoreMessage(QtWarningMsg, "No ClipArt image reference 'Food/Apple.pdf' found");
        grid.noteLoadFailure(0);
        grid.noteLoadFailure(0); // painted again: no second message
        QVERIFY(grid.cellAt(0).failed);
        grid.retryFailed();
        QVERIFY(!grid.cellAt(0).failed);
        // A refill gives the cell a fresh state, even with the same picture.
        grid.changeBySearch({item("Food/Apple.pdf")}, clipArt());
        QVERIFY(!grid.cellAt(0).failed);
        QTest::ignoreMessage(QtWarningMsg, "No ClipArt image reference 'Food/Apple.pdf' found");
        grid.noteLoadFailure(0);
    }

    void imageRect_data()
    {
        QTest::addColumn<QSizeF>("picture");
        QTest::addColumn<QRectF>("container");
        QTest::addColumn<QRectF>("rect");
        // The scale is 64 / 200 = 0.32, so the height is 32. The origin stays at 5,5: the picture
        // is not centred in its container.
        QTest::newRow("wider: container's width")
            << QSizeF(200, 100) << QRectF(5, 5, 64, 65) << QRectF(5, 5, 64, 32);
        // Here the height limits: 65 / 100 = 0.65, which makes the width 32.5.
        QTest::newRow("taller: container's height")
            << QSizeF(50, 100) << QRectF(0, 0, 64, 65) << QRectF(0, 0, 32.5, 65);
        // A side of zero has no usable ratio, so this row and the next two expect an empty
        // rectangle.
        QTest::newRow("no height") << QSizeF(50, 0) << QRectF(0, 0, 64, 65) << QRectF();
        QTest::newRow("no width") << QSizeF(0, 50) << QRectF(0, 0, 64, 65) << QRectF();
        QTest::newRow("empty container") << QSizeF(50, 50) << QRectF(0, 0, 0, 65) << QRectF();
    }
    void imageRect()
    {
        QFETCH(QSizeF, picture);
        QFETCH(QRectF, container);
        QFETCH(QRectF, rect);
        QCOMPARE(CCPictGridModel::imageRectForImage(picture, container), rect);
    }

    void dragImageSize()
    {
        // The proportions are kept: a width of 196 gives 196 * 200 / 400 = 98. A size with a zero
        // side gives an empty size.
        QCOMPARE(CCPictGridModel::fullSizeDragImageSize({400, 200}), QSizeF(196, 98));
        QCOMPARE(CCPictGridModel::fullSizeDragImageSize({400, 0}), QSizeF());
        QCOMPARE(CCPictGridModel::fullSizeDragImageSize({0, 200}), QSizeF());
    }

    void getImagesListsFileCellsOnly()
    {
        CCPictGridModel grid;
        grid.changeBySearch({item("photo.png")}, m_dir->filePath("Mine"));
        // One photo in two columns leaves a second, empty cell, which must not be listed. Both
        // keys hold the path of the same file.
        QCOMPARE(grid.getImages(),
                 QVariantList({QVariantMap{{"Thumb Path", m_dir->filePath("Mine/photo.png")},
                                           {"Image Path", m_dir->filePath("Mine/photo.png")}}}));
        // Clip art cells carry names relative to the library and placeholders carry "loading";
        // neither is a file reference, so the list stays empty.
        grid.changeBySearch({item("Food/Apple.pdf")}, clipArt());
        QCOMPARE(grid.getImages(), QVariantList());
        grid.prepareForSearch(2);
        QCOMPARE(grid.getImages(), QVariantList());
    }
};

SW_TEST(TestPictGridModel)
#include "tst_pictgridmodel.moc"
