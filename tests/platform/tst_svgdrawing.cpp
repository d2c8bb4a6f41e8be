// SVG pictures drawn as the desktop's other programs draw them (librsvg): the
// hand-made files of what clip art leans on held against rsvg-convert, the
// sizes pictures keep, and what is refused.
#include "TestSupport.h"
#include "platform/picture/Image.h"
#include "platform/picture/PictureDifference.h"
#include "platform/picture/PlainSvg.h"
#include "platform/picture/SelfContainedSvg.h"

#include <QBuffer>
#include <QPainter>
#include <QPicture>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>

using sw::Image;

namespace {

// A pixel whose channel is off by more than this differs; more than this
// share of differing pixels is another drawing. Edges smoothed by another
// rasteriser stay below both.
constexpr int kChannelTolerance = 32;
// The percent gradient's 120 by 80 picture is compared at 240 by 160, which is 38400 pixels, so up
// to 384 of them may differ.
constexpr double kDifferingShare = 0.01;

// The picture is stretched over the rectangle handed to the callback, so the caller should pass a
// size of the picture's own proportions.
QImage drawnOnScreen(const Image& image, const QSize& pixels)
{
    return sw::PictureDifference::drawing(
        pixels, [&](QPainter& painter, const QRectF& all) { image.draw(painter, all); });
}

// Returns a null image when the program does not start, takes longer than 30 seconds or reports
// failure; the caller has to check for that before comparing.
QImage drawnByRsvgConvert(const QByteArray& svg, const QSize& pixels)
{
    QProcess convert;
    convert.start(QStringLiteral("rsvg-convert"),
                  {QStringLiteral("-f"), QStringLiteral("png"), QStringLiteral("-w"),
                   QString::number(pixels.width()), QStringLiteral("-h"), QString::number(pixels.height())});
    convert.write(svg);
    // Closing the channel tells the program that its input is complete; left open, it would wait
    // for more until the time runs out.
    convert.closeWriteChannel();
    if (!convert.waitForFinished(30000) || convert.exitCode() != 0)
        return {};
    // Converting a null image gives a null image, so output that is no PNG ends in the caller's
    // null check too.
    return QImage::fromData(convert.readAllStandardOutput(), "PNG")
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The 5 by 5 rectangle is also what the picture measures when the attributes give no size, which
// the last but one row of sizes_data() relies on.
QByteArray svgOfSize(const QByteArray& attributes)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + attributes +
           "><rect width=\"5\" height=\"5\"/></svg>";
}

// The default root gives the 40 by 20 size that plainMarkup() expects of its plain rows. An empty
// root is not the same as leaving the argument out: it makes a drawing without a size.
QByteArray svgHolding(const QByteArray& content, const QByteArray& root = "width=\"40\" height=\"20\"")
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" " + root +
           ">" + content + "</svg>";
}

// The proportions of the pixels matter to the callers: 20 by 10 fits a box of 40 by 20 exactly and
// a box of 20 by 20 not at all.
QByteArray embeddedJpeg(const QSize& pixels)
{
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return "data:image/jpeg;base64," + jpeg.toBase64();
}

// Alpha counts like the colours. Against an opaque colour and the usual tolerance of 24 a pixel
// needs an alpha of at least 231, so a gradient that stays invisible fails even if its colour
// channels are right.
bool near(QRgb pixel, QColor colour, int tolerance = 24)
{
    return std::abs(qRed(pixel) - colour.red()) <= tolerance &&
           std::abs(qGreen(pixel) - colour.green()) <= tolerance &&
           std::abs(qBlue(pixel) - colour.blue()) <= tolerance &&
           std::abs(qAlpha(pixel) - colour.alpha()) <= tolerance;
}

} // namespace

