/*
 * Reads RTF into attributed text in one pass over the bytes, with formatting held on a stack of
 * groups. parse() sends control words to handleWord() and plain characters to byte(); raw bytes
 * gather in m_bytes, are decoded into m_pending, and are committed as runs when the look changes.
 * Paragraphs are noted by the offset where they end. Only build(), after the last byte, turns runs
 * and paragraphs into attributes, so fonts and colors are looked up in the finished tables. Bytes,
 * however, are decoded on the way, so a font's code page must be known before its text. Bounds on
 * depth, length and runs end the reading with no text.
 */
#include "platform/rtf/RtfReader.h"

#include "platform/rtf/RtfCodePage.h"
#include "platform/text/AttributeName.h"
#include "platform/text/AttributedString.h"
#include "platform/text/Font.h"
#include "platform/text/FontManager.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/PastedText.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QSet>
#include <algorithm>
#include <cctype>
#include <limits>

namespace sw {

namespace {

// Destinations whose text is not part of the document.
const QSet<QByteArray> kSkippedDestinations{
    "info",         "stylesheet",  "header",
    "footer",       "headerl",     "headerr",
    "footerl",      "footerr",     "pict",
    "object",       "listtable",   "listoverridetable",
    "footnote",     "NeXTGraphic", "xmlnstbl",
    "filetbl",      "revtbl",      "rsidtbl",
    "generator",    "themedata",   "colorschememapping",
    "latentstyles",
};

// Paragraph formatting as RTF gives it, in twips (20 to a point) but for the line height used as a
// multiple. It is part of each group, so a closing brace brings the outer group's values back.
struct Paragraph
{
    int alignment = ParagraphStyle::AlignNatural;
    QList<TextTab> tabs;
    TextTab::Type pendingTabType = TextTab::Left;
    // Set by the first \tx, even when the stop itself is dropped for being one too many.
    bool tabsGiven = false;
    bool intervalGiven = false;
    int leftIndent = 0, firstIndent = 0, rightIndent = 0;
    int spaceBefore = 0, spaceAfter = 0, leading = 0, maximum = 0, minimum = 0, lineHeight = 0;
    int defaultTab = 0;
    bool multiple = false;

    ParagraphStyle style() const
    {
        // Runs once for each paragraph end, with the values in force there. \li720\fi-360 gives a
        // head indent of 36 points and a first line at 18.
        ParagraphStyle s;
        s.setAlignment(ParagraphStyle::Alignment(alignment));
        // Three cases: given stops are taken; a default interval alone clears the stops so that
        // only the interval counts; with neither, the stops a new ParagraphStyle has are left
        // alone.
        if (tabsGiven)
            s.setTabStops(tabs);
        else if (intervalGiven)
            s.setTabStops({});
        // "\li" from the left margin, "\fi" from "\li", "\ri" from the right
        // margin, each of either sign: a negative "\ri" lets lines run past it.
        s.setHeadIndent(leftIndent / 20.0);
        // Added as doubles, since two large int parameters could overflow their sum.
        s.setFirstLineHeadIndent((double(leftIndent) + firstIndent) / 20.0);
        // The sign turns round: \ri720 becomes -36, inwards from the trailing edge, and \ri-720
        // becomes 36, past it.
        s.setTailIndentFromTrailingEdge(-rightIndent / 20.0);
        s.setParagraphSpacingBefore(spaceBefore / 20.0);
        s.setParagraphSpacing(spaceAfter / 20.0);
        s.setLineSpacing(leading / 20.0);
        s.setMaximumLineHeight(maximum / 20.0);
        s.setMinimumLineHeight(minimum / 20.0);
        // Here 240 stands for a single line: \sl360\slmult1 gives a multiple of 1.5.
        if (multiple && lineHeight > 0)
            s.setLineHeightMultiple(lineHeight / 240.0);
        s.setDefaultTabInterval(defaultTab / 20.0);
        return s;
    }
};

// The look of a character, as table indexes and raw units rather than finished attributes. Text is
// cut into runs by comparing these with ==, so a new field takes part in that by itself.
struct Characters
{
    // An index into the font table; -1, or one the table does not have, falls back to the caller's
    // font.
    int font = -1;
    // 24 half points are 12 points.
    int halfPoints = 24;
    bool sized = false; // the size was given
    bool bold = false, italic = false;
    // Color table indexes; 0 sets no color.
    int foreground = 0, background = 0;
    int underline = 0;
    bool strike = false;
    // Once given, even as 0, this wins over kernQuarterPoints.
    std::optional<int> kernTwips;
    int kernQuarterPoints = 0;
    int baselineHalfPoints = 0;
    int superscript = 0;
    friend bool operator==(const Characters&, const Characters&) = default;
};

// Where a group's characters go: into the text, into one of the two tables, or nowhere.
enum class Destination { Text, FontTable, ColorTable, Skip };

// All that a brace saves and restores. An opening brace copies the current group, changes touch
// the copy, and the closing brace drops it.
struct Group
{
    Destination destination = Destination::Text;
    Characters characters;
    Paragraph paragraph;
    int skipAfterUnicode = 1;
};

struct FontEntry
{
    QString name;
    // 0 leaves the choice to the document's code page.
    int codePage = 0;
};

// Good for one parse(): its position, tables and collected text are not reset.
class Parser
{
public:
    Parser(QByteArrayView rtf, const std::optional<Font>& fallbackFont,
           qsizetype maxRuns = std::numeric_limits<qsizetype>::max())
        : m_rtf(rtf), m_fallbackFont(fallbackFont), m_maxRuns(maxRuns)
    {
    }

