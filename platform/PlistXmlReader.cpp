/*
 * Scans an XML property list in one forward pass and hands its values to a handler as they are
 * met. The public read calls end in scan(), which runs a Scanner: run() takes the prolog and the
 * root tag, value() handles one element, and contents() works through the open containers until
 * none is left. They share the cursor p, which only moves forward, and a fixed stack of open
 * levels. Errors are thrown as ParseError from any depth, and scan() turns them into false and a
 * byte offset. Events already delivered are not taken back when a later error ends the read.
 */
#include "platform/PlistXmlReader.h"

#include "platform/MappedFile.h"
#include "platform/PlistDate.h"
#include "platform/PlistText.h"
#include "platform/PlistXmlHandler.h"

#include <QDateTime>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace sw {

namespace {

// Leaves the scan from any depth. The pointer must lie in the input or at its end, because scan()
// subtracts the start of the data from it to get the offset.
struct ParseError
{
    const char* at;
    QString message;
};

// How far the scanner moves on before it releases the mapped bytes behind it.
constexpr qsizetype kReleaseStep = 4 << 20;
// How far ahead of the scanner the UTF-8 check runs: far enough to keep its calls rare, near
// enough that the pages it touches are still resident when the scanner gets there.
constexpr qsizetype kValidateStep = 256 << 10;

enum class Tag : quint8 { Unknown, Plist, Dict, Array, Key, String, Data, Date, Integer, Real, True, False };

// These names serve the error messages and are also what endTag() compares with, so they must stay
// equal to the ones identify() accepts.
const char* tagName(Tag tag)
{
    switch (tag) {
    case Tag::Plist:
        return "plist";
    case Tag::Dict:
        return "dict";
    case Tag::Array:
        return "array";
    case Tag::Key:
        return "key";
    case Tag::String:
        return "string";
    case Tag::Data:
        return "data";
    case Tag::Date:
        return "date";
    case Tag::Integer:
        return "integer";
    case Tag::Real:
        return "real";
    case Tag::True:
        return "true";
    case Tag::False:
        return "false";
    case Tag::Unknown:
        break;
    }
    return "?";
}

// Picks by length first, so that each comparison reads exactly n bytes of both sides. A new name
// has to go under the case of its own length. Names are case-sensitive: "Dict" is Unknown.
Tag identify(const char* s, qsizetype n)
{
    auto is = [&](const char* name) { return std::memcmp(s, name, size_t(n)) == 0; };
    switch (n) {
    case 3:
        return is("key") ? Tag::Key : Tag::Unknown;
    case 4:
        return is("dict")   ? Tag::Dict
               : is("date") ? Tag::Date
               : is("data") ? Tag::Data
               : is("real") ? Tag::Real
               : is("true") ? Tag::True
                            : Tag::Unknown;
    case 5:
        return is("array") ? Tag::Array : is("false") ? Tag::False : is("plist") ? Tag::Plist : Tag::Unknown;
    case 6:
        return is("string") ? Tag::String : Tag::Unknown;
    case 7:
        return is("integer") ? Tag::Integer : Tag::Unknown;
    default:
        return Tag::Unknown;
    }
}

inline bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

// Caps the quoted input at 40 bytes, so a huge bogus name can't swell the message.
QString quoted(const char* s, qsizetype n)
{
    return QString::fromUtf8(s, qMin<qsizetype>(n, 40));
}

class Scanner
{
public:
    Scanner(QByteArrayView data, PlistXmlHandler& handler, MappedFile* file)
        : m_begin(data.data()), m_end(data.data() + data.size()), p(m_begin), m_handler(handler), m_file(file)
    {
    }

