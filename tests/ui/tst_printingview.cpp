// The printed sheet view: one rendering per element, previews at 150 dpi,
// pages printed to PDF and read back (page size, ink edges with the printer's
// calibration and the bleed, cut lines, bitmap resolution, vector output), a
// rendering that fails, and drops given as drag events.
#include "HeldPictureThreads.h"
#include "PrintedSheetCheck.h"
#include "PrintingTesting.h"
#include "TestSupport.h"
#include "kernel/catalogues/CCDPaperFormats.h"
#include "kernel/components/CFTAText.h"
#include "platform/Defaults.h"
#include "printing/DesignElementDrag.h"
#include "printing/PaperFormatLookup.h"
#include "printing/PrintedSheetLayout.h"
#include "printing/SheetRendering.h"
#include "printing/ui/PaperPrintOperation.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

using namespace printingtest;

namespace {

// What the widget shows once the view's previews asked for by its paint are whole: a preview of many
// components is made over several turns of the loop.
QImage grabbedWhole(QWidget& widget, const CCDPrintingView& view)
{
    // The grab comes before the first look at makingPreviews(), because it is the paint that asks
    // for the previews: asked earlier, the view would have nothing in the making and the loop
    // would end at once.
    QImage shot = widget.grab().toImage();
    // Up to 4000 turns of at least 5 ms give the previews some 20 seconds. When that runs out, the
    // last shot is returned as it is, so a preview that never gets whole shows up as a failed
    // pixel check in the caller and not as a hang.
    for (int turn = 0; turn < 4000 && view.makingPreviews(); ++turn) {
        QTest::qWait(5);
        shot = widget.grab().toImage();
    }
    return shot;
}

// Points per millimetre, 72 / 25.4 = 2.8346; a 40 mm label is 113.39 points wide. The view, the
// formats and the PDF pages are all measured in points.
constexpr double kMm = 72 / 25.4;
// A4 as the paper is, 210 x 297 mm.
const QSizeF kA4(210 * kMm, 297 * kMm);

std::shared_ptr<const CCDPaperFormat> catalogueFormat(const QString& id)
{
    // The callers keep the returned pointer for as long as their view lives, since the view is
    // given the bare format.get(). They use it unchecked, so the id has to be one the lookup
    // knows.
    return PaperFormatLookup::formatWithId(id);
}

int labelType(const QString& id)
{
    // Needs a known id with at least one label. The format held by the temporary lasts to the end
    // of the statement, and the type is returned by value, so nothing dangles.
    return catalogueFormat(id)->labelArray().front()->labelType();
}

// Goes through the steps of a print without a sheet window. The view stays in print mode
// afterwards, with its print renderings in the cache, and several tests look at those next.
PaperPrintResult printToPdf(CCDPrintingView& view, sw::PrintInfo& info, const QString& pdf)
{
    // The mode is set before the cache is emptied and refilled, so that the new renderings are
    // made for the printer. Without the emptying, previews left from the screen could stand in for
    // them at 150 dpi.
    view.setPrintViewMode(CCDPrintingView::PrintMode);
    view.clearImageList();
    // The answer, the list of elements that could not be rendered, is dropped here;
    // failedRenderingIsNamed calls the same three steps itself to look at it.
    view.processDesignElementsMap();
    // run() gets a pointer to the info and a callback that holds the view by reference, which is
    // fine because the whole print is over when run() returns. The callback reports success every
    // time, so a failure in the result comes from the operation itself.
    return PaperPrintOperation::run({.printInfo = &info,
                                     .drawPage =
                                         [&](QPainter& painter, QString*) {
                                             view.drawPage(painter, false);
                                             return true;
                                         },
                                     .pdfPath = pdf});
}

// A container of -1 means that the drag starts in the matrix and not on a position of the sheet.
// The document goes in as the drag's origin, which is how a view tells its own drags from those of
// another document.
std::unique_ptr<QMimeData> dragData(CCDDocument* document, int element, int container)
{
    auto data = std::make_unique<QMimeData>();
    DesignElementDrag::write(*data, {element, container, DesignElementDrag::originFor(document)});
    return data;
}

// Sends enter, move and drop at a point in points; answers the move's and the drop's acceptance.
struct DropAnswer
{
    // The defaults are those of a refusal, so an answer counts as accepted only through what the
    // events report.
    bool moveAccepted = false;
    Qt::DropAction action = Qt::IgnoreAction;
    bool dropAccepted = false;
};

DropAnswer dropAt(CCDPrintingView& view, const QMimeData* data, const QPointF& points)
{
    // Events are in widget pixels, the argument in points. At a zoom of 0.5 the point (5, 5)
    // becomes (2.5, 2.5), which the enter and the move round to (3, 3) while the drop keeps the
    // fraction.
    const QPointF at = points * view.zoom();
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    // The three events follow the order of a real drag. They hold only a pointer to the mime data,
    // so the caller's data has to outlive this call.
    QDragEnterEvent enter(at.toPoint(), actions, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &enter);
    QDragMoveEvent move(at.toPoint(), actions, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &move);
    DropAnswer answer;
    answer.moveAccepted = move.isAccepted();
    // A refused move can still carry the action Qt proposed from the modifiers, so dropAction() is
    // read only after an acceptance; otherwise a refusal would look like a copy.
    answer.action = move.isAccepted() ? move.dropAction() : Qt::IgnoreAction;
    // The drop is sent even after a refused move. This way the tests see that the view's drop
    // handling turns it down on its own account and leaves the map alone.
    QDropEvent drop(at, actions, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &drop);
    answer.dropAccepted = drop.isAccepted();
    return answer;
}

// Lists the element on each position, in the order of the positions, with -1 for an empty one: {0,
// -1} is element 0 on the first position and nothing on the second.
QList<int> placed(const CCDPrintingView& view)
{
    QList<int> result;
    for (const auto& container : view.designElementsMap())
        result.append(container.designElementIndex);
    return result;
}

// In points, unturned and without the printer's shift. On a disc label this middle lies in the
// hole, so tests that look for ink there step aside first.
QPointF centreOf(const CCDLabelFormat& label)
{
    return QPointF(label.x() + label.width() / 2, label.y() + label.height() / 2);
}

// One slim-case insert placed on the first of the two positions of a catalogue sheet.
struct SlimCaseSheet
{
    // The order of the members matters. They are initialised as declared, and the document is
    // sized from `first`, which is read from `format`. The view comes last, so it is built on
    // finished members and destroyed before the sheet, document, info and format it was given
    // pointers to.
    SlimCaseSheet(bool vector, int dpi)
        : format(catalogueFormat(QStringLiteral("Generic A4 Slim Case Inserts"))),
          first(*format->labelArray().front()),
          doc(document({{first.labelType(), {first.width(), first.height()}}}))
    {
        // Set before the view is made, because the view lays out its elements while it is
        // constructed.
        info.paperSize = CCDPaperFormat::paperSizeForPaperFormat(*format);
        view = std::make_unique<CCDPrintingView>(&sheet, doc.get(), &info, format.get(), vector, false, dpi);
    }

