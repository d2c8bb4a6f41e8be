#pragma once
// Rows of string fields from the bytes of a delimited text file (tab, comma or
// semicolon separated, one record per line), with guessed encoding, delimiter
// and header row that the owner may override; each override parses again.
//
// Quotes follow what spreadsheet exports write: a quote opens a quoted field
// only as the field's first non-blank character (the blanks before it go);
// inside, "" is one quote, and delimiters and line ends belong to the field
// (CR LF and CR become "\n"); text after the closing quote is kept as written.
// Anywhere else a quote is a plain character. A quote that is never closed
// leaves the rest of its line as written, delimiters included.
//
// Encodings are the platform numbers of TextEncodings. A UTF-16 byte-order mark
// (either order) selects UTF-16 (10); no byte-order mark reaches a field.
//
// The text is held once, as UTF-8 (the bytes themselves when they are UTF-8),
// and each row as where it starts, so that a large file costs four bytes a
// row; a row's fields are found again when asked for, one row kept at a time.
// A text of 2 GiB or more is not read (no rows).

#include "import/DelimitedTextScanner.h"
#include "platform/HugePages.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace sw {

class CCDDelimitedText
{
public:
    static constexpr quint32 kUtf8 = 4;
    static constexpr quint32 kLatin1 = 5;
    static constexpr quint32 kUtf16 = 10;

    // Null for null data (QByteArray()); empty data gives a parser without rows.
    static std::unique_ptr<CCDDelimitedText> initWithData(const QByteArray& data);
    explicit CCDDelimitedText(const QByteArray& data);
    // Its scanner looks into its own text.
    CCDDelimitedText(const CCDDelimitedText&) = delete;
    CCDDelimitedText& operator=(const CCDDelimitedText&) = delete;

    quint32 encoding() const { return m_encoding; }
    // Parses again with that encoding and the current delimiter; no fallback.
    void setEncoding(quint32 encoding);

    // Absent: detect one at the next reload; empty: every line is one field.
    const std::optional<QString>& delimiter() const { return m_delimiter; }
    void setDelimiter(const std::optional<QString>& delimiter);

    bool hasHeader() const { return m_hasHeader; }
    void setHasHeader(bool hasHeader);

    const QStringList& fieldsName() const { return m_fieldsName; }
    int fieldsCount() const { return int(m_fieldsName.size()); }
    int recordsCount() const;
    // Records count from 0 without the header row; none out of range.
    std::optional<QString> dataForLine(unsigned record, unsigned field) const;

    // The fields of one line.
    static QStringList divideString(const QString& line, const std::optional<QString>& delimiter);
    // The candidate whose first character stands earliest in the line outside
    // quotes (empty when none does); stored as the current delimiter.
    QString determineDelimiter(const QString& line, const QStringList& delimiterList);

    // False when the bytes cannot be decoded with the current encoding (no rows then).
    bool reloadData();
    bool parseHeader();

private:
    using Span = DelimitedTextScanner::Span;
    // The fields of the row last asked for.
    struct RowFields
    {
        qsizetype row = -1;
        std::vector<Span> fields;
        QByteArray side;
    };

    static QStringList numberedNames(qsizetype count);
    // m_text and m_textStart from the bytes; false when they do not decode.
    bool decodeData();
    qsizetype rowCount() const { return qsizetype(m_rows.size()); }
    const RowFields& fieldsOf(qsizetype row) const;
    qsizetype fieldCount(qsizetype row) const { return qsizetype(fieldsOf(row).fields.size()); }
    QString field(qsizetype row, qsizetype index) const;
    QStringList rowFields(qsizetype row) const;

    QByteArray m_data;
    quint32 m_encoding = kUtf8;
    std::optional<QString> m_delimiter;
    // The decoded text as UTF-8: the bytes themselves when they are UTF-8.
    QByteArray m_text;
    qsizetype m_textStart = 0;
    // Over m_text with the delimiter of the last reload.
    std::optional<DelimitedTextScanner> m_scanner;
    // Where each row starts in m_text; a large file's table on huge pages.
    std::vector<quint32, HugePages::Allocator<quint32>> m_rows;
    mutable RowFields m_rowFields;
    QStringList m_fieldsName;
    bool m_hasHeader = false;
};

} // namespace sw
