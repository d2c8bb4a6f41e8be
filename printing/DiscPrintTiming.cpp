/*
 * Builds the real pause and clock for the disc jobs. The clock is system_clock, so its readings
 * follow changes to the system time.
 */
#include "printing/DiscPrintTiming.h"

#include <thread>

DiscPrintTiming DiscPrintTiming::system()
{
    DiscPrintTiming timing;
    timing.sleep = [](std::chrono::milliseconds duration) {
        if (duration.count() <= 0)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(duration);
    };
    timing.now = [] {
        return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    };
    return timing;
}
