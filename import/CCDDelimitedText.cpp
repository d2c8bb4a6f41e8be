#include "import/CCDDelimitedText.h"

#include "foundation/TextEncodings.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstring>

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

QString delimiterText(const std::optional<QString>& delimiter)
{
    return delimiter ? *delimiter : QString();
}

// The bytes are valid UTF-8. A U+FEFF that starts a field is text, not a
// byte-order mark to drop as fromUtf8 does.
QString spanText(const QByteArray& text, const QByteArray& side, const Span& span)
{
    QByteArrayView bytes((span.side ? side : text).constData() + span.offset, span.length);
    // Most fields are ASCII: widened directly, without the decoder's general path.
    if (!bytes.isEmpty() && std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    const QByteArrayView mark("\xEF\xBB\xBF");
    qsizetype marks = 0;
    for (; !bytes.isEmpty() && bytes.front() == mark.front() && bytes.startsWith(mark); ++marks)
        bytes = bytes.sliced(mark.size());
    if (marks == 0)
        return QString::fromUtf8(bytes);
    return QString(marks, QChar(0xFEFF)) + QString::fromUtf8(bytes);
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

// The length of bytes that the decoder takes as UTF-8, an incomplete last
// character left out; none when they are no UTF-8. Decoded a piece at a time so
// that no copy of the whole text is made.
bool isAscii(QByteArrayView bytes)
{
    quint64 any = 0;
    qsizetype at = 0;
    for (; at + 32 <= bytes.size(); at += 32) {
        quint64 words[4];
        std::memcpy(words, bytes.data() + at, sizeof words);
        any |= words[0] | words[1] | words[2] | words[3];
    }
    for (; at < bytes.size(); ++at)
        any |= uchar(bytes[at]);
    return (any & 0x8080808080808080ULL) == 0;
}

// Whether the bytes are UTF-8 as isValidUtf8() tells, ASCII pieces passed a word at a time.
// Pieces end before a character's first byte, so that none is cut in two.
bool isValidUtf8(QByteArrayView bytes)
{
    constexpr qsizetype kPiece = qsizetype(1) << 16;
    qsizetype at = 0;
    while (at < bytes.size()) {
        qsizetype end = std::min(at + kPiece, bytes.size());
        for (int back = 0;
             back < 3 && end < bytes.size() && end > at + 1 && (uchar(bytes[end]) & 0xC0) == 0x80; ++back)
            --end;
        const QByteArrayView piece = bytes.sliced(at, end - at);
        if (!isAscii(piece) && !piece.isValidUtf8())
            return false;
        at = end;
    }
    return true;
}

std::optional<qsizetype> validUtf8Length(QByteArrayView bytes)
{
    // Checked at once, without decoding, for the usual text; decoded only to
    // find an unfinished last character or to fail.
    if (isValidUtf8(bytes))
        return bytes.size();
    constexpr qsizetype kPiece = qsizetype(1) << 20;
    QStringDecoder decoder(QStringConverter::Utf8);
    for (qsizetype at = 0; at < bytes.size(); at += kPiece) {
        const QString piece = decoder.decode(bytes.sliced(at, std::min(kPiece, bytes.size() - at)));
        if (decoder.hasError())
            return std::nullopt;
    }
    // The decoder keeps an unfinished last character back without an error.
    qsizetype lead = bytes.size();
    while (lead > 0 && bytes.size() - lead < 4 && (uchar(bytes[lead - 1]) & 0xC0) == 0x80)
        --lead;
    if (lead == 0)
        return bytes.size();
    const uchar c = uchar(bytes[lead - 1]);
    const qsizetype width = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return bytes.size() - (lead - 1) < width ? lead - 1 : bytes.size();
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
