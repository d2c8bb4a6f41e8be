#pragma once
// The document's print command: prepares the print info, picks the paper the
// print sheet shows first, ends in-place editing, opens the sheet on the
// document's window, and acts on the sheet's result: a paper print of the
// sheet's printed view, or a 300-dpi disc picture handed to the LightScribe or
// LabelFlash controller. The sheet, the paper print operation and the disc
// print hand-over come through replaceable factories. Main thread only.

#include "document/PrintStart.h"
#include "views/PrintSheet.h"

#include <QImage>

#include <functional>
#include <memory>

class QWidget;

class CCDDocumentPrinting
{
public:
    // The print sheet's controller for a request; null when it cannot be made.
    using SheetFactory = std::function<std::unique_ptr<PrintSheet>(const PrintSheetRequest&)>;
    // Prints the sheet's printed view with the print info, the platform's
    // print dialog included, modal to the window; whether it printed.
    using PaperPrintOperation =
        std::function<bool(PrintSheet& sheet, const sw::PrintInfo& printInfo, QWidget* window)>;
    struct DiscPrinters
    {
        std::function<void(const LSPrintOptions& options, const QImage& image)> lightScribe;
        std::function<void(const QImage& image)> labelFlash;
    };

    // Makes the documents' print command open the sheet.
    static void install();
    static void setSheetFactory(SheetFactory factory);
    static void setPaperPrintOperation(PaperPrintOperation operation);
    // The shared controllers (setOption/setImage, then showWindow) when unset.
    static void setDiscPrinters(DiscPrinters printers);
    // The drives the print start looks at (tests); the attached ones when unset.
    static void setDiscDrives(std::function<DiscDrives()> drives);
    // Puts every replaceable part back (tests).
    static void reset();

    // Opens the print sheet for the document.
    static void printShowingPrintPanel(CCDDocument& document);
    // Acts on the sheet's result; the sheet is disposed of afterwards.
    static void sheetDidEnd(CCDDocument& document, std::unique_ptr<PrintSheet> sheet, int returnCode);
};
