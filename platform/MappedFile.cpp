/*
 * Gives a file's bytes as one view, over a read-only map where possible and over a private buffer
 * otherwise. Each map kept holds a slot in a process-wide table, which the SIGBUS handler searches
 * by fault address; when the file shrinks under a map, the handler puts zero pages there and sets
 * the slot's flag, which truncated() reads. Both constructors lead to mapOrRead(), the path one
 * after its checks; it sets m_view and m_open on success, m_error on failure. The destructor frees
 * the slot before the map.
 */
#include "platform/MappedFile.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sw {

namespace {

QString systemError(const QString& path, int code)
{
    return QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(code)));
}

qsizetype pageSize()
{
    static const qsizetype page = qsizetype(::sysconf(_SC_PAGESIZE));
    return page;
}

// The maps watched for SIGBUS. The handler only reads these atomics, so it is safe
// whatever thread faults; a file that finds no free slot is read into a buffer instead.
struct Guard
{
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> truncated{false};
};
constexpr int kGuards = 64;
Guard g_guards[kGuards];
struct sigaction g_previous;

void onBusError(int signal, siginfo_t* info, void* context)
{
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (Guard& guard : g_guards) {
        const std::uintptr_t begin = guard.begin.load(std::memory_order_acquire);
        const std::uintptr_t end = guard.end.load(std::memory_order_acquire);
        // A slot being claimed or freed has end 0, so the address test skips it.
        if (begin == 0 || address < begin || address >= end)
            continue;
        // Zero pages stand in for the rest of the file; the faulting read then goes on.
        const std::uintptr_t page = address / std::uintptr_t(pageSize()) * std::uintptr_t(pageSize());
        // MAP_FIXED replaces the pages in place. With 4096-byte pages, a fault 10000 bytes into
        // the map replaces everything from byte 8192 on; earlier pages stay the file's.
        if (::mmap(reinterpret_cast<void*>(page), end - page, PROT_READ,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED)
            break;
        guard.truncated.store(true, std::memory_order_release);
        return;
    }
    // Not a watched map: what would have happened without us.
    if ((g_previous.sa_flags & SA_SIGINFO) && g_previous.sa_sigaction) {
        g_previous.sa_sigaction(signal, info, context);
    } else if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN &&
               g_previous.sa_handler) {
        g_previous.sa_handler(signal);
    } else {
        ::signal(SIGBUS, SIG_DFL); // the fault repeats on return and ends the process as before
    }
}

int watch(const void* map, qsizetype size)
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction action = {};
        action.sa_sigaction = &onBusError;
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &g_previous);
    });
    const auto begin = reinterpret_cast<std::uintptr_t>(map);
    for (int i = 0; i < kGuards; ++i) {
        // A failed exchange overwrites this with the address held in the slot, so it starts from
        // zero again for each slot.
        std::uintptr_t free = 0;
        if (g_guards[i].begin.compare_exchange_strong(free, begin, std::memory_order_acq_rel)) {
            g_guards[i].truncated.store(false, std::memory_order_relaxed);
            // Stored last: the handler skips the slot until end is set, and by then the flag left
            // by an earlier file is cleared.
            g_guards[i].end.store(begin + std::uintptr_t(size), std::memory_order_release);
            return i;
        }
    }
    return -1;
}

void unwatch(int slot)
{
    // The end goes first, so the slot stops matching before a zero begin offers it to another
    // watch().
    g_guards[slot].end.store(0, std::memory_order_release);
    g_guards[slot].begin.store(0, std::memory_order_release);
}

} // namespace

MappedFile::MappedFile(const QString& path, qint64 maxSize) : m_path(path)
{
    const QByteArray native = QFile::encodeName(path);
    // Non-blocking, so that a FIFO put where a file was expected cannot stall the open.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        m_error = systemError(path, errno);
        return;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        // The message is built before close(), which may change errno.
        m_error = systemError(path, errno);
        ::close(fd);
        return;
    }
    // Opening a folder read-only succeeds, so it has to be turned away here.
    if (S_ISDIR(info.st_mode)) {
        m_error = systemError(path, EISDIR);
        ::close(fd);
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        m_error = QStringLiteral("%1: not a regular file").arg(path);
        ::close(fd);
        return;
    }
    if (info.st_size > maxSize) {
        m_error = QStringLiteral("%1: file too large").arg(path);
        ::close(fd);
        return;
    }
    mapOrRead(fd, info.st_size, maxSize);
    ::close(fd);
}

MappedFile::MappedFile(int fd, qint64 size, const QString& path) : m_path(path)
{
    // The size is also the limit, so if the file is read instead of mapped, growth beyond it is an
    // error.
    mapOrRead(fd, size, size);
}

void MappedFile::mapOrRead(int fd, qint64 size, qint64 maxSize)
{
    // An empty map is not allowed, so size 0 goes to the read loop, which may still find bytes.
    if (size > 0) {
        void* map = ::mmap(nullptr, size_t(size), PROT_READ, MAP_PRIVATE, fd, 0);
        const int slot = map == MAP_FAILED ? -1 : watch(map, qsizetype(size));
        if (slot >= 0) {
            ::madvise(map, size_t(size), MADV_SEQUENTIAL);
            m_map = map;
            m_mapSize = qsizetype(size);
            m_guard = slot;
            m_view = QByteArrayView(static_cast<const char*>(map), m_mapSize);
            m_open = true;
            return;
        }
        // A map without a slot is given up, since a cut in the file would then raise an unhandled
        // SIGBUS.
        if (map != MAP_FAILED)
            ::munmap(map, size_t(size));
    }
    // Not mappable: read it, still bounded.
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            m_error = systemError(m_path, errno);
            return;
        }
        if (n == 0)
            break;
        // Checked before appending: with a limit of 100000, a second full chunk would make 131072
        // and is refused. The view stays empty then.
        if (m_buffer.size() + n > maxSize) {
            m_error = QStringLiteral("%1: file too large").arg(m_path);
            return;
        }
        m_buffer.append(chunk, n);
    }
    // Taken after the last append, which may move the buffer.
    m_view = m_buffer;
    m_open = true;
}

bool MappedFile::truncated() const
{
    return m_guard >= 0 && g_guards[m_guard].truncated.load(std::memory_order_acquire);
}

QString MappedFile::truncatedMessage() const
{
    return QStringLiteral("%1: the file was cut short while it was read").arg(m_path);
}

void MappedFile::releaseBefore(qsizetype offset)
{
    if (!m_map)
        return;
    // Rounded down to keep the page holding offset: with 4096-byte pages, 10000 gives 8192. This
    // also keeps m_released page-aligned, as madvise needs.
    const qsizetype end = qMin(offset, m_mapSize) / pageSize() * pageSize();
    if (end <= m_released)
        return;
    ::madvise(static_cast<char*>(m_map) + m_released, size_t(end - m_released), MADV_DONTNEED);
    m_released = end;
}

void MappedFile::releaseAll()
{
    if (m_map)
        ::madvise(m_map, size_t(m_mapSize), MADV_DONTNEED);
}

MappedFile::~MappedFile()
{
    // Unwatched first, because once unmapped the addresses may be reused, and a fault there would
    // match this slot.
    if (m_guard >= 0)
        unwatch(m_guard);
    if (m_map)
        ::munmap(m_map, size_t(m_mapSize));
}

} // namespace sw
