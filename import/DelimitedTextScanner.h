#pragma once
// Records of delimited text over its UTF-8 bytes. A record is read either to
// learn where it ends and whether it is blank, storing nothing, or to list its
// fields as spans: into the text when a field stands there as it reads, or into
// a side buffer for the few that quoting changes (a doubled quote, a CR inside
// quotes, text after the closing quote).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <vector>

namespace sw {

class DelimitedTextScanner
{
public:
    // Offset and length in the text, or in the side buffer when `side`.
    struct Span
    {
        qsizetype offset = 0;
        qsizetype length = 0;
        bool side = false;
    };

    struct Record
    {
        qsizetype next = 0;            // where the next record starts
        qsizetype firstDelimiter = -1; // the first delimiter between fields
        bool blank = true;             // every field is empty
    };

    // An empty delimiter makes every line one field, as written.
    DelimitedTextScanner(QByteArrayView text, const QString& delimiter);

    // One record from `start`. With `fields`, its fields are appended there, the
    // unescaped ones to `side`.
    Record scan(qsizetype start, std::vector<Span>* fields = nullptr, QByteArray* side = nullptr,
                bool stopAtFirstDelimiter = false) const;

    // What scan(start) returns without fields, the first delimiter aside: where the next
    // record starts and whether this one is blank. Passes over a record's unquoted bytes
    // without taking fields apart.
    Record skim(qsizetype start) const;

    bool isLineEnd(qsizetype pos) const { return lineEndLength(pos) > 0; }
    // Past the line end at pos (CR LF is one line end).
    qsizetype pastLineEnd(qsizetype pos) const;

private:
    int lineEndLength(qsizetype pos) const;
    qsizetype lineEndFrom(qsizetype pos) const;
    // The first delimiter or line end from pos.
    qsizetype fieldEnd(qsizetype pos) const;
    bool isDelimiter(qsizetype pos) const;
    bool isBlank(qsizetype pos) const;
    // The closing quote of a quoted field whose inside starts at pos; -1 when
    // there is none.
    qsizetype closingQuote(qsizetype pos) const;
    bool closes(qsizetype pos) const;
    static void appendUnescaped(QByteArray& side, QByteArrayView inside);
    // Whether the quote at pos opens a quoted field of the record at start.
    bool opensField(qsizetype start, qsizetype pos) const;

    QByteArrayView m_text;
    QByteArray m_delimiter; // UTF-8 of the delimiter's first character
    // Bytes that may end an unquoted field: a delimiter's first byte, or a line end's.
    std::array<bool, 256> m_stops{};
    uchar m_special = '\n'; // the delimiter's first byte, or a line feed for none
    // Bytes that may end a record or open a quoted field: a quote, or a line end's first byte.
    std::array<bool, 256> m_recordStops{};
    // Whether skim() may pass over delimiters: one byte that is no quote nor line end.
    bool m_skims = false;
    // Where the last run of an odd number of quotes starts (-1: none), found
    // when first needed: whether a quote is ever closed is then known at once,
    // so that unclosed quotes cost no scan to the end of the text.
    mutable qsizetype m_lastOddRun = -2;
};

} // namespace sw