class TestSvgDrawing : public QObject
{
    Q_OBJECT

private slots:
    void drawsAsRsvgConvert_data()
    {
        QTest::addColumn<QString>("file");
        // The file name is the row's name as well, so a failure says which drawing differs.
        for (const char* file :
             {"radial-percent.svg", "radial-fraction.svg", "radial-focal-percent.svg",
              "radial-userspace-percent.svg", "linear-percent.svg", "linear-userspace.svg",
              "gradient-transform.svg", "gradient-href.svg", "stop-opacity.svg", "group-opacity.svg",
              "clip-path.svg", "nested-use.svg", "absolute-units.svg", "percent-size.svg"})
            QTest::newRow(file) << QString::fromLatin1(file);
    }
    void drawsAsRsvgConvert()
    {
        QFETCH(QString, file);
        // The reference comes from a program that need not be installed, so its absence skips the
        // row and does not fail it.
        if (QStandardPaths::findExecutable(QStringLiteral("rsvg-convert")).isEmpty())
            QSKIP("rsvg-convert is not installed (librsvg2-bin)");
        const QByteArray svg = sw::test::readFixture(QStringLiteral("svg/") + file);
        QString reason;
        const auto image = Image::fromData(svg, &reason);
        QVERIFY2(image, qPrintable(reason));
        // Both drawings are made at the same rounded pixel size, as the comparison goes pixel by
        // pixel.
        const QSize pixels = (image->size() * 2).toSize();
        const QImage theirs = drawnByRsvgConvert(svg, pixels);
        QVERIFY(!theirs.isNull());
        const auto count =
            sw::PictureDifference::count(drawnOnScreen(*image, pixels), theirs, kChannelTolerance);
        QVERIFY2(count.fraction() <= kDifferingShare,
                 qPrintable(QStringLiteral("%1 of %2 pixels differ").arg(count.differing).arg(count.pixels)));
    }

