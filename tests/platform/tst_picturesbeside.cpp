// Pictures from outside decided beside the window: a screen's drawing never
// waits (a stand-in, then the drawing once it came, told to the main thread),
// the window's thread asks no helper; what was refused or drawn beyond its
// bound stays so for the same bytes in the next process; a document's budget
// of wasted work ends its drawings; Stop ends what runs; and an export with the
// answers kept asks no helper at all.
#include "OpenWatch.h"
#include "TestSupport.h"
#include "platform/NotificationCenter.h"
#include "platform/picture/Image.h"
#include "platform/picture/PictureBudget.h"
#include "platform/picture/PictureCache.h"
#include "platform/picture/PictureHelper.h"
#include "platform/picture/PictureWork.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

QByteArray blurred(int colour)
{
    return QStringLiteral(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"20\"><filter id=\"b\">"
               "<feGaussianBlur stdDeviation=\"1\"/></filter><rect x=\"5\" y=\"5\" width=\"20\" "
               "height=\"10\" fill=\"#%1\" filter=\"url(#b)\"/></svg>")
        .arg(colour, 6, 16, QLatin1Char('0'))
        .toUtf8();
}

QByteArray plain(int colour)
{
    return QStringLiteral(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"20\"><rect x=\"5\" "
               "y=\"5\" width=\"20\" height=\"10\" fill=\"#%1\"/></svg>")
        .arg(colour, 6, 16, QLatin1Char('0'))
        .toUtf8();
}

// A fixture of the review's, told apart from its twin by what it says in a comment.
QByteArray outside(const QString& file, int variant = 0)
{
    return sw::test::readFixture(QStringLiteral("outside/") + file) +
           QStringLiteral("<!-- %1 -->").arg(variant).toUtf8();
}

// Its middle pixel's red: the stand-in is light grey, a drawing of the blurred blue square has none.
int redInTheMiddle(const QImage& image)
{
    return qRed(image.pixel(image.width() / 2, image.height() / 2));
}

QByteArray exported(const std::vector<std::shared_ptr<sw::Image>>& images)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(300);
    writer.setPageLayout(
        QPageLayout(QPageSize(QSizeF(120, 40), QPageSize::Point), QPageLayout::Portrait, QMarginsF()));
    const auto draw = [&](QPainter& painter) {
        double x = 0;
        for (const auto& image : images) {
            image->draw(painter, QRectF(x, 0, 150, 100));
            x += 200;
        }
    };
    sw::Image::prepareOutput(writer, draw);
    QPainter painter(&writer);
    draw(painter);
    painter.end();
    return pdf;
}

} // namespace

