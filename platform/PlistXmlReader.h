#pragma once
// Event reader of XML property lists: a hand-written scanner over the bytes (a mapped file
// for readFile) that reports values to a PlistXmlHandler without building a tree, so that
// music and photo libraries of tens of megabytes pass in a fraction of a second.
//
// Accepts Apple's form: optional "<?xml ...?>", an optional DOCTYPE (never fetched; an
// internal subset with entity declarations is refused), "<plist>" around one value (a bare
// value is accepted too), comments, CDATA sections inside texts, the five predefined
// entities and numeric character references. Input must be UTF-8 (a BOM is skipped).
// Text is taken as written: no line-end normalisation, no whitespace trimming in strings.

#include "platform/PropertyList.h"

namespace sw {

class MappedFile;
class PlistXmlHandler;

class PlistXmlReader
{
public:
    // False on malformed input or when the handler aborts; error then says where and why.
    static bool read(QByteArrayView data, PlistXmlHandler& handler, PropertyList::Error* error = nullptr);
    static bool readFile(const QString& path, PlistXmlHandler& handler, PropertyList::Error* error = nullptr);
    // Releases the file's pages behind the scanner as it goes.
    static bool read(MappedFile& file, PlistXmlHandler& handler, PropertyList::Error* error = nullptr);
};

} // namespace sw
