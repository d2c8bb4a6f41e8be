// Drawing a layout on different devices: the screen, a 300-dpi image and a PDF
// show the same lines where the layout put them, letter spacing included.
#include "LayoutTestSupport.h"
#include "TestSupport.h"

#include "platform/text/AttributeName.h"

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace layouttest;
using sw::TextRange;

namespace {

// Draws laid-out text to a QImage or a PDF and measures what arrives there, then compares the
// measurements, in points, with what the layout reports. The tests build a flow, paint it with
// `render` or `pdfWords`, and read it back through `inkColumns`, `inkTop` or pdftotext's word
// boxes. Those helpers take the dpi of the drawing and divide it out, so results from different
// devices can be compared directly. Tests that scan pixels themselves draw at 72 dpi, where a
// pixel is a point.
constexpr qreal kPadding = 2;

// The text drawn at dpi: one point is dpi / 72 pixels.
QImage render(Flow& f, qreal dpi)
{
    const QSizeF size = f.container()->size() * dpi / 72;
    // Rounded up so that a partial pixel at the right or bottom edge still has a place: 200 x 400
    // points at 300 dpi is 833.3 x 1666.7, giving an image of 834 x 1667.
    QImage image(qCeil(size.width()), qCeil(size.height()), QImage::Format_RGB32);
    // An inch is 0.0254 m, so 300 dpi becomes 11811 dots per metre. The image then reports the
    // same density that the painter's scale applies below.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    // A new QImage holds uninitialised pixels; without the fill, the ink searches would count
    // leftover memory as text.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(dpi / 72, dpi / 72);
    f.layout->draw(&painter, TextRange(0, f.storage->length()), QPointF(0, 0));
    return image;
}

// The inked columns (first, last) of rows top..bottom (points); (-1, -1) when none.
std::pair<qreal, qreal> inkColumns(const QImage& image, qreal dpi, qreal top, qreal bottom, qreal left = 0,
                                   qreal right = 1e6)
{
    const qreal scale = dpi / 72;
    int first = -1;
    int last = -1;
    // The band is widened to whole pixels and then clamped to the image, which is why the default
    // right edge of 1e6 simply means the full width.
    for (int y = qMax(0, qFloor(top * scale)); y < qMin(image.height(), qCeil(bottom * scale)); ++y) {
        for (int x = qMax(0, qFloor(left * scale)); x < qMin(image.width(), qCeil(right * scale)); ++x) {
            // Black text on white is antialiased, so its edges fade through the greys; pixels at
            // 160 or lighter count as paper.
            if (qGray(image.pixel(x, y)) < 160) {
                first = first < 0 ? x : qMin(first, x);
                last = qMax(last, x);
            }
        }
    }
    // The right edge is the far side of the last inked pixel, hence the + 1. At 300 dpi the scale
    // is 4.1667, so ink in pixels 10 to 19 comes back as 2.4 and 4.8 points. The -1 for no ink is
    // not scaled.
    return {first < 0 ? -1 : first / scale, last < 0 ? -1 : (last + 1) / scale};
}

// The topmost inked row (points) within the columns left..right.
qreal inkTop(const QImage& image, qreal dpi, qreal left, qreal right)
{
    const qreal scale = dpi / 72;
    for (int y = 0; y < image.height(); ++y) {
        // Unlike in `inkColumns`, the columns are not clamped here, so left..right must lie within
        // the image.
        for (int x = qFloor(left * scale); x < qCeil(right * scale); ++x) {
            // Rows are scanned from the top down, so the first dark pixel found already decides
            // the answer.
            if (qGray(image.pixel(x, y)) < 160)
                return y / scale;
        }
    }
    return -1;
}

// The text drawn into a PDF page of the container's size, at the writer's
// resolution; the words pdftotext finds, with their boxes in points.
struct PdfWord
{
    QString text;
    QRectF box;
};
QList<PdfWord> pdfWords(Flow& f, const QString& folder)
{
    // The name is fixed, so a second call with the same folder replaces the PDF of the first.
    const QString path = folder + QStringLiteral("/layout.pdf");
    {
        // The inner block ends the painter and then the writer, in that order, which completes the
        // file before pdftotext opens it.
        QPdfWriter writer(path);
        // With a page as large as the container and no margins, positions on the page equal
        // positions in the container, and the word boxes need no offset.
        writer.setPageSize(QPageSize(f.container()->size(), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        // The writer paints in its own dots; at a resolution of 1200, for example, one point is
        // 16.67 of them.
        painter.scale(writer.resolution() / 72.0, writer.resolution() / 72.0);
        f.layout->draw(&painter, TextRange(0, f.storage->length()), QPointF(0, 0));
    }
    QProcess process;
    // The final "-" sends the result to standard output, so no second file has to be read.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    // A pdftotext that cannot be started or runs longer than a minute yields an empty list;
    // callers have to check for that, or they would be comparing nothing.
    if (!process.waitForFinished(60000))
        return {};
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<PdfWord> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The captures are two corners, xMin/yMin and xMax/yMax, not a corner and a size.
        words << PdfWord{m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                               QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))};
    }
    return words;
}

