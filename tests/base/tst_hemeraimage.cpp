// Clip-art files: a picture and a grey mask combined into one picture with alpha.
#include "TestSupport.h"
#include "base/HemeraImage.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QtEndian>

namespace {

// The length is given explicitly so that exactly these eight bytes are taken. A plain PNG file
// starts differently and is refused, as one of the rows checks.
const QByteArray kSignature("\x89HPI\r\n\x1a\n", 8);

QByteArray png(const QImage& image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// The header's numbers are little-endian whatever the byte order of the machine that runs the
// test.
QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// Header with the given entries, then the two parts.
QByteArray hpi(const QByteArray& picture, const QByteArray& mask, quint32 pictureOffset,
               quint32 pictureLength, quint32 maskOffset, quint32 maskLength)
{
    // The header takes 28 bytes: 8 of signature and five numbers of 4 bytes each. Offsets count
    // from the start of the file. The entries are written as given, without comparing them with
    // the parts, so that rows can describe ranges that do not fit the file.
    return kSignature + le32(0) + le32(pictureOffset) + le32(pictureLength) + le32(maskOffset) +
           le32(maskLength) + picture + mask;
}

// The ordinary layout: picture right after the header, mask after the picture.
QByteArray hpi(const QByteArray& picture, const QByteArray& mask)
{
    // For a picture of 100 bytes the mask starts at 28 + 100 = 128.
    return hpi(picture, mask, 28, quint32(picture.size()), quint32(28 + picture.size()),
               quint32(mask.size()));
}

// The levels run row by row and must number at least width * height. Pixel i is at column i %
// width and row i / width.
QImage greyImage(int width, int height, const QList<int>& levels)
{
    QImage image(width, height, QImage::Format_Grayscale8);
    for (int i = 0; i < width * height; ++i)
        image.setPixelColor(i % width, i / width, QColor(levels.at(i), levels.at(i), levels.at(i)));
    return image;
}

// The format has no alpha channel, so alpha values below 255 in a loaded result can come only from
// the mask.
QImage colourPicture()
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.setPixelColor(0, 0, Qt::red);
    image.setPixelColor(1, 0, Qt::green);
    image.setPixelColor(0, 1, Qt::blue);
    image.setPixelColor(1, 1, Qt::white);
    return image;
}

// A PNG that only announces its size: the reader must refuse it before decoding.
QByteArray pngAnnouncing(quint32 width, quint32 height)
{
    // The CRC that PNG chunks carry, computed bit by bit. When the lowest bit is 1, 0 - 1 gives a
    // mask of all ones and the polynomial is mixed in; when it is 0, the mask is 0 and only the
    // shift remains.
    auto crc32 = [](const QByteArray& bytes) {
        quint32 crc = 0xffffffffu;
        for (char ch : bytes) {
            crc ^= uchar(ch);
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    };
    // PNG stores its numbers big-endian, unlike the header around it.
    auto be32 = [](quint32 v) {
        QByteArray b(4, '\0');
        qToBigEndian(v, b.data());
        return b;
    };
    // The 13 data bytes are width, height, depth 8, colour type 6 (RGBA) and three zero settings.
    // The chunk's CRC covers its type and data but not its length, so the type is part of this
    // array and the length is added later.
    const QByteArray ihdr = "IHDR" + be32(width) + be32(height) + QByteArray("\x08\x06\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + be32(13) + ihdr + be32(crc32(ihdr)) + be32(0) + "IEND" +
           be32(crc32("IEND"));
}

} // namespace

class TestHemeraImage : public QObject
{
    Q_OBJECT
private slots:
    void read_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QSize>("size");        // invalid: no picture
        QTest::addColumn<QList<int>>("alphas"); // row by row

        const QByteArray picture = png(colourPicture());
        const QByteArray mask = png(greyImage(2, 2, {255, 0, 128, 64}));
        const QList<int> opaque{255, 255, 255, 255};
        // A default QSize is invalid, which read() takes to mean that no picture is expected.
        const QSize none;
        const auto end = quint32(28 + picture.size());

        QTest::newRow("mask becomes alpha")
            << hpi(picture, mask) << QSize(2, 2) << QList<int>{255, 0, 128, 64};
        QTest::newRow("mask of length 0: opaque picture")
            << hpi(picture, QByteArray(), 28, quint32(picture.size()), end, 0) << QSize(2, 2) << opaque;
        QTest::newRow("mask past the end: picture alone")
            << hpi(picture, mask, 28, quint32(picture.size()), end, quint32(mask.size() + 1)) << QSize(2, 2)
            << opaque;
        // In 32 bits 0xfffffff0 + 0x20 wraps to 0x10, which looks like an end inside the file. The
        // range check must not be misled by such a sum.
        QTest::newRow("mask range wraps around: picture alone")
            << hpi(picture, mask, 28, quint32(picture.size()), 0xfffffff0u, 0x20u) << QSize(2, 2) << opaque;
        QTest::newRow("mask is no picture: picture alone")
            << hpi(picture, QByteArray("not an image at all"), 28, quint32(picture.size()), end, 19)
            << QSize(2, 2) << opaque;
        QTest::newRow("larger mask: picture scaled to it")
            << hpi(picture, png(greyImage(4, 1, {0, 255, 255, 0}))) << QSize(4, 1)
            << QList<int>{0, 255, 255, 0};
        // The mask is a valid picture, and its height alone makes it unusable. The result keeps
        // the picture's own 2 x 2 size instead of growing to the mask's.
        QTest::newRow("mask taller than any clip art: picture alone")
            << hpi(picture, png(greyImage(1, 20000, QList<int>(20000, 128)))) << QSize(2, 2) << opaque;
        QTest::newRow("picture past the end")
            << hpi(picture, mask, 28, quint32(picture.size() + mask.size() + 1), end, quint32(mask.size()))
            << none << QList<int>();
        // The offset plus 2 wraps to 1 in 32 bits. A bad picture range gives no image at all,
        // whereas a bad mask range costs only the alpha.
        QTest::newRow("picture range wraps around")
            << hpi(picture, mask, 0xffffffffu, 2, end, quint32(mask.size())) << none << QList<int>();
        QTest::newRow("picture of length 0")
            << hpi(picture, mask, 28, 0, end, quint32(mask.size())) << none << QList<int>();
        QTest::newRow("picture is no picture")
            << hpi(QByteArray(64, 'x'), mask, 28, 64, 28 + 64, quint32(mask.size())) << none << QList<int>();
        // The numbers are written by hand: the SVG text has 62 bytes, and 28 + 62 = 90 is where
        // the empty mask starts. They must change along with the text.
        QTest::newRow("picture is SVG")
            << hpi(QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='2' height='2'/>"), QByteArray(),
                   28, 62, 90, 0)
            << none << QList<int>();
        // At four bytes per pixel this size would need about 14.4 GB.
        QTest::newRow("picture too large to decode")
            << hpi(pngAnnouncing(60000, 60000), mask) << none << QList<int>();
        QTest::newRow("PNG file") << picture << none << QList<int>();
        // 8 + 19 = 27 bytes, one less than a whole header; the next row has exactly 28 and nothing
        // after them.
        QTest::newRow("27 bytes") << (kSignature + QByteArray(19, '\0')) << none << QList<int>();
        QTest::newRow("header alone")
            << hpi(QByteArray(), QByteArray(), 28, 0, 28, 0) << none << QList<int>();
        QTest::newRow("empty file") << QByteArray() << none << QList<int>();
    }
    void read()
    {
        QFETCH(QByteArray, file);
        QFETCH(QSize, size);
        QFETCH(QList<int>, alphas);

        const QString path = sw::test::homePath() + QStringLiteral("/art.hpi");
        QFile out(path);
        // Each row writes to the same path, so the file has to start empty. Bytes left from a
        // longer row would change which ranges fit.
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(file);
        out.close();

        const QImage image = loadHemeraImage(path);
        QCOMPARE(image.isNull(), !size.isValid());
        // Reading from a path and from memory must give the same image, including the null image
        // for refused files.
        QCOMPARE(loadHemeraImageFromData(file), image);
        if (image.isNull())
            return;
        QCOMPARE(image.size(), size);
        for (int i = 0; i < alphas.size(); ++i)
            QCOMPARE(image.pixelColor(i % size.width(), i / size.width()).alpha(), alphas.at(i));
    }

    void maskedPictureKeepsItsColours()
    {
        const QImage image =
            loadHemeraImageFromData(hpi(png(colourPicture()), png(greyImage(2, 2, {255, 0, 128, 64}))));
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::red));
        // This pixel has alpha 128. Its colour may shift slightly through rounding, for instance
        // when it is stored multiplied by its alpha, so a small margin is allowed; the opaque red
        // pixel is compared exactly.
        const QColor blue = image.pixelColor(0, 1);
        QVERIFY(blue.blue() >= 250 && blue.red() <= 4 && blue.green() <= 4);
    }

    void decodersStayLimitedWhenTheApplicationLiftsTheLimit()
    {
        // The limit is global to the process, and 0 means no limit. It is put back before the
        // checks, because a failing QVERIFY returns at once and would leave later tests without a
        // limit. The value read in between shows that loading did not leave the application's
        // setting changed.
        const int before = QImageReader::allocationLimit();
        QImageReader::setAllocationLimit(0);
        const QImage image = loadHemeraImageFromData(hpi(pngAnnouncing(60000, 60000), QByteArray()));
        const int after = QImageReader::allocationLimit();
        QImageReader::setAllocationLimit(before);
        QVERIFY(image.isNull());
        QCOMPARE(after, 0);
    }

    void missingFile()
    {
        QVERIFY(loadHemeraImage(sw::test::homePath() + QStringLiteral("/nothing.hpi")).isNull());
        // A directory is a path that exists but cannot be read as a file; it must give a null
        // image too.
        QVERIFY(loadHemeraImage(sw::test::homePath()).isNull());
    }
};

SW_TEST(TestHemeraImage)
#include "tst_hemeraimage.moc"