    void run();

private:
    // An input with a byte that is not UTF-8 is refused for that byte, whatever else is wrong
    // with it, as if it had been checked whole before the scan.
    [[noreturn]] void fail(const char* at, const QString& message)
    {
        validate(m_end);
        throw ParseError{at, message};
    }
    void checkAbort(const char* at)
    {
        // Thrown directly rather than through fail(), so the handler's own message wins over an
        // invalid byte further on.
        if (m_handler.aborted())
            throw ParseError{at, m_handler.abortMessage()};
    }
    // UTF-8 is checked as the scanner advances rather than over the whole input first, which
    // would fault in every page of a mapped file at once. Everything up to p is checked
    // before a value is reported, so no event follows an invalid byte.
    void validated()
    {
        // Checks at least up to p, and a step further when there is input left. With m_checked at
        // 0 and p at 100 the check runs to 262144, and later tags cost one comparison until p
        // passes that. If a long text then brings p to 300000, the next check runs to 524288.
        if (p > m_checked)
            validate(qMin(m_end, qMax(p, m_checked + kValidateStep)));
    }
    void validate(const char* to);
    bool reporting() const { return m_skipFrom == 0; }
    bool begin(bool dict, const char* elementAt)
    {
        const bool open = dict ? m_handler.beginDict() : m_handler.beginArray();
        checkAbort(elementAt);
        return open;
    }
    void end(bool dict, const char* elementAt)
    {
        if (dict)
            m_handler.endDict();
        else
            m_handler.endArray();
        checkAbort(elementAt);
    }
    template <size_t N> bool at(const char (&literal)[N]) const
    {
        // N counts the literal's closing zero, hence N - 1. The length test comes first so that
        // nothing is read past the end.
        return m_end - p >= qsizetype(N - 1) && std::memcmp(p, literal, N - 1) == 0;
    }
    const char* find(const char* from, std::string_view what) const
    {
        const std::string_view rest(from, size_t(m_end - from));
        const size_t pos = rest.find(what);
        return pos == std::string_view::npos ? nullptr : from + pos;
    }

    void skipMisc();
    void skipComment();
    void skipInstruction();
    void skipDoctype();
    Tag startTag(bool& selfClosing);
    void endTag(Tag expected);
    QByteArrayView text(Tag tag, const char* openedAt);
    void decodeEntities(const char* s, const char* e, std::string& out);
    void value(Tag tag, bool selfClosing, const char* at);
    void contents();

    // The order of declaration matters: p, m_nextRelease and m_checked are initialised from
    // m_begin.
    const char* const m_begin;
    const char* const m_end;
    const char* p;
    PlistXmlHandler& m_handler;
    MappedFile* m_file;
    const char* m_nextRelease = m_begin + kReleaseStep;
    const char* m_checked = m_begin;
    // Holds a text that could not be a plain span of the input. A view from text() may point here
    // and is overwritten by a later text() call.
    std::string m_text;
    // Decoded <data> bytes, kept apart from m_text because the base64 being decoded may itself lie
    // in m_text.
    std::string m_bytes;

