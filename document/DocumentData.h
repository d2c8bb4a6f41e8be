#pragma once
// The property-list bytes of a document mapped rather than copied: a
// package's "doc.thread" or a flat file, under the rules and limits of
// DocumentPackage::readDocumentData (which copies them out of this map). A
// large document is then read straight from the file's pages.

#include <QString>

#include <memory>

namespace sw {
class MappedFile;
}

namespace sw::DocumentPackage {

// Null with *error in words on failure; *isPackage says which form it is.
std::unique_ptr<MappedFile> mapDocumentData(const QString& path, bool* isPackage, QString* error);

} // namespace sw::DocumentPackage
