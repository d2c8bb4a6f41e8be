#pragma once
// The internet picture search's query for imported tracks.

#include <QVariantList>

#include <optional>

namespace sw {

// For library, folder and CD tracks the first non-empty "Artist" in quotation
// marks (doubled when there is only one record). For a Kilnery project
// (`kilnery`), the first search (`searchesRun` 0) asks for every track title
// with the disc name, joined by "OR", the second for the disc name alone.
// None when no record has the key.
std::optional<QString> prepareSearchString(const QVariantList& records, int searchesRun, bool kilnery);

} // namespace sw
