// Recordings of drawings: what a recording plays draws what the drawing did
// (shapes, pens, gradients, clips, text, images), inside what the painter held
// around it; and bytes that a count or a value of, or their number of
// commands or length, makes unsafe are refused whole before anything of them
// is allocated or drawn, as from a stand-in picture helper or a planted cache
// entry. What playing a recording costs bounds it: a few kilobytes of a PDF
// that would hold an export for a minute are neither recorded by the helper
// nor played, and the screen draws no recording at all.
#include "HeldHelper.h"
#include "TestSupport.h"
#include "platform/picture/Image.h"
#include "platform/picture/PictureDifference.h"
#include "platform/picture/PictureHelper.h"
#include "platform/picture/Recording.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <atomic>
#include <cstring>
#include <functional>

using Draw = std::function<void(QPainter&)>;
// The metatype lets a Draw be kept in a QVariant, which is how addColumn and QFETCH carry a row's
// value to its test.
Q_DECLARE_METATYPE(Draw)

namespace {

// The rows of playsWhatWasDrawn give their coordinates on this page. Its 3:2 shape matches the 360
// x 240 pixels they are compared at, so the scale is 3 both ways.
constexpr QSizeF kPage(120, 80);

QImage checker()
{
    // Opaque squares alternate with half-transparent ones, so an image command that loses alpha
    // shows in the comparison.
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, (x + y) % 2 ? qRgba(200, 30, 30, 255) : qRgba(20, 20, 160, 128));
    return image;
}

// The drawing over these pixels, its page stretched over them, on transparent.
QImage drawn(const QSize& pixels, const std::function<void(QPainter&, const QRectF&)>& draw)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels. Without this fill, two drawings of the same thing
    // could differ wherever neither paints.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Set before either kind of drawing, so that a direct one and a played one start from the same
    // hints.
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    return image;
}

// Bytes of a recording: its header, then what follows.
QByteArray recordingOf(const QByteArray& commands, const QSizeF& page = kPage)
{
    QByteArray bytes;
    // Appends a value's raw bytes in the machine's own order. Values go in one at a time, so no
    // struct padding gets between them.
    const auto put = [&bytes](const auto& value) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof(value));
    };
    // The header is 4 + 4 + 8 + 8 = 24 bytes. The second value, at byte 4, is the version that the
    // "another version" row changes.
    put(quint32(0x53575243));
    put(quint32(1));
    put(page.width());
    put(page.height());
    return bytes + commands;
}

// Appends its arguments in order, unpadded, at the width of their C++ types. Callers must
// therefore spell the type: quint8(0) is one byte, 1.0 is eight, and a bare 0 would be four and
// shift whatever follows.
template <typename... T> QByteArray bytesOf(const T&... values)
{
    QByteArray bytes;
    (bytes.append(reinterpret_cast<const char*>(&values), sizeof(values)), ...);
    return bytes;
}

// The same measures as the MediaBox in pdfOf, so the recorded, the drawn and the PDF forms of a
// shape cover the same page.
constexpr QSizeF kA4(595, 842);

// Gives the i-th clip to the byte, painter and PDF builders alike, so that they test the same
// geometry.
QRectF clipOf(int i, bool nested)
{
    // Nested, a cell is inset 0.1 on all sides from the one before: number 599 starts at 59.9 and
    // is still 470.2 wide, so the stack does not become empty. Otherwise cells stand in rows of 20
    // without touching: number 599 is column 19, row 29, at (560.5, 812), and ends at (588.5,
    // 839), inside the page.
    return nested ? QRectF(i * 0.1, i * 0.1, 590 - i * 0.2, 840 - i * 0.2)
                  : QRectF(i % 20 * 29.5, i / 20 * 28, 28, 27);
}

