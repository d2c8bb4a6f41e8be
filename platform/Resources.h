#pragma once
// Finds the application's installed resources: <prefix>/share/sleevewright,
// located relative to the executable (<prefix>/bin/sleevewright). The variable
// SW_RESOURCES_DIR overrides it (tests point it at the source tree's resources/).

#include <QString>

namespace sw::Resources {

// The resource root; empty when none is found.
QString root();
// <root>/<relative>; empty when the file does not exist.
QString path(const QString& relative);
// Replaces the root for the rest of the process (empty: back to the default search).
void setRoot(const QString& root);

} // namespace sw::Resources
