#include "import/CCDDelimitedText.h"

#include "foundation/TextEncodings.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace sw {

namespace {

// A field of row 0 that contains one of these (ignoring case) makes it a header row.
constexpr std::array<const char*, 27> kHeaderTexts{
    "Name",       "Artist",       "Composer",   "Album",        "Grouping",    "Genre",      "Size",
    "Time",       "Disc Number",  "Disc Count", "Track Number", "Track Count", "Year",       "Date Modified",
    "Date Added", "Date Created", "Bit Rate",   "Sample Rate",  "Volume",      "Adjustment", "Kind",
    "Equalizer",  "Comments",     "Play Count", "Last Played",  "My Rating",   "Location"};

// The rows read before the row table is sized from how long they were.
constexpr std::size_t kSampleRows = 1024;

const QStringList kCandidates{QStringLiteral("\t"), QStringLiteral(","), QStringLiteral(";")};

using Span = DelimitedTextScanner::Span;

// Where a run of ASCII from pos ends: sixteen bytes at a time where the processor allows.
qsizetype asciiEnd(const uchar* bytes, qsizetype pos, qsizetype size)
{
#ifdef __SSE2__
    for (; pos + 16 <= size; pos += 16) {
        const unsigned mask =
            unsigned(_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + pos))));
        if (mask != 0)
            return pos + std::countr_zero(mask);
    }
#endif
    while (pos < size && bytes[pos] < 0x80)
        ++pos;
    return pos;
}

bool isContinuation(uchar c)
{
    return (c & 0xC0) == 0x80;
}

// What a byte tells of the character of several bytes it starts: how many bytes it takes (0 when
// it starts none); the range of its second byte, which rules out overlong forms, surrogates and
// code points past U+10FFFF; and, over the character's first four bytes read as a little-endian
// word, the bits that mark its third and fourth bytes as continuations.
struct Lead
{
    quint32 tail = 0;
    uchar width = 0;
    uchar low = 0;
    uchar span = 0; // the highest second byte less the lowest
};

constexpr std::array<Lead, 256> kLeads = [] {
    std::array<Lead, 256> leads{};
    for (int c = 0xC2; c <= 0xF4; ++c) {
        const uchar width = c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        const uchar low = c == 0xE0 ? 0xA0 : c == 0xF0 ? 0x90 : 0x80;
        const uchar high = c == 0xED ? 0x9F : c == 0xF4 ? 0x8F : 0xBF;
        const quint32 tail = width == 2 ? 0 : width == 3 ? 0x00C00000 : 0xC0C00000;
        leads[std::size_t(c)] = {tail, width, low, uchar(high - low)};
    }
    return leads;
}();

// Four bytes from pos as a little-endian word, zeros past the end.
quint32 wordAt(const uchar* bytes, qsizetype pos, qsizetype size)
{
    if (pos + 4 <= size)
        return qFromLittleEndian<quint32>(bytes + pos);
    quint32 word = 0;
    for (qsizetype at = pos; at < size; ++at)
        word |= quint32(bytes[at]) << (8 * (at - pos));
    return word;
}

// Whether the word starts with a whole, well-formed character of several bytes. The zeros past
// the end continue none.
bool isCharacter(quint32 word, const Lead& lead)
{
    return lead.width != 0 && uchar((word >> 8) - lead.low) <= lead.span &&
           ((word ^ 0x80808080) & lead.tail) == 0;
}

// What validUtf8Length() answers for bytes that are not UTF-8 through to their end: checked
// character by character, to find a last character that the end cuts.
std::optional<qsizetype> cutUtf8Length(QByteArrayView text)
{
    const uchar* bytes = reinterpret_cast<const uchar*>(text.data());
    const qsizetype size = text.size();
    qsizetype pos = 0;
    for (;;) {
        pos = asciiEnd(bytes, pos, size);
        if (pos >= size)
            return size;
        // A run of characters of several bytes, up to an ASCII byte.
        do {
            const Lead& lead = kLeads[bytes[pos]];
            if (isCharacter(wordAt(bytes, pos, size), lead)) {
                pos += lead.width;
                continue;
            }
            if (lead.width == 0 || pos + lead.width <= size)
                return std::nullopt;
            for (qsizetype at = pos + 1; at < size; ++at)
                if (!isContinuation(bytes[at]))
                    return std::nullopt;
            return pos;
        } while (pos < size && bytes[pos] >= 0x80);
    }
}