    // Whether reading stopped at the bound of runs.
    bool tooManyRuns() const { return m_tooManyRuns; }

    std::optional<AttributedString> parse()
    {
        // Text comes back for input that begins as RTF and stays within the bounds. Input that
        // breaks off with groups still open is not refused: what was read until then is returned.
        if (!m_rtf.startsWith("{\\rtf"))
            return std::nullopt;
        // The document's own group.
        m_groups.append(Group{});
        // Only the brace is passed over. The \rtf word after it is read like any other and changes
        // nothing.
        m_pos = 1;
        while (m_pos < m_rtf.size() && !m_failed) {
            const char c = m_rtf[m_pos];
            if (c == '{') {
                ++m_pos;
                // Decoded before the stack changes, so that the bytes get the font and the code
                // page of the group they stand in. The closing brace below needs the same.
                flushBytes();
                if (m_groups.size() >= RtfReader::kMaxGroupDepth)
                    return std::nullopt;
                m_groups.append(m_groups.last());
            } else if (c == '}') {
                ++m_pos;
                flushBytes();
                closeGroup();
                if (m_done)
                    break;
            } else if (c == '\\') {
                controlWord();
            } else if (c == '\r' || c == '\n') {
                // A bare line break in the source is no text; a paragraph ends at \par, \sect or a
                // backslash before the line break.
                ++m_pos;
            } else {
                ++m_pos;
                byte(quint8(c));
            }
        }
        if (m_failed)
            return std::nullopt;
        // The last paragraph usually has no \par, so its run and its style are closed here.
        flushBytes();
        flushRun();
        endParagraph();
        // Asked again because the flushing above can itself meet the bound of text or of runs.
        if (m_failed)
            return std::nullopt;
        return build();
    }

private:
    // Needs an open group: parse() puts in the first one, and closeGroup() never takes it out.
    Group& group() { return m_groups.last(); }

    void closeGroup()
    {
        if (m_groups.size() == 1) {
            // The document's own group: reading ends here.
            m_done = true;
            return;
        }
        const Group closed = m_groups.takeLast();
        // The last font may lack its semicolon, so leaving the table files what has been gathered.
        // Closing an entry's own inner group does not count, as the group around it is still the
        // font table.
        if (closed.destination == Destination::FontTable && group().destination != Destination::FontTable &&
            (!m_fontName.isEmpty() || !m_fontBytes.isEmpty()))
            finishFontEntry();
        // Only the brace that leads out of the skipped part ends the attachment; groups nested in
        // it close without effect here.
        if (m_attachmentGroup && closed.destination == Destination::Skip &&
            group().destination != Destination::Skip) {
            // The character standing for the attachment follows the group.
            m_attachmentGroup = false;
            m_skipAttachmentCharacter = true;
        }
    }

    // ---- characters

