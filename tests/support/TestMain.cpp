// Runner for a test executable: "tests_x tst_name [QTest options]" runs one
// class; with no name every registered class runs, each in a fresh environment.
#include "TestRegistry.h"

#include "platform/AppInfo.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "platform/Resources.h"
#include "platform/Strings.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

using namespace sw::test;
using namespace sw::test::detail;

namespace {

void pinFonts()
{
    const char* files[] = {"DejaVuSans.ttf",         "DejaVuSans-Bold.ttf",
                           "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf",
                           "DejaVuSerif.ttf",        "DejaVuSerif-Bold.ttf",
                           "DejaVuSerif-Italic.ttf", "DejaVuSansMono.ttf",
                           "DejaVuSansMono-Bold.ttf"};
    for (const char* name : files)
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/") +
                                          QString::fromLatin1(name));
    QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
}

// Fresh HOME, XDG folders and resource root for one test class.
std::unique_ptr<QTemporaryDir> freshEnvironment()
{
    auto home = std::make_unique<QTemporaryDir>();
    const QString root = home->path();
    for (const char* sub : {".config", ".local/share", ".cache", "runtime"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    QFile::setPermissions(root + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", root.toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (root + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CACHE_HOME", (root + QStringLiteral("/.cache")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", (root + QStringLiteral("/runtime")).toUtf8());
    qputenv("SW_RESOURCES_DIR", SW_RESOURCES_DIR);
    // No class sees the machine's print queues: the default printer's paper would set the default
    // paper and units, and any queue would take over a print panel opened to print into a file.
    // libcups asks at a socket that is not there, as on a machine without CUPS; a test that needs a
    // queue starts a daemon of its own (tests/ui/PrivateCups.h).
    qputenv("CUPS_SERVER", (root + QStringLiteral("/runtime/no-cups")).toUtf8());
    // Local time is UTC whatever the machine's zone, so that a day a test reads back (a photo
    // event named by its date) does not move with the machine.
    qputenv("TZ", "UTC");
    currentHome() = root;
    // Shared objects start afresh, so no class sees another's settings or observers.
    sw::Defaults::resetShared();
    sw::NotificationCenter::resetDefaultCenter();
    sw::Strings::reset();
    sw::Resources::setRoot({});
    for (auto& hook : resetHooks())
        hook();
    if (startUp())
        startUp()();
    return home;
}

// Runs one class or, with no name, every class, each in a folder of its own;
// home holds the folder of the class that runs.
int runClasses(int argc, char** argv, std::unique_ptr<QTemporaryDir>& home)
{
    QApplication app(argc, argv);
    sw::AppInfo::nameApplication();
    pinFonts();

    auto& entries = registry();
    if (argc > 1 && argv[1][0] != '-') {
        auto it = entries.find(QString::fromLocal8Bit(argv[1]));
        if (it == entries.end()) {
            std::fprintf(stderr, "no test named %s\n", argv[1]);
            return 2;
        }
        argv[1] = argv[0];
        return it->second.run(argc - 1, argv + 1);
    }
    int failures = 0;
    bool first = true;
    for (auto& [key, entry] : entries) {
        if (!first)
            home = freshEnvironment();
        first = false;
        failures += entry.run(argc, argv) != 0;
    }
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // The environment must be in place before Qt reads it.
    auto home = freshEnvironment();
    const int result = runClasses(argc, argv, home);
    // Windows still open save their frames as the application goes. Dropped here with
    // the store, which would otherwise write them at exit, after the folder is removed,
    // and leave a new folder behind.
    sw::Defaults::resetShared();
    return result;
}
