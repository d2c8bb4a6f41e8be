#pragma once
// The calls of the LightScribe host library, as this program binds them by
// name at run time. Every entry point answers a result code, 1 for success.
// Shared with the stand-in library the tests build.

#include <cstdint>

extern "C" {

typedef void* LS_Handle;

// Filled by LS_DiscPrinter_GetCurrentMedia; the signed 16-bit field at byte 8
// is the media version.
struct LS_MediaRecord
{
    unsigned char bytes[32];
};

// The progress callbacks, in the order the session takes them.
typedef int (*LS_AbortLabelCallback)(void);
typedef void (*LS_ReportPrepareProgressCallback)(long current, long total);
typedef void (*LS_ReportLabelProgressCallback)(long current, long total);
typedef void (*LS_ReportFinishedCallback)(int status);
typedef int (*LS_ReportLabelTimeEstimateCallback)(long seconds);

typedef int (*LS_DiscPrintMgr_Create_t)(LS_Handle* manager);
typedef int (*LS_DiscPrintMgr_Destroy_t)(LS_Handle* manager);
typedef int (*LS_DiscPrintMgr_EnumDiscPrinters_t)(LS_Handle manager, LS_Handle* enumerator);
typedef int (*LS_EnumDiscPrinters_Count_t)(LS_Handle enumerator, unsigned int* count);
typedef int (*LS_EnumDiscPrinters_Item_t)(LS_Handle enumerator, unsigned int index, LS_Handle* printer);
typedef int (*LS_EnumDiscPrinters_Destroy_t)(LS_Handle* enumerator);
typedef int (*LS_DiscPrinter_Validate_t)(LS_Handle printer);
typedef int (*LS_DiscPrinter_GetNameSize_t)(LS_Handle printer, unsigned int* size);
typedef int (*LS_DiscPrinter_GetName_t)(LS_Handle printer, char* buffer);
typedef int (*LS_DiscPrinter_TrayCall_t)(LS_Handle printer);
typedef int (*LS_DiscPrinter_GetCurrentMedia_t)(LS_Handle printer, int optimizationLevel,
                                                LS_MediaRecord* media);
typedef int (*LS_DiscPrinter_OpenPrintSession_t)(LS_Handle printer, LS_Handle* session);
typedef int (*LS_DiscPrinter_Destroy_t)(LS_Handle* printer);
typedef int (*LS_DiscPrintSession_SetProgressCallback_t)(LS_Handle session, LS_AbortLabelCallback abortLabel,
                                                         LS_ReportPrepareProgressCallback prepare,
                                                         LS_ReportLabelProgressCallback label,
                                                         LS_ReportFinishedCallback finished,
                                                         LS_ReportLabelTimeEstimateCallback estimate);
typedef int (*LS_DiscPrintSession_PrintDisc_t)(LS_Handle session, int imageType, int labelMode,
                                               int drawOptions, int quality, int optimizationLevel,
                                               const void* header, int headerSize, const void* pixels,
                                               int pixelBytes);
typedef int (*LS_DiscPrintSession_Destroy_t)(LS_Handle* session);

} // extern "C"