    void byte(quint8 b)
    {
        if (m_skipCount > 0) {
            --m_skipCount;
            return;
        }
        if (group().destination == Destination::Skip)
            return;
        if (group().destination == Destination::FontTable) {
            // In the font table a semicolon ends an entry, and everything else is part of the
            // name, kept as bytes until the entry's code page is known.
            if (b == ';')
                finishFontEntry();
            else
                m_fontBytes.append(char(b));
            return;
        }
        if (group().destination == Destination::ColorTable) {
            if (b == ';') {
                // An entry without components is stored as an invalid color, so that later indexes
                // stay right: "\colortbl;\red255\green0\blue0;" gives nothing at 0 and red at 1.
                if (m_colors.size() < RtfReader::kMaxTableEntries)
                    m_colors.append(m_colorGiven ? QColor(m_red, m_green, m_blue) : QColor());
                m_red = m_green = m_blue = 0;
                m_colorGiven = false;
            }
            return;
        }
        if (m_skipAttachmentCharacter) {
            m_skipAttachmentCharacter = false;
            return;
        }
        // Kept undecoded, since a character may take several bytes: in code page 932, \'82\'a0 is
        // one character.
        m_bytes.append(char(b));
    }

    void unit(char16_t u)
    {
        // The bytes read earlier come first in the text, so they are decoded before this unit is
        // added. A character beyond 16 bits arrives as two calls, one for each surrogate, which
        // end up side by side.
        flushBytes();
        if (group().destination == Destination::FontTable) {
            m_fontName.append(QChar(u));
            return;
        }
        if (group().destination != Destination::Text)
            return;
        if (m_skipAttachmentCharacter) {
            m_skipAttachmentCharacter = false;
            return;
        }
        appendText(QString(QChar(u)));
    }

    void appendText(const QString& text)
    {
        // Counts committed and pending text together; going over the bound fails the whole reading
        // rather than cutting the text short.
        if (m_text.size() + m_pending.size() + text.size() > RtfReader::kMaxTextLength) {
            m_failed = true;
            return;
        }
        // A change of look is noticed only when text arrives, so \b\b0 with nothing between makes
        // no run. The old run must be committed before m_runCharacters changes, as the pending
        // text is filed under it.
        if (!(group().characters == m_runCharacters)) {
            commitRun();
            m_runCharacters = group().characters;
        }
        m_pending += text;
    }

    int codePage() const
    {
        // The current font decides and the document's page fills in where the font is unknown or
        // names none.
        const int font = m_groups.last().characters.font;
        const int page = m_fonts.contains(font) ? m_fonts.value(font).codePage : 0;
        return page ? page : m_documentCodePage;
    }

    void flushBytes()
    {
        // To be called before anything that changes the font, the code page or the group, since
        // all three decide how the waiting bytes are decoded.
        if (m_bytes.isEmpty())
            return;
        if (group().destination == Destination::FontTable) {
            m_fontBytes += m_bytes;
        } else if (group().destination == Destination::Text) {
            appendText(RtfCodePage::decode(m_bytes, codePage()));
        }
        // Cleared for the other destinations too, so that their bytes cannot turn up in later
        // text.
        m_bytes.clear();
    }

    void finishFontEntry()
    {
        flushBytes();
        QString name = m_fontName +
                       RtfCodePage::decode(m_fontBytes, m_fontCodePage ? m_fontCodePage : m_documentCodePage);
        name = name.trimmed();
        // An entry without \f or beyond the table's bound is not stored, but the fields are reset
        // all the same, so that the next entry starts empty.
        if (m_fontIndex >= 0 && m_fonts.size() < RtfReader::kMaxTableEntries)
            m_fonts.insert(m_fontIndex, FontEntry{name, m_fontCodePage});
        m_fontName.clear();
        m_fontBytes.clear();
        m_fontIndex = -1;
        m_fontCodePage = 0;
    }

    // ---- runs and paragraphs

    // Each run of characters and each paragraph may start a run of attributes.
    bool roomForRun()
    {
        if (m_runs.size() + m_paragraphs.size() < m_maxRuns)
            return true;
        // Two flags, because m_failed stops the loop for several reasons and readPasted() must
        // know this one to explain it.
        m_failed = m_tooManyRuns = true;
        return false;
    }

