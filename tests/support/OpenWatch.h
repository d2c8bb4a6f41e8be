#pragma once
// Watches a folder for anything that opens or reads what it holds, in this
// process or any other (inotify): a test's canary files, which no picture may
// reach. Events are queued by the kernel as the open happens, so what a
// request waited for has been seen by the time it returns.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/inotify.h>
#include <unistd.h>

#include <array>

namespace sw::test {

class OpenWatch
{
public:
    explicit OpenWatch(const QString& folder)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          m_watch(m_fd < 0
                      ? -1
                      : ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_OPEN | IN_ACCESS))
    {
    }
    ~OpenWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    bool isWatching() const { return m_watch >= 0; }

    // What was opened or read since the last call ("." for the folder itself).
    QStringList touched()
    {
        QStringList names;
        alignas(inotify_event) std::array<char, 4096> buffer{};
        for (;;) {
            const ssize_t length = ::read(m_fd, buffer.data(), buffer.size());
            if (length <= 0)
                break;
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
                const QString name = event->len ? QFile::decodeName(event->name) : QStringLiteral(".");
                if (!names.contains(name))
                    names.append(name);
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return names;
    }

private:
    int m_fd;
    int m_watch;
};

// A temporary working folder holding "canary/secret.png" (and what else the
// test puts into "canary/"), watched from the start; the working folder is
// the temporary one while it lives, so that names relative to it reach the
// canary too.
class CanaryFolder
{
public:
    CanaryFolder()
        : m_made(QDir(m_folder.path()).mkpath(QStringLiteral("canary")) &&
                 QImage(8, 8, QImage::Format_RGB32).save(canaryPath(QStringLiteral("secret.png")))),
          m_before(QDir::currentPath()), m_entered(QDir::setCurrent(m_folder.path())),
          m_watch(m_folder.filePath(QStringLiteral("canary")))
    {
    }
    ~CanaryFolder() { QDir::setCurrent(m_before); }

    bool isWatching() const { return m_made && m_entered && m_watch.isWatching(); }
    QString filePath(const QString& name) const { return m_folder.filePath(name); }
    QString canaryPath(const QString& name) const
    {
        return m_folder.filePath(QStringLiteral("canary/") + name);
    }
    // A file of the canary folder, written before the watch reads its events.
    bool put(const QString& name, const QByteArray& bytes)
    {
        QFile file(canaryPath(name));
        const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        file.close();
        m_watch.touched();
        return written;
    }
    QStringList touched() { return m_watch.touched(); }

private:
    QTemporaryDir m_folder;
    bool m_made;
    QString m_before;
    bool m_entered;
    OpenWatch m_watch;
};

} // namespace sw::test
