#pragma once
// The property-list bytes of a document mapped rather than copied: a
// package's "doc.thread" or a flat file, under the reading rules of
// DocumentPackage (a regular file, its size capped). A large document is then
// read straight from the file's pages, into a tree read in place.

#include <QString>

#include <memory>

namespace sw {
class MappedFile;
class PlistTree;
} // namespace sw

namespace sw::DocumentPackage {

// Null with *error in words on failure; *isPackage says which form it is.
std::unique_ptr<MappedFile> mapDocumentData(const QString& path, bool* isPackage, QString* error);

struct DocumentTree
{
    // The root dictionary as ArchiveBudget::readDocumentTree gives it; null on failure.
    std::shared_ptr<const PlistTree> tree;
    bool isPackage = false;
    QString error; // in words, on failure
    // The file was read but holds no document (it was not refused for its size or limits).
    bool notADocument = false;
};
DocumentTree readDocumentTree(const QString& path);

} // namespace sw::DocumentPackage
