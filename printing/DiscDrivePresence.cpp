/*
 * Finds usable disc-label drives by loading the LightScribe library once and then asking every
 * enumerated drive for its name and validation. The drive list is built anew on each call; only
 * the load attempt is remembered, so a library that failed to load is not tried again from here.
 */
#include "printing/DiscDrivePresence.h"

#include "printing/CCDLabelFlashPrinting.h"
#include "printing/LSException.h"
#include "printing/LSLibrary.h"

#include <cstdlib>
#include <mutex>

bool lsLib()
{
    static std::once_flag startUp;
    std::call_once(startUp, [] {
        LSLibrary::LoadLightScribeLibrary();
        // Registered after the load has created the library's static state, so at exit the unload
        // runs before that state is destroyed.
        std::atexit(&LSLibrary::UnloadLightScribeLibrary);
    });
    return LSLibrary::isLoaded();
}

std::vector<LightScribeDrive> validatedLightScribeDrives()
{
    std::vector<LightScribeDrive> drives;
    if (!lsLib())
        return drives;
    try {
        const LightScribe::Handle manager = LSLibrary::DiscPrintMgr_Create();
        const LightScribe::Handle enumerator = LSLibrary::DiscPrintMgr_EnumDiscPrinters(manager);
        const unsigned count = LSLibrary::EnumDiscPrinters_Count(enumerator);
        for (unsigned i = 0; i < count; ++i) {
            try {
                const LightScribe::Handle printer = LSLibrary::EnumDiscPrinters_Item(enumerator, i);
                const QString name = LSLibrary::DiscPrinter_GetPrinterDisplayName(printer);
                LSLibrary::DiscPrinter_Validate(printer);
                // Stores the enumeration index, not the position in this list: if drive 0 fails
                // and drive 1 validates, the single entry has index 1.
                drives.push_back({int(i), name});
            } catch (const LightScribe::LSException&) {
                // a drive whose calls fail is not offered
            }
        }
    } catch (const LightScribe::LSException&) {
        return {};
    }
    return drives;
}

bool isLightScribeDevicePresent()
{
    return !validatedLightScribeDrives().empty();
}

bool isLabelFlashDevicePresent()
{
    return !CCDLabelFlashPrinting::sharedLableFlashController().isLabelFlashDevicePrecent().isEmpty();
}
