#include "import/CCDDelimitedText.h"

#include "foundation/TextEncodings.h"

#include <QStringView>

#include <algorithm>

#include <array>

namespace sw {

namespace {

// A field of row 0 that contains one of these (ignoring case) makes it a header row.
constexpr std::array<const char*, 27> kHeaderTexts{
    "Name",       "Artist",       "Composer",   "Album",        "Grouping",    "Genre",      "Size",
    "Time",       "Disc Number",  "Disc Count", "Track Number", "Track Count", "Year",       "Date Modified",
    "Date Added", "Date Created", "Bit Rate",   "Sample Rate",  "Volume",      "Adjustment", "Kind",
    "Equalizer",  "Comments",     "Play Count", "Last Played",  "My Rating",   "Location"};

const QStringList kCandidates{QStringLiteral("\t"), QStringLiteral(","), QStringLiteral(";")};

constexpr QChar kQuote = u'"';

bool isLineEnd(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar(0x85) || c == QChar(0x2028) || c == QChar(0x2029);
}

bool isBlank(QChar c, QChar delimiter)
{
    return (c == u' ' || c == u'\t') && c != delimiter;
}

qsizetype lineEndFrom(QStringView text, qsizetype pos)
{
    while (pos < text.size() && !isLineEnd(text[pos]))
        ++pos;
    return pos;
}

// Past the line end at pos (CR LF is one line end).
qsizetype pastLineEnd(QStringView text, qsizetype pos)
{
    if (pos >= text.size())
        return text.size();
    if (text[pos] == u'\r' && pos + 1 < text.size() && text[pos + 1] == u'\n')
        return pos + 2;
    return pos + 1;
}

struct QuotedText
{
    QString text;
    qsizetype next = 0; // past the closing quote
};

// The inside of a quoted field from just after its opening quote; none when no
// closing quote follows anywhere in the text.
std::optional<QuotedText> readQuoted(QStringView text, qsizetype pos)
{
    QuotedText quoted;
    while (pos < text.size()) {
        qsizetype run = pos;
        while (run < text.size() && text[run] != kQuote && text[run] != u'\r')
            ++run;
        quoted.text += text.mid(pos, run - pos);
        pos = run;
        if (pos >= text.size())
            break;
        if (text[pos] == u'\r') {
            quoted.text += u'\n';
            pos = pastLineEnd(text, pos);
        } else if (pos + 1 < text.size() && text[pos + 1] == kQuote) {
            quoted.text += kQuote;
            pos += 2;
        } else {
            quoted.next = pos + 1;
            return quoted;
        }
    }
    return std::nullopt;
}

struct Record
{
    QStringList fields;
    qsizetype next = 0;            // where the next record starts
    qsizetype firstDelimiter = -1; // the first delimiter between fields
};

// One record from start. A null delimiter makes the whole line one field, as written.
Record scanRecord(QStringView text, qsizetype start, QChar delimiter, bool stopAtFirstDelimiter,
                  qsizetype expectedFields = 0)
{
    Record record;
    record.fields.reserve(expectedFields);
    if (delimiter.isNull()) {
        const qsizetype end = lineEndFrom(text, start);
        record.fields.append(text.mid(start, end - start).toString());
        record.next = pastLineEnd(text, end);
        return record;
    }
    qsizetype pos = start;
    for (;;) {
        QString field;
        qsizetype first = pos;
        while (first < text.size() && isBlank(text[first], delimiter))
            ++first;
        if (first < text.size() && text[first] == kQuote) {
            std::optional<QuotedText> quoted = readQuoted(text, first + 1);
            if (!quoted) {
                const qsizetype end = lineEndFrom(text, pos);
                record.fields.append(text.mid(pos, end - pos).toString());
                record.next = pastLineEnd(text, end);
                return record;
            }
            field = std::move(quoted->text);
            pos = quoted->next;
        }
        qsizetype end = pos;
        while (end < text.size() && text[end] != delimiter && !isLineEnd(text[end]))
            ++end;
        if (field.isEmpty())
            field = text.mid(pos, end - pos).toString();
        else
            field += text.mid(pos, end - pos);
        record.fields.append(std::move(field));
        if (end < text.size() && text[end] == delimiter) {
            if (record.firstDelimiter < 0)
                record.firstDelimiter = end;
            if (stopAtFirstDelimiter)
                return record;
            pos = end + 1;
            continue;
        }
        record.next = pastLineEnd(text, end);
        return record;
    }
}

// The candidate whose first character separates fields earliest in the record at start.
QString detectDelimiter(QStringView text, qsizetype start, const QStringList& candidates)
{
    qsizetype best = text.size();
    QString chosen = QLatin1String("");
    for (const QString& candidate : candidates) {
        if (candidate.isEmpty())
            continue;
        const Record record = scanRecord(text, start, candidate.at(0), true);
        if (record.firstDelimiter >= 0 && record.firstDelimiter < best) {
            best = record.firstDelimiter;
            chosen = candidate;
        }
    }
    return chosen;
}

QChar separator(const std::optional<QString>& delimiter)
{
    return delimiter && !delimiter->isEmpty() ? delimiter->at(0) : QChar();
}

void dropByteOrderMark(QString& text)
{
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    else if (text.startsWith(u"\u00FE\u00FF") || text.startsWith(u"\u00FF\u00FE"))
        text.remove(0, 2); // a UTF-16 mark read as Latin-1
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
    if (!m_lineField.isEmpty())
        m_fieldsName = hasHeader ? m_lineField.first() : numberedNames(m_lineField.first().size());
    m_hasHeader = hasHeader;
}

int CCDDelimitedText::recordsCount() const
{
    const qsizetype rows = m_lineField.size();
    return int(m_hasHeader && rows > 0 ? rows - 1 : rows);
}

std::optional<QString> CCDDelimitedText::dataForLine(unsigned record, unsigned field) const
{
    const qsizetype row = qsizetype(record) + (m_hasHeader ? 1 : 0);
    if (row >= m_lineField.size() || qsizetype(field) >= m_lineField.at(row).size())
        return std::nullopt;
    return m_lineField.at(row).at(field);
}

QStringList CCDDelimitedText::divideString(const QString& line, const std::optional<QString>& delimiter)
{
    return scanRecord(line, 0, separator(delimiter), false).fields;
}

QString CCDDelimitedText::determineDelimiter(const QString& line, const QStringList& delimiterList)
{
    m_delimiter = detectDelimiter(line, 0, delimiterList);
    return *m_delimiter;
}

bool CCDDelimitedText::reloadData()
{
    m_lineField.clear();
    m_fieldsName.clear();
    m_hasHeader = false;
    std::optional<QString> decoded = TextEncodings::decode(m_data, int(m_encoding));
    if (!decoded)
        return false;
    QString& text = *decoded;
    dropByteOrderMark(text);

    qsizetype pos = 0;
    qsizetype expectedFields = 0;
    bool first = true;
    while (pos < text.size()) {
        if (isLineEnd(text[pos])) {
            pos = pastLineEnd(text, pos);
            continue;
        }
        if (first && !m_delimiter)
            m_delimiter = detectDelimiter(text, pos, kCandidates);
        first = false;
        Record record = scanRecord(text, pos, separator(m_delimiter), false, expectedFields);
        pos = record.next;
        expectedFields = record.fields.size();
        const bool blank = std::all_of(record.fields.cbegin(), record.fields.cend(),
                                       [](const QString& f) { return f.isEmpty(); });
        if (!blank)
            m_lineField.append(std::move(record.fields));
    }
    return true;
}

bool CCDDelimitedText::parseHeader()
{
    if (m_lineField.isEmpty())
        return false;
    const QStringList& row = m_lineField.first();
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

QStringList CCDDelimitedText::numberedNames(qsizetype count)
{
    QStringList names;
    names.reserve(count);
    for (qsizetype i = 1; i <= count; ++i)
        names.append(QStringLiteral("Field %1").arg(i));
    return names;
}

} // namespace sw
