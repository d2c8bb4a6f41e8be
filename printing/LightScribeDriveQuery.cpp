/*
 * Asks one LightScribe drive for its names and the version of the loaded media. Library failures
 * do not reach the caller as LSException: they become an error code and a message in the returned
 * record, and the tray is then opened through a second handle.
 */
#include "printing/LightScribeDriveQuery.h"

#include "printing/CCDLightScribePrinting.h"
#include "printing/LSException.h"
#include "printing/LSLibrary.h"

#include <cstring>

LightScribeDriveInfo queryLightScribeDrive(int enumerationIndex)
{
    LightScribeDriveInfo info;
    try {
        // The handle goes (and with it the drive) before the tray is touched again.
        const LightScribe::Handle printer = LSLibrary::CreatePrinter(enumerationIndex);
        info.displayName = LSLibrary::DiscPrinter_GetPrinterDisplayName(printer);
        info.vendorName = LSLibrary::DiscPrinter_GetPrinterVendorName(printer);
        info.productName = LSLibrary::DiscPrinter_GetPrinterProductName(printer);
        LSLibrary::DiscPrinter_CloseDriveTray(printer);
        const LS_MediaRecord media = LSLibrary::DiscPrinter_GetCurrentMedia(printer, 0);
        int16_t version = 0;
        // Copied bytewise because the record is a plain byte array; the value is taken in host
        // byte order.
        std::memcpy(&version, media.bytes + 8, sizeof version);
        info.mediaVersion = QString::number(version);
        return info;
    } catch (const LightScribe::LSException& failure) {
        info.errorCode = failure.code();
        // The message takes the version's place, so check errorCode first. Names read before the
        // failure stay filled in.
        info.mediaVersion = CCDLightScribePrinting::getMessage(failure.code());
    }
    try {
        const LightScribe::Handle printer = LSLibrary::CreatePrinter(enumerationIndex);
        LSLibrary::DiscPrinter_UnlockDriveTray(printer);
        LSLibrary::DiscPrinter_OpenDriveTray(printer);
    } catch (const LightScribe::LSException&) {
        // the message already tells what went wrong
    }
    return info;
}
