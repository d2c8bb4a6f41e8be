#pragma once
// The coders of the archive's colour, font, rich-text, text and picture forms
// (CDDArchive::FormCoders) in the platform's keyed-archive and RTFD formats.
// CDDArchive installs them when its coder table is first used.

#include "foundation/CDDArchive.h"

namespace ArchiveFormCoders {

// The standard coders; slots whose value type is not built yet stay empty.
CDDArchive::FormCoders standard();

} // namespace ArchiveFormCoders
