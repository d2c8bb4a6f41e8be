#pragma once
// The document's print command: prepares the print info, picks the paper the
// print sheet shows first, ends in-place editing, opens the print sheet on the
// document's window, and acts on the sheet's result: the sheet's paper print,
// or a 300-dpi disc picture handed to the LightScribe or LabelFlash
// controller. Tests replace the sheet, the disc hand-over and the drives.
// Main thread only.

#include "document/PrintStart.h"
#include "printing/ui/PrintSheet.h"

#include <QImage>

#include <functional>
#include <memory>

class CCDDocumentPrinting
{
public:
    // The print sheet's controller for a request; null when it cannot be made.
    using SheetFactory = std::function<std::unique_ptr<PrintSheet>(const PrintSheetRequest&)>;
    struct DiscPrinters
    {
        std::function<void(const LSPrintOptions& options, const QImage& image)> lightScribe;
        std::function<void(const QImage& image)> labelFlash;
    };

    // Makes the documents' print command open the sheet.
    static void install();
    // A stand-in sheet (tests); CCDPrintViewController when unset.
    static void setSheetFactory(SheetFactory factory);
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
