/*
 * Holds one temporary directory for the process, made by the first path call and deleted with its
 * contents by remove; a mutex guards both.
 */
#include "platform/TempFolder.h"

#include "platform/Log.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <mutex>

namespace sw::TempFolder {

namespace {
std::mutex g_mutex;
std::unique_ptr<QTemporaryDir> g_dir;
bool g_cleanupHooked = false;
} // namespace

QString path()
{
    std::lock_guard lock(g_mutex);
    if (!g_dir) {
        auto dir = std::make_unique<QTemporaryDir>(); // mkdtemp: 0700, unpredictable name
        // A failed directory is not stored, so the next call tries again.
        if (!dir->isValid()) {
            SW_LOG() << "cannot create the temporary folder:" << dir->errorString();
            return {};
        }
        g_dir = std::move(dir);
        if (!g_cleanupHooked && QCoreApplication::instance()) {
            g_cleanupHooked = true;
            QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { remove(); });
        }
        // Covers a process with no application object, or a folder made after aboutToQuit.
        std::atexit([] { remove(); });
    }
    return g_dir->path();
}

void remove()
{
    std::lock_guard lock(g_mutex);
    g_dir.reset();
}

} // namespace sw::TempFolder