    void commitRun()
    {
        if (m_pending.isEmpty() || !roomForRun())
            return;
        m_runs.append({m_pending, m_runCharacters});
        // m_text grows only here, and paragraph ends are measured by its size, so a run must be
        // committed before an end is noted.
        m_text += m_pending;
        m_pending.clear();
    }

    void flushRun()
    {
        flushBytes();
        commitRun();
    }

    void endParagraph()
    {
        // The style is taken at the end of the paragraph: in RTF the formatting in force there
        // holds for all of it.
        flushRun();
        if (roomForRun())
            m_paragraphs.append({m_text.size(), group().paragraph.style()});
    }

    void paragraphBreak()
    {
        flushRun();
        if (group().destination != Destination::Text)
            return;
        // The line break belongs to the paragraph it ends, hence the second flush before the end
        // is noted. "ab\par cd" gives the ends 3 and 5; with its three runs and two paragraphs it
        // counts 5 towards the bound of runs.
        appendText(QStringLiteral("\n"));
        flushRun();
        if (roomForRun())
            m_paragraphs.append({m_text.size(), group().paragraph.style()});
    }

    TextAttributes attributesOf(const Characters& c)
    {
        TextAttributes attributes;
        // Half points to points, at least half a point.
        const double size = std::max(1, c.halfPoints) / 2.0;
        std::optional<Font> named;
        if (m_fonts.contains(c.font))
            named = Font(m_fonts.value(c.font).name, size);
        else if (m_fallbackFont)
            named = m_fallbackFont->withPointSize(c.sized ? size : m_fallbackFont->pointSize());
        if (named) {
            Font font = *named;
            // The name may say less than the flags. A name that is not installed (a core Mac font,
            // a family name) has no family of its own: the traits go to the family it is drawn with.
            if (const int traits =
                    (c.bold ? FontManager::BoldTrait : 0) | (c.italic ? FontManager::ItalicTrait : 0))
                font = FontManager::convertFontTraits(font, traits, true);
            // A font that came out invalid is left out rather than set.
            if (font.isValid())
                attributes.setFont(font);
        }
        // Index 0 is the table's first entry, usually the empty "automatic" one.
        auto color = [this](int index) {
            return index > 0 && index < m_colors.size() ? m_colors[index] : QColor();
        };
        // Index 0, an index past the table and an empty entry all give an invalid color here, and
        // no attribute is set.
        if (const QColor fg = color(c.foreground); fg.isValid())
            attributes.setForegroundColor(fg);
        if (const QColor bg = color(c.background); bg.isValid())
            attributes.set(AttributeName::BackgroundColor, bg);
        if (c.underline)
            attributes.set(AttributeName::Underline, c.underline);
        if (c.strike)
            attributes.set(AttributeName::Strikethrough, 1);
        // Twips against quarter points: \expndtw40 and \expnd8 both give 2 points.
        const double kern = c.kernTwips ? *c.kernTwips / 20.0 : c.kernQuarterPoints / 4.0;
        if (kern != 0)
            attributes.set(AttributeName::Kern, kern);
        if (c.baselineHalfPoints)
            attributes.set(AttributeName::BaselineOffset, c.baselineHalfPoints / 2.0);
        if (c.superscript)
            attributes.set(AttributeName::Superscript, c.superscript);
        return attributes;
    }

    AttributedString build()
    {
        AttributedString result;
        // Runs are joined in reading order, so the offsets noted for paragraphs fit the result.
        for (const auto& [text, characters] : m_runs)
            result.append(AttributedString(text, attributesOf(characters)));
        qsizetype start = 0;
        // Each paragraph reaches from the end of the one before to its own end. One without
        // characters, such as the last after a final \par, sets nothing.
        for (const auto& [end, style] : m_paragraphs) {
            if (end > start)
                result.addAttribute(AttributeName::ParagraphStyle, QVariant::fromValue(style),
                                    TextRange(int(start), int(end - start)));
            start = std::max(start, end);
        }
        return result;
    }

    // ---- control words

