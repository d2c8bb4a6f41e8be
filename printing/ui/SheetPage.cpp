/*
 * Finds the page a label sheet needs on a printer, sets it on the job and reads the layout back to
 * check it. apply() asks pageSizeFor(), which answers with namedPageSize() where the device may
 * take a free size. A sheet that finds no paper within the tolerance is refused, not scaled.
 */
#include "printing/ui/SheetPage.h"

#include "platform/Strings.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

namespace {

// Each side is compared on its own and the limit is included: 594.72 × 840.96 against 595 × 842
// differs by 0.28 and 1.04, a match.
bool sameSize(const QSizeF& a, const QSizeF& b)
{
    return std::abs(a.width() - b.width()) <= SheetPage::kTolerance &&
           std::abs(a.height() - b.height()) <= SheetPage::kTolerance;
}

QString millimetres(double points)
{
    return QString::number(points * 25.4 / 72, 'f', 1);
}

} // namespace

QPageSize SheetPage::namedPageSize(const QSizeF& sheet)
{
    const QPageSize::PageSizeId id = QPageSize::id(sheet, QPageSize::Point, QPageSize::FuzzyMatch);
    // The fuzzy match has its own tolerance, so its answer counts only if it also lies within
    // kTolerance.
    if (id != QPageSize::Custom && sameSize(QPageSize::size(id, QPageSize::Point), sheet))
        return QPageSize(id);
    return QPageSize(sheet, QPageSize::Point, QString(), QPageSize::ExactMatch);
}

std::optional<QPageSize> SheetPage::pageSizeFor(const QPrinter& printer, const QSizeF& sheet, bool* turned)
{
    *turned = false;
    const QPageSize exact = namedPageSize(sheet);
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return exact;
    const QPrinterInfo info(printer);
    // With no printer to question, the size is passed on and apply()'s check of the layout
    // decides.
    if (info.isNull())
        return exact;
    for (const QPageSize& size : info.supportedPageSizes()) {
        const QSizeF points = size.size(QPageSize::Point);
        if (sameSize(points, sheet))
            return size;
        // A sheet of 842 × 595 finds A4 (595 × 842) here; turned then makes apply() choose
        // landscape.
        if (sameSize(points.transposed(), sheet)) {
            *turned = true;
            return size;
        }
    }
    if (info.supportsCustomPageSizes()) {
        // An empty limit counts as no limit on that end.
        const QSizeF least = info.minimumPhysicalPageSize().size(QPageSize::Point);
        const QSizeF most = info.maximumPhysicalPageSize().size(QPageSize::Point);
        if ((least.isEmpty() || (sheet.width() >= least.width() && sheet.height() >= least.height())) &&
            (most.isEmpty() || (sheet.width() <= most.width() && sheet.height() <= most.height())))
            return exact;
    }
    return std::nullopt;
}

bool SheetPage::apply(QPrinter& printer, const QSizeF& sheet, QString* reason)
{
    bool turned = false;
    const std::optional<QPageSize> size = pageSizeFor(printer, sheet, &turned);
    const QString name = printer.printerName();
    if (!size) {
        if (reason)
            *reason = swTr("The printer \u201c%1\u201d has no paper of %2 \u00d7 %3 mm, the size of this "
                           "sheet. Choose a printer that takes it.")
                          .arg(name, millimetres(sheet.width()), millimetres(sheet.height()));
        return false;
    }
    // Full page: the drawing's origin is the paper's corner whatever margins
    // the printer keeps, so none are asked for where it allows.
    printer.setFullPage(true);
    printer.setPageOrientation(turned ? QPageLayout::Landscape : QPageLayout::Portrait);
    const bool taken = printer.setPageSize(*size);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    // The full rectangle already includes the orientation, so a turned paper compares directly
    // with the sheet.
    if (!taken || !sameSize(printer.pageLayout().fullRectPoints().size(), sheet)) {
        if (reason)
            *reason = swTr("The printer \u201c%1\u201d does not take paper of %2 \u00d7 %3 mm.")
                          .arg(name, millimetres(sheet.width()), millimetres(sheet.height()));
        return false;
    }
    return true;
}

double SheetPage::dotsPerPoint(const QPrinter& printer)
{
    return printer.resolution() / 72.0;
}
