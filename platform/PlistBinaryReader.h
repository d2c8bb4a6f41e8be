#pragma once
// Reads binary property lists ("bplist00"), including the UID objects of keyed archives.
// Everything the file claims is checked before use: the trailer, the offset table's size
// and place, every offset and reference, lengths against the bytes that remain (no
// arithmetic wraps), reference cycles and nesting depth. Objects referenced more than once
// are decoded once and shared, so a file cannot blow up into an exponential tree.

#include "platform/PropertyList.h"

namespace sw {

class MappedFile;

class PlistBinaryReader
{
public:
    static std::optional<QVariant> read(QByteArrayView data, PropertyList::Error* error = nullptr);
    // Lets the file's pages go now and then, so that the file does not stay resident beside
    // the tree built from it.
    static std::optional<QVariant> read(MappedFile& file, PropertyList::Error* error = nullptr);
};

} // namespace sw