    void controlWord()
    {
        ++m_pos; // the backslash
        if (m_pos >= m_rtf.size())
            return;
        const char c = m_rtf[m_pos];
        // Symbols return before the flush further down: an escaped byte must join the bytes before
        // it, or a character of two bytes would be torn apart.
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++m_pos;
            controlSymbol(c);
            return;
        }
        const qsizetype start = m_pos;
        while (m_pos < m_rtf.size() && std::isalpha(static_cast<unsigned char>(m_rtf[m_pos])) &&
               m_pos - start < 32)
            ++m_pos;
        const QByteArray word = m_rtf.sliced(start, m_pos - start).toByteArray();
        std::optional<int> parameter;
        bool negative = false;
        if (m_pos < m_rtf.size() && m_rtf[m_pos] == '-') {
            negative = true;
            ++m_pos;
        }
        qint64 value = 0;
        bool digits = false;
        while (m_pos < m_rtf.size() && std::isdigit(static_cast<unsigned char>(m_rtf[m_pos]))) {
            // The value stops growing near 10 to the 12th, far within 64 bits, while the remaining
            // digits are still read as part of the number.
            if (value < 100000000000LL)
                value = value * 10 + (m_rtf[m_pos] - '0');
            digits = true;
            ++m_pos;
        }
        // The lower bound is one above the smallest int, so that a parameter can be negated later
        // without overflow.
        if (digits)
            parameter = int(std::clamp<qint64>(negative ? -value : value, -2147483647LL, 2147483647LL));
        // One space after a word only ends it; a second one is text.
        if (m_pos < m_rtf.size() && m_rtf[m_pos] == ' ')
            ++m_pos;
        if (word != "u" && word != "uc")
            flushBytes();
        handleWord(word, parameter);
    }

    void controlSymbol(char c)
    {
        switch (c) {
        case '\\':
        case '{':
        case '}':
            byte(quint8(c));
            break;
        case '\'': {
            // An escape cut off by the end of the input is dropped. Otherwise both characters are
            // used up even when they are no hex number: \'e9 gives the byte 233.
            if (m_pos + 2 > m_rtf.size())
                return;
            bool ok = false;
            const int b = m_rtf.sliced(m_pos, 2).toByteArray().toInt(&ok, 16);
            m_pos += 2;
            if (ok)
                byte(quint8(b));
            break;
        }
        case '*':
            // Skips a group marked as optional, such as \*\expandedcolortbl, whose semicolons must
            // not reach the color table. A destination word that is known still takes effect after
            // it.
            group().destination = Destination::Skip;
            break;
        case '\n':
        case '\r':
            paragraphBreak();
            break;
        case '~':
            unit(0x00A0);
            break;
        case '_':
            unit(0x2011);
            break;
        // An optional hyphen is a hint for breaking lines and leaves no character.
        case '-':
            break;
        case '\t':
            unit(u'\t');
            break;
        default:
            break;
        }
    }

    void handleWord(const QByteArray& word, std::optional<int> parameter)
    {
        // Without a number a word mostly means "on", as \b does. Words with another default take
        // the parameter itself.
        const int p = parameter.value_or(1);
        Group& g = group();
        if (word == "u") {
            unit(char16_t(quint16(qint16(parameter.value_or(0)))));
            m_skipCount = g.skipAfterUnicode;
            return;
        }
        if (word == "uc") {
            g.skipAfterUnicode = std::clamp(parameter.value_or(1), 0, 16);
            return;
        }
        m_skipCount = 0;
        if (word == "fonttbl") {
            g.destination = Destination::FontTable;
        } else if (word == "colortbl") {
            g.destination = Destination::ColorTable;
        } else if (kSkippedDestinations.contains(word)) {
            g.destination = Destination::Skip;
            if (word == "NeXTGraphic")
                m_attachmentGroup = true;
        } else if (g.destination == Destination::FontTable) {
            fontTableWord(word, p);
        } else if (g.destination == Destination::ColorTable) {
            colorTableWord(word, p);
        } else if (g.destination == Destination::Text) {
            // Each function says whether it took the word, so the order is paragraph, text,
            // character. A word none of them knows changes nothing.
            if (!paragraphWord(word, parameter) && !textWord(word))
                characterWord(word, parameter);
        }
    }

    void fontTableWord(const QByteArray& word, int p)
    {
        if (word == "f") {
            // An entry before this one that had no semicolon is filed first, under its own index.
            if (!m_fontName.isEmpty() || !m_fontBytes.isEmpty())
                finishFontEntry();
            m_fontIndex = p;
        } else if (word == "fcharset") {
            // A charset without a page of its own gives 0, which leaves the document's page in
            // force.
            m_fontCodePage = RtfCodePage::codePageOfCharset(p);
        } else if (word == "cpg") {
            m_fontCodePage = p;
        }
    }

