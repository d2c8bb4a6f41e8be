/*
 * Runs a document's printing from the print panel to the chosen printer. install registers
 * printShowingPrintPanel with CCDDocument; it picks the starting paper, builds the sheet and shows
 * it on the document's first window. When the sheet ends, sheetDidEnd stores its settings in the
 * document and then prints on paper or hands a disc picture to LightScribe or LabelFlash, by the
 * return code. The sheet factory, disc printers and drives can be replaced through one shared
 * Parts, where an empty function stands for the built-in choice.
 */
#include "printing/ui/CCDDocumentPrinting.h"

#include "document/CCDDocument.h"
#include "platform/Log.h"
#include "platform/PluginPreload.h"
#include "platform/Strings.h"
#include "platform/picture/PictureOutput.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/DialogRunner.h"
#include "printing/CCDLabelFlashPrinting.h"
#include "printing/CCDLightScribePrinting.h"
#include "printing/ui/CCDPrintViewController.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWidget>

namespace {

constexpr int kDiscDpi = 300;

struct Parts
{
    CCDDocumentPrinting::SheetFactory sheetFactory;
    CCDDocumentPrinting::DiscPrinters discPrinters;
    std::function<DiscDrives()> drives;
};

Parts& parts()
{
    // Made at first use, so the setters can be called at any point of start-up.
    static Parts shared;
    return shared;
}

CCDDocumentPrinting::DiscPrinters sharedDiscPrinters()
{
    CCDDocumentPrinting::DiscPrinters printers;
    // The shared controller gets its options and picture before its window is shown.
    printers.lightScribe = [](const LSPrintOptions& options, const QImage& image) {
        CCDLightScribePrinting& controller = CCDLightScribePrinting::sharedLightScribeController();
        controller.setOption(options, image);
        controller.showWindow();
    };
    printers.labelFlash = [](const QImage& image) {
        CCDLabelFlashPrinting& controller = CCDLabelFlashPrinting::sharedLableFlashController();
        controller.setImage(image);
        controller.showWindow();
    };
    return printers;
}

// The document's windows, in the order the application made them.
QList<QWidget*> windowsOf(const CCDDocument& document)
{
    QList<QWidget*> windows;
    // A window counts when its controller leads to this very document; windows without a
    // controller are passed over. Callers use the first as parent, or null when the list is empty.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const QObject* controller = sw::ActionRouter::windowController(window);
        if (controller && sw::ActionRouter::document(controller) == &document)
            windows.append(window);
    }
    return windows;
}

// Text being typed on a canvas goes into the design before it is printed.
void endEditing(const QList<QWidget*>& windows)
{
    for (QWidget* window : windows) {
        QObject* controller = sw::ActionRouter::windowController(window);
        // Looked up by name, so controllers without such a method are skipped. The controller is
        // not null here, because windowsOf lists just the windows that have one.
        if (controller->metaObject()->indexOfMethod("endEditText()") >= 0)
            QMetaObject::invokeMethod(controller, "endEditText");
    }
}

// The 300-dpi picture of the element the sheet chose; null when none.
QImage discPicture(const CCDDocument& document, int index, const QRectF& rect)
{
    // A negative index means that no element was chosen; one past the document's elements is
    // turned away as well.
    if (index < 0 || unsigned(index) >= document.designElementsCount())
        return QImage();
    CCDDocument::ExportRequest request;
    request.designElement = unsigned(index);
    request.imageResolution = kDiscDpi;
    QString why;
    const QImage image = document.BMPDataForComponents(request, rect, &why);
    // The reason goes to the log, and the null picture tells sheetDidEnd to leave the disc printer
    // alone.
    if (image.isNull())
        SW_LOG() << "the disc picture cannot be made:" << why;
    return image;
}

} // namespace

void CCDDocumentPrinting::install()
{
    CCDDocument::setPrintPanel([](CCDDocument& document) { printShowingPrintPanel(document); });
}

void CCDDocumentPrinting::setSheetFactory(SheetFactory factory)
{
    parts().sheetFactory = std::move(factory);
}

void CCDDocumentPrinting::setDiscPrinters(DiscPrinters printers)
{
    parts().discPrinters = std::move(printers);
}

void CCDDocumentPrinting::setDiscDrives(std::function<DiscDrives()> drives)
{
    parts().drives = std::move(drives);
}

void CCDDocumentPrinting::reset()
{
    // Emptying all the functions brings back the built-in sheet, printers and drive search.
    parts() = Parts();
}

