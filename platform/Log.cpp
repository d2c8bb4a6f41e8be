#include "platform/Log.h"

#include <atomic>

// Debug messages only when asked for.
Q_LOGGING_CATEGORY(swLog, "sleevewright", QtInfoMsg)

namespace sw::Log {

namespace {
std::atomic<bool> g_debugMode{false};
}

bool debugMode()
{
    return g_debugMode.load(std::memory_order_relaxed);
}

void setDebugMode(bool on)
{
    g_debugMode.store(on, std::memory_order_relaxed);
}

} // namespace sw::Log
