/*
 * Keeps one process-wide set of print settings.
 */
#include "platform/PrintInfo.h"

namespace sw {

PrintInfo& PrintInfo::shared()
{
    // Built with the struct's defaults on first call.
    static PrintInfo info;
    return info;
}

} // namespace sw
