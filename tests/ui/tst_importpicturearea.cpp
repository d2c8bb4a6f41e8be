// The media panes' picture area: artwork records shown in the thumbnail grid
// (files under the base folder or anywhere, pictures in memory), the empty
// state in their place while there are none, a picture dragged out for
// the canvas, and covers shown scaled while a drag carries them whole.
#include "TestSupport.h"
#include "import/AudioFileCover.h"
#include "import/TagPicture.h"
#include "import/ui/ImportPictureArea.h"
#include "platform/PasteboardTypes.h"
#include "platform/picture/Image.h"
#include "platform/picture/ImageRegistry.h"
#include "tests/import/AudioFixtures.h"
#include "views/CCPictCatalog.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>

namespace {

QString writePicture(const QString& path)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return image.save(path, "PNG") ? path : QString();
}

QVariantMap artwork(const QString& key, const QVariant& value, const QString& name = QString())
{
    return QVariantMap{{key, value}, {"name", name}, {"hint", name}};
}

QByteArray pngOf(const QColor& colour, const QSize& size = QSize(16, 16))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

bool writePictureFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The colour in the middle of a cell's picture.
QColor pictureColour(sw::CCPictCatalog* grid, int index)
{
    const QRect cell = grid->cellFrame(index).toAlignedRect();
    const QImage shot = grid->grab(cell).toImage();
    return shot.pixelColor(shot.width() / 2, (shot.height() - 20) / 2);
}

} // namespace