    // An open container. haveKey is true between a dictionary's key and the value that follows it;
    // openedAt is where an "unterminated" error points.
    struct Level
    {
        Tag tag;
        bool haveKey;
        const char* openedAt;
    };
    Level m_levels[PropertyList::kMaxDepth];
    int m_depth = 0;
    int m_skipFrom = 0; // 1-based level whose contents are being skipped; 0 while reporting
};

void Scanner::run()
{
    if (m_end - p >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0)
        p += 3;
    // The byte order mark is left out of the UTF-8 check but still counts in offsets: an error at
    // the first byte after it is reported at 3.
    m_checked = p;

    bool sawDoctype = false;
    for (;;) {
        while (p < m_end && isSpace(*p))
            ++p;
        if (p == m_end)
            fail(p, QStringLiteral("no property list found"));
        if (*p != '<')
            fail(p, QStringLiteral("not an XML property list"));
        if (at("<?")) {
            skipInstruction();
        } else if (at("<!--")) {
            skipComment();
        } else if (at("<!DOCTYPE") && !sawDoctype) {
            // Accepted once. A second DOCTYPE leaves the loop and is refused by startTag() as an
            // unexpected declaration.
            skipDoctype();
            sawDoctype = true;
        } else {
            break;
        }
    }

    const char* rootAt = p;
    bool selfClosing = false;
    const Tag root = startTag(selfClosing);
    if (root == Tag::Plist) {
        if (selfClosing)
            fail(rootAt, QStringLiteral("empty <plist>"));
        skipMisc();
        if (p == m_end)
            fail(rootAt, QStringLiteral("unterminated <plist>"));
        if (at("</"))
            fail(p, QStringLiteral("empty <plist>"));
        const char* valueAt = p;
        const Tag tag = startTag(selfClosing);
        value(tag, selfClosing, valueAt);
        // Returns at once when the value was a plain one or an empty container, as no level is
        // open then.
        contents();
        skipMisc();
        if (p == m_end)
            fail(rootAt, QStringLiteral("unterminated <plist>"));
        if (!at("</"))
            fail(p, QStringLiteral("more than one value in <plist>"));
        endTag(Tag::Plist);
    } else {
        // A value without the <plist> wrapper is accepted as the root too.
        value(root, selfClosing, rootAt);
        contents();
    }
    skipMisc();
    if (p != m_end)
        fail(p, QStringLiteral("content after the property list"));
    // Comments and spaces after the last tag may not have been checked yet. A bad byte there fails
    // the read even though every value has been reported.
    validate(m_end);
}

// Checks [m_checked, to). A cut ahead of the scanner that falls inside a character moves back
// to its first byte, so that the next call judges the sequence whole; the scanner itself
// always stands after an ASCII '>'.
void Scanner::validate(const char* to)
{
    if (to <= m_checked)
        return;
    // The cut never moves back behind p, since everything the scanner has passed must be checked
    // by this call.
    const char* floor = qMax(p, m_checked);
    // A UTF-8 sequence has at most three continuation bytes, so three steps reach its first byte.
    // With C3 A9 and the cut between them, the cut moves back before C3. At the end of the input
    // nothing moves: a sequence cut short there is an error.
    for (int back = 0;
         back < 3 && to > floor && to < m_end && (static_cast<unsigned char>(*to) & 0xC0) == 0x80; ++back)
        --to;
    const qsizetype bad = PlistText::invalidUtf8At(QByteArrayView(m_checked, to - m_checked));
    // Must not go through fail(), which would call this function again with m_checked unchanged
    // and never finish.
    if (bad >= 0)
        throw ParseError{m_checked + bad, QStringLiteral("invalid UTF-8")};
    m_checked = to;
}

// The body of every open container, iteratively so that depth costs no stack.
void Scanner::contents()
{
    while (m_depth > 0) {
        // Nothing behind p is read again: values already went to the handler.
        if (p >= m_nextRelease && m_file) {
            // Done between elements only, when everything before p has been checked and reported.
            // The levels keep pointers into the released part, but those serve as offsets and are
            // not read through.
            m_file->releaseBefore(p - m_begin);
            m_nextRelease = p + kReleaseStep;
        }
        skipMisc();
        Level& top = m_levels[m_depth - 1];
        if (p == m_end)
            fail(top.openedAt, QStringLiteral("unterminated <%1>").arg(QLatin1String(tagName(top.tag))));
        const char* elementAt = p;
        if (*p != '<')
            fail(p, QStringLiteral("text outside a value"));
        if (p + 1 < m_end && p[1] == '/') {
            // The end tag must match the innermost open container, so <dict><array></dict> fails
            // here.
            endTag(top.tag);
            if (top.haveKey)
                fail(elementAt, QStringLiteral("key without a value"));
            const bool dict = top.tag == Tag::Dict;
            --m_depth;
            if (m_skipFrom) {
                // Example: a container refused at level 3 set m_skipFrom to 3. Closing a child at
                // level 4 leaves m_depth at 3 and the skip goes on; closing the container itself
                // leaves 2, which ends the skip without an end call.
                if (m_skipFrom == m_depth + 1)
                    m_skipFrom = 0;
            } else {
                end(dict, elementAt);
            }
            continue;
        }
        bool selfClosing = false;
        const Tag tag = startTag(selfClosing);
        if (top.tag == Tag::Dict && !top.haveKey) {
            if (tag != Tag::Key)
                fail(elementAt,
                     QStringLiteral("expected <key> in <dict>, found <%1>").arg(QLatin1String(tagName(tag))));
            // <key/> is a valid empty key. The view is given a non-null pointer, so the handler
            // sees an empty text rather than a null one.
            const QByteArrayView key = selfClosing ? QByteArrayView("", 0) : text(Tag::Key, elementAt);
            top.haveKey = true;
            if (reporting()) {
                m_handler.key(key);
                checkAbort(elementAt);
            }
            continue;
        }
        if (tag == Tag::Key)
            fail(elementAt, top.tag == Tag::Dict ? QStringLiteral("key without a value")
                                                 : QStringLiteral("<key> inside an <array>"));
        // The key is used up before its value is read. A nested container gets a level of its own,
        // and when it closes this dictionary expects a key again.
        top.haveKey = false;
        value(tag, selfClosing, elementAt);
    }
}

// Reports a plain value whole, but only opens a container: its body is left to contents(). Inside
// a skipped container the tags and texts are still read, while numbers, dates and base64 are not
// parsed, so a bad integer there goes unnoticed.
void Scanner::value(Tag tag, bool selfClosing, const char* elementAt)
{
    switch (tag) {
    case Tag::Dict:
    case Tag::Array: {
        const bool dict = tag == Tag::Dict;
        // Keeps m_levels within its bounds. The test stands before the self-closing case, so an
        // empty container one level too deep is refused like a full one.
        if (m_depth == PropertyList::kMaxDepth)
            fail(elementAt, QStringLiteral("nesting deeper than %1 levels").arg(PropertyList::kMaxDepth));
        // Takes no level, as there is no body to read. As with a full container, the end call is
        // made only if begin returned true.
        if (selfClosing) {
            if (reporting() && begin(dict, elementAt))
                end(dict, elementAt);
            return;
        }
        m_levels[m_depth++] = {tag, false, elementAt};
        // The level is already pushed, so m_depth is the 1-based number of the container being
        // skipped.
        if (reporting() && !begin(dict, elementAt))
            m_skipFrom = m_depth;
        return;
    }
    case Tag::String: {
        const QByteArrayView content = selfClosing ? QByteArrayView("", 0) : text(tag, elementAt);
        if (reporting()) {
            m_handler.string(content);
            checkAbort(elementAt);
        }
        return;
    }
    case Tag::Data: {
        const QByteArrayView content = selfClosing ? QByteArrayView() : text(tag, elementAt);
        if (!reporting())
            return;
        qsizetype badAt = -1;
        if (!PlistText::decodeBase64(content, m_bytes, &badAt)) {
            // A content with entities, CDATA or comments was assembled in m_text, where badAt has
            // no matching place in the input. The error then points at the element instead.
            const bool inInput = content.data() >= m_begin && content.data() < m_end;
            fail(inInput ? content.data() + badAt : elementAt, QStringLiteral("invalid base64 in <data>"));
        }
        m_handler.data(QByteArrayView(m_bytes.data(), qsizetype(m_bytes.size())));
        checkAbort(elementAt);
        return;
    }
    case Tag::Integer:
    case Tag::Real:
    case Tag::Date: {
        if (selfClosing)
            fail(elementAt, QStringLiteral("empty <%1>").arg(QLatin1String(tagName(tag))));
        const QByteArrayView content = text(tag, elementAt);
        // text() had to run first even when nothing is reported, because it moves p past the end
        // tag.
        if (!reporting())
            return;
        if (tag == Tag::Integer) {
            const PlistText::Integer number = PlistText::parseInteger(content);
            if (number.status == PlistText::Integer::Invalid)
                fail(elementAt, QStringLiteral("invalid integer"));
            if (number.status == PlistText::Integer::OutOfRange)
                fail(elementAt, QStringLiteral("integer out of range"));
            if (number.isUnsigned)
                m_handler.unsignedInteger(number.unsignedValue);
            else
                m_handler.integer(number.value);
        } else if (tag == Tag::Real) {
            const std::optional<double> number = PlistText::parseReal(content);
            if (!number)
                fail(elementAt, QStringLiteral("invalid real"));
            m_handler.real(*number);
        } else {
            const std::optional<qint64> msecs = PlistDate::parseText(PlistText::trimmed(content));
            if (!msecs)
                fail(elementAt, QStringLiteral("invalid date"));
            m_handler.dateMSecs(*msecs);
        }
        checkAbort(elementAt);
        return;
    }
    case Tag::True:
    case Tag::False:
        // <true></true> counts as <true/>, and blanks in between are allowed. This is checked in
        // skipped containers as well.
        if (!selfClosing && !PlistText::trimmed(text(tag, elementAt)).isEmpty())
            fail(elementAt, QStringLiteral("<%1> must be empty").arg(QLatin1String(tagName(tag))));
        if (reporting()) {
            m_handler.boolean(tag == Tag::True);
            checkAbort(elementAt);
        }
        return;
    case Tag::Key:
        fail(elementAt, QStringLiteral("<key> outside a dictionary"));
    case Tag::Plist:
        fail(elementAt, QStringLiteral("unexpected <plist>"));
    case Tag::Unknown:
        break;
    }
    fail(elementAt, QStringLiteral("unknown element"));
}

// Stops at the first byte that is not a space, comment or instruction, which may be the end of the
// input. Callers test for the end before they read *p.
void Scanner::skipMisc()
{
    for (;;) {
        while (p < m_end && isSpace(*p))
            ++p;
        if (at("<!--"))
            skipComment();
        else if (at("<?"))
            skipInstruction();
        else
            return;
    }
}

void Scanner::skipComment()
{
    // The search starts behind the opening four bytes, so their dashes can't serve as the closing
    // ones: "<!-->" is still open.
    const char* close = find(p + 4, "-->");
    if (!close)
        fail(p, QStringLiteral("unterminated comment"));
    p = close + 3;
}

void Scanner::skipInstruction()
{
    const char* close = find(p + 2, "?>");
    if (!close)
        fail(p, QStringLiteral("unterminated processing instruction"));
    p = close + 2;
}

// The DTD is never fetched; an internal subset is skipped unless it declares entities.
void Scanner::skipDoctype()
{
    const char* doctypeAt = p;
    p += 9;
    // Jumps over a quoted literal, so that a '>', ']' or "<!ENTITY" inside it has no effect.
    // Either quote mark works, and the same one must close it.
    auto skipQuoted = [&] {
        const char* close = static_cast<const char*>(std::memchr(p + 1, *p, size_t(m_end - p - 1)));
        if (!close)
            fail(doctypeAt, QStringLiteral("unterminated DOCTYPE"));
        p = close + 1;
    };
    while (p < m_end) {
        const char c = *p;
        if (c == '>') {
            ++p;
            return;
        }
        if (c == '"' || c == '\'') {
            skipQuoted();
        } else if (c == '[') {
            // Inside the brackets a '>' ends a declaration, not the DOCTYPE, so only ']' leaves
            // this loop. Comments are skipped whole, since an apostrophe in one would otherwise
            // open a literal.
            ++p;
            for (;;) {
                if (p >= m_end)
                    fail(doctypeAt, QStringLiteral("unterminated DOCTYPE"));
                if (*p == ']') {
                    ++p;
                    break;
                }
                if (*p == '"' || *p == '\'')
                    skipQuoted();
                else if (at("<!--"))
                    skipComment();
                else if (at("<!ENTITY"))
                    fail(p, QStringLiteral("entity declarations are not supported"));
                else
                    ++p;
            }
        } else {
            ++p;
        }
    }
    fail(doctypeAt, QStringLiteral("unterminated DOCTYPE"));
}

// Reads one start tag and leaves p behind its '>'. The input up to there has then been checked as
// UTF-8, which is what lets a self-closing value be reported straight away.
Tag Scanner::startTag(bool& selfClosing)
{
    const char* tagAt = p;
    ++p;
    if (p < m_end && *p == '!') {
        if (at("!ENTITY"))
            fail(tagAt, QStringLiteral("entity declarations are not supported"));
        // CDATA is text, and text is handled in text(); here it stands between elements.
        if (at("![CDATA["))
            fail(tagAt, QStringLiteral("text outside a value"));
        fail(tagAt, QStringLiteral("unexpected markup declaration"));
    }
    const char* name = p;
    // Stopping at '/' as well makes "<true/>" give the name "true".
    while (p < m_end && !isSpace(*p) && *p != '>' && *p != '/')
        ++p;
    if (p == m_end)
        fail(tagAt, QStringLiteral("unterminated tag"));
    const Tag tag = identify(name, p - name);
    if (tag == Tag::Unknown)
        fail(tagAt, QStringLiteral("unknown element <%1>").arg(quoted(name, p - name)));
    for (;;) {
        while (p < m_end && isSpace(*p))
            ++p;
        if (p == m_end)
            fail(tagAt, QStringLiteral("unterminated tag"));
        if (*p == '>') {
            ++p;
            selfClosing = false;
            validated();
            return tag;
        }
        if (*p == '/') {
            // A '/' counts only right before '>', so "<dict / >" is malformed.
            if (p + 1 < m_end && p[1] == '>') {
                p += 2;
                selfClosing = true;
                validated();
                return tag;
            }
            fail(p, QStringLiteral("malformed tag"));
        }
        // An attribute (only <plist version="1.0"> has one): checked, ignored.
        const char* attribute = p;
        while (p < m_end && !isSpace(*p) && *p != '=' && *p != '>' && *p != '/' && *p != '<')
            ++p;
        if (p == attribute)
            fail(p, QStringLiteral("malformed attribute"));
        while (p < m_end && isSpace(*p))
            ++p;
        if (p == m_end || *p != '=')
            fail(p, QStringLiteral("malformed attribute"));
        ++p;
        while (p < m_end && isSpace(*p))
            ++p;
        if (p == m_end || (*p != '"' && *p != '\''))
            fail(p, QStringLiteral("malformed attribute"));
        // The quote that opened the value must close it, so the other kind may appear inside. A
        // '>' inside does not end the tag either.
        const char* close = static_cast<const char*>(std::memchr(p + 1, *p, size_t(m_end - p - 1)));
        if (!close)
            fail(attribute, QStringLiteral("unterminated attribute value"));
        if (std::memchr(p, '<', size_t(close - p)))
            fail(attribute, QStringLiteral("'<' in attribute value"));
        p = close + 1;
        // Attributes need a space between them: a="1"b="2" stops at the b.
        if (p < m_end && !isSpace(*p) && *p != '>' && *p != '/')
            fail(p, QStringLiteral("malformed tag"));
    }
}

// Expects p on "</". Spaces are allowed before the '>' but not before the name.
void Scanner::endTag(Tag expected)
{
    const char* tagAt = p;
    p += 2;
    const char* name = p;
    while (p < m_end && !isSpace(*p) && *p != '>')
        ++p;
    const char* want = tagName(expected);
    const size_t length = std::strlen(want);
    // The length is compared first, so memcmp stays within the name and "</dictionary>" does not
    // pass for "</dict>".
    if (size_t(p - name) != length || std::memcmp(name, want, length) != 0)
        fail(tagAt, QStringLiteral("expected </%1>").arg(QLatin1String(want)));
    while (p < m_end && isSpace(*p))
        ++p;
    if (p == m_end || *p != '>')
        fail(tagAt, QStringLiteral("malformed end tag"));
    ++p;
    // A text is returned only after its end tag, so this covers its bytes before the handler sees
    // them.
    validated();
}

// The content of a text element up to and including its end tag. Without entities, CDATA or
// comments (nearly always) it is a span of the input: nothing is copied.
QByteArrayView Scanner::text(Tag tag, const char* openedAt)
{
    const char* start = p;
    auto unterminated = [&] {
        fail(openedAt, QStringLiteral("unterminated <%1>").arg(QLatin1String(tagName(tag))));
    };
    const char* lt = static_cast<const char*>(std::memchr(start, '<', size_t(m_end - start)));
    if (!lt)
        unterminated();
    // The first '<' starts an end tag, so the content is one unbroken run. It is returned as it
    // lies in the input unless it holds an '&'.
    if (lt + 1 < m_end && lt[1] == '/') {
        p = lt;
        endTag(tag);
        if (!std::memchr(start, '&', size_t(lt - start)))
            return QByteArrayView(start, lt - start);
        m_text.clear();
        decodeEntities(start, lt, m_text);
        return QByteArrayView(m_text.data(), qsizetype(m_text.size()));
    }
    // The slow path starts over from the beginning and joins the pieces: "a<!--x-->b" gives "ab",
    // and spaces are kept as they are.
    m_text.clear();
    const char* from = start;
    for (;;) {
        lt = static_cast<const char*>(std::memchr(from, '<', size_t(m_end - from)));
        if (!lt)
            unterminated();
        decodeEntities(from, lt, m_text);
        p = lt;
        if (at("</")) {
            endTag(tag);
            return QByteArrayView(m_text.data(), qsizetype(m_text.size()));
        }
        if (at("<![CDATA[")) {
            const char* close = find(p + 9, "]]>");
            if (!close)
                fail(p, QStringLiteral("unterminated CDATA section"));
            // CDATA is appended as it stands: "&amp;" inside it stays five characters.
            m_text.append(p + 9, size_t(close - (p + 9)));
            from = close + 3;
        } else if (at("<!--")) {
            skipComment();
            from = p;
        } else {
            fail(p, QStringLiteral("unexpected element inside <%1>").arg(QLatin1String(tagName(tag))));
        }
    }
}

// The five predefined entities and numeric character references; nothing else.
void Scanner::decodeEntities(const char* s, const char* e, std::string& out)
{
    // Appends to out rather than replacing it, which lets text() add piece after piece.
    const std::optional<PlistText::BadReference> bad = PlistText::appendDecoded(out, s, e, 16);
    if (!bad)
        return;
    if (!bad->terminated)
        fail(bad->at, QStringLiteral("malformed entity reference"));
    // Tells a bad number from an unknown name. A lone "&#;" has no digits and is reported as an
    // unknown entity.
    if (bad->name.size() >= 2 && bad->name[0] == '#')
        fail(bad->at, QStringLiteral("invalid character reference"));
    fail(bad->at,
         QStringLiteral("unknown entity &%1;").arg(quoted(bad->name.data(), qsizetype(bad->name.size()))));
}

} // namespace

