#include "foundation/CDDFile.h"

#include "platform/Log.h"

#include <QFile>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A data file larger than this is refused rather than read into memory.
constexpr qint64 kMaxDataFileSize = 16 * 1024 * 1024;

// The bytes of a regular file of at most kMaxDataFileSize, checked on the open
// descriptor (no race with a swapped path) and opened without blocking, so a
// FIFO or a device named by a document neither hangs nor floods the reader.
std::optional<QByteArray> readRegularFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        SW_LOG() << QStringLiteral("Data file %1: cannot open (%2)")
                        .arg(path, QString::fromLocal8Bit(strerror(errno)));
        return std::nullopt;
    }
    struct stat info = {};
    std::optional<QByteArray> bytes;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        SW_LOG() << QStringLiteral("Data file %1: not a regular file").arg(path);
    else if (info.st_size > kMaxDataFileSize)
        SW_LOG() << QStringLiteral("Data file %1: %2 bytes, more than %3")
                        .arg(path)
                        .arg(info.st_size)
                        .arg(kMaxDataFileSize);
    else
        bytes = QByteArray();
    while (bytes && bytes->size() <= kMaxDataFileSize) {
        char chunk[65536];
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n == 0)
            break;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            SW_LOG() << QStringLiteral("Data file %1: read error (%2)")
                            .arg(path, QString::fromLocal8Bit(strerror(errno)));
            bytes.reset();
            break;
        }
        bytes->append(chunk, n);
    }
    // A file that grew past the limit while being read is refused too.
    if (bytes && bytes->size() > kMaxDataFileSize) {
        SW_LOG() << QStringLiteral("Data file %1: grew past %2 bytes").arg(path).arg(kMaxDataFileSize);
        bytes.reset();
    }
    ::close(fd);
    return bytes;
}

} // namespace

bool CDDFile::SetFile(const CDDString& newPath)
{
    path = newPath;
    if (newPath.isEmpty())
        return false;
    const std::optional<QByteArray> bytes = readRegularFile(newPath.string());
    if (!bytes)
        return false;
    const QStringList read = splitLines(decodeText(*bytes));
    if (read.isEmpty())
        return false;
    lines = read;
    return true;
}

std::optional<CDDString> CDDFile::GetStringFromFile(unsigned int record, int fields, int column,
                                                    const CDDString& delimiter) const
{
    if (!lines || lines->isEmpty())
        return std::nullopt;
    // Unsigned on purpose: record 0 wraps to the end of the 32-bit range.
    const unsigned int index = (record - 1u) % unsigned(lines->size());
    const QString& line = lines->at(qsizetype(index));
    if (fields == 0)
        return CDDString(line);
    const QString separator = delimiter.isEmpty() ? QStringLiteral(" ") : delimiter.string();
    const QStringList pieces = line.split(separator, Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return std::nullopt;
    // A column below 1 is never stored; it takes the first piece.
    const qsizetype n = qBound(qsizetype(1), qsizetype(column), pieces.size());
    return CDDString(pieces.at(n - 1));
}

QString CDDFile::decodeText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QStringDecoder(QStringDecoder::Utf8)(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE)(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE)(bytes.mid(2));
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

QStringList CDDFile::splitLines(const QString& text)
{
    QStringList result;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != u'\r' && c != QChar(0x2028) && c != QChar(0x2029))
            continue;
        result.append(text.mid(start, i - start).trimmed());
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        result.append(text.mid(start).trimmed());
    return result;
}
