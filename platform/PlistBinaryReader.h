#pragma once
// Reads binary property lists ("bplist00"), including the UID objects of keyed archives.
// Everything the file claims is checked before use: the trailer, the offset table's size
// and place, every offset and reference, lengths against the bytes that remain (no
// arithmetic wraps), reference cycles and nesting depth. Objects referenced more than once
// are decoded once and shared, so a file cannot blow up into an exponential tree.

#include "platform/PropertyList.h"

namespace sw {

class PlistBinaryReader
{
public:
    static std::optional<QVariant> read(QByteArrayView data, PropertyList::Error* error = nullptr);
};

} // namespace sw
