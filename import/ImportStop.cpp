/*
 * Supplies a stop test for loading work; the fallback reads the environment's flag anew at each
 * call.
 */
#include "import/ImportStop.h"

#include "foundation/CAEnvironment.h"

namespace sw {

ImportStop importStopOr(ImportStop stop)
{
    if (stop)
        return stop;
    return [] { return CAEnvironment::sharedEnvironment().isTerminateScriptExecutionFlag(); };
}

} // namespace sw