// UTF-8 read a byte at a time by a machine whose states are bit offsets into a word per byte:
// the next state is that word shifted right by the state, its low six bits. No branch depends on
// the bytes, so that text mixing scripts costs no mispredicted jumps.
enum Utf8State : quint64 {
    kInvalid = 0,
    kAccept = 6,
    kOneMore = 12, // any continuation, then accept
    kTwoMore = 18,
    kThreeMore = 24,
    kAfterE0 = 30, // A0-BF: no overlong form
    kAfterED = 36, // 80-9F: no surrogate
    kAfterF0 = 42, // 90-BF: no overlong form
    kAfterF4 = 48, // 80-8F: nothing past U+10FFFF
};

constexpr std::array<quint64, 256> kUtf8Steps = [] {
    std::array<quint64, 256> steps{};
    for (int c = 0; c < 256; ++c) {
        const auto to = [&](quint64 from, quint64 next) { steps[std::size_t(c)] |= next << from; };
        const bool continuation = c >= 0x80 && c <= 0xBF;
        if (c < 0x80)
            to(kAccept, kAccept);
        if (continuation) {
            to(kOneMore, kAccept);
            to(kTwoMore, kOneMore);
            to(kThreeMore, kTwoMore);
            to(kAfterE0, c >= 0xA0 ? kOneMore : kInvalid);
            to(kAfterED, c <= 0x9F ? kOneMore : kInvalid);
            to(kAfterF0, c >= 0x90 ? kTwoMore : kInvalid);
            to(kAfterF4, c <= 0x8F ? kTwoMore : kInvalid);
        }
        if (c >= 0xC2 && c <= 0xDF)
            to(kAccept, kOneMore);
        if (c >= 0xE0 && c <= 0xEF)
            to(kAccept, c == 0xE0 ? kAfterE0 : c == 0xED ? kAfterED : kTwoMore);
        if (c >= 0xF0 && c <= 0xF4)
            to(kAccept, c == 0xF0 ? kAfterF0 : c == 0xF4 ? kAfterF4 : kThreeMore);
    }
    return steps;
}();

quint64 nextState(quint64 state, uchar c)
{
    return (kUtf8Steps[c] >> (state & 63)) & 63;
}

// Whether 16 bytes from pos are all ASCII.
bool asciiBlock(const uchar* bytes, qsizetype pos)
{
#ifdef __SSE2__
    return _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + pos))) == 0;
#else
    quint64 words[2];
    std::memcpy(words, bytes + pos, sizeof words);
    return ((words[0] | words[1]) & 0x8080808080808080ULL) == 0;
#endif
}

// The length of bytes that read as UTF-8 as the platform's decoder reads them, a last character
// cut by the end left out; none when they are no UTF-8. Overlong forms, surrogates and code points
// past U+10FFFF are no UTF-8; a cut last character is left out when the bytes it has continue it,
// whatever they would have made.
std::optional<qsizetype> validUtf8Length(QByteArrayView text)
{
    const uchar* bytes = reinterpret_cast<const uchar*>(text.data());
    const qsizetype size = text.size();
    quint64 state = kAccept;
    qsizetype pos = 0;
    for (; pos + 16 <= size && state != kInvalid; pos += 16) {
        if (state == kAccept && asciiBlock(bytes, pos))
            continue;
        for (int k = 0; k < 16; ++k)
            state = nextState(state, bytes[pos + k]);
    }
    for (; pos < size; ++pos)
        state = nextState(state, bytes[pos]);
    return state == kAccept ? std::optional<qsizetype>(size) : cutUtf8Length(text);
}

