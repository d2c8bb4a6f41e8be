#pragma once
// The stop flag loading work polls between items: the environment's, which
// the loader's Stop button and the scripting stop command set.

#include <functional>

namespace sw {

using ImportStop = std::function<bool()>;

// `stop` itself, or the environment's flag when `stop` is empty.
ImportStop importStopOr(ImportStop stop);

} // namespace sw
