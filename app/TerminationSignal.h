#pragma once
// SIGTERM and SIGINT reach the event loop as a call on the main thread (the
// handler only writes a byte), so a quit asked for by the session takes the
// application's ordinary quit path.
#include <functional>

namespace sw {

// Installs the handlers; `quit` runs on the main thread for each signal.
// Needs a running QCoreApplication.
void handleTerminationSignals(std::function<void()> quit);

} // namespace sw
