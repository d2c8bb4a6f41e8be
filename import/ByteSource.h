#pragma once
// Positioned reads of a file's bytes, so readers of large inputs take only the
// pieces they need (an audio file's tag, not its megabytes of sound).

#include <QByteArray>
#include <QString>

namespace sw {

class ByteSource
{
public:
    virtual ~ByteSource();

    virtual qint64 size() const = 0;
    // Up to `length` bytes from `offset` into `out`: the count read (short at the
    // end), or -1 when reading failed.
    virtual qint64 readAt(qint64 offset, char* out, qint64 length) = 0;
    // The file the bytes come from, so a reader may refer to a range of it instead
    // of keeping a copy; empty for sources with no file behind them.
    virtual QString filePath() const { return {}; }

    // The bytes of [offset, offset + length) that exist; shorter when the source
    // ends or fails first. Never allocates beyond the source's size.
    QByteArray read(qint64 offset, qint64 length);
};

} // namespace sw