// Ligatures come out of the PDF as their compatibility characters ("ﬁ").
QString normalised(const QString& text)
{
    // Compatibility composition turns "ﬁ" back into "fi", and `simplified` trims the ends and
    // collapses runs of white space, so line ends and the blank added after each PDF word do not
    // count as differences.
    return text.normalized(QString::NormalizationForm_KC).simplified();
}

} // namespace

class TestLayoutRendering : public QObject
{
    Q_OBJECT
private slots:
    void linesDrawnWhereLaidOut_data()
    {
        QTest::addColumn<qreal>("dpi");
        QTest::newRow("screen (96 dpi)") << 96.0;
        QTest::newRow("print (300 dpi)") << 300.0;
    }
    void linesDrawnWhereLaidOut()
    {
        QFETCH(qreal, dpi);
        Flow f = flow(storage(sampleText()), {QSizeF(200, 400)}, kPadding);
        const QImage image = render(f, dpi);
        const QList<sw::LineFragment> lines = f.layout->lineFragments();
        // Makes sure the text really wrapped; with few or no lines the loop below would prove
        // little.
        QVERIFY(lines.size() > 10);
        for (const sw::LineFragment& line : lines) {
            // `usedRect` includes the padding on both sides, so ink is expected 2 points inside
            // it. The tolerance is in points and therefore equally strict at 96 and at 300 dpi.
            const auto [left, right] = inkColumns(image, dpi, line.rect.top(), line.rect.bottom());
            // Side bearings and antialiasing aside, ink spans the natural width.
            QVERIFY2(qAbs(left - (line.usedRect.left() + kPadding)) < 2.5 &&
                         qAbs(right - (line.usedRect.right() - kPadding)) < 2.5,
                     qPrintable(QStringLiteral("ink %1..%2, used %3..%4")
                                    .arg(left)
                                    .arg(right)
                                    .arg(line.usedRect.left())
                                    .arg(line.usedRect.right())));
        }
        // Nothing below the last line.
        QCOMPARE(inkColumns(image, dpi, lines.last().rect.bottom() + 1, 400).first, -1.0);
    }

    void pdfHasTheSameLines()
    {
        Flow f = flow(storage(sampleText()), {QSizeF(200, 400)}, kPadding);
        QTemporaryDir dir;
        const QList<PdfWord> words = pdfWords(f, dir.path());
        QVERIFY(!words.isEmpty());
        // Group the PDF's words by the line whose band holds their middle.
        const QList<sw::LineFragment> lines = f.layout->lineFragments();
        QStringList pdfLines(lines.size());
        for (const PdfWord& word : words) {
            const qreal middle = word.box.center().y();
            int index = 0;
            while (index < lines.size() && middle >= lines[index].rect.bottom())
                ++index;
            // A word whose middle lies below the last line belongs to no line and fails here,
            // before the index is used.
            QVERIFY(index < lines.size());
            pdfLines[index] += word.text + QLatin1Char(' ');
        }
        QStringList expected;
        for (const QString& line : f.lines())
            expected << normalised(line);
        for (QString& line : pdfLines)
            line = normalised(line);
        // Comparing whole lists also catches a line that lost all its words: it stays an empty
        // string in `pdfLines`.
        QCOMPARE(pdfLines, expected);
    }

    void letterSpacingSurvivesEveryDevice()
    {
        // Layouts made for a paint device drop or rescale letter spacing; these
        // are made for none, and draw it alike everywhere.
        sw::TextAttributes kerned = attributes(24);
        kerned.set(sw::AttributeName::Kern, 3.0);
        Flow plain = flow(storage(QStringLiteral("AVAVAV"), attributes(24)), {QSizeF(300, 40)});
        Flow spaced = flow(storage(QStringLiteral("AVAVAV"), kerned), {QSizeF(300, 40)});
        // The spacing after the last glyph leaves no ink, so six glyphs grow by five gaps, 15
        // points.
        const qreal expectedGrowth = 5 * 3.0; // between six glyphs
        for (qreal dpi : {96.0, 300.0}) {
            const auto a = inkColumns(render(plain, dpi), dpi, 0, 40);
            const auto b = inkColumns(render(spaced, dpi), dpi, 0, 40);
            // Comparing the two widths, not the positions, cancels the side bearings, which are
            // the same in both texts.
            QVERIFY2(qAbs((b.second - b.first) - (a.second - a.first) - expectedGrowth) < 0.5,
                     qPrintable(QString::number((b.second - b.first) - (a.second - a.first))));
        }
        QTemporaryDir dir;
        // Spread letters may be reported as several words, so the boxes are united before the
        // width is taken.
        auto extent = [&](Flow& f) {
            QRectF box;
            for (const PdfWord& word : pdfWords(f, dir.path()))
                box = box.isNull() ? word.box : box.united(word.box);
            return box.width();
        };
        const qreal plainWidth = extent(plain);
        // Also catches a failed pdftotext run: without words the width is 0, and two empty results
        // must not be compared.
        QVERIFY(plainWidth > 50);
        QVERIFY2(qAbs(extent(spaced) - plainWidth - expectedGrowth) < 0.5,
                 qPrintable(QString::number(plainWidth)));
    }