    // The picture that was inserted invisible draws its gradient's centre, rim
    // and transparent margin as the same gradient in fractions does, on screen
    // and as a print receives it. In fractions QtSvg draws it as librsvg does,
    // so a print keeps its vectors; in percent neither QtSvg nor the PDF
    // reader's vectors draw it right, so a print takes librsvg's pixels.
    void percentGradientDraws_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("print");
        // This is the opposite of what drawnAsPixels should answer. On screen both files are drawn
        // as pixels; in a print the file in fractions keeps its vectors.
        QTest::addColumn<bool>("vectors");
        QTest::newRow("percent, screen") << "radial-percent.svg" << false << false;
        QTest::newRow("percent, print") << "radial-percent.svg" << true << false;
        QTest::newRow("fractions, screen") << "radial-fraction.svg" << false << false;
        QTest::newRow("fractions, print") << "radial-fraction.svg" << true << true;
    }
    void percentGradientDraws()
    {
        QFETCH(QString, file);
        QFETCH(bool, print);
        QFETCH(bool, vectors);
        const auto image = Image::fromData(sw::test::readFixture(QStringLiteral("svg/") + file));
        QVERIFY(image);
        QCOMPARE(image->size(), QSizeF(120, 80));
        const QRectF all(0, 0, 120, 80);
        QImage drawn;
        if (print) {
            // The recorder ends with the inner block, since the recording has to be complete
            // before it is played back below.
            QPicture recorded;
            {
                QPainter recorder(&recorded);
                QCOMPARE(!image->vector()->drawnAsPixels(recorder), vectors);
                image->draw(recorder, all);
            }
            // The recording was made at the picture's own size of 120 by 80, so it is played at
            // the origin without scaling and the rectangle offered is not needed.
            drawn = sw::PictureDifference::drawing(QSize(120, 80), [&](QPainter& painter, const QRectF&) {
                painter.drawPicture(0, 0, recorded);
            });
        } else {
            // One pixel is enough here: this painter exists to ask what would be done on an image
            // device, and the drawing itself is made separately.
            QImage screen(1, 1, QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&screen);
            QCOMPARE(!image->vector()->drawnAsPixels(painter), vectors);
            drawn = drawnOnScreen(*image, QSize(120, 80));
        }
        // The middle of 120 by 80 has to show the centre colour. At x 11 the rim colour is held to
        // a wider tolerance of 40, and the corner at 4, 4 lies outside the gradient and must stay
        // fully transparent.
        QVERIFY(near(drawn.pixel(60, 40), QColor(0xff, 0xdd, 0x00)));
        QVERIFY(near(drawn.pixel(11, 40), QColor(0xcc, 0x22, 0x00), 40));
        QCOMPARE(qAlpha(drawn.pixel(4, 4)), 0);
    }

    // One point per SVG unit, absolute units at 90 per inch, as pictures
    // placed before were sized (they are laid out at 96, as everywhere else).
    void sizes_data()
    {
        QTest::addColumn<QByteArray>("attributes");
        QTest::addColumn<QSizeF>("size");
        QTest::newRow("units") << QByteArray("width=\"120\" height=\"80\"") << QSizeF(120, 80);
        QTest::newRow("view box only") << QByteArray("viewBox=\"0 0 50 40\"") << QSizeF(50, 40);
        // 127 mm are 5 inches and give 5 x 90 = 450; 25.4 mm are one inch and give 90.
        QTest::newRow("millimetres") << QByteArray("width=\"127mm\" height=\"25.4mm\"") << QSizeF(450, 90);
        // 72 points are one inch, so 90, and 36 points are half of one, so 45.
        QTest::newRow("points") << QByteArray("width=\"72pt\" height=\"36pt\"") << QSizeF(90, 45);
        QTest::newRow("neither: what it draws") << QByteArray() << QSizeF(5, 5);
        // The width and height decide; the view box of 300 by 100 merely sets the scale inside
        // them.
        QTest::newRow("size over a view box")
            << QByteArray("width=\"30\" height=\"10\" viewBox=\"0 0 300 100\"") << QSizeF(30, 10);
    }
    void sizes()
    {
        QFETCH(QByteArray, attributes);
        QFETCH(QSizeF, size);
        QString reason;
        const auto image = Image::fromData(svgOfSize(attributes), &reason);
        QVERIFY2(image, qPrintable(reason));
        // librsvg converts units in single precision.
        QVERIFY2(
            std::abs(image->size().width() - size.width()) < 1e-4 &&
                std::abs(image->size().height() - size.height()) < 1e-4,
            qPrintable(QStringLiteral("%1 x %2").arg(image->size().width()).arg(image->size().height())));
    }

    // Markup that alone says QtSvg draws as librsvg does goes to a print without
    // librsvg; anything QtSvg misdraws or that is not known to be safe does not.
    void plainMarkup_data()
    {
        // The definition is a string of its own so that rows can put it before or after the shape
        // that uses it; the order decides whether the drawing counts as plain.
        const QByteArray gradient = "<defs><radialGradient id=\"g\" cx=\"0.5\" cy=\"0.5\" r=\"0.5\">"
                                    "<stop offset=\"0\" stop-color=\"#fff\"/><stop offset=\"1\" "
                                    "stop-color=\"#f80\" stop-opacity=\"0\"/></radialGradient></defs>";
        const QByteArray jpeg = embeddedJpeg(QSize(20, 10));
        QTest::addColumn<QByteArray>("svg");
        QTest::addColumn<bool>("plain");
        QTest::newRow("shapes and paths")
            << svgHolding("<g transform=\"rotate(10)\"><rect x=\"1\" width=\"5\" height=\"5\" rx=\"1\" "
                          "fill=\"red\" stroke=\"#000\" stroke-width=\"0.5\"/><path d=\"M0 0L5 5Z\" "
                          "fill-opacity=\"0.35\"/></g>")
            << true;
        QTest::newRow("fading gradient") << svgHolding(gradient + "<circle cx=\"9\" cy=\"9\" r=\"9\" "
                                                                  "fill=\"url(#g)\"/>")
                                         << true;
        // The 20 by 10 picture and its 40 by 20 box are both 2 to 1, so no fitting is needed. The
        // row with a 20 by 20 box is the counterpart.
        QTest::newRow("picture of its box's shape")
            << svgHolding("<image width=\"40\" height=\"20\" xlink:href=\"" + jpeg + "\"/>") << true;
        // 400 by 200 scales to 40 by 20 by one factor in both directions. The 400 by 400 box of
        // the next row would have to be fitted and placed.
        QTest::newRow("view box of the same shape")
            << svgHolding("<rect width=\"5\" height=\"5\"/>",
                          "width=\"40\" height=\"20\" viewBox=\"0 0 400 200\"")
            << true;
        QTest::newRow("view box of another shape")
            << svgHolding("<rect width=\"5\" height=\"5\"/>",
                          "width=\"40\" height=\"20\" viewBox=\"0 0 400 400\"")
            << false;
        QTest::newRow("size in points")
            << svgHolding("<rect width=\"5\" height=\"5\"/>", "width=\"40pt\" height=\"20pt\"") << false;
        QTest::newRow("no size") << svgHolding("<rect width=\"5\" height=\"5\"/>", "") << false;
        QTest::newRow("gradient in percent")
            << svgHolding("<defs><radialGradient id=\"g\" r=\"50%\"><stop offset=\"0\" "
                          "stop-color=\"#fff\"/></radialGradient></defs><rect width=\"5\" height=\"5\" "
                          "fill=\"url(#g)\"/>")
            << false;
        // The same gradient as in the fading row, but after its use, which is enough to make the
        // drawing not plain.
        QTest::newRow("gradient used before it is defined")
            << svgHolding("<circle r=\"9\" fill=\"url(#g)\"/>" + gradient) << false;
        QTest::newRow("gradient without stops")
            << svgHolding("<defs><linearGradient id=\"g\"/></defs><rect width=\"5\" height=\"5\" "
                          "fill=\"url(#g)\"/>")
            << false;
        // Opacity on a group applies to its members as one layer, unlike the fill-opacity of a
        // single shape, which the first row accepts.
        QTest::newRow("group opacity")
            << svgHolding("<g opacity=\"0.5\"><rect width=\"5\" height=\"5\"/></g>") << false;
        QTest::newRow("clip path") << svgHolding("<clipPath id=\"c\"><rect width=\"5\" height=\"5\"/>"
                                                 "</clipPath><rect width=\"9\" height=\"9\" "
                                                 "clip-path=\"url(#c)\"/>")
                                   << false;
        QTest::newRow("style") << svgHolding("<rect width=\"5\" height=\"5\" style=\"fill:red\"/>") << false;
        QTest::newRow("text") << svgHolding("<text x=\"1\" y=\"9\">A</text>") << false;
        QTest::newRow("picture of another shape")
            << svgHolding("<image width=\"20\" height=\"20\" xlink:href=\"" + jpeg + "\"/>") << false;
        QTest::newRow("picture in a file")
            << svgHolding("<image width=\"40\" height=\"20\" xlink:href=\"/tmp/p.jpg\"/>") << false;
        QTest::newRow("current colour")
            << svgHolding("<rect width=\"5\" height=\"5\" fill=\"currentColor\"/>") << false;
        QTest::newRow("nested drawing")
            << svgHolding("<svg width=\"5\" height=\"5\"><rect width=\"5\" height=\"5\"/></svg>") << false;
        QTest::newRow("entity") << QByteArray("<!DOCTYPE svg [<!ENTITY e \"red\">]>") +
                                       svgHolding("<rect width=\"5\" height=\"5\" fill=\"&e;\"/>")
                                << false;
    }
    void plainMarkup()
    {
        QFETCH(QByteArray, svg);
        QFETCH(bool, plain);
        // A size is the yes and an empty optional the no, so one call answers both whether the
        // markup is plain and how large it is.
        const std::optional<QSizeF> size = sw::PlainSvg::size(svg);
        QCOMPARE(size.has_value(), plain);
        // Made self-contained, as the helper reads it, a plain drawing stays plain.
        if (plain)
            QVERIFY(sw::PlainSvg::size(sw::SelfContainedSvg::markup(svg).value_or(QByteArray())));
        // The rest is about promises that plain markup makes. The comparison above has passed by
        // now, so size holds a value below.
        if (!plain)
            return;
        // The plain rows share a size of 40 by 20, also the one with a view box of 400 by 200: its
        // width and height count.
        QCOMPARE(*size, QSizeF(40, 20));
        // What the markup promises holds: QtSvg draws as librsvg, and the picture reads the same size.
        const auto image = Image::fromData(svg);
        QVERIFY(image);
        QCOMPARE(image->size(), QSizeF(40, 20));
        const QSize pixels = sw::PictureDifference::cellComparisonSize(*size);
        // QtSvg gets the markup as written and draws it directly, without Image, so that two
        // independent renderings are compared.
        QSvgRenderer qtSvg(svg);
        QVERIFY(sw::PictureDifference::sameInCells(
            image->rasterized(pixels),
            sw::PictureDifference::drawing(
                pixels, [&](QPainter& painter, const QRectF& all) { qtSvg.render(&painter, all); })));
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("broken XML")
            << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"5\"><rect</svg>")
            << QStringLiteral("the SVG picture cannot be read");
        // This markup can be read, so the refusal has to come from the check of the size: one side
        // of zero is enough, whatever the other is.
        QTest::newRow("zero width") << svgOfSize("width=\"0\" height=\"10\"")
                                    << QStringLiteral("the SVG picture has no size");
    }
    void refusals()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QString error;
        // The refusal has to come with its reason. The start of the message is fixed, and what
        // follows it may vary.
        QVERIFY(!Image::fromData(bytes, &error));
        QVERIFY2(error.startsWith(reason), qPrintable(error));
    }
};

SW_TEST(TestSvgDrawing)
#include "tst_svgdrawing.moc"
