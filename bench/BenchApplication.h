#pragma once
// The application object that fonts and widgets need; the benchmarks run without a display.

#include <QApplication>

namespace bench {

inline void ensureApplication()
{
    static int argc = 1;
    static char name[] = "sw_benchmarks";
    static char* argv[] = {name, nullptr};
    // Left to the end of the process: Qt cannot be torn down from static destructors.
    static QApplication* application = nullptr;
    if (!application) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application = new QApplication(argc, argv);
    }
}

} // namespace bench
