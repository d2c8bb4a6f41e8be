/*
 * Walks a PDF's bytes from front to back as a flat run of tokens and adds up the pixels of the
 * image dictionaries it meets. take() feeds the tokens to a stack of open dictionaries and arrays,
 * where a key waits for its value. A closing image dictionary leaves its sides in a list, and
 * objects that are bare numbers go into a table. The sides are looked up in that table only after
 * the last token, since a size may be written after the image that refers to it.
 */
#include "platform/picture/PdfImageScan.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace sw {

namespace {

// Beyond this a number is just "too large"; no image side comes near it.
constexpr qint64 kHuge = qint64(1) << 31;
// Deeper nesting is passed over (no image dictionary is nested at all).
constexpr qsizetype kMaxDepth = 64;

bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool isDelimiter(char c)
{
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' ||
           c == '/' || c == '%';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Other stands for strings and stray delimiters: their content does not matter, but as a value
// each must still use up the key before it.
struct Token
{
    enum Kind { End, Name, Integer, Keyword, DictOpen, DictClose, ArrayOpen, ArrayClose, Other } kind = End;
    QByteArray text; // a name (its escapes undone) or keyword
    qint64 number = 0;
};

// A size given directly or by the object it refers to.
struct Side
{
    // At most one of the two is set; with neither, the side was absent or its value was no usable
    // size.
    std::optional<qint64> value;
    std::optional<qint64> object;
};

struct Dictionary
{
    bool dictionary = true; // or an array
    QByteArray key;         // the key whose value comes next; empty while a key is awaited
    bool image = false;
    Side width;
    Side height;
    std::optional<qint64> length;
};

// Good for one run(), which leaves m_at at the end. The view does not own the bytes, so they must
// outlive the scanner.
class Scanner
{
public:
    explicit Scanner(QByteArrayView pdf) : m_pdf(pdf) {}

    PdfImageScan::Result run()
    {
        while (true) {
            const Token token = next();
            if (token.kind == Token::End)
                break;
            take(token);
        }
        PdfImageScan::Result result;
        for (const auto& [width, height] : m_images) {
            if ((!width.value && !width.object) || (!height.value && !height.object))
                continue; // no image to poppler either
            const std::optional<qint64> w = resolve(width);
            const std::optional<qint64> h = resolve(height);
            // A reference to an object that was not met as a plain whole number cannot be judged;
            // it marks the whole result instead of counting as zero.
            if (!w || !h) {
                result.unchecked = true;
                continue;
            }
            if (*w <= 0 || *h <= 0)
                continue;
            // Each side is capped at 2^31, so the product is at most 2^62 and fits in qint64.
            const qint64 pixels = *w * *h;
            result.totalPixels = std::min(kHuge * kHuge, result.totalPixels + pixels);
            if (pixels > result.largestPixels) {
                result.largestPixels = pixels;
                result.largest = QSize(int(std::min<qint64>(*w, std::numeric_limits<int>::max())),
                                       int(std::min<qint64>(*h, std::numeric_limits<int>::max())));
            }
        }
        return result;
    }

private:
    // Past the end it gives NUL, which is neither a hex digit nor a delimiter, so looking ahead
    // needs no check of its own.
    char at(qsizetype i) const { return i < m_pdf.size() ? m_pdf[i] : '\0'; }

    Token next()
    {
        while (m_at < m_pdf.size()) {
            const char c = m_pdf[m_at];
            if (isSpace(c)) {
                ++m_at;
            } else if (c == '%') {
                while (m_at < m_pdf.size() && m_pdf[m_at] != '\n' && m_pdf[m_at] != '\r')
                    ++m_at;
            } else {
                break;
            }
        }
        if (m_at >= m_pdf.size())
            return {};
        const char c = m_pdf[m_at];
        if (c == '/')
            return name();
        if (c == '(') {
            skipString();
            return {Token::Other};
        }
        if (c == '<') {
            if (at(m_at + 1) == '<') {
                m_at += 2;
                return {Token::DictOpen};
            }
            while (m_at < m_pdf.size() && m_pdf[m_at] != '>')
                ++m_at;
            ++m_at;
            return {Token::Other};
        }
        if (c == '>') {
            m_at += at(m_at + 1) == '>' ? 2 : 1;
            return {Token::DictClose};
        }
        if (c == '[' || c == ']') {
            ++m_at;
            return {c == '[' ? Token::ArrayOpen : Token::ArrayClose};
        }
        // The strays left are ')', '{' and '}'; stepping over one keeps the scan moving, as the
        // word loop below would stop on it at once.
        if (isDelimiter(c)) {
            ++m_at;
            return {Token::Other};
        }
        const qsizetype start = m_at;
        while (m_at < m_pdf.size() && !isSpace(m_pdf[m_at]) && !isDelimiter(m_pdf[m_at]))
            ++m_at;
        const QByteArrayView word = m_pdf.sliced(start, m_at - start);
        // The word has at least one character here, so all_of cannot pass on an empty one. A sign
        // or a dot makes it a keyword, which take() hands to realValue().
        if (std::all_of(word.begin(), word.end(), [](char d) { return d >= '0' && d <= '9'; })) {
            qint64 number = 0;
            for (const char d : word)
                number = std::min(kHuge, number * 10 + (d - '0'));
            return {Token::Integer, {}, number};
        }
        return {Token::Keyword, word.toByteArray()};
    }

    Token name()
    {
        ++m_at;
        QByteArray text;
        while (m_at < m_pdf.size() && !isSpace(m_pdf[m_at]) && !isDelimiter(m_pdf[m_at])) {
            const char c = m_pdf[m_at++];
            // Escapes are undone so that /Wid#74h is found as Width: hex 74 is 7 * 16 + 4 = 116,
            // the letter t. A # without two hex digits stays as written.
            const int high = c == '#' ? hexValue(at(m_at)) : -1;
            const int low = high >= 0 ? hexValue(at(m_at + 1)) : -1;
            if (low >= 0) {
                text += char(high * 16 + low);
                m_at += 2;
            } else {
                text += c;
            }
            if (text.size() > 64) // no key of interest is this long
                text.clear();
        }
        return {Token::Name, text};
    }

    void skipString()
    {
        int depth = 0;
        while (m_at < m_pdf.size()) {
            const char c = m_pdf[m_at++];
            if (c == '\\')
                ++m_at;
            else if (c == '(')
                ++depth;
            else if (c == ')' && --depth == 0)
                return;
        }
    }

    // "G R" or "G obj" after an integer, looked at without taking it.
    bool followedBy(const char* keyword, qint64* generation = nullptr)
    {
        // On a match the two tokens stay consumed; otherwise m_at goes back, so that 640 followed
        // by /Height leaves the name for the next call.
        const qsizetype mark = m_at;
        const Token g = next();
        const Token k = next();
        const bool yes = g.kind == Token::Integer && k.kind == Token::Keyword && k.text == keyword;
        if (yes && generation)
            *generation = g.number;
        if (!yes)
            m_at = mark;
        return yes;
    }

    void take(const Token& token)
    {
        Dictionary* top = m_open.isEmpty() ? nullptr : &m_open.last();
        switch (token.kind) {
        case Token::DictOpen:
        case Token::ArrayOpen:
            // Must come before append(), which may move the list's storage and leave top dangling.
            // The key is used up here, since a nested value is no plain number.
            valueTaken(top, std::nullopt, std::nullopt);
            if (m_open.size() < kMaxDepth)
                m_open.append(Dictionary{.dictionary = token.kind == Token::DictOpen});
            else
                ++m_beyondDepth;
            return;
        case Token::DictClose:
        case Token::ArrayClose:
            // Openings past the limit were only counted, so their closings must be paid off first
            // or they would pop outer entries.
            if (m_beyondDepth > 0) {
                --m_beyondDepth;
            } else if (!m_open.isEmpty()) {
                // A stream keyword that follows needs this dictionary's length, so the last one
                // closed is kept; nested ones close earlier and are overwritten.
                m_closed = m_open.takeLast();
                if (m_closed.image)
                    m_images.append({m_closed.width, m_closed.height});
            }
            return;
        case Token::Name:
            if (top && top->dictionary && top->key.isEmpty()) {
                // An empty key means that one is awaited, so a name with no text gets a
                // placeholder; otherwise its value could be taken for the next key.
                top->key = token.text.isEmpty() ? QByteArray("?") : token.text;
                return;
            }
            if (top && top->dictionary && top->key == "Subtype" && token.text == "Image")
                top->image = true;
            valueTaken(top, std::nullopt, std::nullopt);
            return;
        case Token::Integer: {
            if (followedBy("R")) {
                valueTaken(top, std::nullopt, token.number);
                return;
            }
            if (!top && followedBy("obj")) {
                // An object that is a bare number, for sizes that refer to it.
                const qsizetype mark = m_at;
                const Token value = next();
                const Token end = next();
                // 12 0 obj 640 endobj stores 640 under 12, and a later object of the same number
                // replaces it. Anything else is rewound to be read as usual.
                if (value.kind == Token::Integer && end.kind == Token::Keyword && end.text == "endobj")
                    m_numbers.insert(token.number, value.number);
                else
                    m_at = mark;
                return;
            }
            valueTaken(top, token.number, std::nullopt);
            return;
        }
        case Token::Keyword:
            if (!top && token.text == "stream") {
                skipStream();
                return;
            }
            valueTaken(top, realValue(token.text), std::nullopt);
            return;
        case Token::Other:
        case Token::End:
            valueTaken(top, std::nullopt, std::nullopt);
            return;
        }
    }

    // A size written as a real number counts whole, rounded up; none for other words.
    static std::optional<qint64> realValue(const QByteArray& word)
    {
        bool ok = false;
        const double value = word.toDouble(&ok);
        // Written as a negation so that NaN is turned away too; 612.2 passes and becomes 613.
        if (!ok || !(value > 0))
            return std::nullopt;
        return qint64(std::ceil(std::min(value, double(kHuge))));
    }

    void valueTaken(Dictionary* top, std::optional<qint64> number, std::optional<qint64> object)
    {
        if (!top || !top->dictionary || top->key.isEmpty())
            return;
        if (top->key == "Width")
            top->width = {number, object};
        else if (top->key == "Height")
            top->height = {number, object};
        else if (top->key == "Length")
            top->length = number;
        top->key.clear();
    }

    // Over the data of the stream whose dictionary closed last: by its stated length
    // when "endstream" follows there, else to the next "endstream".
    void skipStream()
    {
        if (at(m_at) == '\r')
            ++m_at;
        if (at(m_at) == '\n')
            ++m_at;
        const qsizetype data = m_at;
        // With data at 100 and a length of 50, a newline at 150 and endstream at 151 put m_at at
        // 160. A length that does not lead to that word, or is given by reference, falls to the
        // search below.
        if (m_closed.length && *m_closed.length <= m_pdf.size() - data) {
            qsizetype after = data + qsizetype(*m_closed.length);
            while (after < m_pdf.size() && isSpace(m_pdf[after]))
                ++after;
            if (m_pdf.sliced(after).startsWith("endstream")) {
                m_at = after + 9;
                return;
            }
        }
        const qsizetype end = m_pdf.sliced(data).indexOf(QByteArrayView("endstream"));
        m_at = end < 0 ? m_pdf.size() : data + end + 9;
    }

    std::optional<qint64> resolve(const Side& side) const
    {
        if (side.value)
            return side.value;
        if (side.object && m_numbers.contains(*side.object))
            return m_numbers.value(*side.object);
        return std::nullopt;
    }

    QByteArrayView m_pdf;
    qsizetype m_at = 0;
    QList<Dictionary> m_open;
    qsizetype m_beyondDepth = 0;
    Dictionary m_closed;
    QList<std::pair<Side, Side>> m_images;
    QHash<qint64, qint64> m_numbers;
};

} // namespace

PdfImageScan::Result PdfImageScan::scan(QByteArrayView pdf)
{
    return Scanner(pdf).run();
}

} // namespace sw
