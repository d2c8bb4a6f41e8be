/*
 * Loads the LightScribe host library at run time and wraps its C calls, turning failure codes into
 * LSException and raw handles into Handle objects that destroy themselves. LoadLightScribeLibrary
 * finds and opens the file and fills a process-wide table of entry points; the wrappers take their
 * pointers from that table and go through callRequired, callOptional or readName. Without a loaded
 * library, required calls throw, optional ones do nothing and names come back empty. Nothing here
 * locks the shared state, so loading and unloading must not overlap other calls.
 */
#include "printing/LSLibrary.h"

#include "foundation/PlugInFolder.h"
#include "platform/Log.h"
#include "printing/LSException.h"

#include <QFileInfo>
#include <QStringList>

#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>
#include <utility>
#include <vector>

using LightScribe::Handle;
using LightScribe::LSException;

namespace {

constexpr char kLibraryName[] = "liblightscribe.so";

// Only the system's own library folders: a bare name would let the loader's
// search (an empty element of LD_LIBRARY_PATH is the working folder) decide.
const QStringList& systemLibraryFolders()
{
    static const QStringList folders{QStringLiteral("/usr/lib/x86_64-linux-gnu"),
                                     QStringLiteral("/usr/lib/aarch64-linux-gnu"),
                                     QStringLiteral("/usr/lib64"),
                                     QStringLiteral("/usr/lib"),
                                     QStringLiteral("/usr/local/lib"),
                                     QStringLiteral("/lib64"),
                                     QStringLiteral("/lib")};
    return folders;
}
// Longer names are not names: the size is refused rather than allocated.
constexpr unsigned int kNameCap = 4096;

// A null slot means that the library lacks the symbol or that none is loaded. Whether this is an
// error is decided at the call, not at load time.
struct EntryPoints
{
    LS_DiscPrintMgr_Create_t DiscPrintMgr_Create_ptr = nullptr;
    LS_DiscPrintMgr_Destroy_t DiscPrintMgr_Destroy = nullptr;
    LS_DiscPrintMgr_EnumDiscPrinters_t DiscPrintMgr_EnumDiscPrinters = nullptr;
    LS_EnumDiscPrinters_Count_t EnumDiscPrinters_Count = nullptr;
    LS_EnumDiscPrinters_Item_t EnumDiscPrinters_Item = nullptr;
    LS_EnumDiscPrinters_Destroy_t EnumDiscPrinters_Destroy = nullptr;
    LS_DiscPrinter_Validate_t DiscPrinter_Validate = nullptr;
    LS_DiscPrinter_GetNameSize_t DiscPrinter_GetPrinterDisplayNameSize = nullptr;
    LS_DiscPrinter_GetName_t DiscPrinter_GetPrinterDisplayName = nullptr;
    LS_DiscPrinter_GetNameSize_t DiscPrinter_GetPrinterVendorNameSize = nullptr;
    LS_DiscPrinter_GetName_t DiscPrinter_GetPrinterVendorName = nullptr;
    LS_DiscPrinter_GetNameSize_t DiscPrinter_GetPrinterProductNameSize = nullptr;
    LS_DiscPrinter_GetName_t DiscPrinter_GetPrinterProductName = nullptr;
    LS_DiscPrinter_TrayCall_t DiscPrinter_CloseDriveTray = nullptr;
    LS_DiscPrinter_TrayCall_t DiscPrinter_OpenDriveTray = nullptr;
    LS_DiscPrinter_TrayCall_t DiscPrinter_UnlockDriveTray = nullptr;
    LS_DiscPrinter_GetCurrentMedia_t DiscPrinter_GetCurrentMedia = nullptr;
    LS_DiscPrinter_OpenPrintSession_t DiscPrinter_OpenPrintSession = nullptr;
    LS_DiscPrinter_Destroy_t DiscPrinter_Destroy = nullptr;
    LS_DiscPrintSession_SetProgressCallback_t DiscPrintSession_SetProgressCallback = nullptr;
    LS_DiscPrintSession_PrintDisc_t DiscPrintSession_PrintDisc = nullptr;
    LS_DiscPrintSession_Destroy_t DiscPrintSession_Destroy = nullptr;
};

// The open library; closed once the library is unloaded and no handle made
// from it lives on (each holds a reference, as its destroy call is the library's).
struct OpenLibrary
{
    explicit OpenLibrary(void* opened) : handle(opened) {}
    // Runs when the last reference goes, which may be in a handle's deleter well after
    // UnloadLightScribeLibrary.
    ~OpenLibrary() { ::dlclose(handle); }
    OpenLibrary(const OpenLibrary&) = delete;
    OpenLibrary& operator=(const OpenLibrary&) = delete;
    void* handle;
};

// library and entries are filled and cleared together; a non-null library is what counts as
// loaded.
struct LibraryState
{
    std::shared_ptr<OpenLibrary> library;
    QString testingPath; // empty: the system's library folders
    QString loadError;
    QString notedAbsence; // the library path last found missing
    EntryPoints entries;
};

LibraryState& state()
{
    static LibraryState library;
    return library;
}

const EntryPoints& entries()
{
    return state().entries;
}

template <typename Fn> void bind(void* library, Fn& slot, const char* name)
{
    // dlsym gives null for an absent symbol, which the call helpers test for. The cast takes the
    // slot's type on faith, so each typedef must match the library's C signature.
    slot = reinterpret_cast<Fn>(::dlsym(library, name));
}

void check(int code)
{
    // 1 is the library's success answer; any other code travels in the exception.
    if (code != 1)
        throw LSException(code);
}

// A call whose result the caller builds on: a library without it fails.
template <typename Fn, typename... Args> void callRequired(Fn entry, Args... args)
{
    if (!entry)
        throw LSException(LightScribe::kMissingEntry);
    check(entry(args...));
}

// A call a library may lack: without it, nothing happens and it succeeds.
template <typename Fn, typename... Args> void callOptional(Fn entry, Args... args)
{
    if (entry)
        check(entry(args...));
}

// A handle destroyed through its library's Destroy call once the last holder goes.
template <typename DestroyFn> Handle hold(LS_Handle raw, DestroyFn destroy)
{
    // The deleter keeps its own copies of the destroy pointer and the library reference, because
    // an unload may clear both from the shared state first. The captured reference outlasts the
    // destroy call, so the library's code is still mapped while it runs. The call takes the
    // handle's address, hence the named parameter.
    return Handle(raw, [destroy, library = state().library](LS_Handle handle) {
        if (destroy && handle)
            destroy(&handle); // a failing destroy has nothing left to report to
    });
}

QByteArray descriptorPath(int fd)
{
    // Opening this path reaches the file behind the descriptor, whatever the original file name
    // points to by then.
    return "/proc/self/fd/" + QByteArray::number(fd);
}

// A copy of the descriptor under a number no load has used before: the loader
// matches names first, and a library loaded earlier as "/proc/self/fd/N" may
// still be resident under that name. The original when no copy can be made.
int unusedDescriptor(int fd)
{
    static int next = 64;
    // F_DUPFD_CLOEXEC picks the lowest free number from next upwards. If 64 is taken the copy is
    // 65 and next becomes 66, so 65 is not handed out again even after it is closed.
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, next);
    if (copy < 0)
        return fd;
    next = copy + 1;
    return copy;
}

