/*
 * Holds one process-wide chooser pointer, which the latest install call replaces.
 */
#include "app/PaperChooserHook.h"

namespace {
PaperChooserHook* g_chooser = nullptr;
}

void PaperChooserHook::install(PaperChooserHook* chooser)
{
    g_chooser = chooser;
}

PaperChooserHook* PaperChooserHook::shared()
{
    return g_chooser;
}