// Widens the run of ASCII from pos to dst and returns where it ends: sixteen, then eight bytes
// at a time where the processor allows. The units stored fit: dst is never further into its
// string than pos into the bytes.
qsizetype widenAscii(const uchar* bytes, qsizetype pos, qsizetype size, char16_t*& dst)
{
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    for (; pos + 16 <= size; pos += 16, dst += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + pos));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_unpacklo_epi8(block, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 8), _mm_unpackhi_epi8(block, zero));
        if (const unsigned mask = unsigned(_mm_movemask_epi8(block)); mask != 0) {
            const int ascii = std::countr_zero(mask);
            dst += ascii;
            return pos + ascii;
        }
    }
    if (pos + 8 <= size) {
        const __m128i block = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes + pos));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_unpacklo_epi8(block, zero));
        const unsigned mask = unsigned(_mm_movemask_epi8(block));
        const int ascii = mask != 0 ? std::countr_zero(mask) : 8;
        dst += ascii;
        pos += ascii;
        if (mask != 0)
            return pos;
    }
#endif
    for (; pos < size && bytes[pos] < 0x80; ++pos)
        *dst++ = bytes[pos];
    return pos;
}

// The UTF-16 of UTF-8 bytes, written straight into the string: ASCII sixteen bytes at a time,
// other characters one by one. Reads bytes that are no UTF-8 as the platform's decoder does, one
// U+FFFD a byte that starts no whole character, except that a leading U+FEFF stays text.
QString utf8Text(QByteArrayView text)
{
    if (text.isEmpty())
        return QString::fromUtf8(text);
    // A byte never makes more than one UTF-16 unit.
    QString out(text.size(), Qt::Uninitialized);
    char16_t* const begin = reinterpret_cast<char16_t*>(out.data());
    char16_t* dst = begin;
    const uchar* bytes = reinterpret_cast<const uchar*>(text.data());
    const qsizetype size = text.size();
    qsizetype pos = 0;
    while (pos < size) {
        pos = widenAscii(bytes, pos, size, dst);
        // A run of characters of several bytes, up to an ASCII byte.
        while (pos < size && bytes[pos] >= 0x80) {
            const quint32 word = wordAt(bytes, pos, size);
            const Lead& lead = kLeads[word & 0xFF];
            if (!isCharacter(word, lead)) {
                *dst++ = u'\uFFFD';
                ++pos;
                continue;
            }
            pos += lead.width;
            const quint32 second = (word >> 8) & 0x3F;
            const quint32 third = (word >> 16) & 0x3F;
            if (lead.width == 2) {
                *dst++ = char16_t((word & 0x1F) << 6 | second);
            } else if (lead.width == 3) {
                *dst++ = char16_t((word & 0x0F) << 12 | second << 6 | third);
            } else {
                const char32_t code = (word & 0x07) << 18 | second << 12 | third << 6 | ((word >> 24) & 0x3F);
                *dst++ = QChar::highSurrogate(code);
                *dst++ = QChar::lowSurrogate(code);
            }
        }
    }
    if (dst - begin != size)
        out.truncate(dst - begin);
    return out;
}

QString delimiterText(const std::optional<QString>& delimiter)
{
    return delimiter ? *delimiter : QString();
}

// The parser's text is UTF-8.
QString spanText(const QByteArray& text, const QByteArray& side, const Span& span)
{
    return utf8Text(QByteArrayView((span.side ? side : text).constData() + span.offset, span.length));
}

