#include "platform/WebFetchModule.h"

#include "platform/Log.h"
#include "platform/ReaderModule.h"

namespace sw::webfetch {

const Functions* functions(QString* failure)
{
    struct Loaded
    {
        const Functions* functions = nullptr;
        QString failure;
    };
    static const Loaded loaded = [] {
        Loaded result;
        result.functions =
            static_cast<const Functions*>(ReaderModule::load(kLibrary, kEntry, &result.failure));
        if (result.functions && result.functions->version != kVersion) {
            result.functions = nullptr;
            result.failure = QStringLiteral("the web request module (%1) is of another version")
                                 .arg(QString::fromLatin1(kLibrary));
        }
        if (!result.functions)
            SW_LOG() << result.failure;
        return result;
    }();
    if (failure)
        *failure = loaded.failure;
    return loaded.functions;
}

} // namespace sw::webfetch
