// The printing windows' painted views: one drag step of the custom paper
// view (the move and a repaint at zoom 2) over 200 labels; one drag step of
// the calibration view (a new shift and a repaint of an A4 sheet of 30
// outlines with the element picture at factor 3); loading the label palette
// with the built-in formats and 30 custom ones.
#include "BenchApplication.h"
#include "document/CCDDocument.h"
#include "kernel/catalogues/CCDCustomElementList.h"
#include "kernel/catalogues/CCDDesignElementFormat.h"
#include "kernel/catalogues/CCDPaperFormat.h"
#include "kernel/components/CFTFilledBasicShape.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "printing/PrinterCalibration.h"
#include "printing/ui/CCDCalibrationController.h"
#include "printing/ui/CCDCustomPaperFormatEditor.h"
#include "printing/ui/CCDCustomPaperView.h"
#include "printing/ui/CCDLabelMatrix.h"
#include "printing/ui/PaperPrintOperation.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <memory>

namespace {

// Points per millimetre: 72 points to the inch over 25.4 mm, so a label 40 mm wide becomes about
// 113.4 points.
constexpr double kMm = 72 / 25.4;

// The arguments are double so that callers can compute positions in millimetres times kMm; the
// narrowing to float happens once, here.
CCDLabelFormat labelAt(int type, double x, double y, double w, double h, double hole)
{
    CCDLabelFormat label;
    label.setLabelType(type);
    label.setX(float(x));
    label.setY(float(y));
    label.setWidth(float(w));
    label.setHeight(float(h));
    label.setHoleDiameter(float(hole));
    return label;
}

// Repaints the whole widget as the screen would.
void repaint(QWidget& view, QImage& target)
{
    // QWidget::render paints at once into the image, so the cost falls inside the measured step
    // without a shown window or a turn of the event loop.
    view.render(&target);
    benchmark::DoNotOptimize(target.bits());
}

void BM_CustomPaperView_DragStep200Labels(benchmark::State& state)
{
    // Qt needs its application object before the first widget is constructed, so this comes ahead
    // of the editor.
    bench::ensureApplication();
    CCDCustomPaperFormatEditor editor(nullptr);
    auto format = std::make_shared<CCDPaperFormat>();
    format->setPaperSize(2);
    // Ten columns by twenty rows at a pitch of 80 by 58, with labels of 70 by 50, so neighbours
    // are 10 and 8 apart and never overlap. The last one, i = 199, starts at x = 20 + 9 * 80 = 740
    // and y = 20 + 19 * 58 = 1122.
    for (int i = 0; i < 200; ++i)
        format->addLabel(labelAt(4, 20 + (i % 10) * 80, 20 + (i / 10) * 58, 70, 50, 0));
    editor.startEditorSheetWithPaperFormat(format);
    // The label added at i = 100 starts row 10, at x = 20 and y = 600, so the one dragged lies in
    // the middle of the sheet's rows. The selection must follow the handing over of the format,
    // since the moves below act on the selected label.
    editor.selectLabelAtIndex(100);
    CCDCustomPaperView* view = editor.paperView();
    view->setZoom(2);
    // The image takes its size from the view after the zoom is set; made earlier, it could miss
    // part of what is painted at zoom 2.
    QImage target(view->size(), QImage::Format_ARGB32_Premultiplied);
    double step = 1;
    for (auto _ : state) {
        // The step alternates between 1 and -1, so the label stays near its place however many
        // iterations the library chooses to run.
        editor.moveSelectedLabel(step, 0);
        view->setZoom(2);
        repaint(*view, target);
        step = -step;
    }
}
BENCHMARK(BM_CustomPaperView_DragStep200Labels)->Unit(benchmark::kMillisecond);

void BM_CalibrationView_DragStepA4With30(benchmark::State& state)
{
    bench::ensureApplication();
    // A fixed list with one printer stands in for the machine's own, so the result does not depend
    // on what is installed. The source is global state and is put back at the end of the function.
    PaperPrintOperation::setPrinterNamesSource([] { return QStringList{"Bench"}; });
    CCDPaperFormat format;
    format.setId(QStringLiteral("Bench Hub Labels"));
    format.setPaperSize(3);
    // Five columns at a pitch of 40 mm end at 7.5 + 200 = 207.5 mm, within A4's 210; six rows at a
    // pitch of 45 mm end at 12 + 225 + 40 = 277 mm, within its 297.
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 5; ++column)
            format.addLabel(
                labelAt(3, (7.5 + column * 40) * kMm, (12 + row * 45) * kMm, 40 * kMm, 40 * kMm, 15 * kMm));
    auto list = std::make_unique<CFTCDDocumentController>();
    auto* element = new CFTCDDocument();
    element->setDocumentType(documentType(3));
    element->setSize(40 * kMm, 40 * kMm);
    // The shape covers the whole 40 mm element, so the element picture has filled pixels over its
    // full area.
    auto* shape = new CFTFilledBasicShape(0, 0, 40 * kMm, 40 * kMm, nullptr);
    shape->SetFilled(true);
    const CDDColor red(1, 0, 0, 1);
    shape->SetFillColor(&red);
    element->AddObject(shape, 0, false);
    list->AddDocument(element);
    auto document = CCDDocument::withList(std::move(list));
    // The shared dialog receives the addresses of the local format and document, so both must stay
    // alive while it is in use. The list itself has moved into the document by now and must not be
    // reached through its old pointer.
    auto& dialog = CCDCalibrationController::sharedCalibrationDialog(
        {&format, 7, QStringLiteral("Bench"), document.get(), document->designByIndex(0)});
    dialog.setZoom(2); // the element picture at factor 3
    CCDCalibrationView* view = dialog.imageView();
    QImage target(view->size(), QImage::Format_ARGB32_Premultiplied);
    double movement = 3;
    for (auto _ : state) {
        // Each new shift is computed from the one the dialog holds now. The movement changes sign
        // every time, so the outlines do not run off the sheet over many iterations.
        dialog.setTopImagePosition(PrinterCalibration::dragged(dialog.topImagePosition(), {movement, 0}));
        repaint(*view, target);
        movement = -movement;
    }
    // Read before the shared dialog is reset, because the view is reached through that dialog.
    state.counters["factor"] = view->pictureFactor();
    // The reset comes while format and document still exist; left to a later benchmark, the shared
    // dialog would hold addresses of locals that are gone.
    CCDCalibrationController::resetShared();
    PaperPrintOperation::setPrinterNamesSource(nullptr);
}
BENCHMARK(BM_CalibrationView_DragStepA4With30)->Unit(benchmark::kMillisecond);

