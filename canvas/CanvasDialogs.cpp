/*
 * Keeps one set of dialog slots for the program, empty until install replaces it whole.
 */
#include "canvas/CanvasDialogs.h"

namespace {

CanvasDialogs& installedDialogs()
{
    static CanvasDialogs dialogs;
    return dialogs;
}

} // namespace

void CanvasDialogs::install(CanvasDialogs dialogs)
{
    installedDialogs() = std::move(dialogs);
}

const CanvasDialogs& CanvasDialogs::installed()
{
    return installedDialogs();
}
