// The photo-library browser: the albums read on a worker from a 40 MB
// database and the pop-up filled afterwards, the album remembered (out of
// range either way: the last), the grid's rows and columns, drags of a JPEG
// and of a PDF, and a click that selects without dragging.
#include "PhotoLibraryGenerator.h"
#include "TestSupport.h"
#include "catalogues/CiPhoto.h"
#include "catalogues/ui/CiPhotoBrowserView.h"
#include "foundation/PictureReference.h"
#include "platform/Defaults.h"
#include "platform/PasteboardTypes.h"
#include "platform/picture/ImageRegistry.h"
#include "platform/ui/ActionRouter.h"
#include "views/CiPhotoCatalog.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using sw::CiPhotoBrowserView;
using sw::CiPhotoCatalog;

namespace {

// Runs the photo browser and its grid against libraries written to disk, first a very large one
// and then a small one with three albums. The browser has the shared reader load the albums on a
// worker and fills its pop-up when they arrive; the grid takes an album's keys from that reader
// and loads the thumbnails by itself. Both finish later, so the tests wait on isLoaded() or on a
// cell's loaded flag, up to this many milliseconds, before they look at results. The large library
// has to come first, while the reader does not exist yet.
constexpr int kWait = 60000;

QString libraryFolder()
{
    // Built from the home directory of the running process, and the tests overwrite AlbumData.xml
    // there, so they need a home of their own.
    return QDir::homePath() + "/Pictures/iPhoto Library";
}

void writeJpeg(const QString& path, const QSize& size)
{
    // Makes the folders as well, which writePdf() does not do.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    // A QVERIFY in a helper marks the test as failed but returns from the helper alone; the
    // calling test runs on.
    QVERIFY(image.save(path, "JPEG"));
}

void writePdf(const QString& path)
{
    QPdfWriter writer(path);
    // Declared after the writer and so destroyed before it, which ends the painting while the
    // writer still exists.
    QPainter painter(&writer);
    painter.fillRect(QRect(0, 0, 500, 500), Qt::blue);
}

QByteArray entry(const QString& key, const QString& value)
{
    // The value is escaped because a path or caption with an ampersand or an angle bracket would
    // break the XML. The key goes in as it is.
    return ("<key>" + key + "</key><string>" + value.toHtmlEscaped() + "</string>\n").toUtf8();
}

// Albums: "Seven" (keys 1..7), "Pictures" (keys 1, 2), "Empty". Key 1 is a
// JPEG, key 2 a PDF, keys 3..7 JPEGs; thumbnails are small JPEGs.
void writeSmallLibrary()
{
    const QString root = libraryFolder();
    QDir().mkpath(root);
    // Has to come before the PDF, as it creates the Originals folder that the PDF is written into.
    writeJpeg(root + "/Originals/one.jpg", QSize(600, 400));
    writePdf(root + "/Originals/two.pdf");
    for (int i = 1; i <= 7; ++i) {
        writeJpeg(root + QString("/Data/%1.jpg").arg(i), QSize(60, 40));
        // Pictures 1 and 2 already have their originals from above. The thumbnails, 60 by 40,
        // differ in size from the 600 by 400 original, so a test can tell which of them was read.
        if (i > 2)
            writeJpeg(root + QString("/Originals/%1.jpg").arg(i), QSize(30, 20));
    }
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n"
                     "<key>List of Albums</key><array>\n";
    const QList<QPair<QString, QStringList>> albums{
        {"Seven", {"1", "2", "3", "4", "5", "6", "7"}}, {"Pictures", {"1", "2"}}, {"Empty", {}}};
    int id = 1;
    for (const auto& [name, keys] : albums) {
        xml += "<dict><key>AlbumId</key><integer>" + QByteArray::number(id++) + "</integer>" +
               entry("AlbumName", name) + "<key>KeyList</key><array>";
        // These keys are the link to the master list below, where each picture's caption and paths
        // are found.
        for (const QString& key : keys)
            xml += "<string>" + key.toUtf8() + "</string>";
        xml += "</array></dict>\n";
    }
    xml += "</array><key>Master Image List</key><dict>\n";
    for (int i = 1; i <= 7; ++i) {
        const QString image = i == 1   ? "Originals/one.jpg"
                              : i == 2 ? "Originals/two.pdf"
                                       : QString("Originals/%1.jpg").arg(i);
        xml += "<key>" + QByteArray::number(i) + "</key><dict>" +
               entry("Caption", QString("Photo %1").arg(i)) + entry("ImagePath", root + "/" + image) +
               entry("ThumbPath", root + QString("/Data/%1.jpg").arg(i)) + "</dict>\n";
    }
    xml += "</dict></dict></plist>\n";
    QFile file(root + "/AlbumData.xml");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(xml);
    file.close();
    // The reader is shared and outlives a test, so without this it would go on serving the library
    // it read before.
    sw::CiPhoto::sharedInstance().reloadData();
}

// Receives the grid's action and counts it. The method is invokable so that it can be called by
// name through Qt's meta-object, which is also why the moc output is included at the end.
class Target : public QObject
{
    Q_OBJECT
public:
    int chosen = 0;
    Q_INVOKABLE void photoChosen(QObject*) { ++chosen; }
};

} // namespace