QString readName(const Handle& printer, LS_DiscPrinter_GetNameSize_t sizeOf, LS_DiscPrinter_GetName_t nameOf)
{
    // Both halves of the pair are needed: the size sets the buffer for the second call. A missing
    // half gives an empty name, while a failing call throws.
    if (!sizeOf || !nameOf)
        return QString();
    unsigned int size = 0;
    check(sizeOf(printer.get(), &size));
    if (size == 0)
        return QString();
    if (size > kNameCap) {
        SW_LOG() << "LightScribe drive name of" << size << "bytes refused";
        return QString();
    }
    // The extra zero byte keeps the buffer terminated if the library fills all size bytes. With
    // strnlen it does not matter whether the size counts the terminator: "Drive" reported as 5 or
    // 6 bytes reads as five characters.
    std::vector<char> buffer(size_t(size) + 1, '\0');
    check(nameOf(printer.get(), buffer.data()));
    return QString::fromUtf8(buffer.data(), qsizetype(::strnlen(buffer.data(), size)));
}

} // namespace

int LSLibrary::LoadLightScribeLibrary()
{
    LibraryState& library = state();
    // A repeated load succeeds at once and keeps the existing entry points.
    if (library.library)
        return 1;
    // A testing path admits just its own folder: /tmp/ls/lib.so gives the list /tmp/ls.
    const QStringList folders = library.testingPath.isEmpty()
                                    ? systemLibraryFolders()
                                    : QStringList{QFileInfo(library.testingPath).path()};
    const QString path = library.testingPath.isEmpty()
                             ? sw::PlugInFolder::locate(folders, QString::fromLatin1(kLibraryName))
                             : library.testingPath;
    // Checked before any of its code runs (its constructors run at dlopen), and
    // loaded through the descriptor that was checked.
    QString refused;
    const int fd = sw::PlugInFolder::openTrusted(path, folders, &refused);
    if (fd >= 0) {
        const int loading = unusedDescriptor(fd);
        ::dlerror();
        // RTLD_NOW makes unresolved functions fail here rather than at a later call in the middle
        // of a job. RTLD_GLOBAL offers the library's symbols to libraries loaded after it.
        if (void* opened = ::dlopen(descriptorPath(loading).constData(), RTLD_NOW | RTLD_GLOBAL))
            library.library = std::make_shared<OpenLibrary>(opened);
        // Read straight after the failed dlopen, since a further dl call may replace the message.
        const char* reason = library.library ? nullptr : ::dlerror();
        // The loader names the descriptor; the message names the file.
        refused =
            QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(reason ? reason : "unknown reason"));
        // When no copy could be made both names mean one descriptor, and closing it twice could
        // hit a number another thread has just been given. The loaded library no longer needs
        // either of them.
        if (loading != fd)
            ::close(loading);
        ::close(fd);
    }
    if (!library.library) {
        // Holds either openTrusted's reason or the loader's. The exchange below remembers the
        // missing path, so another try at the same path logs nothing, while a different missing
        // path is noted again.
        library.loadError = refused;
        // LightScribe is optional: a library that is not installed is no error, and said once.
        if (QFileInfo::exists(path))
            SW_LOG() << QStringLiteral("Error Loading: %1").arg(library.loadError);
        else if (std::exchange(library.notedAbsence, path) != path)
            SW_NOTE() << QStringLiteral("LightScribe is not offered: %1").arg(library.loadError);
        return 0;
    }
    // Symbols are bound one by one and a missing one does not fail the load, so 1 means that the
    // library is open, not that every call exists.
    void* h = library.library->handle;
    EntryPoints& e = library.entries;
    bind(h, e.DiscPrintMgr_Create_ptr, "LS_DiscPrintMgr_Create");
    bind(h, e.DiscPrintMgr_Destroy, "LS_DiscPrintMgr_Destroy");
    bind(h, e.DiscPrintMgr_EnumDiscPrinters, "LS_DiscPrintMgr_EnumDiscPrinters");
    bind(h, e.EnumDiscPrinters_Count, "LS_EnumDiscPrinters_Count");
    bind(h, e.EnumDiscPrinters_Item, "LS_EnumDiscPrinters_Item");
    bind(h, e.EnumDiscPrinters_Destroy, "LS_EnumDiscPrinters_Destroy");
    bind(h, e.DiscPrinter_Validate, "LS_DiscPrinter_Validate");
    bind(h, e.DiscPrinter_GetPrinterDisplayNameSize, "LS_DiscPrinter_GetPrinterDisplayNameSize");
    bind(h, e.DiscPrinter_GetPrinterDisplayName, "LS_DiscPrinter_GetPrinterDisplayName");
    bind(h, e.DiscPrinter_GetPrinterVendorNameSize, "LS_DiscPrinter_GetPrinterVendorNameSize");
    bind(h, e.DiscPrinter_GetPrinterVendorName, "LS_DiscPrinter_GetPrinterVendorName");
    bind(h, e.DiscPrinter_GetPrinterProductNameSize, "LS_DiscPrinter_GetPrinterProductNameSize");
    bind(h, e.DiscPrinter_GetPrinterProductName, "LS_DiscPrinter_GetPrinterProductName");
    bind(h, e.DiscPrinter_CloseDriveTray, "LS_DiscPrinter_CloseDriveTray");
    bind(h, e.DiscPrinter_OpenDriveTray, "LS_DiscPrinter_OpenDriveTray");
    bind(h, e.DiscPrinter_UnlockDriveTray, "LS_DiscPrinter_UnlockDriveTray");
    bind(h, e.DiscPrinter_GetCurrentMedia, "LS_DiscPrinter_GetCurrentMedia");
    bind(h, e.DiscPrinter_OpenPrintSession, "LS_DiscPrinter_OpenPrintSession");
    bind(h, e.DiscPrinter_Destroy, "LS_DiscPrinter_Destroy");
    bind(h, e.DiscPrintSession_SetProgressCallback, "LS_DiscPrintSession_SetProgressCallback");
    bind(h, e.DiscPrintSession_PrintDisc, "LS_DiscPrintSession_PrintDisc");
    bind(h, e.DiscPrintSession_Destroy, "LS_DiscPrintSession_Destroy");
    return 1;
}

