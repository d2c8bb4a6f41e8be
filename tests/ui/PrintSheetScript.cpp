/*
 * Queues the answers to the dialogs first and then opens the sheet, whose callback and script
 * together fill the one returned record.
 */
#include "PrintSheetScript.h"

#include "DialogScript.h"
#include "printing/ui/CCDPrintViewController.h"
#include "printing/ui/CCDPrintingAlertController.h"

#include <QDialog>

PrintSheetRun runPrintSheet(CCDPrintViewController& sheet, const std::function<void()>& action,
                            bool expectTip, bool tickTip)
{
    DialogScript script;
    script.drive(QStringLiteral("PrintingView"), [&](QDialog* dialog) {
        dialog->show();
        // The action has to end the dialog itself, since the result is read straight afterwards.
        action();
        return dialog->result();
    });
    if (expectTip)
        script.drive(QStringLiteral("PrintingAlert"), [tickTip](QDialog* dialog) {
            auto* alert = static_cast<CCDPrintingAlertController*>(dialog);
            if (tickTip)
                alert->showDialogAtStartupCheck(true);
            alert->show();
            alert->close();
            return alert->result();
        });
    PrintSheetRun run;
    // The code stays -1 unless the sheet reports back before the return.
    sheet.beginSheet(nullptr, [&](int code) { run.code = code; });
    run.seen = script.seen();
    run.finished = script.finished();
    return run;
}