class TestPhotoBrowser : public QObject
{
    Q_OBJECT

private slots:
    // A remembered album would otherwise decide what the next test's browser opens with.
    void cleanup() { sw::Defaults::standard().removeObjectForKey("FTRecentiPhotoCategory"); }

    // First: the shared reader is made on the browser's worker.
    void albumsOfALargeLibraryArriveLater()
    {
        QDir().mkpath(libraryFolder());
        QVERIFY(sw::test::writePhotoLibrary(libraryFolder() + "/AlbumData.xml"));
        // Makes sure the file is big enough for the reading to take a while; with a tiny one the
        // checks on the loading state would show little.
        QVERIFY(QFileInfo(libraryFolder() + "/AlbumData.xml").size() > 30'000'000);
        CiPhotoBrowserView browser;
        // True means that this call started a load. A second call during the load, and another
        // after it, return false and start nothing.
        QVERIFY(browser.loadPictures());
        QVERIFY(browser.isLoading());
        // Still empty at this point: the items are added after the worker is done, when the event
        // loop runs during the wait below.
        QCOMPARE(browser.categoryPopupButton()->count(), 0);
        QVERIFY(!browser.loadPictures());
        QTRY_VERIFY_WITH_TIMEOUT(browser.isLoaded(), kWait);
        const sw::CiPhoto& reader = sw::CiPhoto::sharedInstance();
        QComboBox* popup = browser.categoryPopupButton();
        // One more than the albums, as item 0 is "-". Album n therefore sits at item n + 1, and
        // with nothing stored the browser opens on item 1, album 0.
        QCOMPARE(popup->count(), reader.albumsCount() + 1);
        QCOMPARE(popup->itemText(0), QString("-"));
        for (int album = 0; album < reader.albumsCount(); ++album)
            QCOMPARE(popup->itemText(album + 1), reader.albumName(album));
        QCOMPARE(popup->currentIndex(), 1);
        QCOMPARE(browser.catalog()->imagesCount(), int(reader.imageKeys(0)->size()));
        QVERIFY(!browser.loadPictures());
        // "-" shows nothing.
        browser.categoryPopup(0);
        QCOMPARE(browser.catalog()->imagesCount(), 0);
    }

