// Exports of a DVD cover (273 × 183 mm) holding 200 components, 20 of them
// pictures: TIFF at 600 dpi with a 9-point bleed, PDF, and the disc printers'
// 300-dpi picture of a disc label; and the PDF of a 120 mm disc label with a
// photo at 80 % opacity, 10 shadowed circles, 8 turned rounded boxes and 10
// shadowed texts. Each reports the process's peak memory.
#include "BenchApplication.h"
#include "BenchMemory.h"
#include "document/CCDDocument.h"
#include "foundation/CDDPicture.h"
#include "kernel/components/CFTAText.h"
#include "kernel/components/CFTDefComponentText.h"
#include "kernel/components/CFTFilledBasicShape.h"
#include "kernel/components/CFTPicture.h"
#include "kernel/document/CFTCDDocument.h"
#include "platform/picture/Image.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <memory>

namespace {

// Builds documents with a fixed, repeatable content and times their export to TIFF, PDF and a
// bitmap. A fixture makes the document and fills it through the kernel element, while the shadowed
// label fills a default document by itself. All of this happens before the loops, which hold only
// the export call and a check that it gave something. Sizes are in points, 72 to the inch, and
// this factor turns millimetres into them.
constexpr double kMm = 72 / 25.4;

// Writes a JPEG into the caller's folder, which removes it when the folder goes. The hue steps by
// 36 degrees, so pictures 0 and 10 share a colour. The painter has to end before the image is
// saved.
QString pictureFile(const QTemporaryDir& folder, int n)
{
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(n * 36 % 360, 180, 200));
    QPainter painter(&image);
    painter.fillRect(200, 150, 400, 300, Qt::yellow);
    painter.end();
    const QString path = folder.filePath(QStringLiteral("picture%1.jpg").arg(n));
    image.save(path, "JPG");
    return path;
}

// 20 pictures, 100 shapes and 80 text frames over the element.
void fill(CFTCDDocument* element, const QTemporaryDir& folder)
{
    const double W = element->getWidth(), H = element->getHeight();
    for (int i = 0; i < 20; ++i) {
        CDDPicture data(sw::Image::fromFile(pictureFile(folder, i)));
        auto* picture = new CFTPicture(data);
        // Five columns by four rows. On the DVD cover, about 773.9 points wide, the columns are
        // (773.9 - 160) / 5 = 122.8 apart, so pictures 120 wide don't overlap.
        picture->SetOrigin(20 + (i % 5) * (W - 160) / 5, 20 + (i / 5) * (H - 120) / 4);
        picture->SetSize(120, 90);
        element->AddObject(picture, 0, i == 0);
    }
    for (int i = 0; i < 100; ++i) {
        // The remainders scatter the shapes but keep them inside: x is at most 732 on the cover,
        // and 732 + 36 is below 773.9. The element must be at least 41 points each way, or the
        // divisor would be zero.
        auto* shape =
            new CFTFilledBasicShape((i * 37) % int(W - 40), (i * 53) % int(H - 40), 36, 28, nullptr);
        // The first component runs from 0 to 0.99, so no two shapes have the same colour.
        const CDDColor color(i / 100.0, 0.4, 0.7, 0.8);
        shape->SetFilled(true);
        shape->SetFillColor(&color);
        element->AddObject(shape, 0, false);
    }
    CFTDefComponentText style;
    style.Init();
    for (int i = 0; i < 80; ++i) {
        // Four columns of 20 rows: text 79 lands in column 3, row 19. The frame is 20 points
        // narrower than its column.
        auto* text = new CFTAText((i % 4) * W / 4 + 10, (i / 4) * H / 20 + 4, W / 4 - 20, 14, &style);
        text->SetString(CDDString(QStringLiteral("Track %1 — a title that fills the line").arg(i + 1)));
        element->AddObject(text, 0, false);
    }
}

struct Fixture
{
    QTemporaryDir folder;
    std::unique_ptr<CCDDocument> document;

    // A disc label of the catalogue, or an element of the type and size.
    explicit Fixture(int type, QSizeF size)
    {
        bench::ensureApplication();
        // A disc label takes the new document's own element and ignores the size; any other type
        // gets an element made to the size given.
        if (type == kDocumentDiscLabel) {
            document = std::make_unique<CCDDocument>();
        } else {
            auto element = std::make_unique<CFTCDDocument>();
            element->setDocumentType(documentType(type));
            element->setSize(size.width(), size.height());
            document = CCDDocument::withElement(std::move(element));
        }
        fill(document->ftDocument(), folder);
    }
};

// VmHWM is the highest resident memory the process has reached, in kilobytes. It covers the whole
// process so far, including benchmarks that ran earlier, so run one alone to get its own figure.
void reportPeak(benchmark::State& state)
{
    state.counters["peak_MB"] = double(sw::bench::statusKilobytes("VmHWM")) / 1024;
}

