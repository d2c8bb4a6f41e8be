#pragma once
// The named pasteboard types of drags and copies, and the MIME name each
// travels under in QMimeData: "application/x-sleevewright." followed by the
// name without its spaces.

#include <QString>

namespace sw::PasteboardTypes {

// Catalogues: a picture reference string.
inline const QString NamedImage = QStringLiteral("Named Image PasteBoard Type");
// Import: the file or record a dragged value comes from.
inline const QString DataReference = QStringLiteral("Data Reference PasteBoard Type");

// The MIME name of a named type (any name, listed above or not).
QString mimeType(const QString& pasteboardType);

} // namespace sw::PasteboardTypes