    std::shared_ptr<const CCDPaperFormat> format;
    CCDLabelFormat first;
    std::unique_ptr<CCDDocument> doc;
    StubSheet sheet;
    sw::PrintInfo info;
    std::unique_ptr<CCDPrintingView> view;
};

} // namespace

// QtTest runs the private slots as tests, and a slot ending in _data fills the table for the one
// of the same name. The calibration tests leave their entries for printers P and Q in the shared
// defaults, so a test that wants no shift must not name either printer; the others leave
// printerName unset.
class TestPrintingView : public QObject
{
    Q_OBJECT
private slots:
    void oneRenderingPerElement()
    {
        const QString id = QStringLiteral("Generic A4 Hub Labels");
        const auto format = catalogueFormat(id);
        const int type = labelType(id);
        auto doc = document({{type, {40 * kMm, 40 * kMm}}, {type, {40 * kMm, 40 * kMm}}});
        StubSheet sheet;
        sw::PrintInfo info;
        info.paperSize = CCDPaperFormat::paperSizeForPaperFormat(*format);
        CCDPrintingView view(&sheet, doc.get(), &info, format.get(), false, false, 300);
        // Two elements of the sheet's own type go to the first two positions in order, and the
        // third stays empty: elements are not repeated to fill the sheet.
        QCOMPARE(placed(view).mid(0, 3), (QList<int>{0, 1, -1}));
        // Nothing is drawn before the page is shown.
        QCOMPARE(view.renderCount(), 0);
        grabbedWhole(view, view);
        QCOMPARE(view.renderCount(), 2);
        // Element 0 now takes every position, the one of element 1 included. The count must stay
        // at 2, since renderings are kept per element and not per position.
        for (int position = 0; position < format->labelCount(); ++position)
            view.addDesignElementIntoMap(position, 0);
        grabbedWhole(view, view);
        QCOMPARE(view.renderCount(), 2);
        QCOMPARE(placed(view), QList<int>(format->labelCount(), 0));
        // Previews at 150 dpi, bleed included.
        const auto rendering = view.cachedRendering(0);
        QVERIFY(rendering && !rendering->isVector());
        // The bleed is added on both sides and the pixels are rounded up, so that a part pixel at
        // the edge is still covered. With a bleed of 2.5 points, for example, 113.39 + 5 = 118.39
        // points make 246.6 pixels, hence 247.
        const double side = 40 * kMm + 2 * view.bleed();
        QCOMPARE(rendering->image()->pixelSize(),
                 QSize(int(std::ceil(side * 150 / 72)), int(std::ceil(side * 150 / 72))));
        // Out of range: nothing changes.
        view.addDesignElementIntoMap(format->labelCount(), 1);
        // Both ends are tried: the position one past the last with a good element, then a good
        // position with element 7 of a document that has two. Element 0 must still be everywhere.
        view.addDesignElementIntoMap(0, 7);
        QCOMPARE(placed(view), QList<int>(format->labelCount(), 0));
    }

