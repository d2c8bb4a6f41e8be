#pragma once
// Prints one page on paper: the page of the print settings' size, full page
// with no margins, on the named printer or into a PDF file, optionally after
// the print dialog (run through the dialog runner as "PrintPanel"). Whatever
// paper the dialog leaves, the job is printed on the settings' size, on the
// printer chosen last; one that has no such paper is refused before anything
// prints. The page is drawn in points by the caller, mapped to the device by
// its resolution alone. Answers success or the reason it failed. Main thread
// only.

#include "platform/PrintInfo.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

class QPainter;
class QWidget;

struct PaperPrintRequest
{
    const sw::PrintInfo* printInfo = nullptr;
    // Draws the page in points; false with a reason stops the print.
    std::function<bool(QPainter& painter, QString* reason)> drawPage;
    // Empty: the print settings' printer (or the default one).
    QString pdfPath;
    bool showPrintPanel = false;
    QWidget* window = nullptr;
};

struct PaperPrintResult
{
    bool ok = false;
    bool cancelled = false;
    QString reason;
};

class PaperPrintOperation
{
public:
    static PaperPrintResult run(const PaperPrintRequest& request);
    // A page whose drawing cannot fail, printed full page with the settings.
    static PaperPrintResult runDrawing(const sw::PrintInfo& printInfo,
                                       const std::function<void(QPainter&)>& draw, const QString& pdfPath,
                                       bool showPrintPanel, QWidget* window);

    // The names of the printers the system knows, then the file printers'.
    using PrinterNamesSource = std::function<QStringList()>;
    static QStringList availablePrinterNames();
    // The system's default printer; none where a list stands in for the
    // system's (its printers are not the system's).
    static QString defaultPrinterName();
    // Null restores the system's list (tests install "P", "Q").
    static void setPrinterNamesSource(PrinterNamesSource source);
    // Printers whose pages go into a PDF file, by name (tests); empty: none.
    static void setFilePrinters(const QMap<QString, QString>& pdfPathsByName);
};
