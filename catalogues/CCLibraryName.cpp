#include "catalogues/CCLibraryName.h"

#include "foundation/PictureReference.h"

namespace sw {

bool isLibraryName(const QString& name)
{
    // Any folder serves: only whether the name leaves it matters.
    return !PictureReference::libraryFile(QStringLiteral("/library"), name).isEmpty();
}

} // namespace sw