class TestImportPictureArea : public QObject
{
    Q_OBJECT
private slots:
    void showsPicturesOrTheEmptyState_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("shown");
        QTest::newRow("none") << "none" << 0;
        QTest::newRow("relative to the base folder") << "base" << 2;
        QTest::newRow("absolute, one folder") << "absolute" << 2;
        QTest::newRow("absolute, two folders") << "scattered" << 2;
        QTest::newRow("in memory") << "memory" << 1;
        QTest::newRow("missing files left out") << "missing" << 0;
    }
    void showsPicturesOrTheEmptyState()
    {
        QFETCH(QString, layout);
        QFETCH(int, shown);
        QTemporaryDir dir;
        const QString a = writePicture(dir.filePath("album/a.png"));
        const QString b = writePicture(dir.filePath(layout == "scattered" ? "other/b.png" : "album/b.png"));
        QVERIFY(!a.isEmpty() && !b.isEmpty());
        QVariantList items;
        QString base;
        if (layout == "base") {
            base = dir.filePath("album");
            items = {artwork("Image Path", "a.png", "a"), artwork("Image Path", "b.png", "b")};
        } else if (layout == "absolute" || layout == "scattered") {
            items = {artwork("Image Path", a, "a"), artwork("Image Path", b, "b")};
        } else if (layout == "memory") {
            QImage picture(4, 4, QImage::Format_ARGB32);
            picture.fill(Qt::blue);
            items = {artwork("image", picture, "cover")};
        } else if (layout == "missing") {
            items = {artwork("Image Path", dir.filePath("gone.png"), "gone")};
        }

        ImportPictureArea area;
        area.setEmptyStateText("No pictures");
        area.resize(300, 300);
        area.setItems(items, base);
        QCOMPARE(area.count(), int(items.size()));
        QCOMPARE(area.grid()->model().imagesCount(), shown);
        QCOMPARE(area.isShowingEmptyState(), shown == 0);
        // Each picture drawn in its cell once the grid has read it.
        area.show();
        const QColor colour = layout == "memory" ? QColor(Qt::blue) : QColor(Qt::red);
        for (int i = 0; i < shown; ++i)
            QTRY_COMPARE(pictureColour(area.grid(), i), colour);
        if (layout == "base")
            QCOMPARE(area.artworkRecords().first().toMap().value("Image Path").toString(), a);

        // A picture leaves for the canvas as a picture.
        if (shown > 0) {
            sw::CCPictCatalog::Drag drag = area.grid()->dragForCell(0);
            std::unique_ptr<QMimeData> data(drag.data);
            QVERIFY(data);
            // The canvas takes the pixels, or the picture by its name.
            QVERIFY(data->hasFormat("image/png") || data->hasFormat("image/tiff"));
            QVERIFY(data->hasFormat(sw::PasteboardTypes::mimeType(sw::PasteboardTypes::NamedImage)));
            QVERIFY(!drag.image.isNull());
        }

        area.clear();
        QCOMPARE(area.count(), 0);
        QVERIFY(area.isShowingEmptyState());
        QCOMPARE(area.emptyStateText(), QString("No pictures"));
    }

    // The music sheets hand over their tracks' covers undecoded; a cover is
    // read only when its cell comes into view, and tracks sharing one cover
    // share one picture.
    void tagPicturesAreDecodedOnceInView()
    {
        QTemporaryDir dir;
        QByteArray red = pngOf(Qt::red);
        QByteArray blue = pngOf(Qt::blue);
        // Equal lengths, so that either fills the cover's range (readers stop at the end chunk).
        const qsizetype length = std::max(red.size(), blue.size());
        red.append(length - red.size(), '\0');
        blue.append(length - blue.size(), '\0');
        constexpr int kTracks = 120;
        QVariantList items;
        for (int i = 0; i < kTracks; ++i) {
            // Each cover lies in its own file, written only after the pane has its records.
            const auto cover = sw::TagPicture::fromFileRange(red, dir.filePath(QString::number(i)), 0);
            QVERIFY(!cover.isNull());
            items.append(artwork("image", QVariant::fromValue(cover), QString("track %1").arg(i)));
        }
        const auto shared = sw::TagPicture::fromBytes(blue);
        items.append(artwork("image", QVariant::fromValue(shared), "shared a"));
        items.append(artwork("image", QVariant::fromValue(shared), "shared b"));

        ImportPictureArea area;
        area.resize(240, 200);
        area.show();
        area.setItems(items);
        QCOMPARE(area.grid()->model().imagesCount(), kTracks + 2);
        QVERIFY(!area.isShowingEmptyState());
        const auto& model = area.grid()->model();
        QCOMPARE(model.cellAt(kTracks).image, model.cellAt(kTracks + 1).image);
        QVERIFY(model.cellAt(0).image != model.cellAt(1).image);

        for (int i = 0; i < kTracks; ++i)
            QVERIFY(writePictureFile(dir.filePath(QString::number(i)), red));
        area.grab(); // paints the cells in view
        for (int i = 0; i < kTracks; ++i)
            QVERIFY(writePictureFile(dir.filePath(QString::number(i)), blue));
        // The first cell was read while red; the last, out of view then, reads blue now.
        QCOMPARE(pictureColour(area.grid(), 0), QColor(Qt::red));
        QCOMPARE(pictureColour(area.grid(), kTracks - 1), QColor(Qt::blue));

        // A cover drags as the whole picture.
        sw::CCPictCatalog::Drag drag = area.grid()->dragForCell(kTracks);
        std::unique_ptr<QMimeData> data(drag.data);
        QVERIFY(data);
        QVERIFY(!drag.image.isNull());
    }

    // A shown cover keeps a copy scaled to its cell; a drag reads it whole,
    // named for the canvas, and a second drag carries the same picture.
    void coversShowScaledAndDragWhole_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("tag picture") << "tag";
        QTest::newRow("cover of an audio file") << "file";
    }
    void coversShowScaledAndDragWhole()
    {
        QFETCH(QString, stored);
        const QSize whole(600, 400);
        const QByteArray cover = pngOf(Qt::red, whole);
        QTemporaryDir dir;
        const QString track = dir.filePath("track.mp3");
        const QVariant value = stored == "tag" ? QVariant::fromValue(sw::TagPicture::fromBytes(cover))
                                               : QVariant::fromValue(sw::AudioFileCover(track, 0));
        ImportPictureArea area;
        area.resize(240, 200);
        area.show();
        area.setItems({artwork("image", value, "Song00")});
        // An audio file may be written after its record was made.
        QVERIFY(writePictureFile(
            track, sw::test::audio::tag(
                       3, {sw::test::audio::frame(
                              3, "APIC", sw::test::audio::apicData(0, QByteArray(1, '\0'), cover))}) +
                       sw::test::audio::mpegFrame({})));
        area.grab();
        QCOMPARE(pictureColour(area.grid(), 0), QColor(Qt::red));
        const std::shared_ptr<sw::Image> shown = area.grid()->model().cellAt(0).image;
        QVERIFY(shown);
        QVERIFY2(
            shown->pixelSize().width() <= 128 && shown->pixelSize().height() <= 130,
            qPrintable(QString("%1x%2").arg(shown->pixelSize().width()).arg(shown->pixelSize().height())));

        QString names[2];
        for (QString& name : names) {
            sw::CCPictCatalog::Drag drag = area.grid()->dragForCell(0);
            std::unique_ptr<QMimeData> data(drag.data);
            QVERIFY(data);
            name =
                QString::fromUtf8(data->data(sw::PasteboardTypes::mimeType(sw::PasteboardTypes::NamedImage)));
            const std::shared_ptr<sw::Image> dragged = sw::ImageRegistry::registeredImage(name);
            QVERIFY(dragged);
            QCOMPARE(dragged->pixelSize(), whole);
            QImage pixels;
            QVERIFY(
                pixels.loadFromData(data->data(data->hasFormat("image/tiff") ? "image/tiff" : "image/png")));
            QCOMPARE(pixels.size(), whole);
        }
        QCOMPARE(names[1], names[0]);
        QVERIFY2(names[0].startsWith("FULLSIZE_Song00"), qPrintable(names[0]));
        // The cell still holds only its scaled copy.
        QVERIFY(area.grid()->model().cellAt(0).image->pixelSize().width() <= 128);
    }
};

SW_TEST(TestImportPictureArea)
#include "tst_importpicturearea.moc"
