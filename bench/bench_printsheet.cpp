// The printed sheet: a 5 x 6 sheet of 40-mm hub labels on A4 with 30
// distinct elements of five components each: the map, 300-dpi renderings
// and the page drawn into a 300-dpi image; one element on all 30 positions;
// the page printed to PDF as vectors; ten pages printed to PDF as bitmaps;
// a preview repaint from the cache.
#include "BenchApplication.h"
#include "document/CCDDocument.h"
#include "kernel/catalogues/CCDPaperFormat.h"
#include "kernel/catalogues/CCDPaperFormats.h"
#include "kernel/components/CFTACircleText.h"
#include "kernel/components/CFTAText.h"
#include "kernel/components/CFTDefComponentText.h"
#include "kernel/components/CFTFilledBasicShape.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "platform/PrintInfo.h"
#include "printing/ui/CCDPrintingView.h"
#include "printing/ui/PaperPrintOperation.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <memory>

namespace {

// Builds a sheet of hub labels with design elements to fill them, and times its way into an image,
// a PDF or a preview. A fixture ties paper format, document, print info and view together; the
// print benchmarks then switch the view to print mode, clear its image list, process the element
// map and draw, in that order. Lengths are in points, 72 to the inch, until a painter scales them.
// Some benchmarks build the fixture inside the timed loop, others once before it.
constexpr double kMm = 72 / 25.4;
constexpr int kColumns = 5;
constexpr int kRows = 6;
// 40 * 72 / 25.4 is about 113.4 points. Labels and elements both take their size from this value,
// so a design matches its label.
constexpr double kHub = 40 * kMm;

class Sheet : public CCDPrintingView::Sheet
{
public:
    bool isCustomBleeds() const override { return false; }
    double bleedsSize() const override { return 0; }
    bool isLightScribeMediaSelected() const override { return false; }
    bool isLabelFlashMediaSelected() const override { return false; }
    QRectF lightScribeImageRect() const override { return QRectF(); }
    QRectF labelFlashImageRect() const override { return QRectF(); }
};

int hubType()
{
    return CCDPaperFormats::getLabelTypeForXmlString(QStringLiteral("CDCore"));
}

CCDPaperFormat hubSheet()
{
    CCDPaperFormat format;
    format.setId(QStringLiteral("Bench Hub Labels"));
    format.setManufacturer(QStringLiteral("Bench"));
    format.setPaperSize(3);
    // Labels go in row by row, so the one at row 2, column 3 is number 2 * 5 + 3 = 13, counting
    // from 0. Its corner is at 7.5 + 3 * 40 = 127.5 mm and 12 + 2 * 45 = 102 mm. Columns touch,
    // while rows leave a 5-mm gap.
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            CCDLabelFormat label;
            label.setLabelType(hubType());
            label.setX(float((7.5 + column * 40) * kMm));
            label.setY(float((12 + row * 45) * kMm));
            label.setWidth(float(kHub));
            label.setHeight(float(kHub));
            label.setHoleDiameter(float(15 * kMm));
            format.addLabel(label);
        }
    }
    return format;
}

std::unique_ptr<CCDDocument> hubDocument(int elements)
{
    CFTDefComponentText style;
    style.Init();
    auto list = std::make_unique<CFTCDDocumentController>();
    for (int i = 0; i < elements; ++i) {
        auto* element = new CFTCDDocument();
        element->setDocumentType(documentType(hubType()));
        element->setSize(kHub, kHub);
        auto* back = new CFTFilledBasicShape(0, 0, kHub, kHub, nullptr);
        // Red climbs with the index to give each element its own colour: of 30 elements the first
        // gets 0.1 and the last 0.1 + 0.8 * 29 / 30, about 0.87. The product is already a double
        // when it is divided, so nothing is truncated.
        const CDDColor fill(0.1 + 0.8 * i / elements, 0.4, 0.7, 1);
        back->SetFilled(true);
        back->SetFillColor(&fill);
        element->AddObject(back, 0, true);
        auto* spot = new CFTFilledBasicShape(20, 20, 30, 30, nullptr);
        spot->SetFilled(true);
        spot->SetFillColor(&fill);
        element->AddObject(spot, 0, false);
        for (int t = 0; t < 2; ++t) {
            auto* text = new CFTAText(10, 30 + t * 40, 90, 14, &style);
            text->SetString(CDDString(QStringLiteral("Disc %1 line %2").arg(i + 1).arg(t + 1)));
            element->AddObject(text, 0, false);
        }
        auto* circle = new CFTACircleText(kHub / 2, kHub / 2, &style);
        circle->SetSize(kHub - 10, kHub - 10);
        element->AddObject(circle, 0, false);
        list->AddDocument(element);
    }
    return CCDDocument::withList(std::move(list));
}

struct Fixture
{
    explicit Fixture(int elements, bool vector = false)
    {
        bench::ensureApplication();
        document = hubDocument(elements);
        info.paperSize = CCDPaperFormat::paperSizeForPaperFormat(format);
        view = std::make_unique<CCDPrintingView>(&sheet, document.get(), &info, &format, vector, false, 300);
    }