void LSLibrary::UnloadLightScribeLibrary()
{
    LibraryState& library = state();
    // Drops just this reference; handles still alive keep the library mapped and can destroy
    // themselves. The table is cleared as well, because its pointers could otherwise lead into
    // unmapped code.
    library.library.reset();
    library.entries = {};
}

bool LSLibrary::isLoaded()
{
    return state().library != nullptr;
}

QString LSLibrary::lastLoadError()
{
    // Text of the latest failed load. A later success does not clear it, so ask isLoaded first.
    return state().loadError;
}

void LSLibrary::setLibraryPathForTesting(const QString& path)
{
    // Takes effect at the next actual load; a library already open must be unloaded first. An
    // empty path returns to the system folders.
    state().testingPath = path;
}

// ---- calls

Handle LSLibrary::DiscPrintMgr_Create()
{
    LS_Handle manager = nullptr;
    // If this throws, hold is not reached and no destroy call is made. The other wrappers that
    // return handles work the same way.
    callRequired(entries().DiscPrintMgr_Create_ptr, &manager);
    return hold(manager, entries().DiscPrintMgr_Destroy);
}

Handle LSLibrary::DiscPrintMgr_EnumDiscPrinters(const Handle& manager)
{
    LS_Handle enumerator = nullptr;
    callRequired(entries().DiscPrintMgr_EnumDiscPrinters, manager.get(), &enumerator);
    // The enumerator's handle holds the library but not the manager it came from.
    return hold(enumerator, entries().EnumDiscPrinters_Destroy);
}

