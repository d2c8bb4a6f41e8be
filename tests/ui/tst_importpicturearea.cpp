// The media panes' picture area: artwork records shown in the thumbnail grid
// (files under the base folder or anywhere, pictures in memory), the empty
// state in their place while there are none, and a picture dragged out for
// the canvas.
#include "TestSupport.h"
#include "catalogues/ui/CCPictCatalog.h"
#include "import/ui/ImportPictureArea.h"
#include "platform/PasteboardTypes.h"

#include <QDir>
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
};

SW_TEST(TestImportPictureArea)
#include "tst_importpicturearea.moc"