// The candidate whose first character separates fields earliest in the record at start.
QString detectDelimiter(QByteArrayView text, qsizetype start, const QStringList& candidates)
{
    qsizetype best = text.size();
    QString chosen = QLatin1String("");
    for (const QString& candidate : candidates) {
        if (candidate.isEmpty())
            continue;
        const DelimitedTextScanner scanner(text, candidate);
        const qsizetype first = scanner.scan(start, nullptr, nullptr, true).firstDelimiter;
        if (first >= 0 && first < best) {
            best = first;
            chosen = candidate;
        }
    }
    return chosen;
}

QByteArray latin1ToUtf8(QByteArrayView bytes)
{
    QByteArray out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const char c : bytes) {
        const uchar u = uchar(c);
        if (u < 0x80) {
            out.append(c);
        } else {
            out.append(char(0xC0 | (u >> 6)));
            out.append(char(0x80 | (u & 0x3F)));
        }
    }
    return out;
}

// A byte-order mark that decoding left: U+FEFF, or a UTF-16 mark read as Latin-1.
qsizetype byteOrderMarkLength(QByteArrayView text)
{
    for (const char* mark : {"\xEF\xBB\xBF", "\xC3\xBE\xC3\xBF", "\xC3\xBF\xC3\xBE"})
        if (text.startsWith(QByteArrayView(mark)))
            return QByteArrayView(mark).size();
    return 0;
}

bool startsWithUtf16Mark(const QByteArray& data)
{
    return data.startsWith("\xFE\xFF") || data.startsWith("\xFF\xFE");
}

} // namespace

std::unique_ptr<CCDDelimitedText> CCDDelimitedText::initWithData(const QByteArray& data)
{
    if (data.isNull())
        return nullptr;
    return std::make_unique<CCDDelimitedText>(data);
}

CCDDelimitedText::CCDDelimitedText(const QByteArray& data) : m_data(data)
{
    m_encoding = startsWithUtf16Mark(m_data) ? kUtf16 : kUtf8;
    if (!reloadData()) {
        m_encoding = kLatin1;
        reloadData();
    }
    parseHeader();
}

void CCDDelimitedText::setEncoding(quint32 encoding)
{
    m_encoding = encoding;
    reloadData();
    parseHeader();
}

void CCDDelimitedText::setDelimiter(const std::optional<QString>& delimiter)
{
    if (delimiter == m_delimiter)
        return;
    m_delimiter = delimiter;
    reloadData();
    parseHeader();
}

void CCDDelimitedText::setHasHeader(bool hasHeader)
{
    // No header detection first: the names and the flag set here replace all it would set.
    if (!m_rows.empty())
        m_fieldsName = hasHeader ? rowFields(0) : numberedNames(fieldCount(0));
    m_hasHeader = hasHeader;
}

int CCDDelimitedText::recordsCount() const
{
    const qsizetype rows = rowCount();
    return int(m_hasHeader && rows > 0 ? rows - 1 : rows);
}

std::optional<QString> CCDDelimitedText::dataForLine(unsigned record, unsigned field) const
{
    const qsizetype row = qsizetype(record) + (m_hasHeader ? 1 : 0);
    if (row >= rowCount() || qsizetype(field) >= fieldCount(row))
        return std::nullopt;
    return this->field(row, qsizetype(field));
}

QStringList CCDDelimitedText::divideString(const QString& line, const std::optional<QString>& delimiter)
{
    const QByteArray text = line.toUtf8();
    std::vector<Span> spans;
    QByteArray side;
    DelimitedTextScanner(text, delimiterText(delimiter)).scan(0, &spans, &side);
    QStringList fields;
    fields.reserve(qsizetype(spans.size()));
    for (const Span& span : spans)
        fields.append(spanText(text, side, span));
    return fields;
}

QString CCDDelimitedText::determineDelimiter(const QString& line, const QStringList& delimiterList)
{
    m_delimiter = detectDelimiter(line.toUtf8(), 0, delimiterList);
    return *m_delimiter;
}

