// The mask pickers: a catalogue filled from a mask folder made by the test,
// cells found by picture name, and one table of drops over both wells.
#include "TestSupport.h"
#include "foundation/CAEnvironment.h"
#include "inspector/CCDMaskCatalog.h"
#include "inspector/CCDMaskImageView.h"
#include "inspector/CCMaskCatalog.h"
#include "inspector/CCMaskCell.h"
#include "inspector/CCMaskImageView.h"
#include "platform/PasteboardTypes.h"
#include "platform/picture/Image.h"
#include "platform/picture/ImageRegistry.h"

#include <QBuffer>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>

namespace {

// A flat square picture. The grey level comes back later as the alpha of a mask, and the side
// tells pictures apart by size: masks are 8 by 8, the clip art below 3 by 3.
QImage grey(int level, int side = 8)
{
    QImage image(side, side, QImage::Format_Grayscale8);
    image.fill(QColor(level, level, level));
    return image;
}

// Gives the bytes a file of that format would hold, for writing to disk or for putting into drag
// data without a file.
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Makes the folders above the file first, as "sub/g.png" needs, and returns true only when the
// whole content was taken. The file is closed on return, so it can be read at once.
bool write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// QMimeData keys its content by MIME type, so a pasteboard type has to be translated before data
// can be stored under it.
QString named(const QString& type)
{
    return sw::PasteboardTypes::mimeType(type);
}

} // namespace

// All tests read one temporary library, filled once before the first of them. The expected names,
// counts and alpha values below depend on what initTestCase() puts there.
class TestMaskPickers : public QObject
{
    Q_OBJECT

    QTemporaryDir m_library;
    QString masks() const { return m_library.filePath(QStringLiteral("Masks/Images")); }
    // Mirrors the mask folder: a thumbnail has the mask's relative path with the ending .jpg, so
    // "sub/g.png" goes with "sub/g.jpg".
    QString thumbnails() const { return m_library.filePath(QStringLiteral("Masks/Thumbnails")); }

private slots:
    void initTestCase()
    {
        // Seven masks, one without a thumbnail, and a file that is no picture.
        for (const QString name : {"a.png", "b.png", "c.png", "d.png", "e.png", "f.png", "sub/g.png"}) {
            // Masks are grey 100 and thumbnails grey 200, so a test can tell from the pixels which
            // of the two files was read.
            QVERIFY(write(masks() + u'/' + name, encoded(grey(100), "PNG")));
            // The mask e.png stays without a thumbnail and must therefore get no cell in the
            // catalogue.
            if (name != QStringLiteral("e.png"))
                QVERIFY(write(thumbnails() + u'/' + QString(name).replace(".png", ".jpg"),
                              encoded(grey(200), "JPG")));
        }
        // Also serves the drop tests as a file that exists but cannot be read as a picture.
        QVERIFY(write(masks() + "/readme.txt", "not a mask"));
        // Starts from the current roots and replaces one of them, so the others keep their values.
        // This has to happen before a catalogue is set up, since that is when the folder is read.
        CAEnvironment::Roots roots = CAEnvironment::roots();
        roots.bundleLibrary = m_library.path();
        CAEnvironment::setRoots(roots);
    }
    // The roots are shared by the whole process and the temporary folder goes away with this
    // object, so they must not go on pointing there.
    void cleanupTestCase() { CAEnvironment::resetRoots(); }

    void fillsTheCatalogueOnce_data()
    {
        QTest::addColumn<bool>("imagePage");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("cellSide");
        // Both kinds show the same six cells, as 2 rows of 3 or 3 rows of 2; they differ in cell
        // size and in whether the selection may be empty.
        QTest::newRow("CCDMaskCatalog") << true << 2 << 3 << 65;
        QTest::newRow("CCMaskCatalog") << false << 3 << 2 << 67;
    }
    void fillsTheCatalogueOnce()
    {
        QFETCH(bool, imagePage);
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(int, cellSide);
        std::unique_ptr<CCMaskCatalog> catalog =
            imagePage ? std::make_unique<CCDMaskCatalog>() : std::make_unique<CCMaskCatalog>();
        QCOMPARE(catalog->tag(), 12);
        QCOMPARE(catalog->allowsEmptySelection(), imagePage);
        catalog->setup();
        // The second call must find the catalogue filled and add nothing: six cells, not twelve.
        catalog->setup();
        // Seven masks less e.png, which has no thumbnail. The text file does not count.
        QCOMPARE(catalog->cells().size(), 6);
        QCOMPARE(catalog->numberOfRows(), rows);
        QCOMPARE(catalog->numberOfColumns(), columns);
        QCOMPARE(catalog->cells().first()->size(), QSize(cellSide, cellSide));
        QStringList names;
        for (const CCMaskCell* cell : catalog->cells())
            names << cell->name();
        // A cell's name is the path relative to the mask folder, so "sub/" stays part of it. The
        // tool tip is shorter and drops both folder and ending.
        QCOMPARE(names, (QStringList{"a.png", "b.png", "c.png", "d.png", "f.png", "sub/g.png"}));
        QCOMPARE(catalog->cells().last()->toolTip(), QStringLiteral("g"));
    }

