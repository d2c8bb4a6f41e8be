/*
 * Gets the request function table through the general module loader.
 */
#include "platform/WebFetchModule.h"

#include "platform/Module.h"

namespace sw::webfetch {

const Functions* functions(QString* failure)
{
    // The cast is unchecked: the module must share this Functions layout.
    return static_cast<const Functions*>(Module::load(kLibrary, kVersion, failure));
}

} // namespace sw::webfetch