void BM_ExportTIFF600WithBleed(benchmark::State& state)
{
    // The cover is about 773.9 × 518.7 points, which at 600 dpi makes roughly 6449 × 4323 pixels
    // before the bleed; 9 points of bleed are 75 pixels.
    Fixture fixture(kDocumentDVDCover, QSizeF(273 * kMm, 183 * kMm));
    CCDDocument::ExportRequest request;
    request.bleedsSize = 9;
    request.printCutMarks = true;
    request.imageResolution = 600;
    size_t bytes = 0;
    for (auto _ : state) {
        const QByteArray tiff = fixture.document->TIFFDataForComponents(request);
        if (tiff.isEmpty())
            state.SkipWithError("no TIFF");
        bytes = size_t(tiff.size());
    }
    state.counters["MB"] = double(bytes) / (1 << 20);
    reportPeak(state);
}
// The count is fixed at three because one export of this size is slow.
BENCHMARK(BM_ExportTIFF600WithBleed)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportPDF(benchmark::State& state)
{
    Fixture fixture(kDocumentDVDCover, QSizeF(273 * kMm, 183 * kMm));
    CCDDocument::ExportRequest request;
    request.bleedsSize = 9;
    request.printCutMarks = true;
    for (auto _ : state) {
        if (fixture.document->PDFDataForComponents(request).isEmpty())
            state.SkipWithError("no PDF");
    }
    reportPeak(state);
}
BENCHMARK(BM_ExportPDF)->Unit(benchmark::kMillisecond);

void BM_ExportDiscPicture300(benchmark::State& state)
{
    Fixture fixture(kDocumentDiscLabel, QSizeF());
    const CFTCDDocument* disc = fixture.document->ftDocument();
    CCDDocument::ExportRequest request;
    request.imageResolution = 300;
    // The rectangle covers the whole element from its origin, so nothing of the label is cut off.
    const QRectF rect(0, 0, disc->getWidth(), disc->getHeight());
    for (auto _ : state) {
        if (fixture.document->BMPDataForComponents(request, rect).isNull())
            state.SkipWithError("no disc picture");
    }
    reportPeak(state);
}
BENCHMARK(BM_ExportDiscPicture300)->Unit(benchmark::kMillisecond);

// The shadowed disc label: a 1000-pixel photo at 80 %, 10 circles and 10 texts
// with shadows, 8 turned rounded boxes.
void fillShadowedLabel(CFTCDDocument* element, const QTemporaryDir& folder)
{
    QImage photo(1000, 1000, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x / 4, y / 4, (x + y) / 8));
    const QString path = folder.filePath(QStringLiteral("photo.jpg"));
    photo.save(path, "JPG");
    CDDPicture data(sw::Image::fromFile(path));
    auto* picture = new CFTPicture(data);
    picture->SetOrigin(0, 0);
    picture->SetSize(element->getWidth(), element->getHeight());
    picture->SetOpacity(0.8f);
    element->AddObject(picture, 0, false);
    const CDDColor shadowColor(0, 0, 0, 0.6);
    // Sets the whole shadow first and then hands the component to the element, so circles and
    // texts get the same shadow.
    auto shadowed = [&](CFTComponent* component) {
        component->SetHasShadow(true);
        component->SetShadowOffset(4, -4);
        component->SetShadowBlurRadius(8);
        component->SetShadowColor(&shadowColor);
        element->AddObject(component, 0, false);
    };
    for (int i = 0; i < 10; ++i) {
        auto* circle = new CFTFilledBasicShape(40 + (i % 5) * 50, 60 + (i / 5) * 50, 36, 36, nullptr);
        circle->setType(kCompCircle);
        // The second component goes from 0.3 to 0.3 + 9 / 30 = 0.6, giving each circle its own
        // colour.
        const CDDColor fill(0.9, 0.3 + i / 30.0, 0.2, 1);
        circle->SetFilled(true);
        circle->SetFillColor(&fill);
        shadowed(circle);
    }
    for (int i = 0; i < 8; ++i) {
        auto* box = new CFTFilledBasicShape(30 + (i % 4) * 70, 180 + (i / 4) * 40, 56, 24, nullptr);
        box->setType(kCompRoundedRectangle);
        const CDDColor fill(0.2, 0.5, 0.9, 1);
        box->SetFilled(true);
        box->SetFillColor(&fill);
        // The angles run from 0.2 to 1.6 and none is zero, so every box takes the turned drawing
        // path.
        box->SetAngle(0.2 * (i + 1));
        element->AddObject(box, 0, false);
    }
    CFTDefComponentText style;
    style.Init();
    for (int i = 0; i < 10; ++i) {
        // The lines are 8 points apart but 12 high, so neighbouring frames and their shadows
        // overlap.
        auto* text = new CFTAText(60, 250 + i * 8, 220, 12, &style);
        text->SetString(CDDString(QStringLiteral("Track %1 — shadowed title").arg(i + 1)));
        shadowed(text);
    }
}

void BM_ExportShadowedDiscLabelPDF(benchmark::State& state)
{
    bench::ensureApplication();
    QTemporaryDir folder;
    auto document = std::make_unique<CCDDocument>();
    fillShadowedLabel(document->ftDocument(), folder);
    CCDDocument::ExportRequest request;
    size_t bytes = 0;
    for (auto _ : state) {
        const QByteArray pdf = document->PDFDataForComponents(request);
        if (pdf.isEmpty())
            state.SkipWithError("no PDF");
        // Only the last file's size is kept; the counter gives it in units of 1,048,576 bytes.
        bytes = size_t(pdf.size());
    }
    state.counters["MB"] = double(bytes) / (1 << 20);
    reportPeak(state);
}
BENCHMARK(BM_ExportShadowedDiscLabelPDF)->Unit(benchmark::kMillisecond);

} // namespace
