#pragma once
// What the document's print entry needs of the print sheet: the sheet's
// controller answers these after its window has ended. The print sheet's
// controller implements it; tests stub it.

#include "platform/PrintInfo.h"

#include <QRectF>
#include <QString>
#include <QVariant>

#include <memory>

class CCDDocument;
class CCDPaperFormat;
class QDialog;
class QWidget;
struct LSPrintOptions;

// A print sheet ends with one of these codes; any other is a cancel.
enum PrintSheetResult {
    PrintSheetCancel = 0,
    PrintSheetPaper = 1,
    PrintSheetLightScribe = 3,
    PrintSheetLabelFlash = 4
};

struct PrintSheetRequest
{
    CCDDocument* document = nullptr;
    sw::PrintInfo printInfo;
    std::shared_ptr<const CCDPaperFormat> defPaper; // none for plain paper
    bool isPlainPaper = false;
};

class PrintSheet
{
public:
    virtual ~PrintSheet() = default;

    // The sheet's window, run through DialogRunner under the name "PrintingView".
    virtual QDialog* window() const = 0;
    // The paper pop-up's item of that (localised) title.
    virtual void selectPaperPopupItemWithTitle(const QString& title) = 0;
    // The settings the sheet prints with (the request's, as the sheet changed them).
    virtual sw::PrintInfo& printInfo() = 0;
    // Kept for the document while the sheet lives.
    virtual void setContext(const QVariant& context) = 0;
    // The fixed id of the paper chosen ("US Plain", a catalogue id).
    virtual QString paperFormatID() const = 0;
    // Before a paper print: the printed-sheet view in print mode; the print
    // operation renders its elements afresh at the print resolution.
    virtual void preparePrintView() = 0;
    // The paper print of the printed view with printInfo(): the print dialog
    // first when the sheet asked for it, modal to the window; a message on the
    // window when the print fails. Whether it printed.
    virtual bool printSheetOnPaper(QWidget* window) = 0;
    // The disc prints: the element to burn (-1: none), the label's rect, the drive's options.
    virtual int lightScribeImageIndex() const = 0;
    virtual QRectF lightScribeImageRect() const = 0;
    virtual LSPrintOptions lightScribeOptions() const = 0;
    virtual int labelFlashImageIndex() const = 0;
    virtual QRectF labelFlashImageRect() const = 0;
};
