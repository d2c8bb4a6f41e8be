#pragma once
// Runs the print sheet under a dialog script.

#include "printing/ui/CCDPrintViewController.h"

#include <QDialog>
#include <QStringList>

#include <functional>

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

// A widget of the sheet's window by its outlet name.
template <typename T> T* outlet(const CCDPrintViewController& sheet, const char* name)
{
    T* found = sheet.window()->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no outlet %s", name);
    return found;
}
