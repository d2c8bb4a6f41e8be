#include "printing/ui/PaperPrintOperation.h"

#include "platform/Strings.h"
#include "platform/picture/PictureOutput.h"
#include "platform/ui/DialogRunner.h"
#include "printing/ui/SheetPage.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>
#include <optional>

namespace {

PaperPrintOperation::PrinterNamesSource& namesSource()
{
    static PaperPrintOperation::PrinterNamesSource source;
    return source;
}

QMap<QString, QString>& filePrinters()
{
    static QMap<QString, QString> printers;
    return printers;
}

// What the user is told of a print whose pictures were stopped.
QString picturesStopped(const sw::PictureOutput& prepared)
{
    return swTr("Nothing was printed: %1.").arg(prepared.refusal());
}

PaperPrintResult failure(const QString& reason)
{
    PaperPrintResult result;
    result.reason = reason;
    return result;
}

} // namespace

QStringList PaperPrintOperation::availablePrinterNames()
{
    QStringList names = namesSource() ? namesSource()() : QPrinterInfo::availablePrinterNames();
    for (const QString& name : filePrinters().keys())
        if (!names.contains(name))
            names.append(name);
    return names;
}

QString PaperPrintOperation::defaultPrinterName()
{
    return namesSource() ? QString() : QPrinterInfo::defaultPrinterName();
}

void PaperPrintOperation::setPrinterNamesSource(PrinterNamesSource source)
{
    namesSource() = std::move(source);
}

void PaperPrintOperation::setFilePrinters(const QMap<QString, QString>& pdfPathsByName)
{
    filePrinters() = pdfPathsByName;
}

PaperPrintResult PaperPrintOperation::run(const PaperPrintRequest& request)
{
    const sw::PrintInfo* info = request.printInfo;
    if (!info || !request.drawPage)
        return failure(swTr("Nothing to print."));
    const QSizeF size = info->paperSize;
    if (!(size.width() > 0 && size.height() > 0) || !std::isfinite(size.width()) ||
        !std::isfinite(size.height()))
        return failure(swTr("The paper size is not valid."));

    QPrinter printer(QPrinter::HighResolution);
    const QString pdfPath =
        request.pdfPath.isEmpty() ? filePrinters().value(info->printerName) : request.pdfPath;
    if (!pdfPath.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath);
    } else if (!info->printerName.isEmpty()) {
        if (!availablePrinterNames().contains(info->printerName))
            return failure(swTr("The printer \u201c%1\u201d is not available.").arg(info->printerName));
        printer.setPrinterName(info->printerName);
    }
    QString reason;
    if (request.showPrintPanel) {
        // The panel opens on the sheet's paper where the printer has it.
        SheetPage::apply(printer, size, nullptr);
        QPrintDialog dialog(&printer, request.window);
        if (sw::DialogRunner::runModal(&dialog, QStringLiteral("PrintPanel")) != QDialog::Accepted) {
            PaperPrintResult result;
            result.cancelled = true;
            return result;
        }
    }
    // Whatever the panel left, the label sheet is the paper: the job's page
    // is the sheet's again, on the printer chosen last, or nothing prints.
    if (!SheetPage::apply(printer, size, &reason))
        return failure(reason);
    const QString outputPath =
        printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();

    // The page's pictures from outside made first, together: stopped or cancelled, nothing is sent.
    std::optional<sw::PictureOutput::Naming> naming;
    if (!outputPath.isEmpty())
        naming.emplace(QFileInfo(outputPath).fileName());
    sw::PictureOutput prepared = sw::PictureOutput::prepare(
        printer,
        [&](QPainter& painter) {
            painter.scale(SheetPage::dotsPerPoint(printer), SheetPage::dotsPerPoint(printer));
            QString ignored;
            request.drawPage(painter, &ignored);
        },
        swTr("the print"));
    if (prepared.outcome() == sw::PictureOutput::Outcome::Cancelled) {
        PaperPrintResult result;
        result.cancelled = true;
        return result;
    }
    if (!prepared.ready())
        return failure(picturesStopped(prepared));
    QPainter painter;
    if (!painter.begin(&printer))
        return failure(outputPath.isEmpty()
                           ? swTr("The printer could not be started.")
                           : swTr("The file \u201c%1\u201d could not be written.").arg(outputPath));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Points onto the device by its resolution, one factor both ways: a
    // page box rounded to whole points or a paper a little larger than the
    // sheet never stretches the labels.
    painter.scale(SheetPage::dotsPerPoint(printer), SheetPage::dotsPerPoint(printer));
    bool drawn = false;
    // Stopped while its pictures are drawn, nothing is sent either.
    const bool whole = prepared.draw([&] { drawn = request.drawPage(painter, &reason); });
    if (!whole || !drawn) {
        printer.abort();
        painter.end();
        // No half-drawn page is left behind as if it were the print.
        if (!outputPath.isEmpty())
            QFile::remove(outputPath);
        if (!whole)
            return failure(picturesStopped(prepared));
        return failure(reason.isEmpty() ? swTr("The page could not be drawn.") : reason);
    }
    if (!painter.end())
        return failure(swTr("The page could not be printed."));
    PaperPrintResult result;
    result.ok = true;
    return result;
}

PaperPrintResult PaperPrintOperation::runDrawing(const sw::PrintInfo& printInfo,
                                                 const std::function<void(QPainter&)>& draw,
                                                 const QString& pdfPath, bool showPrintPanel, QWidget* window)
{
    sw::PrintInfo info = printInfo;
    info.setFullPage();
    return run({.printInfo = &info,
                .drawPage =
                    [&draw](QPainter& painter, QString*) {
                        draw(painter);
                        return true;
                    },
                .pdfPath = pdfPath,
                .showPrintPanel = showPrintPanel,
                .window = window});
}
