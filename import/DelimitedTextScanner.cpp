#include "import/DelimitedTextScanner.h"

#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace sw {

namespace {

constexpr char kQuote = '"';

// The first byte from pos on that `stops` marks, or size. Every byte it marks is `special`,
// a line feed, a carriage return or the first byte of U+0085 (C2) or of U+2028/U+2029 (E2):
// sixteen bytes are then passed at a time where the processor allows, letters of other
// scripts included.
qsizetype findStop(const uchar* bytes, qsizetype pos, qsizetype size, uchar special,
                   const std::array<bool, 256>& stops)
{
#ifdef __SSE2__
    const __m128i specials = _mm_set1_epi8(char(special));
    const __m128i lineFeeds = _mm_set1_epi8('\n');
    const __m128i returns = _mm_set1_epi8('\r');
    const __m128i nextLines = _mm_set1_epi8(char(0xC2));
    const __m128i separators = _mm_set1_epi8(char(0xE2));
    while (pos + 16 <= size) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + pos));
        const __m128i hits = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(block, specials), _mm_cmpeq_epi8(block, lineFeeds)),
            _mm_or_si128(_mm_cmpeq_epi8(block, returns),
                         _mm_or_si128(_mm_cmpeq_epi8(block, nextLines), _mm_cmpeq_epi8(block, separators))));
        const unsigned mask = unsigned(_mm_movemask_epi8(hits));
        if (mask == 0) {
            pos += 16;
            continue;
        }
        pos += std::countr_zero(mask);
        if (stops[bytes[pos]])
            return pos;
        ++pos;
    }
#else
    (void)special;
#endif
    while (pos < size && !stops[bytes[pos]])
        ++pos;
    return pos;
}

} // namespace

DelimitedTextScanner::DelimitedTextScanner(QByteArrayView text, const QString& delimiter) : m_text(text)
{
    if (!delimiter.isEmpty()) {
        const qsizetype width = delimiter.at(0).isHighSurrogate() && delimiter.size() > 1 ? 2 : 1;
        m_delimiter = delimiter.first(width).toUtf8();
        m_stops[uchar(m_delimiter[0])] = true;
        m_special = uchar(m_delimiter[0]);
    }
    for (const uchar lineEndStart : {uchar('\n'), uchar('\r'), uchar(0xC2), uchar(0xE2)})
        m_stops[lineEndStart] = m_recordStops[lineEndStart] = true;
    m_recordStops[uchar(kQuote)] = true;
    m_skims = m_delimiter.size() == 1 && !m_recordStops[uchar(m_delimiter[0])];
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
        pos = findStop(bytes, pos, size, m_special, m_stops);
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

bool DelimitedTextScanner::opensField(qsizetype start, qsizetype pos) const
{
    while (pos > start && isBlank(pos - 1))
        --pos;
    return pos == start || m_text[pos - 1] == m_delimiter[0];
}

DelimitedTextScanner::Record DelimitedTextScanner::skim(qsizetype start) const
{
    const qsizetype size = m_text.size();
    if (!m_skims || start >= size)
        return scan(start);
    const uchar* bytes = reinterpret_cast<const uchar*>(m_text.data());
    // Blank only when every field is empty: certainly not when the first field has a byte
    // of its own; the rare record that may be blank is read field by field.
    const uchar first = bytes[start];
    const bool mayBeBlank = first == uchar(m_delimiter[0]) || isBlank(start) || m_recordStops[first];
    if (mayBeBlank && first != uchar(kQuote))
        return scan(start);
    Record record;
    record.blank = false;
    qsizetype pos = start;
    for (;;) {
        pos = findStop(bytes, pos, size, uchar(kQuote), m_recordStops);
        if (pos >= size)
            break;
        if (bytes[pos] == uchar(kQuote)) {
            if (!opensField(start, pos)) {
                ++pos;
                continue;
            }
            const qsizetype closing = closingQuote(pos + 1);
            if (closing < 0) {
                // Never closed: the rest of the line as written.
                pos = lineEndFrom(pos);
                break;
            }
            // A first field of just "" may begin a blank record.
            if (pos == start && closing == start + 1)
                return scan(start);
            pos = closing + 1;
            continue;
        }
        if (isLineEnd(pos))
            break;
        ++pos;
    }
    record.next = pastLineEnd(pos);
    return record;
}

DelimitedTextScanner::Record DelimitedTextScanner::scan(qsizetype start, std::vector<Span>* fields,
                                                        QByteArray* side, bool stopAtFirstDelimiter) const
{
    Record record;
    auto textSpan = [&](qsizetype from, qsizetype to) {
        if (fields) {
            // Member by member: a whole span built aside and copied in stalls on its flag byte.
            Span& span = fields->emplace_back();
            span.offset = from;
            span.length = to - from;
        }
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