bool CCDDelimitedText::decodeData()
{
    m_text.clear();
    m_textStart = 0;
    if (m_encoding == kUtf8) {
        const std::optional<qsizetype> length = validUtf8Length(m_data);
        if (!length)
            return false;
        m_text = *length == m_data.size() ? m_data : m_data.first(*length);
        // The decoder drops one leading byte-order mark.
        if (m_text.startsWith("\xEF\xBB\xBF"))
            m_textStart = 3;
    } else if (m_encoding == kLatin1) {
        m_text = latin1ToUtf8(m_data);
    } else {
        const std::optional<QString> decoded = TextEncodings::decode(m_data, int(m_encoding));
        if (!decoded)
            return false;
        m_text = decoded->toUtf8();
    }
    m_textStart += byteOrderMarkLength(QByteArrayView(m_text).sliced(m_textStart));
    // Rows are held as 32-bit offsets; 2 GiB is far beyond what is imported.
    if (m_text.size() >= qsizetype(1) << 31) {
        m_text.clear();
        return false;
    }
    return true;
}

bool CCDDelimitedText::reloadData()
{
    m_rows.clear();
    m_scanner.reset();
    m_rowFields = RowFields();
    m_fieldsName.clear();
    m_hasHeader = false;
    if (!decodeData())
        return false;

    const QByteArrayView text(m_text);
    const DelimitedTextScanner lines(text, QString());
    qsizetype pos = m_textStart;
    while (pos < text.size()) {
        if (lines.isLineEnd(pos)) {
            pos = lines.pastLineEnd(pos);
            continue;
        }
        if (!m_scanner) {
            if (!m_delimiter)
                m_delimiter = detectDelimiter(text, pos, kCandidates);
            m_scanner.emplace(text, *m_delimiter);
        }
        const DelimitedTextScanner::Record record = m_scanner->skim(pos);
        if (!record.blank) {
            m_rows.push_back(quint32(pos));
            if (m_rows.size() == kSampleRows) {
                // The table then grows about once instead of through copies at every doubling.
                const double perRow = double(std::max<qsizetype>(pos - m_textStart, 1)) / kSampleRows;
                m_rows.reserve(std::size_t(double(text.size() - pos) / perRow * 1.25) + kSampleRows);
            }
        }
        pos = record.next;
    }
    return true;
}

bool CCDDelimitedText::parseHeader()
{
    if (m_rows.empty())
        return false;
    const QStringList row = rowFields(0);
    m_fieldsName = row;
    const bool header = std::any_of(row.cbegin(), row.cend(), [](const QString& field) {
        return std::any_of(kHeaderTexts.cbegin(), kHeaderTexts.cend(), [&field](const char* text) {
            return field.contains(QLatin1String(text), Qt::CaseInsensitive);
        });
    });
    if (header)
        m_hasHeader = true;
    else if (!m_hasHeader)
        m_fieldsName = numberedNames(row.size());
    return m_hasHeader;
}

const CCDDelimitedText::RowFields& CCDDelimitedText::fieldsOf(qsizetype row) const
{
    if (m_rowFields.row != row) {
        m_rowFields.row = row;
        m_rowFields.fields.clear();
        m_rowFields.side.clear();
        m_scanner->scan(m_rows[std::size_t(row)], &m_rowFields.fields, &m_rowFields.side);
    }
    return m_rowFields;
}

QString CCDDelimitedText::field(qsizetype row, qsizetype index) const
{
    const RowFields& at = fieldsOf(row);
    return spanText(m_text, at.side, at.fields[std::size_t(index)]);
}

QStringList CCDDelimitedText::rowFields(qsizetype row) const
{
    QStringList fields;
    const qsizetype count = fieldCount(row);
    fields.reserve(count);
    for (qsizetype k = 0; k < count; ++k)
        fields.append(field(row, k));
    return fields;
}

QStringList CCDDelimitedText::numberedNames(qsizetype count)
{
    QStringList names;
    names.reserve(count);
    for (qsizetype i = 1; i <= count; ++i)
        names.append(QStringLiteral("Field %1").arg(i));
    return names;
}

} // namespace sw
