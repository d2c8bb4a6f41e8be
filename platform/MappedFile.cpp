#include "platform/MappedFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sw {

namespace {
QString systemError(const QString& path, int code)
{
    return QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(code)));
}
} // namespace

MappedFile::MappedFile(const QString& path, qint64 maxSize)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        m_error = systemError(path, errno);
        return;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        m_error = systemError(path, errno);
        ::close(fd);
        return;
    }
    if (S_ISDIR(info.st_mode)) {
        m_error = systemError(path, EISDIR);
        ::close(fd);
        return;
    }
    if (S_ISREG(info.st_mode)) {
        if (info.st_size > maxSize) {
            m_error = QStringLiteral("%1: file too large").arg(path);
            ::close(fd);
            return;
        }
        if (info.st_size > 0) {
            void* map = ::mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (map != MAP_FAILED) {
                ::madvise(map, size_t(info.st_size), MADV_SEQUENTIAL);
                m_map = map;
                m_mapSize = qsizetype(info.st_size);
                m_view = QByteArrayView(static_cast<const char*>(map), m_mapSize);
                m_open = true;
                ::close(fd);
                return;
            }
        }
    }
    // Not mappable: read it, still bounded.
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            m_error = systemError(path, errno);
            ::close(fd);
            return;
        }
        if (n == 0)
            break;
        if (m_buffer.size() + n > maxSize) {
            m_error = QStringLiteral("%1: file too large").arg(path);
            ::close(fd);
            return;
        }
        m_buffer.append(chunk, n);
    }
    ::close(fd);
    m_view = m_buffer;
    m_open = true;
}

void MappedFile::releaseBefore(qsizetype offset)
{
    if (!m_map)
        return;
    static const qsizetype page = qsizetype(::sysconf(_SC_PAGESIZE));
    const qsizetype end = qMin(offset, m_mapSize) / page * page;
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
    if (m_map)
        ::munmap(m_map, size_t(m_mapSize));
}

} // namespace sw
