// The photo-album sheet's grid and the sheet without their views, over a library written under
// the temporary HOME: pictures of several albums listed once, empty cells,
// the import's cells and records, the column rule, rubber bands, the album icons and
// thumbnails read once while scrolling.
#include "CatalogueTesting.h"
#include "TestSupport.h"
#include "catalogues/CiPhoto.h"
#include "catalogues/CiPhotoAlbumPictures.h"
#include "catalogues/CiPhotoImportModel.h"
#include "platform/PropertyList.h"
#include "platform/picture/ThumbnailCache.h"

#include <QTest>

#include <functional>

using sw::CiPhoto;
using sw::CiPhotoAlbumPictures;
using sw::CiPhotoImportModel;

namespace {

// AlbumData.xml stores every thumbnail and full-size path as an absolute path under this folder,
// so the tests can compare the returned paths as whole strings.
QString libraryFolder()
{
    return sw::test::homePath() + "/Pictures/iPhoto Library";
}

QString key(int i)
{
    return QString::number(i);
}

// The "Album Type" key is left out, not stored empty, when the type is a null string. That is how
// "Library" comes to have no type at all, the case the "no type" icon row needs. Passing "" would
// not do the same, because an empty literal makes a QString that is not null.
QVariantMap album(const QString& name, qlonglong id, const QStringList& keys, const QString& type = {})
{
    QVariantMap album{{"AlbumName", name}, {"AlbumId", id}, {"KeyList", keys}};
    if (!type.isNull())
        album["Album Type"] = type;
    return album;
}

// The range is half open: keys(5, 15) gives "5" to "14", ten keys.
QStringList keys(int from, int to)
{
    QStringList out;
    for (int i = from; i < to; ++i)
        out.append(key(i));
    return out;
}

// 500 pictures; picture 7 has no thumbnail, picture 8 no full-size path.
void writeLibrary()
{
    QVariantMap images;
    for (int i = 0; i < 500; ++i) {
        QVariantMap image{{"Caption", QStringLiteral("Picture %1").arg(i)}};
        if (i != 7)
            image["ThumbPath"] = libraryFolder() + QStringLiteral("/Thumbs/%1.png").arg(i);
        if (i != 8)
            image["ImagePath"] = libraryFolder() + QStringLiteral("/Originals/%1.png").arg(i);
        // A QVariantMap sorts its keys as strings, so "10" comes before "2" in the image list. The
        // number order the tests expect of the cells therefore has to come from each album's
        // KeyList, not from this map.
        images.insert(key(i), image);
    }
    // Beach holds 0 to 9 and Hills 5 to 14, so they share 5 to 9 and make 15 different pictures
    // together. Pictures 7 and 8, the two with a missing path, are both in the shared part. Big
    // holds 300 pictures and has neither of them.
    const QVariantList albums{album("Library", 1, keys(0, 500)), album("Beach", 2, keys(0, 10), "Regular"),
                              album("Hills", 3, keys(5, 15), "Special Month"),
                              album("Big", 4, keys(100, 400), "Special Roll")};
    QDir().mkpath(libraryFolder());
    // A failed QVERIFY returns from this helper only, but it marks initTestCase() as failed, and
    // QTest then runs none of the tests.
    QVERIFY(sw::PropertyList::writeFileAtomically(
        libraryFolder() + "/AlbumData.xml",
        sw::PropertyList::writeXml(QVariantMap{{"List of Albums", albums}, {"Master Image List", images}})));
}

// Gives the first album of that name, or -1. The tests look numbers up this way because the reader
// decides the numbering, not the order in which the albums were written.
int albumNumber(const CiPhoto& reader, const QString& name)
{
    for (int i = 0; i < reader.albumsCount(); ++i)
        if (reader.albumName(i) == name)
            return i;
    return -1;
}

// The picture's "Caption" in the library comes back as "Title" in a record. A record without a
// title adds an empty string, so the list stays as long as the records.
QStringList captions(const QVariantList& records)
{
    QStringList out;
    for (const QVariant& record : records)
        out.append(record.toMap().value("Title").toString());
    return out;
}

} // namespace

