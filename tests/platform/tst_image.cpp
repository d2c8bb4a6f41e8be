// Pictures decoded from their bytes, and the registry of named images.
#include "NotAFile.h"
#include "TestSupport.h"
#include "platform/Resources.h"
#include "platform/picture/Image.h"
#include "platform/picture/ImageRegistry.h"
#include "platform/picture/PictureHelper.h"
#include "platform/picture/PictureKinds.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

using sw::Image;
using sw::ImageKind;
using sw::ImageRegistry;

namespace {

// Makes a plain one-colour picture. A positive dotsPerMeter states a resolution on both axes; with
// 0 the image keeps whatever QImage gave it.
QImage sample(int w, int h, int dotsPerMeter = 0)
{
    QImage image(w, h, QImage::Format_ARGB32);
    // The constructor leaves the pixels undefined, so they are filled before anything encodes
    // them.
    image.fill(QColor(10, 200, 30));
    if (dotsPerMeter > 0) {
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
    }
    return image;
}

// Encodes in memory through QImageWriter. A failure only warns, and the bytes returned may then be
// empty, which is why tests that use the result check it before relying on a refusal.
QByteArray encode(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        qWarning() << "cannot write" << format << writer.errorString();
    return bytes;
}

// Computes the CRC-32 that PNG chunks carry: start with all bits set, take in each byte from its
// low bit up, and invert at the end. It works bit by bit without a table, which is fast enough for
// the 17 bytes it gets here.
quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        // Without the cast a char of 0x80 or more could be sign-extended and disturb the upper 24
        // bits as well.
        crc ^= quint8(c);
        // One step for each bit: 0 - (crc & 1) is all ones when the low bit is set and 0
        // otherwise, so the polynomial is mixed in only when a 1 is shifted out.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A well-formed PNG whose header claims 40000 x 40000 pixels.
QByteArray hugePngHeader()
{
    // Starts from a real 1 x 1 picture, so everything but the two dimensions and their checksum
    // stays as the encoder wrote it.
    QByteArray png = encode(sample(1, 1), "png");
    // IHDR: length (4) and type (4) after the signature, then width and height.
    const char huge[8] = {0, 0, char(0x9c), 0x40, 0, 0, char(0x9c), 0x40};
    // Offset 16 is 8 bytes of signature plus the length and type fields. Both numbers are
    // big-endian: 0x9c40 is 40000.
    png.replace(16, 8, QByteArray(huge, 8));
    // A PNG checksum covers the chunk's type and data but not its length, hence 4 + 13 bytes from
    // offset 12. With the old checksum a reader could refuse the file as damaged and never get to
    // judge its size.
    const quint32 crc = crc32(png.mid(12, 4 + 13));
    const char crcBytes[4] = {char(crc >> 24), char(crc >> 16), char(crc >> 8), char(crc)};
    // The checksum follows the 13 data bytes, at offset 29, with its highest byte first.
    png.replace(12 + 4 + 13, 4, QByteArray(crcBytes, 4));
    return png;
}

// Qt writes no GIF: a 1 x 1 one by hand.
QByteArray tinyGif()
{
    // The length is given because the literal contains zero bytes; without it QByteArray would
    // stop at the first one.
    return QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
                      ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                      35);
}

} // namespace

