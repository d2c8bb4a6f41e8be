#pragma once
// A printed label sheet measured against its paper format: a sheet whose
// every position carries an element filled red or blue (neighbours differ),
// printed, rasterised and read back. Each label's ink must reach exactly its
// outline grown by the bleed and moved by the printer's calibration, circles
// must stay round, and the page must be the sheet's paper.

#include "DialogScript.h"
#include "PrintingTesting.h"
#include "foundation/CAEnvironment.h"
#include "kernel/catalogues/CCDPaperFormat.h"
#include "kernel/catalogues/CCDPaperFormats.h"
#include "platform/Defaults.h"
#include "printing/PaperFormatLookup.h"
#include "printing/RecentPaperFormats.h"
#include "printing/ui/CCDPrintingView.h"
#include "printing/ui/SheetPage.h"

#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include <cmath>
#include <map>
#include <optional>

namespace printedsheet {

constexpr double kMm = 72 / 25.4;
// Every outline within 0.1 mm of its place; circles round to 0.1 %.
constexpr double kPlaceTolerance = 0.1 * kMm;
constexpr double kRoundTolerance = 0.001;
const QString kAddressSheet = QStringLiteral("Address Labels 30-up");

// A Letter sheet of 30 address labels, 2.625 × 1 inch in three columns of
// ten, touching top to bottom, as the user's own paper format.
inline void addAddressSheet()
{
    if (CCDPaperFormats::customFormatByID(kAddressSheet))
        return;
    auto format = std::make_shared<CCDPaperFormat>();
    format->setManufacturer(QStringLiteral("Custom"));
    format->setId(kAddressSheet);
    format->setPaperSize(1);
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 3; ++column) {
            CCDLabelFormat label;
            label.setLabelType(8); // a rounded rectangle
            label.setX(float(13.5 + column * 198));
            label.setY(float(36 + row * 72));
            label.setWidth(189);
            label.setHeight(72);
            label.setCornerRadius(9);
            format->addLabel(label);
        }
    CCDPaperFormats::addCustomPaperFormat(format);
}

inline std::shared_ptr<const CCDPaperFormat> format(const QString& id)
{
    if (id == kAddressSheet)
        addAddressSheet();
    return PaperFormatLookup::formatWithId(id);
}

// Per label type of the sheet, a red and a blue element of that label's
// size; position i takes the red one when i is even. Grids of an odd
// column count thus differ from every neighbour.
struct SheetDocument
{
    std::unique_ptr<CCDDocument> document;
    std::map<int, std::pair<int, int>> elementsByType; // red, blue

    explicit SheetDocument(const CCDPaperFormat& sheet)
    {
        auto list = std::make_unique<CFTCDDocumentController>();
        int next = 0;
        for (const auto& label : sheet.labelArray()) {
            const int type = label->labelType();
            if (elementsByType.count(type))
                continue;
            const QSizeF size(label->width(), label->height());
            list->AddDocument(printingtest::element(type, size, Qt::red).release());
            list->AddDocument(printingtest::element(type, size, Qt::blue).release());
            elementsByType[type] = {next, next + 1};
            next += 2;
        }
        document = CCDDocument::withList(std::move(list));
    }

    int elementFor(const CCDPaperFormat& sheet, int position) const
    {
        const auto& pair = elementsByType.at(sheet.labelAtIndex(position)->labelType());
        return position % 2 == 0 ? pair.first : pair.second;
    }

    // Every position of the view gets its element, as the user drags them.
    void placeAll(const CCDPaperFormat& sheet, CCDPrintingView& view) const
    {
        for (int i = 0; i < sheet.labelCount(); ++i)
            view.addDesignElementIntoMap(i, elementFor(sheet, i));
    }
};

// A part of a page rasterised; positions in points from the page's corner.
struct InkRaster
{
    QImage image;
    double dpi = 0;
    QPointF origin; // points

