#pragma once
// A line-oriented text data file feeding a file field: one record per line,
// optionally split into columns.

#include "foundation/CDDString.h"

#include <QStringList>

#include <optional>

class CDDFile
{
public:
    CDDFile() = default;

    // Reads the whole file into lines. False (and the previous lines kept) when
    // the file cannot be read, is no regular file or is larger than 16 MiB
    // (with a log line), or holds no line; the path is taken in any case.
    bool SetFile(const CDDString& path);

    // The line of a record (1 is the first line; the records wrap around), or
    // with fields != 0 its column'th piece split at the delimiter (" " when
    // empty), empty pieces dropped, the last piece for a column beyond them.
    // Nothing without lines or pieces.
    std::optional<CDDString> GetStringFromFile(unsigned int record, int fields, int column,
                                               const CDDString& delimiter) const;

    // Decodes file bytes: a byte-order mark selects UTF-8 or UTF-16; otherwise
    // UTF-8, or Latin-1 when the bytes are not valid UTF-8.
    static QString decodeText(const QByteArray& bytes);
    // Cuts text at every line terminator (LF, CR, CRLF, U+2028, U+2029) and
    // trims each line; a terminator at the very end adds no empty line.
    static QStringList splitLines(const QString& text);

    CDDString path;
    std::optional<QStringList> lines;
};
