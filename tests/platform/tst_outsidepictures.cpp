// Pictures from outside made to break their readers (tests/fixtures/outside,
// rebuilt by make-pictures.py from the security review's descriptions): each
// is refused, or drawn on screen, into a PDF and at print resolution within
// its bounds, showing its last good drawing where a drawing goes beyond them;
// the program lives on, a picture opened before still draws (its helper
// reopens it), and the canary beside them is never opened. Only the reader
// known to abort its process ends a helper otherwise than at its bounds.
#include "OpenWatch.h"
#include "TestSupport.h"
#include "platform/picture/Image.h"
#include "platform/picture/PictureHelper.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

namespace {

enum class Outcome { Refused, Drawn, Either };

bool drawsSomething(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

} // namespace

class TestOutsidePictures : public QObject
{
    Q_OBJECT
private slots:
    void refusedOrDrawnWithinBounds_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("endsItsHelper");
        QTest::newRow("canary") << "canary.svg" << int(Outcome::Drawn) << false;
        QTest::newRow("convolution of order 21") << "convolve-order21.svg" << int(Outcome::Refused) << true;
        QTest::newRow("turbulence") << "turbulence.svg" << int(Outcome::Refused) << false;
        QTest::newRow("500 chained blurs") << "blur-chain.svg" << int(Outcome::Either) << false;
        QTest::newRow("2,000 blurred rectangles") << "blurred-rects.svg" << int(Outcome::Either) << false;
        QTest::newRow("40 wide blurs") << "blur-layers.svg" << int(Outcome::Drawn) << false;
        QTest::newRow("use bomb") << "use-bomb.svg" << int(Outcome::Either) << false;
        QTest::newRow("tiling pattern") << "tiling-pattern.pdf" << int(Outcome::Either) << false;
        QTest::newRow("dash pattern") << "dash-pattern.pdf" << int(Outcome::Either) << false;
        QTest::newRow("inline image") << "inline-image.pdf" << int(Outcome::Either) << false;
        QTest::newRow("Coons patches") << "coons-patches.pdf" << int(Outcome::Either) << false;
        QTest::newRow("font that is an empty dictionary") << "empty-font.pdf" << int(Outcome::Drawn) << false;
    }
    void refusedOrDrawnWithinBounds()
    {
        QFETCH(QString, file);
        QFETCH(int, outcome);
        QFETCH(bool, endsItsHelper);
        (void)sw::PictureHelper::takeLastFailure();
        sw::test::CanaryFolder canary;
        QVERIFY(canary.isWatching());
        const std::shared_ptr<sw::Image> bystander = sw::Image::fromData(
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\"><filter id=\"b\">"
            "<feGaussianBlur stdDeviation=\"1\"/></filter><rect width=\"20\" height=\"20\" fill=\"red\" "
            "filter=\"url(#b)\"/></svg>");
        QVERIFY(bystander && drawsSomething(bystander->rasterized(QSize(20, 20))));

        QString error;
        const std::shared_ptr<sw::Image> image =
            sw::Image::fromData(sw::test::readFixture(QStringLiteral("outside/") + file), &error);
        if (outcome != int(Outcome::Either))
            QCOMPARE(bool(image), outcome == int(Outcome::Drawn));
        if (image) {
            QVERIFY(image->setName(QStringLiteral("PREFIX_FILE/received/") + file));
            QVERIFY(drawsSomething(image->rasterized(QSize(300, 300))));
            // Beyond its bound at a print's size, it shows its last good drawing and says so.
            if (file == QLatin1String("blur-layers.svg")) {
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                                       "The SVG picture PREFIX_FILE/received/blur-"
                                                       "layers.svg could not be drawn: .*; its last "
                                                       "good drawing is shown")));
                QVERIFY(drawsSomething(image->rasterized(QSize(2400, 2400))));
            }
            // A PDF export at 600 dpi: vectors, or pixels at that resolution.
            QByteArray pdf;
            QBuffer buffer(&pdf);
            buffer.open(QIODevice::WriteOnly);
            {
                QPdfWriter writer(&buffer);
                writer.setResolution(600);
                writer.setPageLayout(QPageLayout(QPageSize(QSizeF(200, 200), QPageSize::Point),
                                                 QPageLayout::Portrait, QMarginsF()));
                QPainter painter(&writer);
                image->draw(painter, QRectF(0, 0, writer.width(), writer.height()));
            }
            QVERIFY(pdf.startsWith("%PDF"));
        } else {
            QVERIFY2(!error.isEmpty(), "refused without a reason");
        }
        QVERIFY(drawsSomething(bystander->rasterized(QSize(40, 40))));
        QCOMPARE(canary.touched(), QStringList());
        const QString failure = sw::PictureHelper::takeLastFailure();
        QVERIFY2(failure.isEmpty() != endsItsHelper, qPrintable(failure));
    }

    // A drawing that says it is 10^34 points wide goes into a PDF like any other.
    void absurdSizeGoesIntoAPdf()
    {
        const std::shared_ptr<sw::Image> image = sw::Image::fromData(
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"12888888888888888888888888888888880\" "
            "height=\"80\" viewBox=\"0 0 120 80\"><rect width=\"60\" height=\"40\" fill=\"#c33\"/></svg>");
        QVERIFY(image);
        QByteArray pdf;
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&buffer);
            QPainter painter(&writer);
            image->draw(painter, QRectF(0, 0, 100, 100));
        }
        QVERIFY(pdf.startsWith("%PDF"));
    }
};

SW_TEST(TestOutsidePictures)
#include "tst_outsidepictures.moc"