void CCDDocumentPrinting::printShowingPrintPanel(CCDDocument& document)
{
    // The printers' plug-in and the print panel's image readers, loaded while
    // the sheet is built.
    sw::PluginPreload::start({QStringLiteral("printsupport"), QStringLiteral("imageformats")});
    // Done before the starting choice and the request, since both are given the document or its
    // print settings.
    PrintStart::copyPrintOptions(document.printInfo());
    const DiscDrives drives = parts().drives ? parts().drives() : DiscDrives::present();
    const PrintStartChoice start = PrintStart::choose(document, drives);

    PrintSheetRequest request{&document, document.printInfo(), start.paperFormat, start.plainPaper};
    std::unique_ptr<PrintSheet> sheet = parts().sheetFactory
                                            ? parts().sheetFactory(request)
                                            : std::make_unique<CCDPrintViewController>(request);
    const QList<QWidget*> windows = windowsOf(document);
    endEditing(windows);
    // A factory may return null, or a sheet may have no window. The sheet is then freed on return,
    // and sheetDidEnd does not run, so nothing is stored in the document.
    if (!sheet || !sheet->window()) {
        SW_LOG() << "Failed to load PrintingView.nib";
        QApplication::beep();
        return;
    }
    // An empty ID leaves the sheet's own paper selection as it is.
    if (!start.paperID.isEmpty())
        sheet->selectPaperPopupItemWithTitle(swTr(start.paperID));
    QDialog* window = sheet->window();
    window->setWindowTitle(document.displayName());

    // The sheet lives until its result has been handled, unless the document goes first.
    auto held = std::make_shared<std::unique_ptr<PrintSheet>>(std::move(sheet));
    // The unique pointer sits inside a shared one so that the callback can be copied. The QPointer
    // turns null if the document is deleted while the sheet is open; the sheet is then just
    // released, without touching the document.
    QPointer<CCDDocument> owner(&document);
    sw::DialogRunner::beginSheet(window, windows.value(0), QStringLiteral("PrintingView"),
                                 [owner, held](int code) {
                                     if (owner)
                                         sheetDidEnd(*owner, std::move(*held), code);
                                     else
                                         held->reset();
                                 });
}

void CCDDocumentPrinting::sheetDidEnd(CCDDocument& document, std::unique_ptr<PrintSheet> sheet,
                                      int returnCode)
{
    if (!sheet)
        return;
    // A reference to the sheet's own settings, so the zero margins and the cleared centring also
    // hold for the print that follows, not just for the document.
    sw::PrintInfo& printInfo = sheet->printInfo();
    printInfo.topMargin = printInfo.bottomMargin = printInfo.leftMargin = printInfo.rightMargin = 0;
    printInfo.horizontallyCentered = printInfo.verticallyCentered = false;
    // The sheet worked on the document's settings: they stay the document's.
    document.printInfo() = printInfo;
    sheet->setContext(QVariant(QVariantMap()));
    // This and the settings above are stored whatever the return code, so they outlast a sheet
    // closed without printing.
    document.setPreferredPaperID(sheet->paperFormatID());

    // Its pictures are drawn for the document; a print into a file names the file once it is known.
    const sw::PictureOutput::Naming naming(document.displayName());
    DiscPrinters printers = sharedDiscPrinters();
    // Each printer is replaced on its own: with just lightScribe set, LabelFlash still goes to its
    // shared controller.
    if (parts().discPrinters.lightScribe)
        printers.lightScribe = parts().discPrinters.lightScribe;
    if (parts().discPrinters.labelFlash)
        printers.labelFlash = parts().discPrinters.labelFlash;
    switch (returnCode) {
    case PrintSheetPaper: {
        // The view is prepared before it is printed, after the margins have been cleared above.
        sheet->preparePrintView();
        // Listed afresh, because windows may have closed or opened while the sheet was up.
        const QList<QWidget*> windows = windowsOf(document);
        if (!sheet->printSheetOnPaper(windows.value(0)))
            SW_LOG() << "the print of" << document.displayName() << "did not run";
        break;
    }
    case PrintSheetLightScribe: {
        const QImage image =
            discPicture(document, sheet->lightScribeImageIndex(), sheet->lightScribeImageRect());
        // Without a picture the printer's window is not opened.
        if (!image.isNull() && printers.lightScribe)
            printers.lightScribe(sheet->lightScribeOptions(), image);
        break;
    }
    case PrintSheetLabelFlash: {
        const QImage image =
            discPicture(document, sheet->labelFlashImageIndex(), sheet->labelFlashImageRect());
        if (!image.isNull() && printers.labelFlash)
            printers.labelFlash(image);
        break;
    }
    // Other codes print nothing; the sheet is freed when the function returns.
    default:
        break;
    }
}