void BM_LabelPalette_Load30Custom(benchmark::State& state)
{
    bench::ensureApplication();
    // This is the shared list, not a copy: the 30 elements are appended to whatever it already
    // holds, so the custom counter can exceed 30. Their widths run from 150 to 179, so no two of
    // them have the same size.
    CCDCustomElementList& elements = CCDCustomElementList::getShared();
    for (int i = 0; i < 30; ++i) {
        CCDCustomElement element = CCDCustomElement::elementWithName(QStringLiteral("Bench Card %1").arg(i));
        element.setRectangular(true);
        element.setWidth(150 + i);
        element.setHeight(100);
        elements.insertElement(element, elements.count());
    }
    // The formats are made from the list, so this has to follow the insertions; the palette would
    // otherwise load without the new elements.
    CCDDesignElementFormat::loadCustomDesignElementFormats();
    CCDLabelMatrix palette;
    for (auto _ : state)
        palette.loadLabels();
    const auto* builtIn = CCDDesignElementFormat::sharedDesignElementFormats();
    state.counters["builtIn"] = builtIn ? double(builtIn->size()) : 0;
    state.counters["custom"] = double(CCDDesignElementFormat::customDesignElementFormats().size());
    // The stored list is left as it was.
    elements.load();
    // Reloading the list alone is not enough: the formats derived from it would still contain the
    // 30 bench cards for whatever runs next in this process.
    CCDDesignElementFormat::loadCustomDesignElementFormats();
}
BENCHMARK(BM_LabelPalette_Load30Custom)->Unit(benchmark::kMillisecond);

} // namespace
