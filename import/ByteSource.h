#pragma once
// Positioned reads of a file's bytes, so readers of large inputs take only the
// pieces they need (an audio file's tag, not its megabytes of sound).

#include "import/ImportStop.h"

#include <QByteArray>
#include <QString>

#include <algorithm>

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

// Another source that stops reading once `budget` bytes were asked for, so a
// hostile header cannot make a reader take a whole file.
class BudgetedByteSource : public ByteSource
{
public:
    BudgetedByteSource(ByteSource& source, qint64 budget) : m_source(source), m_budget(budget) {}
    qint64 size() const override { return m_source.size(); }
    qint64 readAt(qint64 offset, char* out, qint64 length) override
    {
        length = std::min(length, m_budget);
        if (length <= 0)
            return 0;
        m_budget -= length;
        return m_source.readAt(offset, out, length);
    }
    QString filePath() const override { return m_source.filePath(); }

private:
    ByteSource& m_source;
    qint64 m_budget;
};

// Another source that reads nothing once `stop` answers true (an empty
// `stop` never does), so that a count through a long file ends when the user
// stops, not at the file's end.
class StoppableByteSource : public ByteSource
{
public:
    StoppableByteSource(ByteSource& source, const ImportStop& stop) : m_source(source), m_stop(stop) {}
    qint64 size() const override { return m_source.size(); }
    qint64 readAt(qint64 offset, char* out, qint64 length) override
    {
        return m_stop && m_stop() ? -1 : m_source.readAt(offset, out, length);
    }
    QString filePath() const override { return m_source.filePath(); }

private:
    ByteSource& m_source;
    const ImportStop& m_stop;
};

} // namespace sw
