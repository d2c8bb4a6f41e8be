#pragma once
// The page a paper print job must have: a label sheet is the physical paper,
// so the job's page is the sheet's size on whatever printer the job goes to,
// or the job does not go at all. Points reach the device by its resolution,
// one factor in both directions.

#include <QPageSize>
#include <QSizeF>
#include <QString>

#include <optional>

class QPrinter;

class SheetPage
{
public:
    // How far a printer's paper may differ from the sheet's size (points):
    // the catalogue gives A4 as 594.72 × 840.96, printers as 595 × 842.
    static constexpr double kTolerance = 1.5;

    // The standard paper the sheet is within the tolerance of (the catalogue's A4 is A4, 595.28 ×
    // 841.89), else the sheet's exact size.
    static QPageSize namedPageSize(const QSizeF& sheet);
    // The printer's own paper of the sheet's size (upright or turned), the
    // named size where the device takes any size (PDF files, printers with
    // custom sizes); none when the printer has no such paper.
    static std::optional<QPageSize> pageSizeFor(const QPrinter& printer, const QSizeF& sheet, bool* turned);
    // Puts the sheet's page on the printer, full page, no margins; false
    // with the reason when the printer cannot take the sheet.
    static bool apply(QPrinter& printer, const QSizeF& sheet, QString* reason);
    // Device units per point: the device resolution over 72.
    static double dotsPerPoint(const QPrinter& printer);
};
