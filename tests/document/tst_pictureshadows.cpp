// The drop shadow of a picture from outside (SVG, PDF) is its PNG twin's in
// every output and on screen: while the output waits for the picture, and when
// the page was shown on screen before the picture was read (the stand-in's
// shadow is not kept); on screen once the picture has come.
#include "FadeCheck.h"
#include "HeldPictureThreads.h"
#include "PdfReadBack.h"
#include "PictureTestSupport.h"
#include "TestSupport.h"
#include "document/CCDDocument.h"
#include "foundation/CCRenderingView.h"
#include "kernel/components/CFTPicture.h"
#include "platform/picture/Image.h"
#include "platform/picture/PictureOutput.h"
#include "platform/picture/PictureWork.h"
#include "printing/SheetRendering.h"

#include <QDeadlineTimer>
#include <QPainter>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

enum class Output { ExportBitmap, PdfExport, OffScreenImage, DiscPicture, PackagePreview, Print, Screen };
enum class Kind { Png, Svg, Pdf };

constexpr int kDpi = 144;
// The picture's frame on the disc, inside its printed ring; its opaque square is the middle half.
const QRectF kFrame(60, 60, 80, 80);
const QRectF kSquare(80, 80, 40, 40);
// The square and the half point around it by which renderers may place a picture apart.
const QRectF kCovered = kSquare.adjusted(-0.5, -0.5, 0.5, 0.5);
constexpr double kOffset = 6, kBlur = 4;
// Where the shadow may fall: the square moved by the offset, spread by the blur, and a margin.
const QRectF kReach = kSquare.united(kSquare.translated(kOffset, kOffset))
                          .adjusted(-kBlur - 2, -kBlur - 2, kBlur + 2, kBlur + 2);
// A pixel of the shadow is darker than white by more than this; the square's light colour is not.
constexpr int kDarker = 64;

// The square in a picture of its own kind, of a light colour of this run's own: no answer
// about its bytes is kept from before.
QByteArray squareAs(Kind kind)
{
    const quint32 bits = QRandomGenerator::global()->generate();
    const QColor colour(208 + int(bits % 48), 208 + int(bits / 48 % 48), 208 + int(bits / 2304 % 48));
    switch (kind) {
    case Kind::Png: {
        QImage image(320, 320, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter(&image).fillRect(80, 80, 160, 160, colour);
        return picturetest::encode(image);
    }
    case Kind::Svg:
        return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"80\" height=\"80\">"
                              "<rect x=\"20\" y=\"20\" width=\"40\" height=\"40\" fill=\"%1\"/></svg>")
            .arg(colour.name())
            .toUtf8();
    case Kind::Pdf:
        return picturetest::pdf(80, 80, [&colour](QPainter& page) { page.fillRect(20, 20, 40, 40, colour); });
    }
    return {};
}

// A disc label showing the picture with a black drop shadow.
std::unique_ptr<CCDDocument> shadowed(std::shared_ptr<sw::Image> picture)
{
    auto document = std::make_unique<CCDDocument>();
    auto* component = new CFTPicture(CDDPicture(std::move(picture)));
    component->SetOrigin(kFrame.x(), kFrame.y());
    component->SetSize(kFrame.width(), kFrame.height());
    component->SetHasShadow(true);
    component->SetShadowOffset(kOffset, -kOffset);
    component->SetShadowBlurRadius(kBlur);
    const CDDColor black(0, 0, 0, 1);
    component->SetShadowColor(&black);
    document->ftDocument()->AddObject(component, 0, false);
    return document;
}

// What an output drew, and how the element's points map onto its pixels.
struct Drawn
{
    QImage image;
    QTransform toPixels;
};

Drawn drawnIn(Output output, const CCDDocument& document)
{
    CFTCDDocument* element = document.ftDocument();
    const double s = kDpi / 72.0, height = element->getDocumentSizeY();
    const QTransform scaled = QTransform::fromScale(s, s);
    CCDDocument::ExportRequest request;
    request.imageResolution = kDpi;
    switch (output) {
    case Output::ExportBitmap:
        return {document.BitmapImageRepForComponents(request), scaled};
    case Output::PdfExport:
        return {PdfReadBack(document.PDFDataForComponents(request)).page(1, kDpi), scaled};
    case Output::OffScreenImage:
        return {CCRenderingView(QRectF(0, 0, element->getDocumentSizeX(), height), 0,
                                element->drawableComponents(0, false), element->drawableComponents(0, true),
                                nullptr, false, 0, false, false, true, false, kDpi,
                                element->componentsInterface())
                    .image(s),
                scaled};
    case Output::DiscPicture:
        // Mirrored top to bottom.
        return {document.BMPDataForComponents(request, QRectF(0, 0, element->getDocumentSizeX(), height)),
                QTransform(s, 0, 0, -s, 0, s * height)};
    case Output::PackagePreview:
        return {CCDDocument::createImageWithftDocument(element, kDpi, false, CCDDocument::PicturesAs::Made),
                scaled};
    case Output::Print: {
        // A print's bitmap rendering of the element, its pictures made first.
        const SheetRenderingRequest sheet{
            .document = element, .elementSize = QSizeF(element->getDocumentSizeX(), height), .dpi = kDpi};
        const std::shared_ptr<const SheetRendering> rendering =
            SheetRendering::preparePictures({sheet}).ready() ? SheetRendering::render(sheet) : nullptr;
        return {rendering ? rendering->image()->bitmap() : QImage(), scaled};
    }
    case Output::Screen:
        return {fadecheck::onScreen(element, kDpi), scaled};
    }
    return {};
}