// Follows a picture from its bytes, file or callback through decoding, sizing and drawing, and
// then by name through the registry. Most inputs are made on the spot by the helpers above. The
// registry and the resource root are shared by the whole process, so the tests put them back to a
// known state.
class TestImage : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test and each data row, so no name registered by one run is
    // seen by the next.
    void init() { ImageRegistry::reset(); }

    // The file types doors offer are the kinds read here, whatever else Qt reads.
    void readableFileTypesAreTheKindsRead_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("readable");
        QTest::newRow("png") << "png" << encode(sample(4, 4), "png") << true;
        QTest::newRow("jpg") << "jpg" << encode(sample(4, 4), "jpeg") << true;
        QTest::newRow("jpeg") << "jpeg" << encode(sample(4, 4), "jpeg") << true;
        QTest::newRow("gif") << "gif" << tinyGif() << true;
        QTest::newRow("tif") << "tif" << encode(sample(4, 4), "tiff") << true;
        QTest::newRow("tiff") << "tiff" << encode(sample(4, 4), "tiff") << true;
        // Here Qt can write the picture, and the row expects a refusal all the same: what Qt
        // supports does not decide what is read.
        QTest::newRow("bmp") << "bmp" << encode(sample(4, 4), "bmp") << false;
        QTest::newRow("webp") << "webp" << encode(sample(4, 4), "webp") << false;
    }
    void readableFileTypesAreTheKindsRead()
    {
        QFETCH(QString, type);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, readable);
        // An encoder that failed would leave no bytes, and a row expecting a refusal would then
        // pass for the wrong reason.
        QVERIFY(!bytes.isEmpty());
        QCOMPARE(sw::PictureKinds::readableExtensions().contains(type), readable);
        QTemporaryDir folder;
        // The extension is written in capitals, as in picture.PNG, so matching must ignore case
        // although the list holds lower-case names.
        const QString path = folder.filePath(QStringLiteral("picture.") + type.toUpper());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing flushes the bytes to disk before the picture is read back through its path.
        file.close();
        // The extension list, the test on the path and the actual decoding must agree, or a file
        // dialog would offer files that then fail to open.
        QCOMPARE(Image::hasReadableFileType(path), readable);
        QCOMPARE(Image::fromFile(path) != nullptr, readable);
    }
    void vectorKindsAreReadableFileTypes()
    {
        QVERIFY(sw::PictureKinds::readableExtensions().contains(QStringLiteral("pdf")));
        QVERIFY(sw::PictureKinds::readableExtensions().contains(QStringLiteral("svg")));
        QVERIFY(!sw::PictureKinds::readableExtensions().contains(QStringLiteral("eps")));
    }

    // A refusal as a user reads it: sentences, and what it may mean.
    void refusalsAreToldInSentences_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("text");
        // The reason gets a capital and a full stop. Advice follows only where it helps: possible
        // damage for a failed or overlong drawing, the kinds that are read for an unknown format,
        // and nothing for a path that is no file.
        QTest::newRow("a reader that failed")
            << "the SVG picture cannot be read: its reader failed on it"
            << "The SVG picture cannot be read: its reader failed on it. It may be damaged or use features "
               "this program cannot draw safely.";
        QTest::newRow("beyond its bound") << "the PDF picture takes more than 1 s of work to draw"
                                          << "The PDF picture takes more than 1 s of work to draw. It may be "
                                             "damaged or use features this program cannot draw safely.";
        QTest::newRow("a kind not read") << "unsupported picture format"
                                         << "Unsupported picture format. This program reads PNG, JPEG, GIF, "
                                            "TIFF, PDF and SVG pictures.";
        QTest::newRow("no file to read") << "the picture path is not a regular file"
                                         << "The picture path is not a regular file.";
        // The reason is taken from Image itself, so this row also fixes the wording of the EPS
        // message.
        QTest::newRow("a kind never run")
            << Image::unsupportedFormatMessage(ImageKind::Eps)
            << "EPS and PostScript files are not run, as no PostScript interpreter "
               "runs on untrusted input.";
    }
    void refusalsAreToldInSentences()
    {
        QFETCH(QString, reason);
        QFETCH(QString, text);
        QCOMPARE(Image::refusalText(reason), text);
    }

    void decodesBitmapKinds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QSize>("pixels");
        QTest::newRow("png") << encode(sample(40, 20), "png") << int(ImageKind::Png) << QSize(40, 20);
        QTest::newRow("jpeg") << encode(sample(40, 20), "jpeg") << int(ImageKind::Jpeg) << QSize(40, 20);
        QTest::newRow("gif") << tinyGif() << int(ImageKind::Gif) << QSize(1, 1);
        QTest::newRow("tiff") << encode(sample(40, 20), "tiff") << int(ImageKind::Tiff) << QSize(40, 20);
    }
    void decodesBitmapKinds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, kind);
        QFETCH(QSize, pixels);
        QVERIFY(!bytes.isEmpty());
        QString error;
        const std::shared_ptr<Image> image = Image::fromData(bytes, &error);
        QVERIFY2(image, qPrintable(error));
        QVERIFY(image->isValid());
        QCOMPARE(int(image->kind()), kind);
        QVERIFY(image->isBitmap());
        QCOMPARE(image->pixelSize(), pixels);
        // These samples state no resolution, so one pixel counts as one point.
        QCOMPARE(image->size(), QSizeF(pixels));
        QCOMPARE(image->encodedData(), bytes); // the original bytes are kept
    }

    void refusesWhatItCannotShow_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        const QString unsupported = Image::unsupportedFormatMessage();
        const QString postScript = Image::unsupportedFormatMessage(ImageKind::Eps);
        // PostScript has a message of its own instead of the general one, so a user learns why
        // this kind is left out.
        QTest::newRow("eps") << QByteArray("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n")
                             << postScript;
        // This form of EPS starts with a binary signature instead of %!PS. The space after \xc6
        // matters: a hexadecimal escape takes in as many digits as follow, and the b of "binary"
        // is one.
        QTest::newRow("dos eps") << QByteArray("\xc5\xd0\xd3\xc6 binary") << postScript;
        QTest::newRow("text") << QByteArray("hello, world") << unsupported;
        QTest::newRow("empty") << QByteArray() << unsupported;
        QTest::newRow("bmp") << encode(sample(4, 4), "bmp") << unsupported;
        // The first 33 bytes are the signature and the whole header, so 40 bytes keep a valid size
        // but lose the pixels. The empty text means that any reason will do.
        QTest::newRow("truncated png") << encode(sample(30, 30), "png").left(40) << QString();
        // At 4 bytes a pixel this would need 6.4 billion bytes, so the refusal has to come from
        // the header, before pixels are allocated.
        QTest::newRow("huge png") << hugePngHeader() << QStringLiteral("the picture is too large");
    }
    void refusesWhatItCannotShow()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        QString reason;
        QVERIFY(!Image::fromData(bytes, &reason));
        QVERIFY(!reason.isEmpty());
        // An empty expectation leaves the wording open; the check above still demands some reason.
        if (!error.isEmpty())
            QCOMPARE(reason, error);
    }

    // Vector kinds decode here, with nothing installed first; EPS has no decoder.
    void vectorKindsDecodeWithoutSetUp()
    {
        QString reason;
        // The SVG's width and height become its size in points as they stand.
        const auto svg = Image::fromData("<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\" "
                                         "width=\"10\" height=\"20\"/>",
                                         &reason);
        QVERIFY2(svg, qPrintable(reason));
        QCOMPARE(svg->size(), QSizeF(10, 20));
        QVERIFY(!Image::fromData("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n", &reason));
        QCOMPARE(reason, Image::unsupportedFormatMessage(ImageKind::Eps));
    }

    void sizeInPointsFollowsTheStatedResolution_data()
    {
        QTest::addColumn<int>("dotsPerMeter");
        QTest::addColumn<QSizeF>("points");
        QTest::newRow("none stated") << 0 << QSizeF(144, 72);
        // PNG stores whole dots per metre, so 72 dpi can only be approximated: 2835 x 0.0254 is
        // 72.009 dpi, and 144 pixels come to about 143.98 points. The expected value is therefore
        // calculated, not written as 144.
        QTest::newRow("72 dpi") << 2835 << QSizeF(144.0 * 72 / (2835 * 0.0254), 72.0 * 72 / (2835 * 0.0254));
        QTest::newRow("144 dpi") << 5669 << QSizeF(144.0 * 72 / (5669 * 0.0254), 72.0 * 72 / (5669 * 0.0254));
    }
    void sizeInPointsFollowsTheStatedResolution()
    {
        QFETCH(int, dotsPerMeter);
        QFETCH(QSizeF, points);
        const std::shared_ptr<Image> image = Image::fromData(encode(sample(144, 72, dotsPerMeter), "png"));
        QVERIFY(image);
        QCOMPARE(image->pixelSize(), QSize(144, 72));
        // The tolerance covers floating-point rounding only; the 0.018 points between 144 and the
        // stored resolution would still be noticed.
        QVERIFY(qAbs(image->size().width() - points.width()) < 1e-6);
        QVERIFY(qAbs(image->size().height() - points.height()) < 1e-6);
    }

    void fileReferenceIsReadWhenFirstNeeded()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("late.png"));
        // The reference is made before the file exists, so it can turn valid later only if nothing
        // was read or judged at this point.
        const std::shared_ptr<Image> image = Image::referringToFile(path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(encode(sample(8, 6), "png"));
        file.close();
        QCOMPARE(image->referencedFile(), path);
        QVERIFY(image->isValid());
        QCOMPARE(image->size(), QSizeF(8, 6));

        const QString missingPath = dir.filePath(QStringLiteral("none.png"));
        const std::shared_ptr<Image> missing = Image::referringToFile(missingPath);
        QVERIFY(!missing->isValid());
        QVERIFY(!missing->errorString().isEmpty());
        // Read late or at once, a missing file fails the same way.
        QString readNowError;
        // Both ways of reading must give the same message, so a caller need not know which of them
        // was used.
        QVERIFY(!Image::fromFile(missingPath, &readNowError));
        QCOMPARE(missing->errorString(), readNowError);
    }

    void bytesOnDemandAreReadOnceWhenFirstNeeded_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::newRow("a picture") << encode(sample(8, 6), "png") << true;
        QTest::newRow("no bytes") << QByteArray() << false;
        QTest::newRow("no picture") << QByteArray("plain text") << false;
    }
    void bytesOnDemandAreReadOnceWhenFirstNeeded()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        int reads = 0;
        // The callback captures the counter and the bytes by reference. Both are declared before
        // the image and so outlive it, however late it calls.
        const std::shared_ptr<Image> image = Image::readingOnDemand([&] {
            ++reads;
            return bytes;
        });
        QVERIFY(image->setName(QStringLiteral("on demand")));
        QVERIFY(image->referencedFile().isEmpty());
        // Setting a name and asking for the referenced file must not fetch the bytes.
        QCOMPARE(reads, 0);
        QCOMPARE(image->isValid(), valid);
        QCOMPARE(image->pixelSize().isEmpty(), !valid);
        QCOMPARE(image->errorString().isEmpty(), valid);
        // Three questions were asked and one read was made. This holds for the failing rows too: a
        // failure is remembered, not tried again.
        QCOMPARE(reads, 1);
    }

    void onlyRegularFilesAreRead()
    {
        QTemporaryDir dir;
        const QString fifo = sw::test::notAFile(QStringLiteral("fifo"), dir);
        QVERIFY(!fifo.isEmpty());
        // Opening a FIFO that has no writer can block, and /dev/zero never ends, so the kind of
        // path must be checked before any reading starts; otherwise this test would hang instead
        // of failing.
        for (const QString& path : {QStringLiteral("/dev/zero"), fifo, dir.path()}) {
            QString reason;
            QVERIFY2(!Image::fromFile(path, &reason), qPrintable(path));
            QCOMPARE(reason, QStringLiteral("the picture path is not a regular file"));
            // A deferred reference has to apply the same rule when it is finally read.
            QVERIFY(!Image::referringToFile(path)->isValid());
        }
    }

    void drawsTheSourceRectangleIntoTheTarget()
    {
        QImage halves(20, 10, QImage::Format_ARGB32);
        halves.fill(Qt::red);
        // The painter is a temporary that ends with this statement, so the picture is finished
        // before it is copied or drawn.
        QPainter(&halves).fillRect(10, 0, 10, 10, Qt::blue);
        const std::shared_ptr<Image> image = Image::fromBitmap(halves, QSizeF(40, 20)); // 2 points a pixel
        QVERIFY(image);
        QImage canvas(10, 10, QImage::Format_ARGB32);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        // The source rectangle is in points, not pixels: x from 20 to 40 is pixel columns 10 to
        // 20. Read as pixels it would lie outside the 20-pixel picture.
        image->draw(painter, QRectF(0, 0, 10, 10), QRectF(20, 0, 20, 20)); // the blue half
        painter.end();
        QCOMPARE(canvas.pixelColor(5, 5), QColor(Qt::blue));
        // The size asked for is returned exactly, without regard to the picture's own size.
        QCOMPARE(image->rasterized(QSize(4, 2)).size(), QSize(4, 2));
    }

    // A PDF page's paper is transparent: what it draws shows over whatever lies
    // below (a thumbnail's plate), not over black.
    void pdfPaperIsTransparent()
    {
        QByteArray pdf;
        {
            // The inner block ends the painter first, then the writer, then the buffer, so the PDF
            // is complete before its bytes are used.
            QBuffer buffer(&pdf);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            writer.setPageSize(QPageSize(QSizeF(72, 72), QPageSize::Point));
            writer.setPageMargins({});
            // At 72 dpi one painter unit is one point, so the red square covers 24 to 48 on a page
            // of 72.
            writer.setResolution(72);
            QPainter painter(&writer);
            painter.fillRect(QRectF(24, 24, 24, 24), Qt::red);
        }
        const std::shared_ptr<Image> image = Image::fromData(pdf);
        QVERIFY(image && image->isValid());
        const QImage pixels = image->rasterized(QSize(72, 72));
        // The point (4, 4) lies on bare paper and (36, 36) in the middle of the square; with one
        // pixel per point the coordinates carry over directly.
        QCOMPARE(pixels.pixelColor(4, 4).alpha(), 0);
        QCOMPARE(pixels.pixelColor(36, 36), QColor(Qt::red));
    }

    // ---- registry

    void nameLivesAsLongAsTheImage()
    {
        {
            std::shared_ptr<Image> image = Image::fromBitmap(sample(2, 2));
            QVERIFY(image->setName(QStringLiteral("PREFIX_FILE/tmp/a.png")));
            QCOMPARE(ImageRegistry::registeredImage(QStringLiteral("PREFIX_FILE/tmp/a.png")), image);
            std::shared_ptr<Image> second = image;
            // Dropping one of two owners changes nothing: the name stays while any owner is left.
            image.reset();
            QVERIFY(ImageRegistry::registeredImage(QStringLiteral("PREFIX_FILE/tmp/a.png")));
            QCOMPARE(ImageRegistry::count(), 1);
        }
        // The last owner went with the block. The registry therefore holds no share of its own, or
        // the image would still be found here.
        QVERIFY(!ImageRegistry::registeredImage(QStringLiteral("PREFIX_FILE/tmp/a.png")));
        QCOMPARE(ImageRegistry::count(), 0);
    }

    void aNameBelongsToOneLivingImage()
    {
        const std::shared_ptr<Image> first = Image::fromBitmap(sample(2, 2));
        const std::shared_ptr<Image> second = Image::fromBitmap(sample(3, 3));
        QVERIFY(first->setName(QStringLiteral("shared")));
        QVERIFY(!second->setName(QStringLiteral("shared")));
        // A refused name must leave the image unnamed, not half renamed.
        QCOMPARE(second->name(), QString());
        QCOMPARE(ImageRegistry::registeredImage(QStringLiteral("shared")), first);

        // Renaming gives the old name up; an empty name gives it up too.
        QVERIFY(first->setName(QStringLiteral("renamed")));
        QVERIFY(!ImageRegistry::registeredImage(QStringLiteral("shared")));
        // The name its first holder gave up is free at once for the image that was refused before.
        QVERIFY(second->setName(QStringLiteral("shared")));
        QVERIFY(first->setName(QString()));
        QVERIFY(!ImageRegistry::registeredImage(QStringLiteral("renamed")));
    }

    void bundledImagesAreTheFallback()
    {
        QTemporaryDir root;
        QDir(root.path()).mkpath(QStringLiteral("Images"));
        QFile file(root.filePath(QStringLiteral("Images/knob.png")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(encode(sample(5, 5), "png"));
        file.close();
        // A readable picture is placed beside the Images folder, not in it, so that the lookup
        // through ../ below can fail only because the path is refused and not because nothing is
        // there.
        QFile secret(root.filePath(QStringLiteral("secret.png")));
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write(encode(sample(5, 5), "png"));
        secret.close();
        sw::Resources::setRoot(root.path());

        const std::shared_ptr<Image> knob = ImageRegistry::imageNamed(QStringLiteral("knob"));
        QVERIFY(knob);
        QCOMPARE(knob->name(), QStringLiteral("knob"));
        // Getting the same pointer shows that the second lookup finds the registered image and
        // does not decode the file again.
        QCOMPARE(ImageRegistry::imageNamed(QStringLiteral("knob")), knob); // registered on first use
        QVERIFY(ImageRegistry::imageNamed(QStringLiteral("knob.png")));
        QVERIFY(!ImageRegistry::imageNamed(QStringLiteral("../secret")));
        QVERIFY(!ImageRegistry::imageNamed(QStringLiteral("missing")));
        // The root applies to the whole process, and the temporary folder is deleted when this
        // test ends. The next test needs the real bundled pictures, so the root is reset here.
        sw::Resources::setRoot({});
    }

    // The interface's own pictures are read before the first window: QtSvg
    // reads them here, with no picture helper and no librsvg.
    void ownPicturesNeedNoHelper()
    {
        // The count may already be above zero from earlier tests, so only its change is checked at
        // the end.
        const int helpers = sw::PictureHelper::started();
        const QStringList names = QDir(sw::Resources::path(QStringLiteral("Images")))
                                      .entryList({QStringLiteral("*.svg")}, QDir::Files);
        // Guards the loop: a wrong folder would give an empty list, and every check below would
        // pass unseen.
        QVERIFY(names.size() > 40);
        for (const QString& name : names) {
            // Only the last suffix is removed, so a name with dots in it keeps the rest and is
            // looked up as it is bundled.
            const std::shared_ptr<Image> picture =
                ImageRegistry::imageNamed(QFileInfo(name).completeBaseName());
            QVERIFY2(picture && picture->isValid(), qPrintable(name));
            // Drawing is part of the check, as a helper might be started only when pixels are
            // needed.
            QVERIFY(!picture->rasterized(QSize(16, 16)).isNull());
        }
        QCOMPARE(sw::PictureHelper::started(), helpers);
    }
};

SW_TEST(TestImage)
#include "tst_image.moc"