unsigned int LSLibrary::EnumDiscPrinters_Count(const Handle& enumerator)
{
    // Stays 0 when the library has no count call, so a caller's loop finds no drives instead of
    // failing.
    unsigned int count = 0;
    callOptional(entries().EnumDiscPrinters_Count, enumerator.get(), &count);
    return count;
}

Handle LSLibrary::EnumDiscPrinters_Item(const Handle& enumerator, unsigned int index)
{
    LS_Handle printer = nullptr;
    callRequired(entries().EnumDiscPrinters_Item, enumerator.get(), index, &printer);
    return hold(printer, entries().DiscPrinter_Destroy);
}

void LSLibrary::DiscPrinter_Validate(const Handle& printer)
{
    // Validity is reported by returning at all: a refusing drive throws, and a library without
    // this call passes every drive.
    callOptional(entries().DiscPrinter_Validate, printer.get());
}

QString LSLibrary::DiscPrinter_GetPrinterDisplayName(const Handle& printer)
{
    return readName(printer, entries().DiscPrinter_GetPrinterDisplayNameSize,
                    entries().DiscPrinter_GetPrinterDisplayName);
}

QString LSLibrary::DiscPrinter_GetPrinterVendorName(const Handle& printer)
{
    return readName(printer, entries().DiscPrinter_GetPrinterVendorNameSize,
                    entries().DiscPrinter_GetPrinterVendorName);
}