    // Empty region: the whole page.
    static InkRaster of(const QString& pdf, double dpi, const QString& folder,
                        const QRectF& region = QRectF())
    {
        InkRaster raster;
        raster.dpi = dpi;
        QStringList arguments{"-r", QString::number(dpi), "-png", "-singlefile"};
        if (!region.isEmpty()) {
            const double px = dpi / 72;
            const QRect pixels(int(std::floor(region.x() * px)), int(std::floor(region.y() * px)),
                               int(std::ceil(region.width() * px)), int(std::ceil(region.height() * px)));
            arguments << "-x" << QString::number(pixels.x()) << "-y" << QString::number(pixels.y()) << "-W"
                      << QString::number(pixels.width()) << "-H" << QString::number(pixels.height());
            raster.origin = QPointF(pixels.topLeft()) / px;
        }
        const QString base = folder + QStringLiteral("/ink");
        printingtest::run(QStringLiteral("pdftoppm"), arguments << pdf << base);
        raster.image = QImage(base + QStringLiteral(".png"));
        return raster;
    }

    // How much of a pixel the colour covers, 0 to 1: red leaves no blue,
    // blue no red, white neither.
    double coverage(int x, int y, bool red) const
    {
        const QRgb pixel = image.pixel(x, y);
        return 1 - (red ? qBlue(pixel) : qRed(pixel)) / 255.0;
    }

    // Where ink of the colour begins along the horizontal or vertical line
    // from outside to inside (points); the half-covered point between pixel
    // centres. None when it never does.
    std::optional<double> edge(const QPointF& outside, const QPointF& inside, bool red) const
    {
        const double px = dpi / 72;
        const bool horizontal = std::abs(inside.x() - outside.x()) > std::abs(inside.y() - outside.y());
        const QPointF from = (outside - origin) * px;
        const QPointF to = (inside - origin) * px;
        const int fixed = int(horizontal ? from.y() : from.x());
        const int start = int(horizontal ? from.x() : from.y());
        const int end = int(horizontal ? to.x() : to.y());
        const int step = end > start ? 1 : -1;
        auto at = [&](int i) { return horizontal ? coverage(i, fixed, red) : coverage(fixed, i, red); };
        const int limit = horizontal ? image.width() : image.height();
        const int across = horizontal ? image.height() : image.width();
        if (fixed < 0 || fixed >= across)
            return std::nullopt;
        for (int i = start + step; i != end + step; i += step) {
            if (i < 0 || i >= limit || i - step < 0 || i - step >= limit)
                return std::nullopt;
            const double before = at(i - step), now = at(i);
            if (before >= 0.5)
                return std::nullopt; // started in the ink
            if (now < 0.5)
                continue;
            const double centre = (i - step) + 0.5 + step * (0.5 - before) / (now - before);
            return centre / px + (horizontal ? origin.x() : origin.y());
        }
        return std::nullopt;
    }
};

// Where the label's ink reaches on the page: left, top, right, bottom.
struct InkBox
{
    std::optional<double> left, top, right, bottom;
    bool complete() const { return left && top && right && bottom; }
    double width() const { return *right - *left; }
    double height() const { return *bottom - *top; }
};

inline InkBox inkBox(const InkRaster& page, const QRectF& expected, bool red)
{
    const double reach = 2 * kMm;
    const QPointF centre = expected.center();
    InkBox box;
    box.left = page.edge({expected.left() - reach, centre.y()}, {expected.left() + reach, centre.y()}, red);
    box.right =
        page.edge({expected.right() + reach, centre.y()}, {expected.right() - reach, centre.y()}, red);
    box.top = page.edge({centre.x(), expected.top() - reach}, {centre.x(), expected.top() + reach}, red);
    box.bottom =
        page.edge({centre.x(), expected.bottom() + reach}, {centre.x(), expected.bottom() - reach}, red);
    return box;
}

// The calibration shift of the printer for the sheet, points.
inline QPointF shiftFor(const QString& printer, const CCDPaperFormat& sheet)
{
    return CAEnvironment::calibrationVectorForPrinter(printer, sheet.directToDisc());
}

