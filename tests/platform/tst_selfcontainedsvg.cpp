// SVG pictures draw only what they hold: the markup every renderer is given
// keeps references into the drawing and embedded pictures and loses whatever
// names something outside it; and a picture that names the user's own files
// in every way the readers know opens none of them (the folder of canaries is
// watched), on screen, into a PDF and as a print receives it.
#include "OpenWatch.h"
#include "TestSupport.h"
#include "platform/picture/Image.h"
#include "platform/picture/SelfContainedSvg.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>

namespace {

// The prologue goes in front of the root element, because a document type or a processing
// instruction has to stand there. The wrapper itself holds no href, so a row may ask that href be
// gone from the whole output. The closing rectangle gives the drawing something to paint even when
// the content is dropped.
QByteArray svgWith(const QByteArray& content, const QByteArray& prologue = {})
{
    return prologue +
           "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
           "width=\"40\" height=\"40\">" +
           content + "<rect width=\"40\" height=\"40\" fill=\"#2a6\"/></svg>";
}

// The embedded-picture row calls this twice, for its input and for the output it expects, so the
// test relies on the same image encoding to the same bytes both times.
QByteArray pngBytes()
{
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// The picture onto every device a picture goes to: the screen's pixels, a PDF
// export's vectors, and a print (Qt prints through its PDF writer; a recording
// stands for the printed sheet's page).
void drawEverywhere(const sw::Image& image)
{
    // The answers of rasterized and keepsLookInPdf are dropped: these calls are here for the files
    // they might open, which the caller's watch would report.
    const QRectF all(0, 0, 40, 40);
    QImage screen(80, 80, QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::white);
    {
        QPainter painter(&screen);
        image.draw(painter, QRectF(0, 0, 80, 80));
    }
    (void)image.rasterized(QSize(400, 400));
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        // The painter is declared after the writer and so is destroyed first, which ends the
        // painting before the writer goes; both are gone before the buffer they write to.
        QPdfWriter writer(&buffer);
        // At 72 dots per inch one device unit is one point, so the 40-point page without margins
        // is 40 units wide and the rectangle fills it.
        writer.setResolution(72);
        writer.setPageLayout(
            QPageLayout(QPageSize(QSizeF(40, 40), QPageSize::Point), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        (void)image.keepsLookInPdf();
        image.draw(painter, all);
    }
    QPicture page;
    // QPicture stores the painter's commands instead of pixels, so the picture's drawing code runs
    // for a recording device as well.
    QPainter recorder(&page);
    image.draw(recorder, all);
}

} // namespace

// The two halves look at different ends. markup() reads the text the filter returns and would show
// a reference left in it; canaryNeverOpened() takes the whole way through Image and would show an
// opened file whichever step opened it.
class TestSelfContainedSvg : public QObject
{
    Q_OBJECT

private slots:
    void markup_data()
    {
        // Both lists hold byte strings searched for as they stand, so quoting and the order of
        // attributes count. A row should choose parts that svgWith does not add by itself.
        QTest::addColumn<QByteArray>("svg");
        QTest::addColumn<QByteArrayList>("kept");
        QTest::addColumn<QByteArrayList>("gone");
        QTest::newRow("references into the drawing, prefixes as written")
            << svgWith("<defs><linearGradient id=\"g\"/></defs><use xlink:href=\"#g\"/>"
                       "<rect fill=\"url(#g)\" style=\"stroke:url(#g)\" width=\"1\" height=\"1\"/>")
            << QByteArrayList{"xmlns:xlink=\"http://www.w3.org/1999/xlink\"", "xlink:href=\"#g\"",
                              "fill=\"url(#g)\"", "style=\"stroke:url(#g)\""}
            << QByteArrayList{};
        // n1 is the kind of prefix Qt's XML stream writer makes up for a namespace it has no
        // declaration for. Such output would be equal XML, but no longer the markup as written.
        QTest::newRow("the SVG namespace stays the default")
            << svgWith("<rect width=\"1\" height=\"1\"/>")
            << QByteArrayList{"<svg xmlns=\"http://www.w3.org/2000/svg\"", "<rect"}
            << QByteArrayList{"n1:", "xmlns:n1"};
        // The declared type is not believed: the output names image/png, which is what the bytes
        // are, and the bytes themselves stay the same.
        QTest::newRow("an embedded picture, written under its kind")
            << svgWith("<image width=\"4\" height=\"2\" href=\"data:application/octet-stream;base64," +
                       pngBytes().toBase64() + "\"/>")
            << QByteArrayList{"href=\"data:image/png;base64," + pngBytes().toBase64() + "\""}
            << QByteArrayList{"octet-stream"};
        // The element stays and loses its whole link attribute; an emptied href would fail the row
        // too.
        QTest::newRow("an embedded file that is no picture")
            << svgWith("<image width=\"4\" height=\"2\" xlink:href=\"data:text/plain,secret\"/>")
            << QByteArrayList{"<image"} << QByteArrayList{"href", "secret"};
        QTest::newRow("a picture named by a path")
            << svgWith("<image width=\"4\" height=\"2\" xlink:href=\"/home/u/p.png\"/>")
            << QByteArrayList{"<image"} << QByteArrayList{"href", "p.png"};
        // The paint is replaced as a whole: url(other.svg#g) red becomes none, and its fallback
        // colour red is not used.
        QTest::newRow("a drawing's part named in another file")
            << svgWith("<use xlink:href=\"other.svg#a\"/><rect fill=\"url(other.svg#g) red\"/>")
            << QByteArrayList{"<use", "fill=\"none\""} << QByteArrayList{"other.svg"};
        QTest::newRow("style sheets: imports and outside url() go")
            << svgWith("<style>@import url(a.css);\nrect { fill: url(b.svg#g) } circle { fill: red }</style>")
            << QByteArrayList{"rect { fill: none }", "circle { fill: red }"}
            << QByteArrayList{"@import", "a.css", "b.svg"};
        // In CSS \75 is the letter u, so the value means url(a.svg) although the text holds no
        // url( to search for. With the style gone, width follows the element's name directly,
        // which the kept part checks.
        QTest::newRow("a style that holds an escape goes whole")
            << svgWith("<rect style=\"fill:\\75rl(a.svg)\" width=\"1\" height=\"1\"/>")
            << QByteArrayList{"<rect width=\"1\""} << QByteArrayList{"style", "a.svg"};
        // Once the document type is dropped, a reference left as &c; would be undefined, so the
        // value has to take its place.
        QTest::newRow("entities expanded in place, no document type")
            << svgWith("<rect fill=\"&c;\" width=\"1\" height=\"1\"/>",
                       "<!DOCTYPE svg [<!ENTITY c \"#abcdef\">]>")
            << QByteArrayList{"fill=\"#abcdef\""} << QByteArrayList{"DOCTYPE", "ENTITY"};
        QTest::newRow("instructions, comments and the base go")
            << svgWith("<!-- note --><g xml:base=\"/home/u/\"/>",
                       "<?xml-stylesheet type=\"text/css\" href=\"a.css\"?>")
            << QByteArrayList{"<g"} << QByteArrayList{"stylesheet", "note", "xml:base"};
    }
    void markup()
    {
        QFETCH(QByteArray, svg);
        QFETCH(QByteArrayList, kept);
        QFETCH(QByteArrayList, gone);
        QString error;
        // QVERIFY2 leaves the function when it fails, so the loops below dereference markup that
        // exists.
        const std::optional<QByteArray> markup = sw::SelfContainedSvg::markup(svg, &error);
        QVERIFY2(markup, qPrintable(error));
        for (const QByteArray& part : kept)
            QVERIFY2(markup->contains(part), markup->constData());
        for (const QByteArray& part : gone)
            QVERIFY2(!markup->contains(part), markup->constData());
    }

    void brokenMarkupIsRefused()
    {
        QString error;
        QVERIFY(
            !sw::SelfContainedSvg::markup("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect</svg>", &error));
        // Just the start of the message is compared, which leaves the wording of the details free.
        QVERIFY2(error.startsWith(QStringLiteral("the SVG picture cannot be read")), qPrintable(error));
    }

    // Each way a drawing can name a file, pointed at the canaries; the working
    // folder is theirs, so that relative names would reach them too.
    void canaryNeverOpened_data()
    {
        QTest::addColumn<QByteArray>("svg");
        // The tag is left open: a row adds its link attribute and closes the element.
        const QByteArray image = "<image width=\"40\" height=\"40\" ";
        // This word is no SVG; canaryNeverOpened() swaps it for the fixture file. $SECRET is
        // likewise filled in there, since the folder's path is not known until the folder exists.
        QTest::newRow("the review's picture") << QByteArray("fixture");
        QTest::newRow("an absolute path") << svgWith(image + "xlink:href=\"$SECRET\"/>");
        QTest::newRow("relative to the working folder")
            << svgWith(image + "xlink:href=\"canary/secret.png\"/>");
        QTest::newRow("a file URL") << svgWith(image + "xlink:href=\"file://$SECRET\"/>");
        QTest::newRow("a plain href") << svgWith(image + "href=\"canary/secret.png\"/>");
        // Written out without svgWith, so that q is the sole prefix bound to the link namespace. A
        // filter that looked for the text xlink:href would miss it.
        QTest::newRow("another prefix for the link namespace") << QByteArray(
            "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:q=\"http://www.w3.org/1999/xlink\" "
            "width=\"40\" height=\"40\">" +
            image + "q:href=\"canary/secret.png\"/></svg>");
        QTest::newRow("a path in an entity")
            << svgWith(image + "xlink:href=\"&p;\"/>", "<!DOCTYPE svg [<!ENTITY p \"canary/secret.png\">]>");
        QTest::newRow("an external entity") << svgWith(
            "<text y=\"20\">&x;</text>", "<!DOCTYPE svg [<!ENTITY x SYSTEM \"canary/secret.txt\">]>");
        QTest::newRow("a style sheet instruction")
            << svgWith("", "<?xml-stylesheet type=\"text/css\" href=\"canary/secret.css\"?>");
        QTest::newRow("an imported style sheet") << svgWith("<style>@import url(canary/secret.css);</style>");
        QTest::newRow("a paint in another file")
            << svgWith("<rect width=\"9\" height=\"9\" style=\"fill:url(canary/secret.svg#g)\"/>"
                       "<rect width=\"9\" height=\"9\" fill=\"url(canary/secret.svg#g)\"/>");
        QTest::newRow("a use of another file") << svgWith("<use xlink:href=\"canary/secret.svg#g\"/>");
        // The rectangle uses the filter, so that a renderer has a reason to evaluate feImage at
        // all.
        QTest::newRow("a filter's picture")
            << svgWith("<filter id=\"f\"><feImage xlink:href=\"canary/secret.png\"/></filter>"
                       "<rect width=\"9\" height=\"9\" filter=\"url(#f)\"/>");
        QTest::newRow("an inclusion")
            << svgWith("<xi:include xmlns:xi=\"http://www.w3.org/2001/XInclude\" href=\"canary/secret.txt\" "
                       "parse=\"text\"/>");
        // The inner path is hidden by base64 from a search of the outer markup. On Linux
        // /proc/self/cwd leads to the process's working folder, so this absolute path reaches the
        // canaries too.
        QTest::newRow("a drawing embedded in the drawing") << svgWith(
            image + "xlink:href=\"data:image/svg+xml;base64," +
            svgWith(image + "xlink:href=\"/proc/self/cwd/canary/secret.png\"/>").toBase64() + "\"/>");
    }
    void canaryNeverOpened()
    {
        QFETCH(QByteArray, svg);
        sw::test::CanaryFolder canary;
        QVERIFY(canary.put(QStringLiteral("secret.css"), "rect { fill: red }"));
        QVERIFY(canary.put(QStringLiteral("secret.txt"), "secret"));
        QVERIFY(canary.put(QStringLiteral("secret.svg"), svgWith("<linearGradient id=\"g\"/>")));
        // Without a running watch the empty list at the end would prove nothing.
        QVERIFY(canary.isWatching());
        if (svg == "fixture")
            svg = sw::test::readFixture(QStringLiteral("outside/canary.svg"));
        svg.replace("$SECRET", QFile::encodeName(canary.canaryPath(QStringLiteral("secret.png"))));
        QString error;
        // A refused picture is a good outcome here as well: nothing is drawn, and the check below
        // still covers what loading opened.
        if (const std::shared_ptr<sw::Image> image = sw::Image::fromData(svg, &error))
            drawEverywhere(*image);
        QCOMPARE(canary.touched(), QStringList());
    }
};

SW_TEST(TestSelfContainedSvg)
#include "tst_selfcontainedsvg.moc"
