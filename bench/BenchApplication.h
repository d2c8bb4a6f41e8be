#pragma once
// The application object that fonts and widgets need; the benchmarks run without a display.

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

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

// A folder of the process's own, removed at exit, which also holds the
// benchmarks' settings and caches so that the user's are neither read nor written.
inline QTemporaryDir& workFolder()
{
    static QTemporaryDir folder;
    static const bool settled = [] {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.filePath(QStringLiteral("config"))));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(folder.filePath(QStringLiteral("cache"))));
        return true;
    }();
    (void)settled;
    return folder;
}

} // namespace bench