// The shapes that held an export for a minute, and their cheap neighbours,
// as recorded commands: `clips` clips nested, each within the one before,
// then as many fills of most of the page under a transform; or each clip a
// cell of its own let go before the next, and its cell filled. One pixel's
// image drawn over the page `times` times.
QByteArray clipsAndFills(int clips, bool nested)
{
    const quint8 clipReset = 11, clipPath = 12, path = 13, transform = 7;
    // The body shared by path and clip-path commands: a leading byte, the count of elements, then
    // a kind byte and two doubles for each. Kind 0 starts the outline and kind 1 draws on from it;
    // the fifth element returns to the first corner to close it. That makes 1 + 4 + 5 x 17 = 90
    // bytes.
    const auto rect = [](double x, double y, double w, double h) {
        return bytesOf(quint8(0), quint32(5), quint8(0), x, y, quint8(1), x + w, y, quint8(1), x + w, y + h,
                       quint8(1), x, y + h, quint8(1), x, y);
    };
    // The nine numbers are a transform row by row, with a shear of 0.1, so x becomes x + 0.1y: the
    // corner (10, 710) lands at x = 81. The fill is thus a slanted shape and no longer an upright
    // rectangle.
    const QByteArray fill = bytesOf(transform, 1.0, 0.0, 0.0, 0.1, 1.0, 0.0, 0.0, 0.0, 1.0) + bytesOf(path) +
                            rect(10, 10, 500, 700);
    QByteArray commands;
    for (int i = 0; i < clips; ++i) {
        const QRectF cell = clipOf(i, nested);
        // Nested clips follow one another without a reset, so they pile up.
        const QByteArray clip = bytesOf(clipPath) + rect(cell.x(), cell.y(), cell.width(), cell.height());
        // In turn, the reset must come before the clip. Neighbouring cells do not overlap, so a
        // clip cut with the one before it would leave nothing to fill.
        commands += nested ? clip
                           : bytesOf(clipReset) + clip + bytesOf(path) +
                                 rect(cell.x(), cell.y(), cell.width(), cell.height());
    }
    // Both forms come to the same number of commands: 600 clips and 600 pairs of transform and
    // path, or 600 triples of reset, clip and path, are 1,800 either way. A count of commands
    // cannot tell them apart; their cost must.
    return recordingOf(nested ? commands + fill.repeated(clips) : commands, kA4);
}
QByteArray pixelOverThePage(int times)
{
    // The image is stored once and drawn by its index, 0, so a further draw adds 1 + 32 + 4 + 32 =
    // 69 bytes. Yet 4,000 draws, some 276,000 bytes, cover 595 x 842 x 4,000, about two thousand
    // million pixels.
    const quint8 image = 1, draw = 15;
    return recordingOf(bytesOf(image, qint32(1), qint32(1), quint32(0xff336699)) +
                           bytesOf(draw, 0.0, 0.0, kA4.width(), kA4.height(), quint32(0), 0.0, 0.0, 1.0, 1.0)
                               .repeated(times),
                       kA4);
}

// The same shapes drawn.
void drawClipsAndFills(QPainter& p, int clips, bool nested)
{
    // In turn, save and restore drop a clip before the next one. Nested, nothing is restored, so
    // the painter still holds the whole stack when the second loop fills.
    for (int i = 0; i < clips; ++i) {
        if (!nested)
            p.save();
        p.setClipRect(clipOf(i, nested), Qt::IntersectClip);
        if (!nested) {
            p.fillRect(clipOf(i, nested), Qt::darkCyan);
            p.restore();
        }
    }
    // The condition holds nested in it, so this loop does not run for clips in turn, whose cells
    // were filled above.
    for (int i = 0; nested && i < clips; ++i) {
        // The shear grows from 0.1 to 0.1599 over 600 turns, so these fills do not share one
        // transform. setTransform replaces the one before, so the shears do not add up.
        p.setTransform(QTransform(1, 0, 0.1 + i * 1e-4, 1, 0, 0));
        p.fillRect(QRectF(10, 10, 500, 700), Qt::darkCyan);
    }
}
void drawPixelOverThePage(QPainter& p, int times)
{
    for (int i = 0; i < times; ++i) {
        // A new image is made on each turn, unlike in pixelOverThePage, where one stored image is
        // drawn again and again. The colour repeats after 200 turns and its red stays between 20
        // and 219.
        QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
        pixel.fill(QColor(20 + i % 200, 40, 60));
        p.drawImage(QRectF(QPointF(0, 0), kA4), pixel);
    }
}