QString LSLibrary::DiscPrinter_GetPrinterProductName(const Handle& printer)
{
    return readName(printer, entries().DiscPrinter_GetPrinterProductNameSize,
                    entries().DiscPrinter_GetPrinterProductName);
}

void LSLibrary::DiscPrinter_CloseDriveTray(const Handle& printer)
{
    // As with the other tray calls, a missing entry leaves the tray alone and looks like success
    // to the caller.
    callOptional(entries().DiscPrinter_CloseDriveTray, printer.get());
}

void LSLibrary::DiscPrinter_OpenDriveTray(const Handle& printer)
{
    callOptional(entries().DiscPrinter_OpenDriveTray, printer.get());
}

void LSLibrary::DiscPrinter_UnlockDriveTray(const Handle& printer)
{
    callOptional(entries().DiscPrinter_UnlockDriveTray, printer.get());
}

LS_MediaRecord LSLibrary::DiscPrinter_GetCurrentMedia(const Handle& printer, int optimizationLevel)
{
    // Zeroed first, because without the entry this record is returned untouched.
    LS_MediaRecord media{};
    callOptional(entries().DiscPrinter_GetCurrentMedia, printer.get(), optimizationLevel, &media);
    return media;
}

Handle LSLibrary::DiscPrinter_OpenPrintSession(const Handle& printer)
{
    LS_Handle session = nullptr;
    callRequired(entries().DiscPrinter_OpenPrintSession, printer.get(), &session);
    // The session is destroyed with its last Handle, so the caller must hold it until PrintDisc
    // has returned.
    return hold(session, entries().DiscPrintSession_Destroy);
}

void LSLibrary::DiscPrintSession_SetProgressCallback(const Handle& session,
                                                     const LightScribe::Callbacks& callbacks)
{
    // The callbacks go by position and must keep the order of the entry's C signature. Without the
    // entry the job runs with no callbacks.
    callOptional(entries().DiscPrintSession_SetProgressCallback, session.get(), callbacks.abortLabel,
                 callbacks.prepare, callbacks.label, callbacks.finished, callbacks.estimate);
}

void LSLibrary::DiscPrintSession_PrintDisc(const Handle& session, const LightScribe::PrintRequest& request)
{
    // Required rather than optional: a library without it must throw, or a disc that was not
    // printed would pass as done.
    callRequired(entries().DiscPrintSession_PrintDisc, session.get(), request.imageType, request.labelMode,
                 request.drawOptions, request.quality, request.optimizationLevel, request.header,
                 request.headerSize, request.pixels, request.pixelBytes);
}

Handle LSLibrary::CreatePrinter(int index)
{
    // Cast to unsigned, -1 would become 4294967295. An index past the end is left to the library,
    // whose failure code throws.
    if (index < 0)
        throw LSException(LightScribe::kMissingEntry);
    const Handle manager = DiscPrintMgr_Create();
    const Handle enumerator = DiscPrintMgr_EnumDiscPrinters(manager);
    // The manager and enumerator are released on return; the printer's handle keeps only the
    // library open.
    return EnumDiscPrinters_Item(enumerator, unsigned(index));
}
