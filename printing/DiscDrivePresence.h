#pragma once
// What the document's print entry asks before it opens the print sheet: is
// there a usable LightScribe or LabelFlash drive. The LightScribe host
// library is loaded on the first question and unloaded at exit; without it
// LightScribe drives are never offered.

#include <QString>

#include <vector>

struct LightScribeDrive
{
    int index = -1; // in the library's enumeration: what a print job is given
    QString displayName;
};

// The process-wide flag: the host library is loaded (loads it once).
bool lsLib();
// Drives that validate, with their enumeration index; empty without the library.
std::vector<LightScribeDrive> validatedLightScribeDrives();
bool isLightScribeDevicePresent();
bool isLabelFlashDevicePresent();
