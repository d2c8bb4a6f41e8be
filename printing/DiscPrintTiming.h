#pragma once
// The clock and the pauses of the disc print jobs, replaceable so that tests
// run the jobs without waiting.

#include <chrono>
#include <functional>

struct DiscPrintTiming
{
    // Sleeps; a zero duration only yields.
    std::function<void(std::chrono::milliseconds)> sleep;
    // Seconds since the epoch.
    std::function<double()> now;

    static DiscPrintTiming system();
};