// The pixels the shadow darkens: within its reach, outside the square it falls from.
int shadowPixels(const Drawn& drawn)
{
    QImage page(drawn.image.size(), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter(&page).drawImage(0, 0, drawn.image);
    const QTransform toPoints = drawn.toPixels.inverted();
    const QRect region = drawn.toPixels.mapRect(kReach).toAlignedRect() & page.rect();
    int count = 0;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            const QPointF at = toPoints.map(QPointF(x + 0.5, y + 0.5));
            const QRgb pixel = page.pixel(x, y);
            if (kReach.contains(at) && !kCovered.contains(at) &&
                255 - std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}) > kDarker)
                ++count;
        }
    }
    return count;
}

bool asItsTwins(int pixels, int twins)
{
    return std::abs(pixels - twins) <= 0.02 * twins;
}

const char* nameOf(Output output)
{
    switch (output) {
    case Output::ExportBitmap:
        return "export bitmap";
    case Output::PdfExport:
        return "PDF export";
    case Output::OffScreenImage:
        return "off-screen image";
    case Output::DiscPicture:
        return "disc printers' picture";
    case Output::PackagePreview:
        return "package preview";
    case Output::Print:
        return "print";
    case Output::Screen:
        return "screen";
    }
    return "";
}

} // namespace

Q_DECLARE_METATYPE(Output)
Q_DECLARE_METATYPE(Kind)

class TestPictureShadows : public QObject
{
    Q_OBJECT
private slots:
    // The shadow falls on the disc's printed ring, where the disc printers' picture and the
    // preview draw, and the PNG twin casts one.
    void initTestCase()
    {
        const CCDDocument disc;
        QVERIFY(disc.documentSurfacePathForRect(QRectF(0, 0, disc.ftDocument()->getDocumentSizeX(),
                                                       disc.ftDocument()->getDocumentSizeY()),
                                                0.0)
                    .contains(kReach));
        QVERIFY(shadowPixels(drawnIn(Output::ExportBitmap,
                                     *shadowed(sw::Image::fromData(squareAs(Kind::Png))))) > 1000);
    }

    void shadowsAsThePngTwins_data()
    {
        QTest::addColumn<Output>("output");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("shownFirst"); // drawn on screen before the picture was read
        for (const Output output : {Output::ExportBitmap, Output::PdfExport, Output::OffScreenImage,
                                    Output::DiscPicture, Output::PackagePreview, Output::Print})
            for (const Kind kind : {Kind::Svg, Kind::Pdf})
                for (const bool shownFirst : {false, true})
                    QTest::addRow("%s, %s%s", nameOf(output), kind == Kind::Svg ? "SVG" : "PDF",
                                  shownFirst ? ", shown on screen first" : "")
                        << output << kind << shownFirst;
        QTest::newRow("screen once it came, SVG") << Output::Screen << Kind::Svg << true;
        QTest::newRow("screen once it came, PDF") << Output::Screen << Kind::Pdf << true;
    }
    void shadowsAsThePngTwins()
    {
        QFETCH(Output, output);
        QFETCH(Kind, kind);
        QFETCH(bool, shownFirst);
        if (output == Output::PdfExport && !PdfReadBack::toolsAvailable())
            QSKIP("pdfinfo and pdftoppm are not installed");
        const sw::test::AsTheWindow window;
        const int twins = shadowPixels(drawnIn(output, *shadowed(sw::Image::fromData(squareAs(Kind::Png)))));
        sw::test::HeldPictureThreads held;
        // The output's sheet: its pictures are read once it waits for them.
        int waits = 0;
        sw::PictureWork::setWaiter([&held, &waits](const sw::PictureWork::Wait& wait) {
            ++waits;
            held.release();
            const QDeadlineTimer deadline(60000);
            while (!wait.done() && !deadline.hasExpired())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return wait.done();
        });
        const auto plainly = qScopeGuard([] { sw::PictureWork::setWaiter({}); });
        const auto document = shadowed(sw::Image::fromDataSoon(squareAs(kind)));
        if (shownFirst) {
            // Not read yet: its stand-in over the whole frame, which casts a shadow of the frame's shape.
            const int onScreen = shadowPixels(drawnIn(Output::Screen, *document));
            const int twinsOnScreen =
                shadowPixels(drawnIn(Output::Screen, *shadowed(sw::Image::fromData(squareAs(Kind::Png)))));
            QVERIFY2(!asItsTwins(onScreen, twinsOnScreen),
                     qPrintable(QStringLiteral("%1 against %2").arg(onScreen).arg(twinsOnScreen)));
        }
        if (output == Output::Screen) {
            held.release();
            int pixels = 0;
            QTRY_VERIFY2_WITH_TIMEOUT(asItsTwins(pixels = shadowPixels(drawnIn(output, *document)), twins),
                                      qPrintable(QStringLiteral("%1 against %2").arg(pixels).arg(twins)),
                                      30000);
            return;
        }
        const int pixels = shadowPixels(drawnIn(output, *document));
        QVERIFY(waits > 0); // the output found the picture not read yet
        QVERIFY2(asItsTwins(pixels, twins),
                 qPrintable(QStringLiteral("%1 against %2").arg(pixels).arg(twins)));
    }
};

SW_TEST(TestPictureShadows)
#include "tst_pictureshadows.moc"
