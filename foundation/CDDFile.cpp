/*
 * Loads a text file into memory as trimmed lines and hands out single lines or pieces of them.
 * SetFile passes the bytes through decodeText and then splitLines, and replaces the stored lines
 * only once that yields at least one. GetStringFromFile reads those stored lines and never touches
 * the disk, so it finds nothing until a SetFile has succeeded.
 */
#include "foundation/CDDFile.h"

#include "platform/Log.h"
#include "platform/RegularFile.h"

#include <QStringDecoder>

namespace {

// A data file larger than this is refused rather than read into memory.
constexpr qint64 kMaxDataFileSize = 16 * 1024 * 1024;

} // namespace

bool CDDFile::SetFile(const CDDString& newPath)
{
    // After a failed load, path names the new file while lines may still hold the previous one's
    // text.
    path = newPath;
    if (newPath.isEmpty())
        return false;
    QString reason;
    const std::optional<QByteArray> bytes =
        sw::RegularFile::read(newPath.string(), kMaxDataFileSize, nullptr, &reason);
    if (!bytes) {
        SW_LOG() << QStringLiteral("Data file %1: %2").arg(newPath.string(), reason);
        return false;
    }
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
    // With 10 lines, record 11 gives index 0, and record 0 gives 4294967295 % 10 = 5, the sixth
    // line.
    const QString& line = lines->at(qsizetype(index));
    if (fields == 0)
        return CDDString(line);
    const QString separator = delimiter.isEmpty() ? QStringLiteral(" ") : delimiter.string();
    // Dropped empty pieces shift the columns: in "a,,b" split at ",", column 2 is "b".
    const QStringList pieces = line.split(separator, Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return std::nullopt;
    // A column below 1 is never stored; it takes the first piece.
    const qsizetype n = qBound(qsizetype(1), qsizetype(column), pieces.size());
    return CDDString(pieces.at(n - 1));
}

QString CDDFile::decodeText(const QByteArray& bytes)
{
    // Text with a byte-order mark is returned without an error check, so it never falls back to
    // Latin-1.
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
        // CRLF counts as one terminator; otherwise each would add an empty line and shift later
        // record numbers.
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        result.append(text.mid(start).trimmed());
    return result;
}