    void selectsTheCellOfAPicture()
    {
        CCDMaskCatalog catalog;
        catalog.setup();
        // Grey 50 matches none of the masks, so a cell can be found only by the picture's name.
        auto picture = sw::Image::fromBitmap(grey(50));
        QVERIFY(picture->setName(QStringLiteral("FULLSIZE_c.png")));
        // The cell is named without the prefix: "FULLSIZE_c.png" has to lead to "c.png".
        QVERIFY(catalog.selectCellByImage(picture));
        QCOMPARE(catalog.selectedCell()->name(), QStringLiteral("c.png"));
        auto unknown = sw::Image::fromBitmap(grey(50));
        unknown->setName(QStringLiteral("FULLSIZE_zz.png"));
        QVERIFY(!catalog.selectCellByImage(unknown));
        // A picture that is not in the catalogue also clears the selection made before; c.png must
        // not stay marked.
        QVERIFY(!catalog.selectedCell());
        QVERIFY(!catalog.selectCellByImage(nullptr));

        // A click selects one cell only and sends the action.
        int sent = 0;
        // Connected only now, so the count covers the two clicks and not the selections made by
        // code above.
        connect(&catalog, &CCMaskCatalog::action, this, [&sent] { ++sent; });
        catalog.show();
        QTest::mouseClick(catalog.cells()[1], Qt::LeftButton);
        QTest::mouseClick(catalog.cells()[2], Qt::LeftButton);
        QCOMPARE(sent, 2);
        QCOMPARE(catalog.selectedCell(), catalog.cells()[2]);
        QCOMPARE(catalog.cells()[1]->state(), false);
    }

    // Clip art registered under a mask's name is neither its thumbnail nor its mask.
    void clipArtOfTheSameNameIsNoMask()
    {
        // Named before the catalogue is set up, so a thumbnail or mask looked up by its registered
        // name alone would turn out to be this clip art.
        auto clipArt = sw::Image::fromBitmap(grey(10, 3));
        QVERIFY(clipArt->setName(QStringLiteral("d.png")));
        auto fullClipArt = sw::Image::fromBitmap(grey(10, 3));
        QVERIFY(fullClipArt->setName(QStringLiteral("FULLSIZE_d.png")));
        CCMaskCatalog catalog;
        catalog.setup();
        // Index 3 is d.png, after a, b and c.
        const CCMaskCell* cell = catalog.cells()[3];
        QCOMPARE(cell->name(), QStringLiteral("d.png"));
        QVERIFY(cell->image() != clipArt);
        // The cell's picture must come from the thumbnail file itself, whatever else is registered
        // under the mask's name.
        QCOMPARE(cell->image()->referencedFile(), thumbnails() + "/d.jpg");
        QVERIFY(catalog.selectCellByImage(fullClipArt)); // the page still finds the cell by name

        const std::shared_ptr<sw::Image> mask = CCMaskCatalog::fullSizeMask(QStringLiteral("d.png"));
        QVERIFY(mask && mask != fullClipArt);
        // 8 by 8 is the mask file; the clip art registered under the same full-size name is 3 by
        // 3.
        QCOMPARE(mask->pixelSize(), QSize(8, 8));
        // The grey of the file becomes the alpha of the mask: written as grey 100, read back as
        // alpha 100.
        QCOMPARE(qAlpha(mask->bitmap().pixel(0, 0)), 100);
        // A name that leads out of the mask folder gives no mask.
        QVERIFY(!CCMaskCatalog::fullSizeMask(QStringLiteral("../b.png")));
        // A mask registered here is shared.
        const std::shared_ptr<sw::Image> other = CCMaskCatalog::fullSizeMask(QStringLiteral("a.png"));
        QCOMPARE(other->name(), QStringLiteral("FULLSIZE_a.png"));
        // Asking again gives the same object and not a second copy with equal pixels.
        QCOMPARE(CCMaskCatalog::fullSizeMask(QStringLiteral("a.png")), other);
    }

