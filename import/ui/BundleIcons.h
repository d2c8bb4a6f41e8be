#pragma once
// Icons of the interface from the bundle's images.

#include <QIcon>

namespace sw {

// The bundled image of that name, read on first use; a missing one is logged
// once as the name followed by ".tif not found" and gives an empty icon.
// Main thread only.
QIcon bundleIcon(const QString& name);

} // namespace sw
