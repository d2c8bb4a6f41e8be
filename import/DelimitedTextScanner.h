#pragma once
// Records of delimited text over its UTF-8 bytes. A field is kept as a span:
// into the text when it stands there as it reads, or into a side buffer for the
// few that quoting changes (a doubled quote, a line end inside quotes, text
// after the closing quote), so a large file costs a few bytes a field.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <deque>

namespace sw {

class DelimitedTextScanner
{
public:
    // Offset and length in the text, or in the side buffer when the length's top bit is set.
    struct Span
    {
        quint32 offset = 0;
        quint32 length = 0;
    };
    static constexpr quint32 kUnescaped = 0x80000000u;

    struct Record
    {
        qsizetype next = 0;            // where the next record starts
        qsizetype firstDelimiter = -1; // the first delimiter between fields
        bool blank = true;             // every field is empty
    };

    // An empty delimiter makes every line one field, as written.
    DelimitedTextScanner(QByteArrayView text, const QString& delimiter);

    // One record from `start`; its fields are appended to `fields`, as spans from
    // `textBase` in the text and from `sideBase` in `side`.
    Record scan(qsizetype start, std::deque<Span>& fields, QByteArray& side, qsizetype textBase,
                qsizetype sideBase, bool stopAtFirstDelimiter = false) const;

    bool isLineEnd(qsizetype pos) const { return lineEndLength(pos) > 0; }
    // Past the line end at pos (CR LF is one line end).
    qsizetype pastLineEnd(qsizetype pos) const;

private:
    int lineEndLength(qsizetype pos) const;
    qsizetype lineEndFrom(qsizetype pos) const;
    bool isDelimiter(qsizetype pos) const;
    bool isBlank(qsizetype pos) const;
    // The inside of a quoted field from just after its opening quote, unescaped
    // into `side` unless it stands in the text as it reads; false without a
    // closing quote anywhere after it.
    bool readQuoted(qsizetype pos, QByteArray& side, qsizetype& insideEnd, qsizetype& next,
                    bool& unescaped) const;

    QByteArrayView m_text;
    QByteArray m_delimiter; // UTF-8 of the delimiter's first character
};

} // namespace sw