// A PDF of an A4 page of this content, which may draw the one-pixel image /I.
QByteArray pdfOf(const QByteArray& content)
{
    // The object at index i is written as number i + 1, and the references inside these strings
    // rely on that order: 2 is the page tree, 3 the page, 4 its content, 5 the image. An object
    // put in the middle would shift them.
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /XObject << /I 5 0 R >> >> "
        "/Contents 4 0 R >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8 "
        "/Length 3 >>\nstream\n\x33\x66\x99\nendstream",
    };
    QByteArray pdf = "%PDF-1.4\n";
    // The table counts one entry more than there are objects, for the free entry 0 that a PDF's
    // table starts with.
    QByteArray xref = "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // The offset has to be taken before the object is appended. An entry must be exactly 20
        // bytes: ten digits, then " 00000 n " and the line end, hence the padding and the space
        // before the newline.
        xref += QByteArray::number(pdf.size()).rightJustified(10, '0') + " 00000 n \n";
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    // Taken before the table is added, as startxref must name the byte where the table begins.
    const qsizetype at = pdf.size();
    return pdf + xref + "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(at) + "\n%%EOF\n";
}
QByteArray pdfOfNestedClipsAndFills(int clips)
{
    QByteArray content = "q\n";
    // In a PDF, W cuts the current clip with the new path, and no Q comes between these, so the
    // clips nest as the recorded ones do.
    for (int i = 0; i < clips; ++i) {
        const QRectF cell = clipOf(i, true);
        content += QByteArray::number(cell.x()) + ' ' + QByteArray::number(cell.y()) + ' ' +
                   QByteArray::number(cell.width()) + ' ' + QByteArray::number(cell.height()) + " re W n\n";
    }
    // Each fill has a q and Q of its own because cm multiplies into the current matrix; without
    // them the shears would add up from fill to fill.
    return pdfOf(content +
                 QByteArray("q 1 0 0.1 1 0 0 cm 0.2 0.4 0.6 rg 10 10 500 700 re f Q\n").repeated(clips) +
                 "Q\n");
}
QByteArray pdfOfPixelOverThePage(int times)
{
    // An image fills the unit square, which cm stretches to 595 x 842. Q undoes that before the
    // next; otherwise the second would be stretched 595 times again.
    return pdfOf(QByteArray("q 595 0 0 842 0 0 cm /I Do Q\n").repeated(times));
}

