// The picture helper as the program uses it: pictures read and drawn from
// several threads at once, each answered; and a picture decided once, whose
// answers a later process finds in the cache folder without asking the helper.
#include "TestSupport.h"
#include "platform/Image.h"
#include "platform/PictureCache.h"
#include "platform/PictureHelper.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace {

QByteArray blurredSvg(int colour)
{
    return QStringLiteral(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"20\"><filter id=\"b\">"
               "<feGaussianBlur stdDeviation=\"1\"/></filter><rect x=\"5\" y=\"5\" width=\"20\" "
               "height=\"10\" fill=\"#%1\" filter=\"url(#b)\"/></svg>")
        .arg(colour, 6, 16, QLatin1Char('0'))
        .toUtf8();
}

// A page of 30 x 20 points as PDF, drawn by the function.
QByteArray pdfOf(const std::function<void(QPainter&)>& draw)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setPageLayout(
        QPageLayout(QPageSize(QSizeF(30, 20), QPageSize::Point), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    draw(painter);
    painter.end();
    return pdf;
}

QByteArray pdfOfSquare()
{
    return pdfOf([](QPainter& painter) { painter.fillRect(QRectF(5, 5, 20, 10), Qt::darkGreen); });
}

QByteArray printed(const sw::Image& image)
{
    return pdfOf([&image](QPainter& painter) { image.draw(painter, QRectF(0, 0, 30, 20)); });
}

bool coloured(const QImage& image)
{
    return !image.isNull() && qAlpha(image.pixel(image.width() / 2, image.height() / 2)) > 0;
}

} // namespace

class TestPictureHelper : public QObject
{
    Q_OBJECT
private slots:
    void init() { sw::PictureCache::clear(); }

    // The catalogues decode pictures on a pool of threads while the window draws its own.
    void manyThreadsAtOnce()
    {
        std::atomic<int> drawn{0};
        std::vector<std::thread> workers;
        for (int thread = 0; thread < 4; ++thread)
            workers.emplace_back([thread, &drawn] {
                for (int i = 0; i < 6; ++i) {
                    const auto image =
                        sw::Image::fromData(i % 2 ? pdfOfSquare() : blurredSvg(thread * 64 + i));
                    drawn += image && coloured(image->rasterized(QSize(60, 40)));
                }
            });
        for (int i = 0; i < 6; ++i) {
            const auto image = sw::Image::fromData(blurredSvg(0xff0000 + i));
            QVERIFY(image && coloured(image->rasterized(QSize(30, 20))));
        }
        for (std::thread& worker : workers)
            worker.join();
        QCOMPARE(drawn.load(), 24);
    }

    // The catalogues' pool lets its threads go when idle: a helper started by one
    // serves the next thread's pictures as they come (it was ended with that thread,
    // and a picture asked meanwhile was taken for one beyond its bound).
    void helperOutlivesTheThreadThatStartedIt()
    {
        std::shared_ptr<sw::Image> image;
        std::thread([&image] { image = sw::Image::fromData(pdfOfSquare()); }).join();
        QVERIFY(image);
        const int started = sw::PictureHelper::started();
        QTest::qWait(200); // the started thread's end reaches the helper
        QTest::failOnWarning(QRegularExpression(QStringLiteral("could not be drawn")));
        bool drawn = false;
        std::thread([&] { drawn = coloured(image->rasterized(QSize(60, 40))); }).join();
        QVERIFY(drawn);
        QCOMPARE(sw::PictureHelper::started(), started);
    }

    // Read, shown and printed once, a picture's answers are kept by its bytes:
    // a later process (its memory empty) reads and prints it without a request.
    void decidedOnce_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("SVG") << blurredSvg(0x3366cc);
        QTest::newRow("PDF") << pdfOfSquare();
    }
    void decidedOnce()
    {
        QFETCH(QByteArray, bytes);
        {
            const auto image = sw::Image::fromData(bytes);
            QVERIFY(image);
            QVERIFY(!printed(*image).isEmpty());
        }
        sw::PictureCache::clearMemory();
        const int asked = sw::PictureHelper::requests();
        const auto again = sw::Image::fromData(bytes);
        QVERIFY(again);
        QVERIFY(again->keepsLookInPdf());
        QVERIFY(!printed(*again).isEmpty());
        QCOMPARE(sw::PictureHelper::requests(), asked);
    }
};

SW_TEST(TestPictureHelper)
#include "tst_picturehelper.moc"
