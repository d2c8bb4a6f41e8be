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
        m_stops[uchar(m_delimiter[0])] = true;
    }
    for (const uchar lineEndStart : {uchar('\n'), uchar('\r'), uchar(0xC2), uchar(0xE2)})
        m_stops[lineEndStart] = true;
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

qsizetype DelimitedTextScanner::fieldEnd(qsizetype pos) const
{
    const uchar* bytes = reinterpret_cast<const uchar*>(m_text.data());
    const qsizetype size = m_text.size();
    for (;; ++pos) {
        while (pos < size && !m_stops[bytes[pos]])
            ++pos;
        if (pos >= size || isDelimiter(pos) || isLineEnd(pos))
            return pos;
    }
}

qsizetype DelimitedTextScanner::pastLineEnd(qsizetype pos) const
{
    if (pos >= m_text.size())
        return m_text.size();
    if (m_text[pos] == '\r' && pos + 1 < m_text.size() && m_text[pos + 1] == '\n')
        return pos + 2;
    return pos + lineEndLength(pos);
}

// Inside quotes "" is one quote and each quote of a run pairs with the next, so
// a quote closes the field exactly when it ends a run of an odd number of
// quotes, counted from pos for the run pos stands in.
bool DelimitedTextScanner::closes(qsizetype pos) const
{
    const qsizetype size = m_text.size();
    qsizetype runEnd = pos;
    while (runEnd < size && m_text[runEnd] == kQuote)
        ++runEnd;
    if ((runEnd - pos) % 2 == 1)
        return true;
    if (m_lastOddRun == -2) {
        m_lastOddRun = -1;
        const char* text = m_text.data();
        qsizetype end = size;
        while (const void* found = memrchr(text, kQuote, size_t(end))) {
            const qsizetype last = static_cast<const char*>(found) - text;
            qsizetype first = last;
            while (first > 0 && text[first - 1] == kQuote)
                --first;
            if ((last + 1 - first) % 2 == 1) {
                m_lastOddRun = first;
                break;
            }
            end = first;
        }
    }
    return m_lastOddRun >= runEnd;
}

qsizetype DelimitedTextScanner::closingQuote(qsizetype pos) const
{
    if (!closes(pos))
        return -1;
    const char* text = m_text.data();
    const qsizetype size = m_text.size();
    for (;;) {
        const qsizetype quote =
            static_cast<const char*>(std::memchr(text + pos, kQuote, size_t(size - pos))) - text;
        if (quote + 1 >= size || text[quote + 1] != kQuote)
            return quote;
        pos = quote + 2;
    }
}

void DelimitedTextScanner::appendUnescaped(QByteArray& side, QByteArrayView inside)
{
    qsizetype pos = 0;
    while (pos < inside.size()) {
        qsizetype run = pos;
        while (run < inside.size() && inside[run] != kQuote && inside[run] != '\r')
            ++run;
        side.append(inside.sliced(pos, run - pos));
        if (run >= inside.size())
            break;
        if (inside[run] == '\r') {
            side.append('\n');
            pos = run + (run + 1 < inside.size() && inside[run + 1] == '\n' ? 2 : 1);
        } else {
            side.append(kQuote);
            pos = run + 2;
        }
    }
}

DelimitedTextScanner::Record DelimitedTextScanner::scan(qsizetype start, std::vector<Span>* fields,
                                                        QByteArray* side, bool stopAtFirstDelimiter) const
{
    Record record;
    auto textSpan = [&](qsizetype from, qsizetype to) {
        if (fields)
            fields->push_back({from, to - from, false});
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
        qsizetype end = 0;
        if (first < size && m_text[first] == kQuote) {
            const qsizetype insideStart = first + 1;
            const qsizetype insideEnd = closingQuote(insideStart);
            if (insideEnd < 0) {
                // Never closed: the rest of the line as written.
                end = lineEndFrom(pos);
                textSpan(pos, end);
                record.next = pastLineEnd(end);
                return record;
            }
            pos = insideEnd + 1;
            end = fieldEnd(pos);
            const QByteArrayView inside = m_text.sliced(insideStart, insideEnd - insideStart);
            if (!fields) {
                record.blank = record.blank && inside.isEmpty() && end == pos;
            } else if (inside.contains(kQuote) || inside.contains('\r') || (!inside.isEmpty() && end > pos)) {
                // The field reads differently from how it stands: inside and tail joined.
                const qsizetype sideStart = side->size();
                appendUnescaped(*side, inside);
                side->append(m_text.sliced(pos, end - pos));
                fields->push_back({sideStart, side->size() - sideStart, true});
                record.blank = false;
            } else {
                textSpan(inside.isEmpty() ? pos : insideStart, inside.isEmpty() ? end : insideEnd);
            }
        } else {
            end = fieldEnd(pos);
            textSpan(pos, end);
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
