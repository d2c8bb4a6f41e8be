#pragma once
// The LightScribe host library, opened at run time and bound by entry-point
// name. Calls throw LightScribe::LSException with any code other than 1. A
// missing entry point makes a call a no-op that succeeds, except those whose
// result the caller builds on (manager, enumeration, item, session, print),
// which fail with 559. Handles live in holders that destroy them once the last
// copy goes.

#include "printing/LightScribeAbi.h"

#include <QString>

#include <memory>

namespace LightScribe {

// The code for a library that lacks what a call needs ("internal error").
inline constexpr int kMissingEntry = 559;

using Handle = std::shared_ptr<void>;

struct PrintRequest
{
    int imageType = 0;
    int labelMode = 0;
    int drawOptions = 4;
    int quality = 0;
    int optimizationLevel = 0;
    const void* header = nullptr;
    int headerSize = 40;
    const void* pixels = nullptr;
    int pixelBytes = 0;
};

struct Callbacks
{
    LS_AbortLabelCallback abortLabel = nullptr;
    LS_ReportPrepareProgressCallback prepare = nullptr;
    LS_ReportLabelProgressCallback label = nullptr;
    LS_ReportFinishedCallback finished = nullptr;
    LS_ReportLabelTimeEstimateCallback estimate = nullptr;
};

} // namespace LightScribe

class LSLibrary
{
public:
    // 1 when the library is open (at once when it already was), else 0 with
    // "Error Loading: " and the loader's text logged.
    static int LoadLightScribeLibrary();
    // Not loaded any more; the library itself closes once the last handle
    // made from it is released, so releasing a handle later stays safe.
    static void UnloadLightScribeLibrary();
    static bool isLoaded();
    // The loader's message of the last failed load.
    static QString lastLoadError();
    // The library file to load instead of the system's (tests only), under the same
    // checks, its folder standing for the system's library folders; empty restores
    // the default.
    static void setLibraryPathForTesting(const QString& path);

    // ---- calls
    static LightScribe::Handle DiscPrintMgr_Create();
    static LightScribe::Handle DiscPrintMgr_EnumDiscPrinters(const LightScribe::Handle& manager);
    static unsigned int EnumDiscPrinters_Count(const LightScribe::Handle& enumerator);
    static LightScribe::Handle EnumDiscPrinters_Item(const LightScribe::Handle& enumerator,
                                                     unsigned int index);
    static void DiscPrinter_Validate(const LightScribe::Handle& printer);
    static QString DiscPrinter_GetPrinterDisplayName(const LightScribe::Handle& printer);
    static QString DiscPrinter_GetPrinterVendorName(const LightScribe::Handle& printer);
    static QString DiscPrinter_GetPrinterProductName(const LightScribe::Handle& printer);
    static void DiscPrinter_CloseDriveTray(const LightScribe::Handle& printer);
    static void DiscPrinter_OpenDriveTray(const LightScribe::Handle& printer);
    static void DiscPrinter_UnlockDriveTray(const LightScribe::Handle& printer);
    static LS_MediaRecord DiscPrinter_GetCurrentMedia(const LightScribe::Handle& printer,
                                                      int optimizationLevel);
    static LightScribe::Handle DiscPrinter_OpenPrintSession(const LightScribe::Handle& printer);
    static void DiscPrintSession_SetProgressCallback(const LightScribe::Handle& session,
                                                     const LightScribe::Callbacks& callbacks);
    static void DiscPrintSession_PrintDisc(const LightScribe::Handle& session,
                                           const LightScribe::PrintRequest& request);

    // The index-th drive of a fresh enumeration.
    static LightScribe::Handle CreatePrinter(int index);
};
