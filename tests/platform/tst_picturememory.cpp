// What pictures from outside keep in memory beside what is in use: a decoded
// recording is let go past the shared bound and read again where the answers
// are kept (or asked for anew) when it is next played, drawing what it drew;
// one an output takes is held until the output is drawn; and an export of
// pictures whose recordings hold large photos leaves no more of them behind
// than the bounds.
#include "PdfOutput.h"
#include "TestSupport.h"
#include "platform/picture/Image.h"
#include "platform/picture/PictureCache.h"
#include "platform/picture/PictureHelper.h"
#include "platform/picture/PictureMemory.h"

#include <QBuffer>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

#include <malloc.h>

namespace {

// Bytes the process has allocated and not freed.
qint64 allocated()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

// Its vectors: shapes a PDF plays.
QByteArray shapes(int variant)
{
    return QStringLiteral(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"20\"><rect x=\"5\" "
               "y=\"5\" width=\"20\" height=\"10\" fill=\"#2060a0\"/><circle cx=\"15\" cy=\"10\" "
               "r=\"4\" fill=\"#a02060\"/><!-- %1 --></svg>")
        .arg(variant)
        .toUtf8();
}

// Its vectors hold a photo of these pixels (PNG, small: its rows repeat).
QByteArray photo(int side, int variant)
{
    QImage pixels(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            pixels.setPixel(x, y, qRgb(x % 251, (x * 7) % 253, variant % 256));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    pixels.save(&buffer, "PNG");
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"20\"><image "
                          "width=\"30\" height=\"20\" preserveAspectRatio=\"none\" "
                          "href=\"data:image/png;base64,%1\"/></svg>")
        .arg(QString::fromLatin1(png.toBase64()))
        .toUtf8();
}

// A PDF's page as pixels, read as a picture from outside.
QImage pixelsOf(const QByteArray& pdf)
{
    const std::shared_ptr<sw::Image> page = sw::Image::fromData(pdf);
    return page ? page->drawnFor(QSize(120, 80), QStringLiteral("Reading the page")) : QImage();
}

enum class LetGo { NotAtAll, KeptWithTheAnswers, NoLongerKept, WhileAnOutputHoldsIt };

} // namespace

Q_DECLARE_METATYPE(LetGo)

class TestPictureMemory : public QObject
{
    Q_OBJECT

    QTemporaryDir m_cache;

private slots:
    void init()
    {
        QVERIFY(m_cache.isValid());
        sw::PictureCache::useFolder(m_cache.path());
        sw::PictureCache::clear();
        sw::PictureMemory::clear();
    }
    void cleanupTestCase() { sw::PictureCache::useFolder(QString()); }

    void aRecordingLetGoDrawsTheSame_data()
    {
        QTest::addColumn<LetGo>("letGo");
        QTest::addColumn<bool>("asked"); // of the helper, for the second export
        QTest::newRow("kept in memory") << LetGo::NotAtAll << false;
        QTest::newRow("let go, read where the answers are kept") << LetGo::KeptWithTheAnswers << false;
        QTest::newRow("let go and no longer kept: asked for anew") << LetGo::NoLongerKept << true;
        QTest::newRow("let go while an output holds it") << LetGo::WhileAnOutputHoldsIt << false;
    }
    void aRecordingLetGoDrawsTheSame()
    {
        QFETCH(LetGo, letGo);
        QFETCH(bool, asked);
        const std::shared_ptr<sw::Image> picture = sw::Image::fromDataSoon(shapes(int(letGo)));
        QVERIFY(picture);
        const auto draw = [&picture](QPainter& painter) { picture->draw(painter, QRectF(0, 0, 30, 20)); };
        const QByteArray first = sw::test::pdfOf(draw);
        QVERIFY(first.startsWith("%PDF"));
        // Played, not drawn as pixels: the page holds no image.
        QVERIFY(!first.contains("/Subtype /Image"));

        const int before = sw::PictureHelper::requests();
        if (letGo == LetGo::KeptWithTheAnswers || letGo == LetGo::NoLongerKept)
            sw::PictureMemory::clear();
        if (letGo == LetGo::NoLongerKept)
            sw::PictureCache::clear();
        sw::test::PdfOutput output;
        if (letGo == LetGo::WhileAnOutputHoldsIt)
            output.beforeDrawing = [] { sw::PictureMemory::clear(); };
        const QByteArray again = sw::test::pdfOf(draw, output);
        QCOMPARE(sw::PictureHelper::requests() > before, asked);
        QVERIFY(!again.contains("/Subtype /Image"));
        const QImage drawn = pixelsOf(first);
        QVERIFY(!drawn.isNull());
        QCOMPARE(pixelsOf(again), drawn);
    }

    // Each picture's recording holds a photo of 1200 x 1200 pixels (5.5 MB): together far more than
    // the bounds of what is kept, in memory and with the answers.
    void anExportKeepsNoMoreThanTheBound()
    {
        const int pictures = 40;
        std::vector<std::shared_ptr<sw::Image>> photos;
        for (int i = 0; i < pictures; ++i)
            photos.push_back(sw::Image::fromDataSoon(photo(1200, i)));
        QVERIFY(sw::Image::waitForLooks(photos, QStringLiteral("Reading the pictures")));
        const qint64 before = allocated();
        const QByteArray pdf = sw::test::pdfOf([&photos](QPainter& painter) {
            for (const std::shared_ptr<sw::Image>& picture : photos)
                picture->draw(painter, QRectF(0, 0, 30, 20));
        });
        QVERIFY(pdf.startsWith("%PDF"));
        QVERIFY(sw::PictureMemory::bytes() > 0);
        // Kept among all pictures, and the answers kept in memory.
        const qint64 bound = sw::PictureMemory::kBytes + 64LL * 1024 * 1024 + 32LL * 1024 * 1024;
        const qint64 kept = allocated() - before - pdf.size();
        QVERIFY2(kept <= bound, qPrintable(QStringLiteral("%1 MB kept after the export, %2 MB allowed")
                                               .arg(kept / (1024 * 1024))
                                               .arg(bound / (1024 * 1024))));
    }
};

SW_TEST(TestPictureMemory)
#include "tst_picturememory.moc"
