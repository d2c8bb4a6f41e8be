#pragma once
// Our reader modules (the PDF reader over poppler, the SVG reader over
// librsvg) are loaded by the picture helper the first time it reads a picture
// of their kind, and the web request module (over QtNetwork) by the first
// request: the libraries they bring cost every process a share of its
// start-up, and most processes never read such a picture.

class QString;

namespace sw::ReaderModule {

// The table the module's entry answers; null with the reason in *failure when
// the module cannot be loaded or has no such entry. Each module is looked for
// beside the installed binary (lib/sleevewright), or in the build tree for a
// program run from that tree; never through a search path.
const void* load(const char* library, const char* entry, QString* failure);

// Where a file of ours that is installed beside the modules is looked for:
// lib/sleevewright beside the installed binary's folder, or the build tree's
// lib/ for a program run from that tree (the picture helper lives there too).
QString path(const char* file);

} // namespace sw::ReaderModule
