#pragma once
// Modules of ours loaded at run time: the picture helper's reader modules
// (picture/ReaderModule.h) the first time it reads a picture of their kind or
// as it is started ahead of its first picture, and the web request module
// (WebFetchModule.h) with the first request. The libraries they bring cost
// every process that records them a share of its start-up, and most processes
// never need them.
//
// Every module answers one entry, a table of functions that starts with the
// version of its interface; a module of another version is not used.

class QString;

namespace sw::Module {

// The entry each module exports: `extern "C" const void* sw_module_table()`.
constexpr const char* kEntry = "sw_module_table";

// The module's table, loaded once for the process; null with the reason in
// *failure (and the log) when it cannot be loaded, has no table or is of
// another version. Looked for by path(), never through a search path. Thread-safe.
const void* load(const char* library, int version, QString* failure);

// Where a file of ours installed beside the modules is: lib/sleevewright beside
// the installed binary's folder, or the build tree's lib/ for a program run from
// that tree (the picture helper lives there too, and finds the modules beside itself).
QString path(const char* file);

} // namespace sw::Module