    void raisedRunDrawnHigher()
    {
        auto text = storage(QStringLiteral("xxxx xxxx"));
        // Characters 5 to 8 are the second word; the first stays on the baseline as the reference.
        text->addAttribute(sw::AttributeName::BaselineOffset, 5.0, TextRange(5, 4));
        Flow f = flow(text, {QSizeF(200, 40)});
        const QImage image = render(f, 300);
        const QRectF plainPart = f.layout->boundingRectForCharacterRange(TextRange(0, 4), f.container());
        const QRectF raisedPart = f.layout->boundingRectForCharacterRange(TextRange(5, 4), f.container());
        const qreal plainTop = inkTop(image, 300, plainPart.left(), plainPart.right());
        const qreal raisedTop = inkTop(image, 300, raisedPart.left(), raisedPart.right());
        // Both words consist of the same letter, so their tops differ by the offset alone. One
        // pixel at 300 dpi is 0.24 points, so 0.3 allows for about one pixel of rounding.
        QVERIFY2(qAbs(plainTop - raisedTop - 5) < 0.3,
                 qPrintable(QStringLiteral("%1 %2").arg(plainTop).arg(raisedTop)));
        // The line grew above: the raised x-height still lies inside it.
        QVERIFY(raisedTop >= f.layout->lineFragments().first().rect.top());
    }