    void rememberedAlbum_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("pictures");
        // The stored number is a pop-up item, counted with "-" as 0. So 2 is "Pictures" with its 2
        // pictures, while 99 and -1 both lead to the last item, 3, which is "Empty" and shows
        // none.
        QTest::newRow("none stored") << QVariant() << 1 << 7;
        QTest::newRow("the second") << QVariant(2) << 2 << 2;
        QTest::newRow("too large") << QVariant(99) << 3 << 0;
        QTest::newRow("negative") << QVariant(-1) << 3 << 0;
    }
    void rememberedAlbum()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, item);
        QFETCH(int, pictures);
        writeSmallLibrary();
        // For the first row the key stays absent, which is not the same as storing 0, the number
        // of the "-" item.
        if (stored.isValid())
            sw::Defaults::standard().setInteger(stored.toInt(), "FTRecentiPhotoCategory");
        CiPhotoBrowserView browser;
        browser.loadPictures();
        QTRY_VERIFY_WITH_TIMEOUT(browser.isLoaded(), kWait);
        QCOMPARE(browser.categoryPopupButton()->count(), 4);
        QCOMPARE(browser.categoryPopupButton()->currentIndex(), item);
        QCOMPARE(browser.catalog()->imagesCount(), pictures);
    }

    void sevenKeysInThreeColumns()
    {
        writeSmallLibrary();
        CiPhotoCatalog grid;
        grid.fitMatrixWithSize(QSizeF(240, 300), QSizeF(0, 0), false);
        QCOMPARE(grid.model().columns(), 3);
        // The grid counts albums from 0 without the pop-up's "-" item, so 0 is "Seven".
        grid.changeAlbum(0);
        QCOMPARE(grid.imagesCount(), 7);
        // Seven pictures in three columns need three rows, which is nine cells; cells 7 and 8
        // exist but stay empty.
        QCOMPARE(grid.model().rows(), 3);
        // The hint is the picture's caption from the library, and key 7 in cell 6 shows that the
        // album's order is kept.
        QCOMPARE(grid.model().cellAt(6).imageHint, QString("Photo 7"));
        QVERIFY(grid.model().cellAt(7).isEmpty());
        QVERIFY(grid.model().cellAt(8).isEmpty());
        grid.changeAlbum(5); // no such album
        QCOMPARE(grid.imagesCount(), 0);
    }

    void columns_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<int>("columns");
        QTest::newRow("240 to 270") << 240.0 << 270.0 << 4;
        QTest::newRow("270 to 240") << 270.0 << 240.0 << 3;
        // 60 is too narrow for the usual cells, and the grid must still keep one column.
        QTest::newRow("narrow") << 240.0 << 60.0 << 1;
    }
    void columns()
    {
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(int, columns);
        CiPhotoCatalog grid;
        grid.fitMatrixWithSize(QSizeF(from, 300), QSizeF(0, 0), false);
        // The second call passes the former size along with the new one, as a resize would. The
        // same grid goes through both, so the result covers the change from one width to the
        // other.
        grid.fitMatrixWithSize(QSizeF(to, 300), QSizeF(from, 300), true);
        QCOMPARE(grid.model().columns(), columns);
    }

    void drags_data()
    {
        QTest::addColumn<int>("cell");
        QTest::addColumn<QString>("mime");
        QTest::addColumn<QString>("file");
        // The JPEG is not handed over as it is but converted, to TIFF where Qt can write that and
        // to PNG otherwise, so the expected type depends on the installed image plugins. The PDF
        // keeps its type.
        QTest::newRow("JPEG") << 0
                              << (QImageWriter::supportedImageFormats().contains("tiff") ? "image/tiff"
                                                                                         : "image/png")
                              << "Originals/one.jpg";
        QTest::newRow("PDF") << 1 << "application/pdf"
                             << "Originals/two.pdf";
    }
    void drags()
    {
        QFETCH(int, cell);
        QFETCH(QString, mime);
        QFETCH(QString, file);
        writeSmallLibrary();
        CiPhotoCatalog grid;
        grid.resize(250, 300);
        // Album 1 is "Pictures", with the JPEG in cell 0 and the PDF in cell 1, which is what the
        // cell column counts on.
        grid.changeAlbum(1);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // The drag is asked for after the thumbnail is there, so that the cell has a picture to
        // drag.
        QTRY_VERIFY_WITH_TIMEOUT(grid.model().cellAt(cell).loaded, kWait);
        const QString path = libraryFolder() + "/" + file;
        sw::CCPictCatalog::Drag drag = grid.dragForCell(cell);
        QVERIFY(drag.data);
        const QString reference = sw::PasteboardTypes::mimeType(sw::PasteboardTypes::DataReference);
        // Compared as a list, so both the order and the absence of further formats count: the
        // picture first, then the reference, which holds the original's path.
        QCOMPARE(drag.data->formats(), QStringList({mime, reference}));
        QCOMPARE(QString::fromUtf8(drag.data->data(reference)), path);
        const QByteArray bytes = drag.data->data(mime);
        QVERIFY(!bytes.isEmpty());
        if (cell == 0) {
            QBuffer buffer(const_cast<QByteArray*>(&bytes));
            // 600 by 400 is the original's size, so the data came from the original and not from
            // the 60 by 40 thumbnail. The drag image below keeps that shape: 196 * 400 / 600 is
            // 130.67, rounded to 131.
            QCOMPARE(QImageReader(&buffer).size(), QSize(600, 400));
            // The photo's proportions, 196 points wide.
            QCOMPARE(drag.image.size(), QSize(196, 131));
        } else {
            QVERIFY(bytes.startsWith("%PDF"));
        }
        // Making the drag has also registered the picture under its file reference, where it can
        // be looked up by path.
        QVERIFY(sw::ImageRegistry::registeredImage(sw::PictureReference::kFile + path));
        // No drag is started here that could take the data over, so the test deletes it.
        delete drag.data;
    }

    // Pictures the cache let go come back from the reader's thumbnail paths.
    void thumbnailsComeBackAfterTheCacheLetThemGo()
    {
        writeSmallLibrary();
        QScrollArea area;
        area.resize(250, 100);
        auto* grid = new CiPhotoCatalog;
        grid->installInScrollArea(&area);
        // A budget of one byte is smaller than any picture, so thumbnails scrolled out of view
        // cannot stay in the cache. It is set before the album is chosen and loading begins.
        grid->setCacheBytes(1);
        grid->changeAlbum(0);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QTRY_VERIFY_WITH_TIMEOUT(grid->model().cellAt(0).loaded, kWait);
        area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
        QTRY_VERIFY_WITH_TIMEOUT(grid->model().cellAt(6).loaded, kWait);
        // Cell 0 must be seen to lose its picture before the view scrolls back; otherwise the last
        // wait could be met by a thumbnail that never left.
        QTRY_VERIFY_WITH_TIMEOUT(!grid->model().cellAt(0).loaded, kWait);
        area.verticalScrollBar()->setValue(0);
        QTRY_VERIFY_WITH_TIMEOUT(grid->model().cellAt(0).loaded, kWait);
        QVERIFY(!grid->model().cellAt(0).failed);
    }

    void aClickSelectsAndSends()
    {
        writeSmallLibrary();
        Target target;
        CiPhotoCatalog grid;
        int drags = 0;
        // Stands in for a real drag, which would wait for a drop. The starter owns the data it is
        // given and so deletes it, and the count shows whether a drag began at all.
        grid.setDragStarter([&drags](sw::CCPictCatalog*, sw::CCPictCatalog::Drag drag) {
            ++drags;
            delete drag.data;
        });
        // The action is a name with a trailing colon, and the target's photoChosen() is the method
        // it reaches.
        grid.setAction("photoChosen:");
        grid.setTarget(&target);
        grid.resize(250, 300);
        grid.changeAlbum(0);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QTRY_VERIFY_WITH_TIMEOUT(grid.model().cellAt(2).loaded, kWait);
        // Pressed and released at one spot, in the middle of cell 2. That must select the cell and
        // send the action once, and without any movement it must not count as a drag.
        QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.cellFrame(2).center().toPoint());
        QCOMPARE(grid.selectedIndex(), 2);
        QCOMPARE(target.chosen, 1);
        QCOMPARE(drags, 0);
    }
};

SW_TEST(TestPhotoBrowser)
#include "tst_photobrowser.moc"