    void colorTableWord(const QByteArray& word, int p)
    {
        const int v = std::clamp(p, 0, 255);
        if (word == "red")
            m_red = v;
        else if (word == "green")
            m_green = v;
        else if (word == "blue")
            m_blue = v;
        else
            return;
        // Tells black, given as three zeros, from an entry with no color at all. Other words in
        // the table do not set it.
        m_colorGiven = true;
    }

    bool textWord(const QByteArray& word)
    {
        static const QHash<QByteArray, char16_t> symbols{
            {"tab", u'\t'},        {"line", 0x2028},    {"emdash", 0x2014},  {"endash", 0x2013},
            {"bullet", 0x2022},    {"lquote", 0x2018},  {"rquote", 0x2019},  {"ldblquote", 0x201C},
            {"rdblquote", 0x201D}, {"emspace", 0x2003}, {"enspace", 0x2002}, {"qmspace", 0x2005},
        };
        // A section break is read as a paragraph break, while \line below is a line separator that
        // stays in its paragraph.
        if (word == "par" || word == "sect") {
            paragraphBreak();
            return true;
        }
        auto it = symbols.constFind(word);
        if (it == symbols.constEnd())
            return false;
        unit(*it);
        return true;
    }

    bool paragraphWord(const QByteArray& word, std::optional<int> parameter)
    {
        Paragraph& para = group().paragraph;
        const int p = parameter.value_or(0);
        // Resets the paragraph alone, tab stops included; the look of characters waits for \plain.
        if (word == "pard") {
            para = Paragraph{};
        } else if (word == "ql") {
            para.alignment = ParagraphStyle::AlignLeft;
        } else if (word == "qr") {
            para.alignment = ParagraphStyle::AlignRight;
        } else if (word == "qc") {
            para.alignment = ParagraphStyle::AlignCenter;
        } else if (word == "qj") {
            para.alignment = ParagraphStyle::AlignJustified;
        } else if (word == "qnatural") {
            para.alignment = ParagraphStyle::AlignNatural;
        } else if (word == "tqr") {
            para.pendingTabType = TextTab::Right;
        } else if (word == "tqc") {
            para.pendingTabType = TextTab::Center;
        } else if (word == "tqdec") {
            para.pendingTabType = TextTab::Decimal;
        } else if (word == "tx") {
            // The type named just before holds for this stop only: \tqr\tx1440 makes a right tab
            // at 72 points and the next \tx is a left one again. Stops beyond the bound are
            // dropped.
            if (para.tabs.size() < RtfReader::kMaxTabStops)
                para.tabs.append(TextTab(para.pendingTabType, std::max(0, p) / 20.0));
            para.tabsGiven = true;
            para.pendingTabType = TextTab::Left;
        } else if (word == "li") {
            para.leftIndent = p;
        } else if (word == "fi") {
            para.firstIndent = p;
        } else if (word == "ri") {
            para.rightIndent = p;
        } else if (word == "sb") {
            para.spaceBefore = p;
        } else if (word == "sa") {
            para.spaceAfter = p;
        } else if (word == "slleading") {
            para.leading = p;
        } else if (word == "slmaximum") {
            para.maximum = std::max(0, p);
        } else if (word == "slminimum") {
            para.minimum = std::max(0, p);
        } else if (word == "sl") {
            para.lineHeight = p;
        } else if (word == "slmult") {
            para.multiple = p != 0;
        } else if (word == "pardeftab") {
            para.defaultTab = std::max(0, p);
            para.intervalGiven = true;
        } else {
            return false;
        }
        return true;
    }