    void oneClusterUnderATransform()
    {
        // As text on a circle draws: one cluster, its baseline origin moved to a
        // point, turned a quarter clockwise. The ligature is drawn once, alone.
        Flow f = flow(storage(QStringLiteral("Aoffice"), attributes(24)), {QSizeF(300, 40)});
        // Seven characters make five clusters here: A, o, ffi, c, e. The ligature is the one at
        // index 2 and covers characters 2 to 4.
        const QList<sw::GlyphCluster> clusters = f.layout->glyphClusters(TextRange(0, 7));
        const sw::GlyphCluster& ffi = clusters.at(2);
        QCOMPARE(ffi.characterRange, TextRange(2, 3));
        const sw::LineFragment line = f.layout->lineFragments().first();
        // The cluster's y is relative to its line, so the line's own top has to be added to get
        // the baseline in the container.
        const qreal lineY = ffi.location.y() + line.rect.y();

        QImage image(400, 400, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // The translation comes first so that the turn happens around (100, 100). The offset
        // passed to `drawGlyphs` moves the cluster's baseline origin to (0, 0), which these two
        // steps then carry to that point.
        painter.translate(100, 100);
        // With y pointing down, a positive angle turns clockwise: (x, y) becomes (-y, x).
        painter.rotate(90);
        f.layout->drawGlyphs(&painter, ffi.characterRange, QPointF(-ffi.location.x(), -lineY));
        painter.end();

        // Upwards on the glyph is rightwards on the page, its advance runs down.
        const auto [left, right] = inkColumns(image, 72, 0, 400);
        // The baseline now runs down column 100 and nothing in "ffi" descends below it, so ink
        // starts there, give or take a pixel. To the right it may reach at most the font size, 24.
        QVERIFY(left >= 99 && left < 101);
        QVERIFY(right > 110 && right <= 100 + 24);
        const qreal top = inkTop(image, 72, 0, 400);
        QVERIFY(top >= 99 && top < 101);
        int bottom = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) < 160)
                    bottom = y;
            }
        }
        // Side bearings aside, the ligature's advance and nothing of its neighbours.
        QVERIFY2(bottom + 1 <= 100 + ffi.advance + 1 && bottom + 1 >= 100 + ffi.advance - 4,
                 qPrintable(QStringLiteral("%1 %2").arg(bottom).arg(ffi.advance)));
    }

    void underlineInItsColourUnderItsRun()
    {
        auto text = storage(QStringLiteral("plain underlined  "), attributes(24));
        // Characters 6 to 17 are the ten letters of "underlined" and the two spaces after them.
        text->addAttribute(sw::AttributeName::Underline, 1, TextRange(6, 12));
        text->addAttribute(sw::AttributeName::UnderlineColor, QColor(Qt::red), TextRange(6, 12));
        Flow f = flow(text, {QSizeF(400, 40)});
        const QImage image = render(f, 72);
        const sw::LineFragment line = f.layout->lineFragments().first();
        // Under the letters of the run, not under its trailing spaces.
        const QRectF letters = f.layout->boundingRectForCharacterRange(TextRange(6, 10), f.container());
        // Starting from an inverted, empty extent: if no red pixel is found, `left` stays at 400
        // and the comparison with the letters' left edge fails.
        int left = image.width();
        int right = -1;
        int top = image.height();
        int bottom = -1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c(image.pixel(x, y));
                // Red has to dominate: black text fails on red, white paper on green and blue.
                // Pale antialiased edge pixels are left out as well.
                if (c.red() > 200 && c.green() < 80 && c.blue() < 80) {
                    left = qMin(left, x);
                    right = qMax(right, x);
                    top = qMin(top, y);
                    bottom = qMax(bottom, y);
                }
            }
        }
        // A thin line below the baseline, inside the line.
        QVERIFY2((top + bottom + 1) / 2.0 > line.baseline + 0.5,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(top).arg(bottom).arg(line.baseline)));
        // At most four pixel rows, which tells a line from a filled box.
        QVERIFY(bottom - top < 4 && bottom < line.rect.bottom());
        QVERIFY(qAbs(left - letters.left()) <= 1);
        QVERIFY(qAbs(right + 1 - letters.right()) <= 1);
    }

    // Outlined characters (a positive stroke width) are drawn hollow: their outline alone, in far
    // less ink than the filled ones beside them; a negative width fills and outlines.
    void outlinedRunDrawnHollow_data()
    {
        QTest::addColumn<double>("strokeWidth");
        QTest::addColumn<double>("fewest");
        QTest::addColumn<double>("most");
        // The limits are shares of the filled word's ink: an outline must leave between 5 and 70
        // percent of it, while an outline on top of the fill has to add ink, up to double.
        QTest::newRow("outline") << 3.0 << 0.05 << 0.7;
        QTest::newRow("outline and fill") << -3.0 << 1.0 << 2.0;
    }
    void outlinedRunDrawnHollow()
    {
        QFETCH(double, strokeWidth);
        QFETCH(double, fewest);
        QFETCH(double, most);
        auto text = storage(QStringLiteral("HOH HOH"), attributes(72));
        // Both words are "HOH", so the second's ink can be measured against the first's.
        text->addAttribute(sw::AttributeName::StrokeWidth, strokeWidth, TextRange(4, 3));
        Flow f = flow(text, {QSizeF(600, 120)});
        const QImage image = render(f, 72);
        auto ink = [&](const QRectF& box) {
            int inked = 0;
            for (int y = qMax(0, int(box.top())); y < qMin(image.height(), int(box.bottom())); ++y)
                for (int x = qMax(0, int(box.left())); x < qMin(image.width(), int(box.right())); ++x)
                    inked += qGray(image.pixel(x, y)) < 160;
            return inked;
        };
        const int plain = ink(f.layout->boundingRectForCharacterRange(TextRange(0, 3), f.container()));
        const int stroked = ink(f.layout->boundingRectForCharacterRange(TextRange(4, 3), f.container()));
        // Guards the division below.
        QVERIFY(plain > 0);
        const double share = double(stroked) / plain;
        QVERIFY2(share > fewest && share < most, qPrintable(QString::number(share)));
    }

    void backgroundColourUnderItsRun()
    {
        auto text = storage(QStringLiteral("plain marked plain"));
        text->addAttribute(sw::AttributeName::BackgroundColor, QColor(Qt::yellow), TextRange(6, 6));
        Flow f = flow(text, {QSizeF(300, 40)});
        const QImage image = render(f, 72);
        const QRectF marked = f.layout->boundingRectForCharacterRange(TextRange(6, 6), f.container());
        int inside = 0;
        int outside = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Only exact yellow counts, so pixels touched by glyphs fall into neither tally.
                // The pixel's centre is tested against the run's box, widened by one pixel for
                // rounding at its edges.
                if (QColor(image.pixel(x, y)) == QColor(Qt::yellow))
                    (marked.adjusted(-1, -1, 1, 1).contains(QPointF(x + 0.5, y + 0.5)) ? inside : outside)++;
            }
        }
        // Half the area leaves room for the letters covering the colour: a box of 40 x 14 needs
        // more than 280 yellow pixels.
        QVERIFY(inside > marked.width() * marked.height() / 2);
        QCOMPARE(outside, 0);
    }
};

SW_TEST(TestLayoutRendering)
#include "tst_layoutrendering.moc"