    void wellsTakePicturesAndState()
    {
        CCMaskImageView well;
        auto picture = sw::Image::fromBitmap(grey(128));
        // Unlike the catalogue, the well has no cells to search: it takes the picture it is given,
        // makes a mask of it and turns its state on.
        QVERIFY(well.selectCellByImage(picture));
        QVERIFY(well.state());
        QCOMPARE(well.image(), picture);
        QCOMPARE(qAlpha(well.maskImage()->bitmap().pixel(1, 1)), 128);
        // Null means that the custom mask is not the chosen one. The state goes off, but the
        // picture stays, so that a click can choose it again.
        QVERIFY(!well.selectCellByImage(nullptr));
        QVERIFY(!well.state());
        QCOMPARE(well.image(), picture);

        // A click on the picture chooses the custom mask again.
        int sent = 0;
        connect(&well, &CCMaskImageView::action, this, [&sent] { ++sent; });
        well.resize(60, 60);
        well.show();
        // The click has to land on the child that shows the picture, found here at the middle of
        // the 60 by 60 well. The point (20, 20) is in that child's own coordinates.
        QTest::mouseClick(well.childAt(30, 30), Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(well.state());
        QCOMPARE(sent, 1);
    }

    void dropEventsReachTheReader()
    {
        CCMaskImageView well;
        QMimeData data;
        data.setData("image/png", encoded(grey(90), "PNG"));
        // The reference travels beside the picture data and gives the mask its name: "PREFIX_MASK"
        // followed by the path.
        data.setData(named(sw::PasteboardTypes::DataReference), "/pics/dropped.png");
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Set to ignored first, so that an accepted event afterwards can only be the well's
        // answer.
        enter.ignore();
        QCoreApplication::sendEvent(&well, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        drop.ignore();
        QCoreApplication::sendEvent(&well, &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(well.maskImage()->name(), QStringLiteral("PREFIX_MASK/pics/dropped.png"));
        // The same picture dropped again is named again.
        QVERIFY(well.concludeDrop(data));
        QCOMPARE(well.maskImage()->name(), QStringLiteral("PREFIX_MASK/pics/dropped.png"));

        // Data without a picture is refused when the drag enters, before there is a drop to read.
        QMimeData text;
        text.setText(QStringLiteral("no picture"));
        QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        refused.ignore();
        QCoreApplication::sendEvent(&well, &refused);
        QVERIFY(!refused.isAccepted());
    }

    void drops_data()
    {
        QTest::addColumn<bool>("imagePage");
        QTest::addColumn<QString>("namedImage"); // null: none
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QString>("dataReference");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("maskName");

        const QString file = masks() + "/a.png";
        const QString unreadable = masks() + "/readme.txt";
        const QString needLoad =
            "PREFIX_URL_NEED_LOAD http://pictures.example/a.png http://pictures.example/";
        const QString loaded = "PREFIX_URL_LOADED http://pictures.example/a.png http://pictures.example/";
        // Each kind of drop is tried on both wells, since several are taken by one and refused by
        // the other. Where a row gives imagePage as the expected change, only the image page takes
        // it.
        for (bool imagePage : {true, false}) {
            const char* well = imagePage ? "image page: " : "other: ";
            // Returns a reference because the values are streamed into the row that newRow() made,
            // and a row cannot be copied.
            auto row = [&](const char* name) -> QTestData& {
                return QTest::newRow((QByteArray(well) + name).constData());
            };
            // The mask made from a named catalogue picture has no name of its own, hence the empty
            // text at the end.
            row("full-size name") << imagePage << "FULLSIZE_clip/star.png" << QByteArray() << "" << true
                                  << "";
            row("picture file") << imagePage << "PREFIX_FILE" + file << QByteArray() << "" << imagePage
                                << (imagePage ? "PREFIX_MASK" + file : QString());
            // The reverse of the row above: no such file can be read, but a picture is registered
            // under the name, and only the other well looks there.
            row("registered file name")
                << imagePage << "PREFIX_FILE/registered.png" << QByteArray() << "" << !imagePage << "";
            row("unreadable file") << imagePage << "PREFIX_FILE" + unreadable << QByteArray() << "" << false
                                   << "";
            row("web picture to load") << imagePage << needLoad << QByteArray() << "" << false << "";
            row("loaded web picture") << imagePage << loaded << QByteArray() << "" << imagePage << "";
            // The name comes without its prefix and is still found, because drops() registers
            // "FULLSIZE_clip/star.png".
            row("catalogue name") << imagePage << "clip/star.png" << QByteArray() << "" << true << "";
            row("unknown name") << imagePage << "clip/none.png" << QByteArray() << "" << false << "";
            row("PNG data") << imagePage << QString() << QByteArray("image/png") << "" << imagePage << "";
            row("PNG data with reference")
                << imagePage << QString() << QByteArray("image/png") << "/pics/r.png" << imagePage
                << (imagePage ? "PREFIX_MASK/pics/r.png" : QString());
            row("TIFF data") << imagePage << QString() << QByteArray("image/tiff") << "" << true << "";
            // Not a real type but a sign for drops(), which then stores undecodable bytes under
            // "image/tiff".
            row("broken data") << imagePage << QString() << QByteArray("image/tiff-broken") << "" << false
                               << "";
        }
    }
    void drops()
    {
        QFETCH(bool, imagePage);
        QFETCH(QString, namedImage);
        QFETCH(QByteArray, format);
        QFETCH(QString, dataReference);
        QFETCH(bool, changed);
        QFETCH(QString, maskName);

        // What the catalogues have registered.
        auto fullSize = sw::Image::fromBitmap(grey(40));
        fullSize->setName(QStringLiteral("FULLSIZE_clip/star.png"));
        auto registeredFile = sw::Image::fromBitmap(grey(40));
        registeredFile->setName(QStringLiteral("PREFIX_FILE/registered.png"));
        auto web = sw::Image::fromBitmap(grey(40));
        // Has to match the text of the "loaded web picture" row to the letter, as the well finds
        // the picture by this name.
        web->setName(
            QStringLiteral("PREFIX_URL_LOADED http://pictures.example/a.png http://pictures.example/"));

        // Here the image page is the base class and the other well the derived one, the other way
        // round from the catalogues above, where the image page is CCDMaskCatalog.
        std::unique_ptr<CCMaskImageView> well =
            imagePage ? std::make_unique<CCMaskImageView>() : std::make_unique<CCDMaskImageView>();
        auto before = sw::Image::fromBitmap(grey(1));
        well->setMaskImage(before);
        // Read back from the well and compared as a pointer below, so a refused drop must leave
        // the very same mask object in place.
        const std::shared_ptr<sw::Image> beforeMask = well->maskImage();
        int sent = 0;
        connect(well.get(), &CCMaskImageView::action, this, [&sent] { ++sent; });

        QMimeData data;
        // Tests for null and not for empty, because a null text in the table means that this type
        // is absent from the drag.
        if (!namedImage.isNull())
            data.setData(named(sw::PasteboardTypes::NamedImage), namedImage.toUtf8());
        if (format == "image/png")
            data.setData(format, encoded(grey(90), "PNG"));
        else if (format == "image/tiff")
            data.setData(format, encoded(grey(90), "TIFF"));
        else if (!format.isEmpty())
            data.setData("image/tiff", "II*\0broken");
        if (!dataReference.isEmpty())
            data.setData(named(sw::PasteboardTypes::DataReference), dataReference.toUtf8());

        QCOMPARE(well->concludeDrop(data), changed);
        // Return value, action and mask must agree: a drop that is taken sends one action, and a
        // refused one sends none.
        QCOMPARE(sent, changed ? 1 : 0);
        QCOMPARE(well->maskImage() != beforeMask, changed);
        if (changed) {
            QVERIFY(well->state());
            QCOMPARE(well->maskImage()->name(), maskName);
            // The sources are grey 40, 90 or 100, so an alpha of 255 would mean that the picture
            // was taken over without being turned into a mask.
            QVERIFY(qAlpha(well->maskImage()->bitmap().pixel(0, 0)) < 255);
        }
    }
};

SW_TEST(TestMaskPickers)
#include "tst_maskpickers.moc"