    // A sheet shows some of its positions at a time: their previews are
    // rendered as they come into view; the print renders every element once,
    // for the printer, and none of them as a preview.
    void previewsWhereShown()
    {
        const QString id = QStringLiteral("Generic A4 Hub Labels");
        const auto format = catalogueFormat(id);
        const int count = format->labelCount();
        // One element for each position, so a position's number is also its element's number, and
        // the cache can be compared with positions directly.
        auto doc = document(QList<ElementSpec>(count, {labelType(id), {40 * kMm, 40 * kMm}}));
        StubSheet sheet;
        sw::PrintInfo info;
        info.paperSize = CCDPaperFormat::paperSizeForPaperFormat(*format);
        QScrollArea area;
        // The view is created for vector printing, so a rendering that is not vector can be told
        // to be a preview.
        auto* view = new CCDPrintingView(&sheet, doc.get(), &info, format.get(), true, false, 300);
        // The scroll area takes ownership of the view, hence the bare new. The area is declared
        // after the document, info and format, so it goes first and takes the view with it while
        // they still exist.
        area.setWidget(view);
        // Small enough that part of the sheet stays out of sight; the check that `top` is neither
        // empty nor complete depends on it.
        area.resize(260, 260);
        const double b = view->bleed();
        // Works out independently which positions should have a preview. The bleed is part of the
        // label's picture, so a label whose bleed alone reaches into the shown area counts. The
        // view is left at its first zoom, so scroll values and viewport pixels are taken as
        // points.
        auto shownIn = [&](const QRectF& shown) {
            QList<int> positions;
            for (int i = 0; i < count; ++i) {
                const CCDLabelFormat& label = *format->labelAtIndex(i);
                if (QRectF(label.x(), label.y(), label.width(), label.height())
                        .adjusted(-b, -b, b, b)
                        .intersects(shown))
                    positions.append(i);
            }
            return positions;
        };
        // Asks what the cache holds and renders nothing itself, so calling it does not disturb
        // renderCount().
        auto previewed = [&] {
            QList<int> positions;
            for (int i = 0; i < count; ++i)
                if (view->hasCachedRendering(i))
                    positions.append(i);
            return positions;
        };
        QCOMPARE(placed(*view), [&] {
            QList<int> all;
            for (int i = 0; i < count; ++i)
                all.append(i);
            return all;
        }());
        QCOMPARE(view->renderCount(), 0);
        grabbedWhole(area, *view);
        const QList<int> top = shownIn(QRectF(QPointF(0, 0), area.viewport()->size()));
        QVERIFY(!top.isEmpty() && top.size() < count);
        QCOMPARE(previewed(), top);
        // Scrolled to the end, the last positions come into view.
        area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
        area.horizontalScrollBar()->setValue(area.horizontalScrollBar()->maximum());
        grabbedWhole(area, *view);
        const QRectF end(QPointF(area.horizontalScrollBar()->value(), area.verticalScrollBar()->value()),
                         area.viewport()->size());
        // The two views may share positions, so they are merged and the doubles removed. That
        // renderCount() then equals the merged size shows that a position seen twice was rendered
        // once: {0, 1, 2} and {2, 3} give four renderings, not five.
        QList<int> both = top + shownIn(end);
        std::sort(both.begin(), both.end());
        both.erase(std::unique(both.begin(), both.end()), both.end());
        QCOMPARE(previewed(), both);
        QCOMPARE(view->renderCount(), both.size());
        QVERIFY(view->cachedRendering(count - 1) && !view->cachedRendering(count - 1)->isVector());

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
        QVERIFY(printToPdf(*view, info, pdf).ok);
        // The print adds one rendering for each element, those already previewed included, because
        // a preview is no use to the printer. Four previews on a sheet of ten would make 14.
        QCOMPARE(view->renderCount(), both.size() + count);
        for (int i = 0; i < count; ++i)
            QVERIFY(view->cachedRendering(i)->isVector());
        // Every label is on the page, those never shown included.
        const QImage page = rasterize(pdf, 72, dir.path());
        for (int i = 0; i < count; ++i) {
            const CCDLabelFormat& label = *format->labelAtIndex(i);
            // At 72 dpi a pixel is a point, so label coordinates serve as pixel coordinates. Two
            // fifths of the width from the middle is four fifths of the way to the edge, clear of
            // the hole.
            const QPoint ring = (centreOf(label) + QPointF(label.width() * 0.4, 0)).toPoint();
            QVERIFY2(qRed(page.pixel(ring)) > 200 && qGreen(page.pixel(ring)) < 60,
                     qPrintable(QString::number(i)));
        }
    }

    // A print draws each label's texts and lets go of their layouts after the
    // label's last position: a run of thousands keeps no layout of those printed.
    void printLetsGoOfTextLayouts()
    {
        const QString id = QStringLiteral("Generic A4 Hub Labels");
        const auto format = catalogueFormat(id);
        const QSizeF side(40 * kMm, 40 * kMm);
        auto doc = document({{labelType(id), side}, {labelType(id), side}});
        std::vector<CDDText*> texts;
        for (unsigned i = 0; i < 2; ++i) {
            CFTCDDocument* element = doc->designByIndex(i);
            // The box is placed in fractions of the label: for 40 mm it starts at (22.7, 45.4) and
            // is 68 points wide and 20 high. Each element gets its own letters and its own text
            // object, so that their layouts can be watched apart.
            auto* text = new CFTAText(side.width() * 0.2, side.height() * 0.4, side.width() * 0.6, 20,
                                      element->getDefaultText());
            text->SetString(CDDString(i == 0 ? QStringLiteral("MMMMM") : QStringLiteral("WWWWW")));
            element->AddObject(text, 0, false);
            texts.push_back(text->GetText());
        }
        StubSheet sheet;
        sw::PrintInfo info;
        info.paperSize = CCDPaperFormat::paperSizeForPaperFormat(*format);
        CCDPrintingView view(&sheet, doc.get(), &info, format.get(), true, false, 300);
        // The first element on positions 0 and 2, the second between them.
        view.addDesignElementIntoMap(2, 0);
        // Element 0 is needed again after element 1 has been printed. Letting go of a layout must
        // therefore follow an element's last position, not its first.
        QCOMPARE(placed(view).mid(0, 3), (QList<int>{0, 1, 0}));
        grabbedWhole(view, view);
        // Drawing the previews leaves the layouts in place. Without this check, the one after the
        // print would also pass if no layout had ever been kept.
        QVERIFY(texts[0]->keepsLayout() && texts[1]->keepsLayout());

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
        QVERIFY(printToPdf(view, info, pdf).ok);
        QVERIFY(!texts[0]->keepsLayout() && !texts[1]->keepsLayout());
        // Every position has its text, the first element's second one included.
        const QImage page = rasterize(pdf, 72, dir.path());
        for (int position = 0; position < 3; ++position) {
            const CCDLabelFormat& label = *format->labelAtIndex(position);
            const QRect area = QRectF(label.x(), label.y(), label.width(), label.height()).toAlignedRect();
            int ink = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    ink += qRed(page.pixel(x, y)) < 100 ? 1 : 0;
            QVERIFY2(ink > 20, qPrintable(QString::number(position)));
        }
    }

