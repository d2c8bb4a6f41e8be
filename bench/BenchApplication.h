#pragma once
// Fonts need an application object; the benchmarks run without a display.

#include <QGuiApplication>

inline void ensureApplication()
{
    static int argc = 1;
    static char name[] = "sw_benchmarks";
    static char* argv[] = {name, nullptr};
    // Left to the end of the process: Qt cannot be torn down from static destructors.
    static QGuiApplication* application = nullptr;
    if (!application) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application = new QGuiApplication(argc, argv);
    }
}