    void characterWord(const QByteArray& word, std::optional<int> parameter)
    {
        // Worked on as a copy and stored at the end, so that an unknown word, which returns early,
        // leaves the group as it was.
        Characters next = group().characters;
        const int p = parameter.value_or(1);
        if (word == "plain") {
            // Everything goes back to its default but the font, which becomes the one \deff named.
            next = Characters{};
            next.font = m_defaultFont;
        } else if (word == "f") {
            next.font = p;
        } else if (word == "fs") {
            // From half a point to 10000 points.
            next.halfPoints = std::clamp(p, 1, 20000);
            next.sized = true;
        } else if (word == "b") {
            next.bold = p != 0;
        } else if (word == "i") {
            next.italic = p != 0;
        } else if (word == "cf") {
            next.foreground = p;
        } else if (word == "cb" || word == "highlight") {
            next.background = p;
        } else if (word == "ul") {
            next.underline = p ? 1 : 0;
        } else if (word == "ulth") {
            next.underline = p ? 2 : 0;
        } else if (word == "uldb") {
            next.underline = p ? 9 : 0;
        } else if (word == "ulnone") {
            next.underline = 0;
        } else if (word == "strike") {
            next.strike = p != 0;
        } else if (word == "expnd") {
            next.kernQuarterPoints = parameter.value_or(0);
        } else if (word == "expndtw") {
            next.kernTwips = parameter.value_or(0);
        } else if (word == "up") {
            // Without a number the shift is 6 half points, or 3 points; \dn is the same downwards.
            next.baselineHalfPoints = parameter.value_or(6);
        } else if (word == "dn") {
            next.baselineHalfPoints = -parameter.value_or(6);
        } else if (word == "super") {
            next.superscript = 1;
        } else if (word == "sub") {
            next.superscript = -1;
        } else if (word == "nosupersub") {
            next.superscript = 0;
        } else if (word == "ansicpg") {
            // Holds for bytes read from here on; those before have already been decoded.
            m_documentCodePage = p;
        } else if (word == "mac") {
            m_documentCodePage = 10000;
        } else if (word == "pc") {
            m_documentCodePage = 437;
        } else if (word == "pca") {
            m_documentCodePage = 850;
        } else if (word == "deff") {
            // Also the current font at once, as text may come before any \f. The table usually
            // follows later, which does no harm: the index is looked up only when it is needed.
            m_defaultFont = p;
            next.font = p;
        } else {
            return;
        }
        group().characters = next;
    }

    // A view only: the caller's bytes must stay in place until parse() returns.
    QByteArrayView m_rtf;
    qsizetype m_pos = 0;
    bool m_failed = false;
    bool m_done = false;
    QList<Group> m_groups;
    int m_documentCodePage = 1252;
    int m_defaultFont = -1;
    std::optional<Font> m_fallbackFont;
    qsizetype m_maxRuns;
    bool m_tooManyRuns = false;
    int m_skipCount = 0;
    bool m_attachmentGroup = false;
    bool m_skipAttachmentCharacter = false;

    QHash<int, FontEntry> m_fonts;
    int m_fontIndex = -1;
    int m_fontCodePage = 0;
    QString m_fontName;
    QByteArray m_fontBytes;

    QList<QColor> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorGiven = false;

    QByteArray m_bytes;
    // Decoded text not yet in a run; m_runCharacters is its look.
    QString m_pending;
    QString m_text;
    Characters m_runCharacters;
    QList<std::pair<QString, Characters>> m_runs;
    // Each paragraph's end in m_text, in rising order, with its style.
    QList<std::pair<qsizetype, ParagraphStyle>> m_paragraphs;
};

} // namespace

std::optional<AttributedString> RtfReader::read(QByteArrayView rtf, const std::optional<Font>& fallbackFont)
{
    if (rtf.size() > kMaxInputBytes)
        return std::nullopt;
    return Parser(rtf, fallbackFont).parse();
}

std::optional<AttributedString>
RtfReader::readPasted(QByteArrayView rtf, const std::optional<Font>& fallbackFont, QString* refusal)
{
    if (rtf.size() > kMaxInputBytes)
        return std::nullopt;
    Parser parser(rtf, fallbackFont, kMaxPastedRuns);
    std::optional<AttributedString> text = parser.parse();
    // The bound of runs is asked about first, because that failure leaves no text whose length
    // could be judged.
    QString why = parser.tooManyRuns()
                      ? QStringLiteral("it has more than %1 runs of differing styles").arg(kMaxPastedRuns)
                      : PastedText::refusalFor(text ? text->length() : 0);
    // This can also return no text: input that is too large or not readable gives none and leaves
    // refusal untouched, so a caller must not count on a reason.
    if (why.isEmpty())
        return text;
    if (refusal)
        *refusal = why;
    return std::nullopt;
}

} // namespace sw
