#pragma once
// Whether a name read from a content index may stand for a picture of the
// library it indexes: a relative path that stays inside the library's folder.

#include <QString>

namespace sw {

bool isLibraryName(const QString& name);

} // namespace sw