    CCDPaperFormat format = hubSheet();
    std::unique_ptr<CCDDocument> document;
    sw::PrintInfo info;
    Sheet sheet;
    // Holds plain pointers to the sheet, document, print info and format. It is declared last so
    // that it is destroyed before them, and a fixture has to stay where it was built.
    std::unique_ptr<CCDPrintingView> view;
};

void drawAt300(CCDPrintingView& view, const sw::PrintInfo& info)
{
    const double s = 300 / 72.0;
    // At 300 / 72 = 4.17 pixels per point, a 113.4-point label covers about 472 pixels. The image
    // is sized by the same factor the painter is scaled by, so a page drawn in points fills it.
    QImage page((info.paperSize * s).toSize(), QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.scale(s, s);
    view.drawPage(painter, false);
    painter.end();
    benchmark::DoNotOptimize(page.constBits());
}

// Map, 150-dpi previews, then the print's 300-dpi renderings and the page.
void BM_PrintSheet_MapRenderAndDraw300(benchmark::State& state)
{
    for (auto _ : state) {
        // Building the fixture inside the loop counts document and view construction in the
        // measured time, and keeps an iteration from reusing the renderings of the one before.
        Fixture fixture(kColumns * kRows);
        fixture.view->setPrintViewMode(CCDPrintingView::PrintMode);
        fixture.view->clearImageList();
        fixture.view->processDesignElementsMap();
        drawAt300(*fixture.view, fixture.info);
    }
}
BENCHMARK(BM_PrintSheet_MapRenderAndDraw300)->Unit(benchmark::kMillisecond);

void BM_PrintSheet_OneElementOnAll30(benchmark::State& state)
{
    for (auto _ : state) {
        Fixture fixture(1);
        // Element 0 is the only one in this document, so it is assigned to positions 0 to 29
        // explicitly before the map is processed.
        for (int position = 0; position < kColumns * kRows; ++position)
            fixture.view->addDesignElementIntoMap(position, 0);
        fixture.view->setPrintViewMode(CCDPrintingView::PrintMode);
        fixture.view->clearImageList();
        fixture.view->processDesignElementsMap();
        drawAt300(*fixture.view, fixture.info);
    }
}
BENCHMARK(BM_PrintSheet_OneElementOnAll30)->Unit(benchmark::kMillisecond);

// One page as the print sheet prints it: renderings made afresh, then drawn into the PDF.
PaperPrintResult printOnePage(Fixture& fixture, const QString& pdf)
{
    fixture.view->clearImageList();
    fixture.view->processDesignElementsMap();
    // The callback holds fixture by reference and reports success in all cases, so a result that
    // is not ok comes from the print operation itself.
    return PaperPrintOperation::run({.printInfo = &fixture.info,
                                     .drawPage =
                                         [&](QPainter& painter, QString*) {
                                             fixture.view->drawPage(painter, false);
                                             return true;
                                         },
                                     .pdfPath = pdf});
}

void BM_PrintSheet_PageToVectorPdf(benchmark::State& state)
{
    // Set up outside the loop, so the timing covers rendering and PDF output only; the second
    // argument asks the view for vectors. Each iteration writes to the same path.
    Fixture fixture(kColumns * kRows, true);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    fixture.view->setPrintViewMode(CCDPrintingView::PrintMode);
    for (auto _ : state) {
        const PaperPrintResult result = printOnePage(fixture, pdf);
        if (!result.ok)
            state.SkipWithError(qPrintable(result.reason));
    }
}
BENCHMARK(BM_PrintSheet_PageToVectorPdf)->Unit(benchmark::kMillisecond);

// The 30-up sheet printed ten times to PDF as the print sheet prints it:
// 300-dpi renderings made afresh, the page put on the paper, drawn and
// written; one iteration is one page.
void BM_PrintSheet_TenPagesToPdf(benchmark::State& state)
{
    Fixture fixture(kColumns * kRows);
    QTemporaryDir dir;
    fixture.view->setPrintViewMode(CCDPrintingView::PrintMode);
    int page = 0;
    for (auto _ : state) {
        const PaperPrintResult result =
            printOnePage(fixture, dir.filePath(QStringLiteral("page%1.pdf").arg(++page)));
        if (!result.ok)
            state.SkipWithError(qPrintable(result.reason));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrintSheet_TenPagesToPdf)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_PrintSheet_PreviewRepaintFromCache(benchmark::State& state)
{
    // Nothing below clears the image list or changes the view mode, so renderings the view holds
    // stay available from one repaint to the next.
    Fixture fixture(kColumns * kRows);
    QImage screen(fixture.view->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&screen);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        fixture.view->drawPage(painter, true);
        painter.end();
        benchmark::DoNotOptimize(screen.constBits());
    }
}
BENCHMARK(BM_PrintSheet_PreviewRepaintFromCache)->Unit(benchmark::kMillisecond);

} // namespace