class TestPicturesBeside : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(m_cache.isValid());
        sw::PictureCache::useFolder(m_cache.path());
        sw::PictureCache::clear();
    }
    void cleanupTestCase() { sw::PictureCache::useFolder(QString()); }

    void screenDrawingWaitsForNothing()
    {
        int arrived = 0;
        sw::NotificationCenter::defaultCenter().addObserver(
            this, QString::fromLatin1(sw::PictureWork::kPictureArrived), nullptr,
            [&arrived](const sw::Notification&) { ++arrived; });
        const int mainThread = sw::PictureHelper::requestsFromMainThread();
        const auto image = sw::Image::fromDataSoon(blurred(0x0000ff));
        QVERIFY(image);
        const auto onScreen = [&image] {
            const sw::Image::ScreenDrawing screen;
            return image->rasterized(QSize(60, 40));
        };
        // Asked before it came: a stand-in of the size asked, light grey.
        const QImage first = onScreen();
        QCOMPARE(first.size(), QSize(60, 40));
        QVERIFY(redInTheMiddle(first) > 200);
        QTRY_VERIFY_WITH_TIMEOUT(redInTheMiddle(onScreen()) < 60, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(arrived > 0, 5000);
        QCOMPARE(sw::PictureHelper::requestsFromMainThread(), mainThread);
        sw::NotificationCenter::defaultCenter().removeObserver(this);
    }

    // The same bytes in the next process: refused, or not drawn beyond the bound, without a helper.
    void remembered_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<bool>("refused");
        QTest::newRow("refused at its first look")
            << outside(QStringLiteral("turbulence.svg")) << QSize() << true;
        QTest::newRow("a drawing beyond its bound")
            << outside(QStringLiteral("blur-layers.svg")) << QSize(2400, 2400) << false;
    }
    void remembered()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, pixels);
        QFETCH(bool, refused);
        if (!refused)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be drawn")));
        QString first;
        {
            const auto image = sw::Image::fromData(bytes, &first);
            QCOMPARE(!image, refused);
            if (image)
                (void)image->rasterized(pixels);
        }
        sw::PictureCache::clearMemory();
        const int asked = sw::PictureHelper::requests();
        QString again;
        const auto image = sw::Image::fromData(bytes, &again);
        QCOMPARE(!image, refused);
        QCOMPARE(again, first);
        if (image)
            QVERIFY(!image->rasterized(pixels).isNull());
        QCOMPARE(sw::PictureHelper::requests(), asked);
    }

    // Once its work wasted is spent, a document's pictures are drawn no further, and remembered so.
    void documentBudget()
    {
        auto budget = std::make_shared<sw::PictureBudget>(0.1);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be drawn")));
        std::shared_ptr<sw::Image> first, second;
        {
            const sw::PictureBudget::Scope scope(budget);
            first = sw::Image::fromData(outside(QStringLiteral("blur-layers.svg"), 1));
            second = sw::Image::fromData(outside(QStringLiteral("blur-layers.svg"), 2));
        }
        QVERIFY(first && second);
        (void)first->rasterized(QSize(2400, 2400));
        QVERIFY(budget->spent());
        const int asked = sw::PictureHelper::requests();
        QVERIFY(!second->rasterized(QSize(2400, 2400)).isNull());
        QCOMPARE(sw::PictureHelper::requests(), asked);
        sw::PictureCache::clearMemory();
        const auto again = sw::Image::fromData(outside(QStringLiteral("blur-layers.svg"), 2));
        QVERIFY(again);
        (void)again->rasterized(QSize(2400, 2400));
        QCOMPARE(sw::PictureHelper::requests(), asked);
    }

    // Stop ends the work under way: the picture is refused as stopped, and not remembered so.
    void stopped()
    {
        const QByteArray bytes = outside(QStringLiteral("turbulence.svg"), 3);
        const int asked = sw::PictureHelper::requests();
        const auto image = sw::Image::fromDataSoon(bytes);
        QVERIFY(image);
        QTRY_VERIFY_WITH_TIMEOUT(sw::PictureHelper::requests() > asked, 10000);
        sw::PictureWork::stopAll();
        QVERIFY(!image->isValid());
        QVERIFY2(image->errorString().contains(QStringLiteral("stopped")), qPrintable(image->errorString()));
        sw::PictureCache::clearMemory();
        QString why;
        QVERIFY(!sw::Image::fromData(bytes, &why));
        QVERIFY2(why.contains(QStringLiteral("work to draw")), qPrintable(why));
    }

    // Decided and exported once, the pictures go into the next export from what was kept.
    void exportWithTheAnswersKept()
    {
        const std::vector<QByteArray> bytes = {plain(0x2060a0), blurred(0xa02060)};
        QByteArray first;
        {
            std::vector<std::shared_ptr<sw::Image>> images;
            for (const QByteArray& picture : bytes)
                images.push_back(sw::Image::fromDataSoon(picture));
            first = exported(images);
        }
        QVERIFY(first.startsWith("%PDF"));
        sw::PictureCache::clearMemory();
        const int started = sw::PictureHelper::started();
        const int asked = sw::PictureHelper::requests();
        std::vector<std::shared_ptr<sw::Image>> images;
        for (const QByteArray& picture : bytes)
            images.push_back(sw::Image::fromDataSoon(picture));
        const QByteArray again = exported(images);
        QCOMPARE(sw::PictureHelper::requests(), asked);
        QCOMPARE(sw::PictureHelper::started(), started);
        QCOMPARE(again.size(), first.size());
    }

private:
    QTemporaryDir m_cache;
};

SW_TEST(TestPicturesBeside)
#include "tst_picturesbeside.moc"