namespace {
bool scan(QByteArrayView data, PlistXmlHandler& handler, PropertyList::Error* error, MappedFile* file)
{
    // Refused before the handler gets a single event.
    if (data.size() > PropertyList::kMaxInputSize) {
        if (error)
            *error = {0, QStringLiteral("property list too large")};
        return false;
    }
    // On the heap because the scanner holds its whole array of levels, sized for the deepest
    // nesting allowed.
    auto scanner = std::make_unique<Scanner>(data, handler, file);
    try {
        scanner->run();
    } catch (const ParseError& fault) {
        // Counts from the start of the data, including a byte order mark. A caller that passed no
        // error still gets false.
        if (error)
            *error = {qint64(fault.at - data.data()), fault.message};
        return false;
    }
    return true;
}
} // namespace

bool PlistXmlReader::read(QByteArrayView data, PlistXmlHandler& handler, PropertyList::Error* error)
{
    return scan(data, handler, error, nullptr);
}

bool PlistXmlReader::read(MappedFile& file, PlistXmlHandler& handler, PropertyList::Error* error)
{
    const bool read = scan(file.bytes(), handler, error, &file);
    // Asked after the scan, and it overrides either outcome: a parse error may only be a result of
    // the lost bytes, and a scan that seemed to succeed can't be relied on. The handler may have
    // had events by then.
    if (!file.truncated())
        return read;
    // An offset of -1 marks an error of the file rather than of a place in its text.
    if (error)
        *error = {-1, file.truncatedMessage()};
    return false;
}

bool PlistXmlReader::readFile(const QString& path, PlistXmlHandler& handler, PropertyList::Error* error)
{
    // The mapping lives until this function returns, so the views passed to the handler stay valid
    // during its calls.
    MappedFile file(path, PropertyList::kMaxInputSize);
    if (!file.isOpen()) {
        if (error)
            *error = {-1, file.errorString()};
        return false;
    }
    return read(file, handler, error);
}

} // namespace sw
