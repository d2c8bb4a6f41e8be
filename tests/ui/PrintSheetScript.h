#pragma once
// Runs the print sheet under a dialog script.

#include <QStringList>

#include <functional>

class CCDPrintViewController;

struct PrintSheetRun
{
    int code = -1;
    QStringList seen; // the dialogs shown, by name
    bool finished = false;
};

// Ends the sheet through the action; a printing tip shown on the way is
// answered with its checkbox ticked when tickTip, else closed.
PrintSheetRun runPrintSheet(CCDPrintViewController& sheet, const std::function<void()>& action,
                            bool expectTip = false, bool tickTip = false);