// A helper whose pixels are red and whose vectors are these; it counts the drawings it is asked for.
QByteArray g_vectors;
// Atomic because the answering function adds to it while the test, on its own thread, may be
// reading it.
std::atomic<int> g_drawingsAsked{0};
sw::PictureProtocol::Reply answeringVectors(const sw::PictureProtocol::Request& request)
{
    // The comparison adds 1 for a Rasterize request and 0 for others. It counts when asked, before
    // the red picture is made.
    g_drawingsAsked += request.op == sw::PictureProtocol::Op::Rasterize;
    if (request.op != sw::PictureProtocol::Op::Vectors)
        return sw::test::redPicture(request);
    sw::PictureProtocol::Reply reply;
    reply.done = true;
    reply.data = g_vectors;
    return reply;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot named with _data fills the rows for the
// slot of the same name. The cost bound is tested where bytes are read, where a drawing is
// recorded and where the helper answers, with the same shapes and counts.
class TestRecording : public QObject
{
    Q_OBJECT
private slots:
    // A row holds a function, not an image, since its test runs it twice: once into a recording
    // and once straight onto pixels.
    void playsWhatWasDrawn_data()
    {
        QTest::addColumn<Draw>("draw");
        QTest::newRow("filled and stroked shapes") << Draw([](QPainter& p) {
            p.setPen(QPen(Qt::darkGreen, 3));
            p.setBrush(QColor(200, 120, 0));
            p.drawRect(QRectF(10, 10, 40, 30));
            p.drawEllipse(QRectF(60, 10, 50, 40));
            p.drawRoundedRect(QRectF(10, 50, 100, 20), 6, 6);
        });
        QTest::newRow("curves, fill rules and polygons") << Draw([](QPainter& p) {
            QPainterPath path;
            path.moveTo(10, 70);
            path.cubicTo(30, 0, 90, 0, 110, 70);
            path.addEllipse(QRectF(40, 30, 40, 30));
            // The ellipse lies wholly inside the curve, so odd-even filling leaves it as a hole.
            path.setFillRule(Qt::OddEvenFill);
            p.setBrush(Qt::blue);
            p.drawPath(path);
            p.setPen(QPen(Qt::red, 2));
            p.drawPolyline(QPolygonF({QPointF(5, 5), QPointF(60, 20), QPointF(115, 5)}));
            p.setBrush(Qt::yellow);
            p.drawConvexPolygon(QPolygonF({QPointF(50, 60), QPointF(70, 60), QPointF(60, 78)}));
        });
        QTest::newRow("dashes, caps and joins") << Draw([](QPainter& p) {
            QPen pen(Qt::black, 4, Qt::CustomDashLine, Qt::RoundCap, Qt::BevelJoin);
            // Dashes are measured in pen widths: at width 4 the first dash is 12 long, and the
            // offset of 1.5 skips 6.
            pen.setDashPattern({3, 2, 1, 2});
            pen.setDashOffset(1.5);
            p.setPen(pen);
            p.drawLine(QLineF(5, 10, 115, 10));
            p.setPen(QPen(Qt::darkRed, 5, Qt::DashDotLine, Qt::SquareCap, Qt::SvgMiterJoin));
            p.drawPolyline(QPolygonF({QPointF(10, 70), QPointF(60, 30), QPointF(110, 70)}));
        });
        QTest::newRow("gradients of every kind") << Draw([](QPainter& p) {
            QLinearGradient linear(0, 0, 60, 0);
            linear.setColorAt(0, Qt::red);
            linear.setColorAt(1, QColor(0, 0, 255, 60));
            linear.setSpread(QGradient::ReflectSpread);
            p.fillRect(QRectF(0, 0, 60, 40), linear);
            QRadialGradient radial(0.5, 0.5, 0.5, 0.3, 0.3);
            // Coordinates now run from 0 to 1 over the shape's bounds. On this ellipse the centre
            // falls at (90, 20) and the focal point at (78.8, 12.8), so a recording that loses the
            // mode paints something quite different.
            radial.setCoordinateMode(QGradient::ObjectBoundingMode);
            radial.setColorAt(0, Qt::white);
            radial.setColorAt(1, Qt::darkGreen);
            p.setBrush(radial);
            p.setPen(Qt::NoPen);
            p.drawEllipse(QRectF(62, 2, 56, 36));
            QConicalGradient conical(60, 60, 30);
            conical.setColorAt(0, Qt::cyan);
            conical.setColorAt(1, Qt::magenta);
            p.setPen(QPen(QBrush(conical), 6));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(60, 60), 15, 15);
        });
        QTest::newRow("clips, turned and restored") << Draw([](QPainter& p) {
            p.save();
            p.translate(60, 40);
            p.rotate(30);
            p.setClipRect(QRectF(-30, -20, 60, 40));
            p.fillRect(QRectF(-60, -40, 120, 80), Qt::darkBlue);
            // This switches the clip off without forgetting it. Switching it on again brings the
            // turned rectangle back, and the circle is then cut with it.
            p.setClipping(false);
            p.fillRect(QRectF(-5, -5, 10, 10), Qt::red);
            p.setClipping(true);
            QPainterPath round;
            round.addEllipse(QPointF(0, 0), 25, 25);
            p.setClipPath(round, Qt::IntersectClip);
            p.fillRect(QRectF(-60, -40, 120, 80), QColor(255, 200, 0, 180));
            // Ends both the clip and the turn, so the green strip lands in the page's own
            // coordinates.
            p.restore();
            p.fillRect(QRectF(0, 70, 120, 10), Qt::darkGreen);
        });
        QTest::newRow("text") << Draw([](QPainter& p) {
            QFont font(QStringLiteral("DejaVu Sans"));
            // Set in pixels, not points, so the size does not depend on the resolution of the
            // device drawn on.
            font.setPixelSize(24);
            p.setFont(font);
            p.setPen(Qt::darkMagenta);
            p.drawText(QPointF(8, 50), QStringLiteral("Sleeve"));
        });
        QTest::newRow("images, pixmaps, tiles and textures") << Draw([](QPainter& p) {
            const QImage image = checker();
            p.drawImage(QRectF(5, 5, 40, 40), image, QRectF(2, 2, 4, 4));
            p.drawPixmap(QRectF(50, 5, 30, 30), QPixmap::fromImage(image), QRectF(0, 0, 8, 8));
            p.drawTiledPixmap(QRectF(85, 5, 30, 70), QPixmap::fromImage(image), QPointF(3, 1));
            p.setBrush(QBrush(image));
            p.setPen(Qt::NoPen);
            p.drawEllipse(QRectF(5, 50, 70, 25));
        });
        QTest::newRow("opacity, blends, patterns and transforms") << Draw([](QPainter& p) {
            p.fillRect(QRectF(0, 0, 120, 80), QColor(240, 240, 200));
            p.setOpacity(0.5);
            p.fillRect(QRectF(10, 10, 50, 50), Qt::blue);
            p.setOpacity(1);
            p.setCompositionMode(QPainter::CompositionMode_Multiply);
            p.fillRect(QRectF(30, 30, 50, 40), QColor(255, 80, 80));
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            p.setBrushOrigin(3, 2);
            // The true combines this with the transform already there. Replacing it would drop the
            // scale of 3 that the direct drawing is made under, and the two pictures would part.
            p.setTransform(QTransform(1, 0.2, 0, 1, 60, 0), true);
            p.fillRect(QRectF(30, 5, 25, 50), QBrush(Qt::darkGreen, Qt::Dense4Pattern));
        });
    }
    void playsWhatWasDrawn()
    {
        QFETCH(Draw, draw);
        const QByteArray bytes = sw::Recording::record(kPage, draw, 1 << 24);
        QVERIFY(!bytes.isEmpty());
        QString why;
        const std::optional<sw::Recording> recording = sw::Recording::read(bytes, &why);
        QVERIFY2(recording, qPrintable(why));
        QCOMPARE(recording->size(), kPage);
        const QSize pixels(360, 240);
        // The direct drawing has to be scaled here, while play is given the target rectangle and
        // does the fitting itself.
        const QImage direct = drawn(pixels, [&](QPainter& painter, const QRectF& all) {
            painter.scale(all.width() / kPage.width(), all.height() / kPage.height());
            draw(painter);
        });
        const QImage played =
            drawn(pixels, [&](QPainter& painter, const QRectF& all) { recording->play(painter, all); });
        const sw::PictureDifference::Count difference = sw::PictureDifference::count(direct, played, 40);
        // Edges may fall a little differently, so some pixels may differ: half a percent of 360 x
        // 240 = 86,400 is 432.
        QVERIFY2(
            difference.fraction() < 0.005,
            qPrintable(
                QStringLiteral("%1 of %2 pixels differ").arg(difference.differing).arg(difference.pixels)));
    }

    // A drawing that lets go of its clip, or sets its opacity, stays inside what it is played in.
    void staysInsideThePainter()
    {
        const QByteArray bytes = sw::Recording::record(
            kPage,
            [](QPainter& p) {
                p.setClipRect(QRectF(0, 0, 10, 10));
                p.setClipping(false);
                p.setOpacity(1);
                p.fillRect(QRectF(0, 0, 120, 80), Qt::black);
            },
            1 << 20);
        const std::optional<sw::Recording> recording = sw::Recording::read(bytes);
        QVERIFY(recording);
        const QImage image = drawn(QSize(120, 80), [&](QPainter& painter, const QRectF& all) {
            painter.setClipRect(QRectF(0, 0, 60, 80));
            painter.setOpacity(0.5);
            recording->play(painter, all);
        });
        // Right of the outer clip, at x = 60, nothing may appear, although the drawing let go of
        // its own clip and filled the page.
        QCOMPARE(qAlpha(image.pixel(90, 40)), 0);
        // Black at half opacity has an alpha of about 128. 255 would mean the drawing's opacity
        // replaced the painter's, and 0 that its own 10 x 10 clip was still held.
        QVERIFY(std::abs(qAlpha(image.pixel(30, 40)) - 128) <= 2);
    }

    // What a drawing does that a recording cannot carry, or beyond its bytes, records nothing.
    void recordsNothingItCannotCarry()
    {
        // Such a gradient is stretched over the device it is painted on, whose size is not known
        // while recording.
        QLinearGradient stretched(0, 0, 1, 0);
        stretched.setCoordinateMode(QGradient::StretchToDeviceMode);
        QCOMPARE(sw::Recording::record(
                     kPage, [&](QPainter& p) { p.fillRect(QRectF(0, 0, 50, 50), stretched); }, 1 << 20),
                 QByteArray());
        // The image's 8 x 8 pixels take 256 bytes by themselves, four times the limit of 64.
        QCOMPARE(sw::Recording::record(
                     kPage, [](QPainter& p) { p.drawImage(QPointF(0, 0), checker()); }, 64),
                 QByteArray());
        // A page without width leaves nothing to scale by, so even an empty drawing gives no
        // bytes.
        QCOMPARE(sw::Recording::record(
                     QSizeF(0, 10), [](QPainter&) {}, 1 << 20),
                 QByteArray());
    }

    void refusesUnsafeBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const quint8 path = 13, polygon = 14, image = 1, pen = 2, brush = 3, hints = 8, composition = 9,
                     opacity = 10, draw = 15;
        // The review's reproducer: a polygon that says it has 0x7fffffff points.
        QTest::newRow("polygon of 0x7fffffff points")
            << recordingOf(bytesOf(polygon, quint8(0), quint32(0x7fffffff), 1.0, 2.0) + QByteArray(97, '\0'));
        QTest::newRow("path of 4,294,967,295 elements")
            << recordingOf(bytesOf(path, quint8(0), quint32(0xffffffff), quint8(0), 1.0, 1.0));
        // The 800,000 bytes for 100,000 dashes are really there, so comparing the count with the
        // bytes left would let it pass; the count itself has to be refused.
        QTest::newRow("dashes beyond any pen") << recordingOf(
            bytesOf(pen, 1.0, quint8(6), quint8(0), quint8(0), 2.0, quint8(0), 0.0, quint32(100000)) +
            QByteArray(800000, '\0'));
        QTest::newRow("gradient stops beyond its bytes")
            << recordingOf(bytesOf(brush, quint8(Qt::LinearGradientPattern)) + QByteArray(8 + 72, '\0') +
                           bytesOf(quint8(0), quint8(0), quint8(0), 0.0, 0.0, 1.0, 0.0, quint32(0x10000000)));
        // Found by fuzzing: a gradient's spread read into its enumeration before it was refused.
        QTest::newRow("gradient spread out of range")
            << recordingOf(bytesOf(brush, quint8(Qt::LinearGradientPattern)) + QByteArray(8 + 72, '\0') +
                           bytesOf(quint8(240), quint8(0), quint8(0), 0.0, 0.0, 1.0, 0.0, quint32(0)));
        // All 16385 x 4 = 65,540 bytes of its pixels follow, so what remains to refuse is the
        // width.
        QTest::newRow("image wider than any")
            << recordingOf(bytesOf(image, qint32(16385), qint32(1)) + QByteArray(16385 * 4, '\0'));
        // The measures claim 64,000,000 bytes and none follow, so the size must be compared with
        // the bytes left before an image is made.
        QTest::newRow("image larger than its bytes")
            << recordingOf(bytesOf(image, qint32(4000), qint32(4000)));
        // It draws the image with index 3, though no image came before it.
        QTest::newRow("an image it does not hold")
            << recordingOf(bytesOf(draw, 0.0, 0.0, 1.0, 1.0, quint32(3), 0.0, 0.0, 1.0, 1.0));
        // Two elements are announced, but the bytes stop after the first one's x.
        QTest::newRow("ends inside a command")
            << recordingOf(bytesOf(path, quint8(0), quint32(2), quint8(0), 1.0));
        QTest::newRow("a command no painter knows") << recordingOf(bytesOf(quint8(200)));
        QTest::newRow("composition out of range") << recordingOf(bytesOf(composition, quint8(250)));
        QTest::newRow("hints no painter knows") << recordingOf(bytesOf(hints, quint32(0x80000000)));
        QTest::newRow("opacity above one") << recordingOf(bytesOf(opacity, 2.0));
        // A NaN fails every ordered comparison, so a check written as "greater than the limit"
        // alone would let it through.
        QTest::newRow("a number that is none")
            << recordingOf(bytesOf(path, quint8(0), quint32(1), quint8(0), std::nan(""), 1.0));
        // 1e300 is finite, so a check for finite numbers is not enough.
        QTest::newRow("a number beyond any drawing")
            << recordingOf(bytesOf(path, quint8(0), quint32(1), quint8(0), 1e300, 1.0));
        // A byte each, yet each a command: bytes alone do not bound what they cost.
        const quint8 clipReset = 11;
        QTest::newRow("more commands than any drawing")
            << recordingOf(QByteArray(sw::Recording::kMaxCommands + 1, char(clipReset)));
        QTest::newRow("more empty paths than any drawing")
            << recordingOf(bytesOf(path, quint8(0), quint32(0)).repeated(sw::Recording::kMaxCommands + 1));
        // Well formed, one image of 4096 x 4097: only its length is refused.
        QTest::newRow("larger than any recording")
            << recordingOf(bytesOf(image, qint32(4096), qint32(4097)) + QByteArray(4096 * 4097 * 4, '\0'));
        QByteArray otherVersion = recordingOf(QByteArray());
        // Byte 4 is the low byte of the version on a little-endian machine, so the version reads
        // as 2.
        otherVersion[4] = 2;
        QTest::newRow("another version") << otherVersion;
        // The length is given because the text starts with a zero byte: measured as a C string it
        // would be empty, the same as the next row. The 13 bytes include the closing zero.
        QTest::newRow("no recording") << QByteArray("\x00\x00\x00\x05QPicture", 13);
        QTest::newRow("nothing") << QByteArray();
    }
    void refusesUnsafeBytes()
    {
        QFETCH(QByteArray, bytes);
        QString why;
        QVERIFY(!sw::Recording::read(bytes, &why));
        QVERIFY2(!why.isEmpty(), "refused without a reason");
    }

    // Each clip of a stack clips what follows: 600 of them nested cost what no drawing does, in turn they do
    // not.
    void readsWithinItsCost_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("read");
        QTest::newRow("600 nested clips, then 600 fills") << clipsAndFills(600, true) << false;
        QTest::newRow("600 clips in turn, each with its fill") << clipsAndFills(600, false) << true;
        QTest::newRow("a pixel over the page 4,000 times") << pixelOverThePage(4000) << false;
        QTest::newRow("a pixel over the page 100 times") << pixelOverThePage(100) << true;
    }
    void readsWithinItsCost()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, read);
        QString why;
        const std::optional<sw::Recording> recording = sw::Recording::read(bytes, &why);
        // The reason printed is of use when a row that should read was refused; when one was read
        // that should not be, it has nothing to say.
        QVERIFY2(bool(recording) == read, qPrintable(why));
        if (recording)
            QVERIFY(recording->cost() <= sw::Recording::kMaxCost);
    }

    void recordsWithinItsCost_data()
    {
        QTest::addColumn<Draw>("draw");
        QTest::addColumn<bool>("recorded");
        QTest::newRow("600 nested clips, then 600 fills")
            << Draw([](QPainter& p) { drawClipsAndFills(p, 600, true); }) << false;
        QTest::newRow("600 clips in turn, each with its fill")
            << Draw([](QPainter& p) { drawClipsAndFills(p, 600, false); }) << true;
        QTest::newRow("a pixel over the page 4,000 times")
            << Draw([](QPainter& p) { drawPixelOverThePage(p, 4000); }) << false;
        QTest::newRow("a pixel over the page 100 times")
            << Draw([](QPainter& p) { drawPixelOverThePage(p, 100); }) << true;
    }
    void recordsWithinItsCost()
    {
        QFETCH(Draw, draw);
        QFETCH(bool, recorded);
        // The limit of 64 MiB is far above what these drawings take, so it is their cost that
        // decides.
        const QByteArray bytes = sw::Recording::record(kA4, draw, 1 << 26);
        QCOMPARE(!bytes.isEmpty(), recorded);
        // What is recorded reads, its cost counted alike at both ends.
        if (recorded)
            QVERIFY(sw::Recording::read(bytes));
    }

    // The helper answers no vectors for a PDF whose recording costs beyond the bound: it goes as pixels.
    void helperRecordsWithinTheCost_data()
    {
        QTest::addColumn<QByteArray>("pdf");
        QTest::addColumn<bool>("vectors");
        QTest::newRow("600 nested clips, then 600 fills") << pdfOfNestedClipsAndFills(600) << false;
        QTest::newRow("a pixel over the page 4,000 times") << pdfOfPixelOverThePage(4000) << false;
        QTest::newRow("a pixel over the page 100 times") << pdfOfPixelOverThePage(100) << true;
    }
    void helperRecordsWithinTheCost()
    {
        QFETCH(QByteArray, pdf);
        QFETCH(bool, vectors);
        using sw::PictureProtocol::Op;
        sw::PictureHelper::Session session(sw::PictureHelper::leastBusySlot());
        const quint64 id = sw::PictureHelper::newPictureId();
        // Both requests go out in one batch under the same id, Open first, since Vectors asks
        // about the picture that Open brought. The answers come in the same order, so answers[1]
        // belongs to Vectors.
        const std::vector<sw::PictureHelper::Answer> answers =
            session.calls({{.op = Op::Open,
                            .id = id,
                            .kind = sw::ImageKind::Pdf,
                            .firstLook = true,
                            .bytes = pdf,
                            .seconds = 30},
                           {.op = Op::Vectors, .id = id, .seconds = 30}});
        // Closed before anything is checked, as a failing QCOMPARE returns from the test at once
        // and would leave the picture open in the helper.
        session.call({.op = Op::Close, .id = id});
        QCOMPARE(answers.size(), size_t(2));
        QCOMPARE(answers[1].outcome, sw::PictureHelper::Outcome::Answered);
        // Having no vectors is not a failure: the request must still be answered and done, with
        // empty data.
        QVERIFY2(answers[1].reply.done, qPrintable(answers[1].reply.reason));
        QCOMPARE(!answers[1].reply.data.isEmpty(), vectors);
    }

    // On the window's thread a view draws the helper's pixels made beside it, whatever vectors the
    // picture has; vectors beyond the bound are not played by an output either.
    void screenPlaysNoRecording_data()
    {
        QTest::addColumn<QByteArray>("vectors");
        QTest::addColumn<bool>("played");
        QTest::newRow("blue vectors within the bound")
            << sw::Recording::record(
                   QSizeF(30, 20), [](QPainter& p) { p.fillRect(QRectF(0, 0, 30, 20), Qt::blue); }, 1 << 20)
            << true;
        QTest::newRow("vectors beyond the bound") << clipsAndFills(600, true) << false;
    }
    void screenPlaysNoRecording()
    {
        QFETCH(QByteArray, vectors);
        QFETCH(bool, played);
        // Set before the helper is served, because answeringVectors hands out whatever this holds
        // when asked.
        g_vectors = vectors;
        sw::test::serveInProcess(&answeringVectors);
        // The guard ends the serving on any way out, a failed check included, so later tests do
        // not get these answers.
        const auto inProcess = qScopeGuard([] { sw::test::serveInProcess(nullptr); });
        // Bytes of a PDF of their own, so that no kept answer stands for the helper's.
        const QByteArray pdf = pdfOf("% " + QByteArray(QTest::currentDataTag()));
        const auto image = sw::Image::fromData(pdf);
        QVERIFY(image);
        // Off the window's thread its vectors are waited for: those within the bound are taken.
        QCOMPARE(image->keepsLookInPdf(), played);
        // From here to the end of the test this thread counts as the window's. The vectors must be
        // asked about above this line, while they are still waited for.
        const sw::test::AsTheWindow window;
        // Read just before drawing, so that requests made while the vectors were awaited do not
        // pass for the screen's.
        const int asked = g_drawingsAsked;
        QImage screen(60, 40, QImage::Format_ARGB32_Premultiplied);
        screen.fill(Qt::white);
        {
            // The painter has a block of its own so that it has finished with the image before a
            // pixel is read.
            QPainter painter(&screen);
            image->draw(painter, QRectF(0, 0, 60, 40));
        }
        const QRgb middle = screen.pixel(30, 20);
        // Blue is 255 both in the blue vectors and on the white ground, so this fails if the
        // recording was played and also if nothing was drawn. The helper's red passes.
        QVERIFY2(qBlue(middle) < 100, "the recording was played on the screen");
        // Its pixels at the screen's size are asked for beside the window.
        QTRY_VERIFY_WITH_TIMEOUT(g_drawingsAsked > asked, 10000);
    }
};

SW_TEST(TestRecording)
#include "tst_recording.moc"