    void catalogueSheetWithCalibration()
    {
        // Calibration is kept per printer name and read through the defaults, so it is stored
        // before the view is made, and the info below has to name the same printer.
        sw::Defaults::standard().setObject(
            QVariantMap{
                {QStringLiteral("P"), QVariantMap{{QStringLiteral("x"), 2}, {QStringLiteral("y"), 1}}}},
            QStringLiteral("FTCalibrationDictionary"));
        const QString id = QStringLiteral("Generic A4 Slim Case Inserts");
        const auto format = catalogueFormat(id);
        const int type = labelType(id);
        const CCDLabelFormat& first = *format->labelArray().front();
        auto doc =
            document({{type, {first.width(), first.height()}}, {type, {first.width(), first.height()}}});
        StubSheet sheet;
        sw::PrintInfo info;
        info.printerName = QStringLiteral("P");
        info.paperSize = CCDPaperFormat::paperSizeForPaperFormat(*format);
        info.dictionary[QStringLiteral("CutLines")] = true;
        CCDPrintingView view(&sheet, doc.get(), &info, format.get(), false, false, 300);
        QCOMPARE(view.bleed(), 2.5);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
        const PaperPrintResult result = printToPdf(view, info, pdf);
        QVERIFY2(result.ok, qPrintable(result.reason));
        // An A4 sheet prints on A4 (the catalogue's 594.72 x 840.96 is that paper), to the whole point.
        const QSizeF page = pdfPageSize(pdf);
        // A4 is 595.28 x 841.89 points. A page box in whole points, 595 x 842, is off by 0.28 and
        // 0.11 and passes; the catalogue's 594.72 x 840.96 would be off by 0.56 and 0.93 and fail.
        QVERIFY2(qAbs(page.width() - kA4.width()) <= 0.5 && qAbs(page.height() - kA4.height()) <= 0.5,
                 qPrintable(QStringLiteral("%1 x %2").arg(page.width()).arg(page.height())));

        const int dpi = 300;
        const QImage image = rasterize(pdf, dpi, dir.path());
        QVERIFY(!image.isNull());
        const double px = dpi / 72.0;
        // A calibration step is 2.85 points. A positive x moves the print right and a positive y
        // moves it up, while page coordinates grow downwards: x 2, y 1 gives (5.7, -2.85).
        const QPointF shift(2 * 2.85, -1 * 2.85);
        // A tenth of a millimetre is 0.28 points, or 1.18 pixels at 300 dpi. The checks add half a
        // pixel, because the edges found are whole pixels and the expected ones are not.
        const double tolerance = 0.1 * kMm * px;
        // Red counts as ink too: qGray gives pure red about 87, well under 200, while white paper
        // gives 255.
        auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 200; };
        for (const auto& label : format->labelArray()) {
            // Left ink edge along the label's middle row, top edge along its middle column.
            const int row = int((label->y() + label->height() / 2 + shift.y()) * px);
            const int column = int((label->x() + label->width() / 2 + shift.x()) * px);
            // This scan begins at the edge of the paper, so it finds the label's own edge only
            // while no other label lies to its left in the same row. The middle row also keeps
            // clear of the cut lines at the corners.
            int left = 0;
            while (left < image.width() && !dark(left, row))
                ++left;
            // The scan down starts 5 mm above the label and not at the top of the page, where it
            // would meet the label above first.
            int top = int((label->y() - 5 * kMm + shift.y()) * px);
            while (top < image.height() && !dark(column, top))
                ++top;
            // Ink begins at the bleed, outside the label: from the label's left edge -2.5 + 5.7 =
            // 3.2 points to the right, or 13.3 pixels. Above, it is -2.5 - 2.85 = 5.35 points
            // higher than the label's top.
            const double expectedLeft = (label->x() - view.bleed() + shift.x()) * px;
            const double expectedTop = (label->y() - view.bleed() + shift.y()) * px;
            QVERIFY2(qAbs(left - expectedLeft) <= tolerance + 0.5,
                     qPrintable(QStringLiteral("left %1, expected %2").arg(left).arg(expectedLeft)));
            QVERIFY2(qAbs(top - expectedTop) <= tolerance + 0.5,
                     qPrintable(QStringLiteral("top %1, expected %2").arg(top).arg(expectedTop)));
            // The top-left corner's horizontal cut line: 20 points of ink starting
            // 2 mm outside the label, none in those 2 mm beyond the bleed.
            const double lineY = (label->y() + shift.y()) * px;
            // Takes a distance from the label's left edge, negative to the outside. Two rows on
            // either side of the line are searched, since a thin line may be drawn a pixel or so
            // away from the rounded row.
            auto darkNear = [&](double xPoints) {
                const int x = int((label->x() + shift.x() + xPoints) * px);
                for (int y = int(lineY) - 2; y <= int(lineY) + 2; ++y) {
                    if (dark(x, y))
                        return true;
                }
                return false;
            };
            // The line runs from 5.67 to 25.67 points outside the label. The first two probes, at
            // 6.52 and 25.17, lie just inside its ends; the other two, at 4.82 and 26.67, just
            // beyond them. 4.82 is also past the 2.5 points of bleed, so the gap there is bare
            // paper.
            QVERIFY(darkNear(-2.3 * kMm));
            QVERIFY(darkNear(-2 * kMm - 19.5));
            QVERIFY(!darkNear(-1.7 * kMm));
            QVERIFY(!darkNear(-2 * kMm - 21));
        }
    }

    // The printer's shift and the bleed move every disc as a whole: centre
    // and size exact to a twentieth of a point, across as well as down,
    // though the page box is written in whole points.
    void calibratedDiscsInPlace()
    {
        sw::Defaults::standard().setObject(
            QVariantMap{
                {QStringLiteral("Q"), QVariantMap{{QStringLiteral("x"), -1}, {QStringLiteral("y"), 2}}}},
            QStringLiteral("FTCalibrationDictionary"));
        const auto format = catalogueFormat(QStringLiteral("JAC 987349-1"));
        const CCDLabelFormat& first = *format->labelArray().front();
        auto doc = document({{first.labelType(), {first.width(), first.height()}}});
        StubSheet sheet;
        sw::PrintInfo info;
        info.printerName = QStringLiteral("Q");
        info.paperSize = CCDPaperFormat::paperSizeForPaperFormat(*format);
        CCDPrintingView view(&sheet, doc.get(), &info, format.get(), false, false, 300);
        QCOMPARE(view.bleed(), 2.5);
        for (int position = 0; position < format->labelCount(); ++position)
            view.addDesignElementIntoMap(position, 0);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("discs.pdf"));
        QVERIFY(printToPdf(view, info, pdf).ok);

        // Calibration x -1, y 2 at 2.85 points a step: left by 2.85 and, as y counts upwards, up
        // by 5.7.
        const QPointF shift(-2.85, -5.7);
        // Searches from bare paper towards the ink. Only a narrow strip is rasterised, because a
        // whole A4 page at 1200 dpi would be about 9921 x 14031 pixels. For a right or bottom edge
        // the outside point has the larger coordinate, hence normalized(); the added point on each
        // side gives the flat line some height.
        auto edge = [&](const QPointF& outside, const QPointF& inside) {
            const QRectF strip = QRectF(outside, inside).normalized().adjusted(-1, -1, 1, 1);
            return printedsheet::InkRaster::of(pdf, 1200, dir.path(), strip).edge(outside, inside, true);
        };
        for (int position = 0; position < format->labelCount(); ++position) {
            const CCDLabelFormat& label = *format->labelAtIndex(position);
            const QRectF expected = QRectF(label.x(), label.y(), label.width(), label.height())
                                        .adjusted(-2.5, -2.5, 2.5, 2.5)
                                        .translated(shift);
            // Each edge is looked for along a line through the centre, from 3 points outside the
            // expected place to 3 points inside. A disc further out of place finds no edge or
            // fails the comparisons below.
            const QPointF c = expected.center();
            const auto left = edge({expected.left() - 3, c.y()}, {expected.left() + 3, c.y()});
            const auto right = edge({expected.right() + 3, c.y()}, {expected.right() - 3, c.y()});
            const auto top = edge({c.x(), expected.top() - 3}, {c.x(), expected.top() + 3});
            const auto bottom = edge({c.x(), expected.bottom() + 3}, {c.x(), expected.bottom() - 3});
            // All four must have been found before they are dereferenced for the message and the
            // comparisons.
            QVERIFY(left && right && top && bottom);
            const QString where = QStringLiteral("disc %1: centre (%2, %3), %4 x %5; expected (%6, %7), %8")
                                      .arg(position)
                                      .arg((*left + *right) / 2, 0, 'f', 3)
                                      .arg((*top + *bottom) / 2, 0, 'f', 3)
                                      .arg(*right - *left, 0, 'f', 3)
                                      .arg(*bottom - *top, 0, 'f', 3)
                                      .arg(c.x(), 0, 'f', 3)
                                      .arg(c.y(), 0, 'f', 3)
                                      .arg(expected.width(), 0, 'f', 3);
            // Centre and size are checked apart because each can be wrong alone: a scaled disc may
            // keep its centre, and a shifted one keeps its size. Edges at 100.02 and 200.04, for
            // an expected 100 to 200, put the centre off by 0.03 and the width by 0.02, and pass.
            QVERIFY2(qAbs((*left + *right) / 2 - c.x()) < 0.05, qPrintable(where));
            QVERIFY2(qAbs((*top + *bottom) / 2 - c.y()) < 0.05, qPrintable(where));
            QVERIFY2(qAbs(*right - *left - expected.width()) < 0.05, qPrintable(where));
            QVERIFY2(qAbs(*bottom - *top - expected.height()) < 0.05, qPrintable(where));
        }
    }

    void bitmapResolution_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::newRow("150") << 150;
        QTest::newRow("300") << 300;
        QTest::newRow("600") << 600;
    }
    void bitmapResolution()
    {
        QFETCH(int, dpi);
        SlimCaseSheet slim(false, dpi);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("bitmap.pdf"));
        QVERIFY(printToPdf(*slim.view, slim.info, pdf).ok);
        const QList<int> ppi = pdfImageResolutions(pdf);
        // An empty list would let the loop below pass without a single check.
        QVERIFY(!ppi.isEmpty());
        // One ppi of play, as a bitmap has whole pixels and its resolution is read back as a whole
        // number.
        for (int value : ppi)
            QVERIFY2(qAbs(value - dpi) <= 1, qPrintable(QString::number(value)));
    }

    void vectorPrintingEmbedsNoBitmap()
    {
        SlimCaseSheet slim(true, 300);
        addText(slim.doc->designByIndex(0), QStringLiteral("Sleeve title"), QRectF(40, 40, 200, 30));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("vector.pdf"));
        QVERIFY(printToPdf(*slim.view, slim.info, pdf).ok);
        QVERIFY(slim.view->cachedRendering(0)->isVector());
        // No image in the PDF means nothing was turned into pixels. The text search adds that the
        // title is still text, and the raster below that the shape was not simply left out.
        QVERIFY(pdfImageResolutions(pdf).isEmpty());
        QVERIFY(run("pdftotext", {pdf, "-"}).contains(QStringLiteral("Sleeve title")));
        // The shape is there all the same.
        const QImage image = rasterize(pdf, 72, dir.path());
        const QPointF centre = centreOf(slim.first);
        QCOMPARE(qRed(image.pixel(centre.toPoint())), 255);
        QVERIFY(qGreen(image.pixel(centre.toPoint())) < 50);
    }

    void plainPaperSizes_data()
    {
        QTest::addColumn<int>("sizeType");
        QTest::addColumn<QSizeF>("page");
        QTest::newRow("US Plain") << 1 << QSizeF(612, 792);
        QTest::newRow("A4 Plain") << 3 << kA4;
    }
    void plainPaperSizes()
    {
        QFETCH(int, sizeType);
        QFETCH(QSizeF, page);
        auto doc = document({{3, {120 * kMm, 120 * kMm}}});
        StubSheet sheet;
        sw::PrintInfo info;
        info.paperSize = CCDPaperFormat::paperSizeBySizeType(sizeType);
        // Plain paper has no format: a null pointer goes with the plain-paper flag, and the view
        // places the element from the paper size alone.
        CCDPrintingView view(&sheet, doc.get(), &info, nullptr, false, true, 300);
        QCOMPARE(view.bleed(), PrintedSheetLayout::kPlainPaperBleed);
        QCOMPARE(placed(view), QList<int>{0});
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("plain.pdf"));
        QVERIFY(printToPdf(view, info, pdf).ok);
        const QSizeF got = pdfPageSize(pdf);
        QVERIFY2(qAbs(got.width() - page.width()) <= 0.5 && qAbs(got.height() - page.height()) <= 0.5,
                 qPrintable(QStringLiteral("%1 x %2").arg(got.width()).arg(got.height())));
    }

    void failedRenderingIsNamed()
    {
        // The second is too large for any bitmap.
        auto doc = document({{3, {120 * kMm, 120 * kMm}}, {3, {100000, 100000}}});
        StubSheet sheet;
        sw::PrintInfo info;
        info.paperSize = CCDPaperFormat::paperSizeBySizeType(3);
        const auto format = catalogueFormat(QStringLiteral("Avery L7676"));
        CCDPrintingView view(&sheet, doc.get(), &info, format.get(), false, false, 300);
        // Both are placed, so being too large is no reason to keep an element off a label sheet;
        // the failure comes with the rendering. At 300 dpi, 100000 points are some 416,667 pixels
        // a side, far more than memory could hold.
        QCOMPARE(placed(view), (QList<int>{0, 1}));
        view.setPrintViewMode(CCDPrintingView::PrintMode);
        view.clearImageList();
        // The good element 0 is not in the list, and its number is no position but an element's
        // index: the failing one is named by itself.
        QCOMPARE(view.processDesignElementsMap(), std::vector<int>{1});
    }

    void labelSheetDrops_data()
    {
        QTest::addColumn<int>("element");
        QTest::addColumn<int>("source");   // -1 matrix
        QTest::addColumn<int>("target");   // position, -1 blank paper
        QTest::addColumn<double>("right"); // points right of the position's middle
        QTest::addColumn<bool>("foreign"); // another document's drag
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<QList<int>>("after");
        // A move can be accepted and the drop still refused, so the table has a column for each:
        // LinkAction stands for a drag the view recognises but would not carry out there,
        // IgnoreAction for one it takes no part in.
        QTest::newRow("matrix onto a position")
            << 1 << -1 << 1 << 60.0 << false << int(Qt::CopyAction) << true << QList<int>{0, 1};
        // Onto a disc's middle, where the user aims: the hole belongs to the position.
        QTest::newRow("matrix onto a disc's middle")
            << 1 << -1 << 1 << 0.0 << false << int(Qt::CopyAction) << true << QList<int>{0, 1};
        QTest::newRow("matrix onto blank paper")
            << 1 << -1 << -1 << 60.0 << false << int(Qt::LinkAction) << false << QList<int>{0, -1};
        QTest::newRow("position onto blank paper")
            << 0 << 0 << -1 << 60.0 << false << int(Qt::MoveAction) << true << QList<int>{-1, -1};
        // A drag between positions copies: the source keeps its element, so the result is {0, 0}.
        // Taking an element off needs the blank paper, as in the row before.
        QTest::newRow("position onto a position")
            << 0 << 0 << 1 << 60.0 << false << int(Qt::CopyAction) << true << QList<int>{0, 0};
        QTest::newRow("another sheet's drag")
            << 1 << -1 << 1 << 60.0 << true << int(Qt::IgnoreAction) << false << QList<int>{0, -1};
        // The indices in a drag are checked against the document and the map: there are two
        // elements and two positions, so element 9 and source 5 are both turned down and the map
        // stays as it was.
        QTest::newRow("element out of range")
            << 9 << -1 << 1 << 60.0 << false << int(Qt::IgnoreAction) << false << QList<int>{0, -1};
        QTest::newRow("source out of range")
            << 0 << 5 << -1 << 60.0 << false << int(Qt::IgnoreAction) << false << QList<int>{0, -1};
    }
    void labelSheetDrops()
    {
        QFETCH(int, element);
        QFETCH(int, source);
        QFETCH(int, target);
        QFETCH(double, right);
        QFETCH(bool, foreign);
        QFETCH(int, action);
        QFETCH(bool, dropped);
        QFETCH(QList<int>, after);
        // Two disc positions; one disc element placed, a second one in the matrix.
        auto doc = document({{3, {117 * kMm, 117 * kMm}}, {10, {120 * kMm, 120 * kMm}}});
        // The second element is given the discs' type before the view exists, so that it belongs
        // on the sheet's positions. The view places it on the second one, and it is taken off
        // below to leave {0, -1} as the start of each row.
        doc->designByIndex(1)->setDocumentType(documentType(3));
        StubSheet sheet;
        sw::PrintInfo info;
        const auto format = catalogueFormat(QStringLiteral("Avery L7676"));
        info.paperSize = CCDPaperFormat::paperSizeForPaperFormat(*format);
        CCDPrintingView view(&sheet, doc.get(), &info, format.get(), false, false, 300);
        view.removeDesignElementFromMap(1);
        QCOMPARE(placed(view), (QList<int>{0, -1}));
        // At half size, pixels and points differ, so a view that took the event's position for
        // points would hit the wrong place.
        view.setZoom(0.5);
        CCDDocument other;
        const auto data = dragData(foreign ? &other : doc.get(), element, source);
        // The point (5, 5) stands for blank paper, in the corner and away from both positions. The
        // target must be a valid position or -1, since it indexes the map unchecked.
        const QPointF at =
            target == -1 ? QPointF(5, 5)
                         : centreOf(view.designElementsMap()[size_t(target)].paperLabel) + QPointF(right, 0);
        const DropAnswer answer = dropAt(view, data.get(), at);
        QCOMPARE(int(answer.action), action);
        QCOMPARE(answer.moveAccepted, action != int(Qt::IgnoreAction));
        QCOMPARE(answer.dropAccepted, dropped);
        QCOMPARE(placed(view), after);
        // The highlight shown during the move has to be gone after the drop, whether it was
        // accepted or refused.
        QCOMPARE(view.highlightedPosition(), -1);
    }

    void plainPaperDrops()
    {
        // 800 points high: 300 stacked; 420 fits under it, 430 does not.
        auto doc = document({{3, {300, 300}}, {3, {300, 420}}, {3, {300, 430}}});
        StubSheet sheet;
        sw::PrintInfo info;
        info.paperSize = QSizeF(600, 800);
        CCDPrintingView view(&sheet, doc.get(), &info, nullptr, false, true, 300);
        // Only the first element is placed at the start on plain paper; the others wait for a drag
        // from the matrix.
        QCOMPARE(placed(view), QList<int>{0});
        const auto tooTall = dragData(doc.get(), 2, -1);
        DropAnswer answer = dropAt(view, tooTall.get(), QPointF(5, 5));
        // With 56.69 points between them, 300 and 430 come to 786.69. That is refused although the
        // page has 800, so part of the height is kept free; 300 and 420 come to 776.69 and go on.
        QCOMPARE(answer.action, Qt::LinkAction);
        QVERIFY(!answer.dropAccepted);
        QCOMPARE(placed(view), QList<int>{0});
        const auto fits = dragData(doc.get(), 1, -1);
        answer = dropAt(view, fits.get(), QPointF(5, 5));
        QCOMPARE(answer.action, Qt::CopyAction);
        QVERIFY(answer.dropAccepted);
        QCOMPARE(placed(view), (QList<int>{0, 1}));
        // Stacked, never left at (0, 0) over the other.
        const auto& map = view.designElementsMap();
        // A 300-point element on a page 600 wide is centred at (600 - 300) / 2 = 150. The map's
        // reference is read before the next drop, which changes what it refers to.
        QCOMPARE(map[1].paperLabel.x(), 150.0f);
        QVERIFY(map[1].paperLabel.y() >= map[0].paperLabel.y() + 300 + 56.69f);
        QVERIFY(!view.isPageHighlighted());
        // Dragging a stacked element off the elements removes it; the rest is stacked again.
        const auto away = dragData(doc.get(), 0, 0);
        answer = dropAt(view, away.get(), QPointF(5, 5));
        QCOMPARE(answer.action, Qt::MoveAction);
        QCOMPARE(placed(view), QList<int>{1});
        // The remaining element is centred again: (800 - 28.35 - 420) / 2 + 14.17 = 190, the same
        // as (800 - 420) / 2. It is compared as a float, since labels keep their coordinates so.
        QCOMPARE(view.designElementsMap()[0].paperLabel.y(), float((800 - 28.346457 - 420) / 2 + 14.173228));
    }

    // LightScribe: the element burnt through its ring, in grey.
    void lightScribePreview()
    {
        const auto format = catalogueFormat(QStringLiteral("LightScribe Full Label"));
        const CCDLabelFormat& label = *format->labelArray().front();
        auto doc = document({{22, {label.width(), label.height()}}});
        StubSheet sheet;
        // Set before the view is constructed, as the view asks the sheet for its media and lays
        // itself out accordingly.
        sheet.media = 2;
        sw::PrintInfo info;
        info.paperSize = CCDPaperFormat::paperSizeForPaperFormat(*format);
        CCDPrintingView view(&sheet, doc.get(), &info, format.get(), false, false, 300);
        QCOMPARE(view.designElementIndexForLightScribe(), 0);
        QCOMPARE(view.designElementRectForLightScribe(),
                 QRectF(label.x(), label.y(), label.width(), label.height()));
        const QImage grabbed = grabbedWhole(view, view);
        const QPointF centre = centreOf(label);
        const QRgb ring = grabbed.pixel((centre + QPointF(100, 0)).toPoint());
        // Equal channels mean grey, and below 200 means burnt; the red element itself would fail
        // the first test. At 40 points from the middle nothing is burnt, so white shows there.
        QVERIFY(qRed(ring) == qGreen(ring) && qGreen(ring) == qBlue(ring) && qRed(ring) < 200);
        QCOMPARE(grabbed.pixel((centre + QPointF(40, 0)).toPoint()), qRgb(255, 255, 255));
        // Every position is hit through the full label's outline, its hole included.
        QCOMPARE(view.designContainerIndexByPoint(centre + QPointF(100, 0)), 0);
        QCOMPARE(view.designContainerIndexByPoint(centre), 0);
        // The hit area ends at the disc's outer edge: 200 points from the middle is outside it.
        QCOMPARE(view.designContainerIndexByPoint(centre + QPointF(200, 0)), -1);
    }

    // Wider than the page, narrower than its height: stood on end.
    void turnedOnPlainPaper()
    {
        auto doc = document({{3, {700, 300}}});
        // The right half blue, so that the turn shows.
        auto* half = new CFTFilledBasicShape(350, -40, 390, 380, nullptr);
        // The shape runs from x 350 to 740 and from y -40 to 340, past the 700 x 300 element on
        // three sides, so no red is left along the edges or in the bleed of that half.
        half->SetFilled(true);
        const CDDColor blue(0, 0, 1, 1);
        half->SetFillColor(&blue);
        doc->designByIndex(0)->AddObject(half, 0, false);
        StubSheet sheet;
        sw::PrintInfo info;
        info.paperSize = QSizeF(600, 800);
        CCDPrintingView view(&sheet, doc.get(), &info, nullptr, false, true, 300);
        const CCDLabelFormat& label = view.designElementsMap().front().paperLabel;
        // Turned, 700 x 300 takes 300 x 700 and is centred on the 600 x 800 page: x is (600 - 300)
        // / 2 = 150 and y is (800 - 700) / 2 = 50.
        QCOMPARE(QRectF(label.x(), label.y(), label.width(), label.height()), QRectF(150, 50, 300, 700));
        // (300, 100) tells the turned element from the unturned one, which would lie between y 250
        // and 550. (100, 100) is left of x 150 and so misses it.
        QCOMPARE(view.designContainerIndexByPoint(QPointF(300, 100)), 0);
        QCOMPARE(view.designContainerIndexByPoint(QPointF(100, 100)), -1);
        // The element's right half (blue) lands at the top, its left (red) at the bottom.
        const QImage grabbed = grabbedWhole(view, view);
        // The turn is anticlockwise. The label's middle is at y 400, so 150 falls in the upper
        // half and 650 in the lower; a clockwise turn would swap the colours.
        QCOMPARE(grabbed.pixel(300, 150), qRgb(0, 0, 255));
        QCOMPARE(grabbed.pixel(300, 650), qRgb(255, 0, 0));
    }

    void zoom()
    {
        SlimCaseSheet slim(false, 300);
        slim.view->setZoom(1.5);
        // The widget is the paper in points times the zoom, rounded: a width of 594.72 points
        // becomes 892 pixels at 1.5.
        QCOMPARE(slim.view->size(), (slim.info.paperSize * 1.5).toSize());
        // Zero is not taken over: it would leave a widget without size, and positions could no
        // longer be turned back into points.
        slim.view->setZoom(0);
        QVERIFY(slim.view->zoom() > 0);
    }

    // The window never waits for a picture from outside to paint a preview: its stand-in shows, and
    // the preview is drawn again once the picture has come.
    void previewWaitsForNoPictureFromOutside()
    {
        SlimCaseSheet slim(false, 300);
        CCDPrintingView& view = *slim.view;
        // Held, so that a warm helper cannot answer before the preview is first drawn.
        sw::test::HeldPictureThreads held;
        // The picture covers the whole red label, so the colour at its centre tells which of the
        // two is showing.
        addFreshBluePicture(slim.doc->designByIndex(0),
                            QRectF(0, 0, slim.first.width(), slim.first.height()));
        view.setZoom(0.5);
        // Each call grabs anew, which gives the view the chance to paint again. The centre is
        // found in points, halved for the zoom, then multiplied by the pixel ratio, because a
        // grabbed image is in device pixels.
        const auto blueAtTheCentre = [&view, &slim] {
            const QImage grabbed = grabbedWhole(view, view);
            const QColor centre =
                grabbed.pixelColor((centreOf(slim.first) * 0.5).toPoint() * grabbed.devicePixelRatio());
            return centre.blue() > 200 && centre.red() < 80;
        };
        // While the picture is held back, the preview must still get whole and show something
        // other than blue.
        QVERIFY(!blueAtTheCentre());
        held.release();
        // The picture arrives on other threads after the release, so the check is repeated while
        // the event loop runs, for up to 20 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(blueAtTheCentre(), 20000);
    }

    void previewShowsPlacedElements()
    {
        SlimCaseSheet slim(false, 300);
        CCDPrintingView& view = *slim.view;
        const CCDLabelFormat& first = slim.first;
        view.setZoom(0.5);
        QImage grabbed = grabbedWhole(view, view);
        const QPoint centre = (centreOf(first) * 0.5).toPoint() * grabbed.devicePixelRatio();
        QCOMPARE(grabbed.pixel(centre), qRgb(255, 0, 0));
        const QPoint empty =
            (centreOf(*slim.format->labelArray()[1]) * 0.5).toPoint() * grabbed.devicePixelRatio();
        // The sheet's second position has no element and must stay white, so the red at the first
        // comes from its element and not from the sheet.
        QCOMPARE(grabbed.pixel(empty), qRgb(255, 255, 255));
        // Print mode draws nothing on the screen.
        view.setPrintViewMode(CCDPrintingView::PrintMode);
        grabbed = grabbedWhole(view, view);
        // The cached preview still exists at this point, so it is the mode that must keep the red
        // off the screen.
        QVERIFY(grabbed.pixel(centre) != qRgb(255, 0, 0));
    }
};

SW_TEST(TestPrintingView)
#include "tst_printingview.moc"
