// A cover from an audio tag read as the picture an artwork record holds: the
// readers of those records ask the value for a picture and get it decoded.
#include "AudioFixtures.h"
#include "TestSupport.h"
#include "import/TagPicture.h"
#include "platform/picture/Image.h"

#include <QFile>
#include <QTemporaryDir>

using sw::TagPicture;

// Checks that a QVariant holding a TagPicture converts to a shared pointer to an Image, whether
// the cover is kept as bytes or as a range of a file. The conversion is registered once, before
// the rows run. A row then builds the picture, reads it through the variant and compares the size.
class TestTagPicture : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TagPicture::registerImageConversion(); }

    void readAsAPicture_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QSize>("pixels");
        QTest::newRow("bytes in memory") << "memory" << QSize(5, 4);
        QTest::newRow("a range of a file") << "file" << QSize(5, 4);
        // A default QSize is invalid, which here stands for a conversion that gives a null
        // pointer.
        QTest::newRow("a file that no longer holds it") << "shrunk" << QSize();
    }
    void readAsAPicture()
    {
        QFETCH(QString, stored);
        QFETCH(QSize, pixels);
        const QByteArray cover = sw::test::audio::png(5, 4);
        QTemporaryDir dir;
        const QString path = dir.filePath("track.mp3");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Seven filler bytes put the cover at offset 7, the offset passed to fromFileRange.
        file.write(QByteArray(7, 'x') + cover);
        file.close();
        const TagPicture picture =
            stored == "memory" ? TagPicture::fromBytes(cover) : TagPicture::fromFileRange(cover, path, 7);
        QVERIFY(!picture.isNull());
        // Cutting the file to 10 bytes leaves 3 bytes of the cover.
        if (stored == "shrunk")
            QVERIFY(QFile::resize(path, 10));

        const QVariant value = QVariant::fromValue(picture);
        QVERIFY(value.canConvert<std::shared_ptr<sw::Image>>());
        const auto image = value.value<std::shared_ptr<sw::Image>>();
        QCOMPARE(bool(image), pixels.isValid());
        if (image)
            QCOMPARE(image->pixelSize(), pixels);
        // Registering again changes nothing.
        TagPicture::registerImageConversion();
        QCOMPARE(bool(value.value<std::shared_ptr<sw::Image>>()), pixels.isValid());
    }
};

SW_TEST(TestTagPicture)
#include "tst_tagpicture.moc"