// The tests share one library and one CiPhoto instance, but each makes its own grid or model.
// sheetModel() reloads the library midway, so album nodes must not be kept from one test to
// another.
class TestCiPhotoAlbumPictures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The library has to be on disk before a test first asks for the shared reader. Dropping
        // the instance afterwards makes sure that no reader from before the write is used.
        writeLibrary();
        CiPhoto::deleteSharedInstance();
    }
    void cleanupTestCase() { CiPhoto::deleteSharedInstance(); }

    void sharedPicturesListedOnceWithTheFirstAlbum()
    {
        const CiPhoto& reader = CiPhoto::sharedInstance();
        const int beach = albumNumber(reader, "Beach");
        const int hills = albumNumber(reader, "Hills");
        CiPhotoAlbumPictures grid(reader);
        // Hills is named first on purpose. Cell 14 can hold key 14 only if Beach's keys are listed
        // before those of Hills, and cell 6, which both albums own, must carry the lower album
        // number. The order of the argument decides neither.
        grid.changeAlbum({hills, beach});
        QCOMPARE(grid.numberOfImages(), 15);
        QVERIFY(!grid.cellAt(7)); // no thumbnail: an empty cell that keeps its place
        QCOMPARE(grid.cellAt(6)->album, std::min(beach, hills));
        QCOMPARE(grid.cellAt(14)->key, key(14));

        // Cell 7 has no thumbnail and gives no record, so three cells give two. Picture 12 is in
        // Hills alone, which makes its album name certain.
        const QVariantList names = grid.getImageNames({5, 7, 12});
        QCOMPARE(captions(names), QStringList({"Picture 5", "Picture 12"}));
        QCOMPARE(names.at(1).toMap().value("Album Name").toString(), QStringLiteral("Hills"));
        QCOMPARE(grid.selectedImageKeys({5, 7, 12}), QStringList({key(5), key(12)}));

        // Picture 8 has a thumbnail but no full-size path. That is enough for getImageNames() but
        // not for getImages(), so one record is left of two.
        const QVariantList images = grid.getImages({6, 8});
        QCOMPARE(images.size(), 1);
        QCOMPARE(images.first().toMap().value("Image Path").toString(), libraryFolder() + "/Originals/6.png");
        QCOMPARE(images.first().toMap().value("Thumb Path").toString(), libraryFolder() + "/Thumbs/6.png");

        grid.clearMatrix();
        QCOMPARE(grid.numberOfImages(), 0);
    }

    void importedCells_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("keys");
        // 499 cells with a picture (7 has none); the import stops at 400 records.
        QTest::newRow("nothing selected: the first 400") << QList<int>() << 400 << "Picture 0" << 499;
        // The limit of 400 counts records, not cell numbers, so cells 450 and 451 are both
        // returned.
        QTest::newRow("cells never drawn still count") << QList<int>({450, 451}) << 2 << "Picture 450" << 2;
    }
    void importedCells()
    {
        QFETCH(QList<int>, selected);
        QFETCH(int, records);
        QFETCH(QString, first);
        QFETCH(int, keys);
        const CiPhoto& reader = CiPhoto::sharedInstance();
        CiPhotoAlbumPictures grid(reader);
        grid.changeAlbum({albumNumber(reader, "Library")});
        // With nothing selected this has to give all 500 cells. getImageNames() then stops at 400
        // records, while selectedImageKeys() has no such limit and returns 499, every cell but 7.
        const QList<int> cells = CiPhotoAlbumPictures::importedCells(selected, grid.numberOfImages());
        const QVariantList names = grid.getImageNames(cells);
        QCOMPARE(names.size(), records);
        QCOMPARE(names.first().toMap().value("Title").toString(), first);
        QCOMPARE(grid.selectedImageKeys(cells).size(), keys);
    }

    // The sheet: albums chosen in the tree, imports with and without a selection.
    void sheetModel()
    {
        const CiPhoto& reader = CiPhoto::sharedInstance();
        sw::CiPhotoImportModel model(reader);
        auto tree = reader.albumsTree();
        QList<const sw::CiPhotoAlbum*> chosen;
        // The lambda calls itself for the folders of each node, so it needs a named std::function:
        // a variable declared with auto cannot be used in its own initialiser.
        std::function<void(const sw::CiPhotoAlbumList&)> find = [&](const sw::CiPhotoAlbumList& nodes) {
            for (const sw::CiPhotoAlbum* node : nodes) {
                if (node->name == "Hills" || node->name == "Beach")
                    chosen.append(node);
                find(node->folders);
            }
        };
        find(*tree);
        QCOMPARE(chosen.size(), 2);
        sw::CiPhotoAlbum stranger; // no node of the reader's tree
        // Three nodes are passed and two are shown: a node that the reader's tree does not hold is
        // passed over without spoiling the rest.
        chosen.append(&stranger);

        model.showAlbums(chosen);
        QCOMPARE(model.shownAlbums().size(), 2);
        QVERIFY(CiPhotoImportModel::loadData());
        model.showAlbums(chosen); // nodes of the tree before the reload
        QVERIFY(model.shownAlbums().isEmpty());
        // The find lambda only appends, so the list is emptied first. Otherwise the nodes from
        // before the reload and the stranger would still be in it.
        chosen.clear();
        tree = reader.albumsTree();
        find(*tree);
        model.showAlbums(chosen);
        QCOMPARE(model.pictures().numberOfImages(), 15);

        // With no selection all 15 cells count: picture 7 drops out here, which leaves 14, and
        // picture 8 drops out of the art works as well, which leaves 13.
        QCOMPARE(model.getData().size(), 14);     // every picture with a thumbnail
        QCOMPARE(model.getArtWorks().size(), 13); // and a full-size path
        QVERIFY(model.selectedCells().isEmpty());

        // A selection is kept sorted, without duplicates and within the cells shown: 99 is dropped
        // because there are 15 cells, and the second 3 is dropped as well.
        model.setSelectedCells({12, 3, 99, 3});
        QCOMPARE(model.selectedCells(), QList<int>({3, 12}));
        QCOMPARE(captions(model.getData()), QStringList({"Picture 3", "Picture 12"}));
        QCOMPARE(model.selectedImageKeys(), QStringList({key(3), key(12)}));

        // Showing other albums has to clear the selection too, or cells 3 and 12 would stay
        // selected in an empty grid.
        model.showAlbums({});
        QVERIFY(model.selectedCells().isEmpty());
        QVERIFY(model.getData().isEmpty());
    }

    void columns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("growing");
        QTest::addColumn<int>("columns");
        // The rows fit cells 150 wide. When shrinking, 400 holds two and leaves 100, which gives 2
        // columns, while 410 leaves 110 and gives 3. When growing, 460 leaves 10 and stays at 3,
        // while 510 leaves 60 and gets a fourth.
        QTest::newRow("460 growing") << 460 << 3 << true << 3;
        QTest::newRow("510 growing") << 510 << 3 << true << 4;
        QTest::newRow("growing never loses columns") << 300 << 3 << true << 3;
        QTest::newRow("shrinking to 400") << 400 << 4 << false << 2;
        QTest::newRow("shrinking to 410") << 410 << 4 << false << 3;
        QTest::newRow("shrinking, remainder above 100") << 560 << 4 << false << 4;
        // The count never falls to 0 here, even where no whole cell fits.
        QTest::newRow("narrower than a cell") << 100 << 3 << false << 1;
    }
    void columns()
    {
        QFETCH(int, width);
        QFETCH(int, current);
        QFETCH(bool, growing);
        QFETCH(int, columns);
        QCOMPARE(CiPhotoAlbumPictures::columnsForWidth(width, current, growing), columns);
    }

    void rubberBand_data()
    {
        QTest::addColumn<QPointF>("start");
        QTest::addColumn<QPointF>("current");
        QTest::addColumn<QList<int>>("cells");
        // 3 columns, 8 cells: rows 0-2, 3-5, 6-7.
        QTest::newRow("one cell") << QPointF(10, 10) << QPointF(140, 160) << QList<int>({0});
        QTest::newRow("a rectangle") << QPointF(160, 10) << QPointF(10, 200) << QList<int>({0, 1, 3, 4});
        // Both points lie in the last row, but the band ends where cell 8 would be, so nothing is
        // selected, not even 6 and 7. In the next row the band starts on cell 5 and ends on cell
        // 7. Cell 8 is then just a corner of the rectangle and is left out alone.
        QTest::newRow("over the missing last cell") << QPointF(10, 400) << QPointF(440, 400) << QList<int>();
        QTest::newRow("rectangle with a missing cell")
            << QPointF(440, 200) << QPointF(160, 400) << QList<int>({4, 5, 7});
        // A point outside the cells empties the whole band; it is not moved to the nearest cell.
        // The last three rows try this to the right, below and above.
        QTest::newRow("start right of the cells") << QPointF(460, 10) << QPointF(10, 10) << QList<int>();
        QTest::newRow("end below the cells") << QPointF(10, 10) << QPointF(10, 600) << QList<int>();
        QTest::newRow("start above") << QPointF(10, -1) << QPointF(10, 10) << QList<int>();
    }
    void rubberBand()
    {
        QFETCH(QPointF, start);
        QFETCH(QPointF, current);
        QFETCH(QList<int>, cells);
        QCOMPARE(CiPhotoAlbumPictures::rubberBandCells(start, current, 3, 8), cells);
    }

    void icons_data()
    {
        QTest::addColumn<QString>("album");
        QTest::addColumn<QString>("icon");
        QTest::newRow("no type") << "Library"
                                 << "library";
        QTest::newRow("month") << "Hills"
                               << "Cal";
        QTest::newRow("roll") << "Big"
                              << "roll";
        QTest::newRow("other") << "Beach"
                               << "album";
    }
    void icons()
    {
        QFETCH(QString, album);
        QFETCH(QString, icon);
        const CiPhoto& reader = CiPhoto::sharedInstance();
        QCOMPARE(CiPhotoAlbumPictures::iconForAlbumType(reader.albumType(albumNumber(reader, album))), icon);
        // No album in the library has the type "Folder", so it is checked directly.
        QCOMPARE(CiPhotoAlbumPictures::iconForAlbumType("Folder"), QStringLiteral("folder"));
    }

    void scrollingReadsEachThumbnailOnce()
    {
        const CiPhoto& reader = CiPhoto::sharedInstance();
        CiPhotoAlbumPictures grid(reader);
        grid.changeAlbum({albumNumber(reader, "Big")});
        QCOMPARE(grid.numberOfImages(), 300);
        // The library names these files but does not contain them, so they are written before the
        // first drawing.
        for (int i = 100; i < 400; ++i)
            QVERIFY(sw::test::writeTestFile(libraryFolder() + QStringLiteral("/Thumbs/%1.png").arg(i),
                                            sw::test::pngBytes(QSize(240, 180), Qt::blue)));
        // A cache made here starts with no pictures and no reads, so the count at the end belongs
        // to this test alone.
        sw::ThumbnailCache cache;
        const QSize cell(140, 140);
        // Down the album and back up, each cell drawn twice on the way.
        for (int pass = 0; pass < 2; ++pass) {
            for (int step = 0; step < grid.numberOfImages(); ++step) {
                // The second pass runs backwards: step 0 is cell 299 and step 299 is cell 0.
                const int i = pass == 0 ? step : grid.numberOfImages() - 1 - step;
                // A picture of 240 by 180 fitted into 140 by 140 keeps its shape: 140 * 180 / 240
                // = 105. The two passes ask 1200 times in all, and only 300 of those may read a
                // file.
                for (int draw = 0; draw < 2; ++draw)
                    QCOMPARE(cache.thumbnail(grid.cellAt(i)->thumbPath, cell).size(), QSize(140, 105));
            }
        }
        QCOMPARE(cache.fileReads(), 300);
    }
};

SW_TEST(TestCiPhotoAlbumPictures)
#include "tst_ciphotoalbumpictures.moc"