// What is wrong with the printed page, one line per fault; empty when the
// page is the sheet's paper and every label is where it belongs.
inline QStringList faults(const QString& pdf, const CCDPaperFormat& sheet, double bleed, const QPointF& shift,
                          const QString& folder)
{
    QStringList found;
    const QSizeF paper = CCDPaperFormat::paperSizeForPaperFormat(sheet);
    const QSizeF page = printingtest::pdfPageSize(pdf);
    if (std::abs(page.width() - paper.width()) > SheetPage::kTolerance ||
        std::abs(page.height() - paper.height()) > SheetPage::kTolerance)
        found << QStringLiteral("the page is %1 x %2 pt, the sheet %3 x %4 pt")
                     .arg(page.width())
                     .arg(page.height())
                     .arg(paper.width())
                     .arg(paper.height());
    const InkRaster raster = InkRaster::of(pdf, 300, folder);
    if (raster.image.isNull())
        return found << QStringLiteral("the page cannot be rasterised");
    for (int i = 0; i < sheet.labelCount(); ++i) {
        const CCDLabelFormat& label = *sheet.labelAtIndex(i);
        const QRectF expected = QRectF(label.x(), label.y(), label.width(), label.height())
                                    .adjusted(-bleed, -bleed, bleed, bleed)
                                    .translated(shift);
        const InkBox box = inkBox(raster, expected, i % 2 == 0);
        if (!box.complete()) {
            found << QStringLiteral("label %1: no ink edge near its outline").arg(i);
            continue;
        }
        const double off =
            std::max({std::abs(*box.left - expected.left()), std::abs(*box.top - expected.top()),
                      std::abs(*box.right - expected.right()), std::abs(*box.bottom - expected.bottom())});
        if (off > kPlaceTolerance)
            found << QStringLiteral("label %1: ink %2, %3 to %4, %5 pt; outline %6, %7 to %8, %9 pt")
                         .arg(i)
                         .arg(*box.left, 0, 'f', 2)
                         .arg(*box.top, 0, 'f', 2)
                         .arg(*box.right, 0, 'f', 2)
                         .arg(*box.bottom, 0, 'f', 2)
                         .arg(expected.left(), 0, 'f', 2)
                         .arg(expected.top(), 0, 'f', 2)
                         .arg(expected.right(), 0, 'f', 2)
                         .arg(expected.bottom(), 0, 'f', 2);
        if (CCDLabelFormat::isCircularType(label.labelType()) &&
            std::abs(box.width() / box.height() - 1) > kRoundTolerance)
            found << QStringLiteral("label %1: a circle %2 wide and %3 high")
                         .arg(i)
                         .arg(box.width(), 0, 'f', 2)
                         .arg(box.height(), 0, 'f', 2);
    }
    return found;
}

// Moves the pop-up to the item of that title as the arrow keys do; false
// when it has no such item.
inline bool choose(QComboBox* popup, const QString& title)
{
    const int target = popup->findText(title);
    if (target < 0)
        return false;
    for (int steps = popup->count(); popup->currentIndex() != target && steps > 0; --steps)
        QTest::keyClick(popup, popup->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    return popup->currentIndex() == target;
}

// The printer's stored shift of (-1, 2) units: (-2.85, -5.7) points.
inline void calibrate(const QString& printer)
{
    sw::Defaults::standard().setObject(
        QVariantMap{{printer, QVariantMap{{QStringLiteral("x"), -1}, {QStringLiteral("y"), 2}}}},
        QStringLiteral("FTCalibrationDictionary"));
}

// Drives the print sheet: the paper and the printer chosen in its pop-ups,
// the document's elements on every position, then Print; *bleed gets the
// sheet's bleed.
inline void drivePrintSheet(DialogScript& script, const QString& paper, const QString& printer,
                            const SheetDocument& doc, const CCDPaperFormat& sheet, double* bleed)
{
    script.drive(QStringLiteral("PrintingView"), [=, &doc, &sheet](QDialog* window) {
        window->show();
        [&] {
            QVERIFY(choose(window->findChild<QComboBox*>(QStringLiteral("_paperList")), paper));
            QVERIFY(choose(window->findChild<QComboBox*>(QStringLiteral("_printerList")), printer));
            auto* view = window->findChild<CCDPrintingView*>();
            QVERIFY(view);
            doc.placeAll(sheet, *view);
            *bleed = view->bleed();
            QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("_printButton")),
                              Qt::LeftButton);
        }();
        return window->result();
    });
}

// The sheets every print path is checked with.
inline void sheetRows()
{
    QTest::addColumn<QString>("paper");
    QTest::addColumn<bool>("calibrated");
    const QList<std::pair<const char*, QString>> sheets{
        {"A4 sheet", QStringLiteral("Generic A4 Slim Case Inserts")},
        {"Letter sheet", QStringLiteral("Avery 5931")},
        {"disc sheet", QStringLiteral("JAC 987349-1")},
        {"30-up address sheet", kAddressSheet}};
    for (const auto& [name, id] : sheets) {
        QTest::newRow(name) << id << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, calibrated").arg(QLatin1String(name)))) << id << true;
    }
}

} // namespace printedsheet
