#pragma once
// Documents as a user makes them, for the benchmarks and the loader that opens one in a
// process of its own: pages of pictures (sharing a few photo-like JPEGs of 1000 × 750
// pixels) and of texts, shapes and circle texts in turn. Deterministic.

#include "document/CCDDocument.h"

#include <QString>

#include <memory>

namespace sw::bench {

struct DocumentShape
{
    int pages = 50;
    int picturesPerPage = 1;
    int othersPerPage = 3; // texts, shapes and circle texts in turn
};

// The photos are written into folder once per process. Needs the application object.
std::unique_ptr<CCDDocument> makeDocument(const DocumentShape& shape, const QString& folder);

// The package as the program keeps writing it: written, read back and written again
// (texts made here take their fitted frames when first read). False when it cannot be.
bool writeDocumentPackage(const DocumentShape& shape, const QString& folder, const QString& path);

} // namespace sw::bench
