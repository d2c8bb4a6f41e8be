#include "import/DelimitedTextScanner.h"

#include <cstring>

namespace sw {

namespace {

constexpr char kQuote = '"';

} // namespace

DelimitedTextScanner::DelimitedTextScanner(QByteArrayView text, const QString& delimiter) : m_text(text)
{
    if (!delimiter.isEmpty()) {
        const qsizetype width = delimiter.at(0).isHighSurrogate() && delimiter.size() > 1 ? 2 : 1;
        m_delimiter = delimiter.first(width).toUtf8();
    }
}

int DelimitedTextScanner::lineEndLength(qsizetype pos) const
{
    const uchar c = uchar(m_text[pos]);
    if (c == '\n' || c == '\r')
        return 1;
    // U+0085, U+2028 and U+2029 end lines as well.
    if (c == 0xC2)
        return pos + 1 < m_text.size() && uchar(m_text[pos + 1]) == 0x85 ? 2 : 0;
    if (c == 0xE2 && pos + 2 < m_text.size() && uchar(m_text[pos + 1]) == 0x80) {
        const uchar last = uchar(m_text[pos + 2]);
        return last == 0xA8 || last == 0xA9 ? 3 : 0;
    }
    return 0;
}

bool DelimitedTextScanner::isDelimiter(qsizetype pos) const
{
    const qsizetype width = m_delimiter.size();
    return width > 0 && pos + width <= m_text.size() && m_text[pos] == m_delimiter[0] &&
           (width == 1 || std::memcmp(m_text.data() + pos, m_delimiter.constData(), size_t(width)) == 0);
}

bool DelimitedTextScanner::isBlank(qsizetype pos) const
{
    const char c = m_text[pos];
    return (c == ' ' || c == '\t') && !(m_delimiter.size() == 1 && m_delimiter[0] == c);
}

qsizetype DelimitedTextScanner::lineEndFrom(qsizetype pos) const
{
    while (pos < m_text.size() && !isLineEnd(pos))
        ++pos;
    return pos;
}

qsizetype DelimitedTextScanner::pastLineEnd(qsizetype pos) const
{
    if (pos >= m_text.size())
        return m_text.size();
    if (m_text[pos] == '\r' && pos + 1 < m_text.size() && m_text[pos + 1] == '\n')
        return pos + 2;
    return pos + lineEndLength(pos);
}

bool DelimitedTextScanner::readQuoted(qsizetype pos, QByteArray& side, qsizetype& insideEnd, qsizetype& next,
                                      bool& unescaped) const
{
    const qsizetype sideBefore = side.size();
    const qsizetype size = m_text.size();
    unescaped = false;
    while (pos < size) {
        qsizetype run = pos;
        while (run < size && m_text[run] != kQuote && m_text[run] != '\r')
            ++run;
        const bool closing =
            run < size && m_text[run] == kQuote && (run + 1 >= size || m_text[run + 1] != kQuote);
        if (closing && !unescaped) {
            insideEnd = run;
            next = run + 1;
            return true;
        }
        unescaped = true;
        side.append(m_text.sliced(pos, run - pos));
        pos = run;
        if (pos >= size)
            break;
        if (m_text[pos] == '\r') {
            side.append('\n');
            pos = pastLineEnd(pos);
        } else if (!closing) {
            side.append(kQuote);
            pos += 2;
        } else {
            insideEnd = -1;
            next = pos + 1;
            return true;
        }
    }
    side.truncate(sideBefore);
    return false;
}

DelimitedTextScanner::Record DelimitedTextScanner::scan(qsizetype start, std::deque<Span>& fields,
                                                        QByteArray& side, qsizetype textBase,
                                                        qsizetype sideBase, bool stopAtFirstDelimiter) const
{
    Record record;
    auto textSpan = [&](qsizetype from, qsizetype to) {
        fields.push_back({quint32(from - textBase), quint32(to - from)});
        record.blank = record.blank && to == from;
    };
    if (m_delimiter.isEmpty()) {
        const qsizetype end = lineEndFrom(start);
        textSpan(start, end);
        record.next = pastLineEnd(end);
        return record;
    }
    const qsizetype size = m_text.size();
    qsizetype pos = start;
    for (;;) {
        qsizetype first = pos;
        while (first < size && isBlank(first))
            ++first;
        qsizetype insideStart = -1;
        qsizetype insideEnd = -1;
        const qsizetype sideStart = side.size();
        bool unescaped = false;
        if (first < size && m_text[first] == kQuote) {
            qsizetype next = 0;
            if (!readQuoted(first + 1, side, insideEnd, next, unescaped)) {
                const qsizetype end = lineEndFrom(pos);
                textSpan(pos, end);
                record.next = pastLineEnd(end);
                return record;
            }
            insideStart = first + 1;
            pos = next;
        }
        qsizetype end = pos;
        while (end < size && !isDelimiter(end) && !isLineEnd(end))
            ++end;

        if (insideStart < 0 || (!unescaped && end == pos)) {
            textSpan(insideStart < 0 ? pos : insideStart, insideStart < 0 ? end : insideEnd);
        } else if (!unescaped && insideEnd == insideStart) {
            textSpan(pos, end);
        } else {
            // The field reads differently from how it stands: inside and tail joined.
            if (!unescaped)
                side.append(m_text.sliced(insideStart, insideEnd - insideStart));
            side.append(m_text.sliced(pos, end - pos));
            const qsizetype length = side.size() - sideStart;
            fields.push_back({quint32(sideStart - sideBase), quint32(length) | kUnescaped});
            record.blank = record.blank && length == 0;
        }

        if (end < size && isDelimiter(end)) {
            if (record.firstDelimiter < 0)
                record.firstDelimiter = end;
            if (stopAtFirstDelimiter)
                return record;
            pos = end + m_delimiter.size();
            continue;
        }
        record.next = pastLineEnd(end);
        return record;
    }
}

} // namespace sw
