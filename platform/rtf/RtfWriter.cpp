/*
 * Turns attributed text into RTF in two passes. The first gathers the font names and colours of
 * the runs into tables; the second writes the header with those tables and then the body, which
 * names fonts and colours by their position. The tables must be complete before the header goes
 * out, because the body is written after them and can add nothing. Character formatting is written
 * as the difference from the run before, so each run's output depends on the state carried along
 * from the start of the text.
 */
#include "platform/rtf/RtfWriter.h"

#include "platform/text/AttributeName.h"
#include "platform/text/AttributedString.h"
#include "platform/text/Font.h"
#include "platform/text/ParagraphStyle.h"

#include <QColor>
#include <QStringList>
#include <cmath>
#include <optional>

namespace sw {

namespace {

QByteArray number(qint64 value)
{
    return QByteArray::number(value);
}

// A twip is a twentieth of a point, so 12 points give 240. The clamp comes before the rounding and
// keeps results within 20,000,000 either way, which fits a 32-bit RTF parameter.
qint64 twips(double points)
{
    return std::llround(std::clamp(points, -1.0e6, 1.0e6) * 20.0);
}

// What one run asks of the character formatting.
struct CharacterState
{
    // -1 is no table position, so the first run with a font differs from it and writes its \f,
    // even for font 0.
    int font = -1;
    // RTF's default size, 12 points. Text at that size gets no \fs until another size has come
    // between.
    qint64 halfPoints = 24;
    bool bold = false;
    bool italic = false;
    int foreground = 0;
    int background = 0;
    int underline = 0;
    bool strike = false;
    qint64 kernTwips = 0;
    qint64 baselineHalfPoints = 0;
    int superscript = 0;
};

class Writer
{
public:
    explicit Writer(const AttributedString& text) : m_text(text) {}

    QByteArray write()
    {
        collectTables();
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\cocoartf1038\\cocoasubrtf360\n{\\fonttbl";
        for (int i = 0; i < m_fonts.size(); ++i)
            out += "\\f" + number(i) + "\\fnil\\fcharset0 " + escapedName(m_fonts[i]) + ';';
        // The lone semicolon is an empty first entry, the automatic colour. It takes index 0, so
        // real colours start at 1.
        out += "}\n{\\colortbl;";
        for (const QColor& color : m_colors)
            out += "\\red" + number(color.red()) + "\\green" + number(color.green()) + "\\blue" +
                   number(color.blue()) + ';';
        out += "}\n";
        out += body();
        out += '}';
        return out;
    }

private:
    // A semicolon ends a font table entry, and braces and backslashes are RTF syntax, so they are
    // dropped from the name.
    static QByteArray escapedName(const QString& name)
    {
        QByteArray out;
        for (QChar c : name)
            if (c != u';' && c != u'{' && c != u'}' && c != u'\\')
                out += c.unicode() < 0x80 ? QByteArray(1, char(c.unicode())) : escapeUnicode(c.unicode());
        return out;
    }

    static QByteArray escapeUnicode(char16_t unit) { return "\\uc0\\u" + number(qint16(unit)) + ' '; }

    // Returns the index for \cf or \cb, adding the colour if it is new; 0 means no valid colour.
    // During the body the lookup finds what collectTables() already added.
    int colorIndex(const QVariant& value)
    {
        if (value.metaType() != QMetaType::fromType<QColor>() || !value.value<QColor>().isValid())
            return 0;
        const QColor rgb = value.value<QColor>().toRgb();
        // The colour table has no alpha, so colours that differ only in alpha share one entry.
        // Rebuilding from 8-bit RGB also makes equal colours given in different colour models
        // compare equal.
        const QColor opaque(rgb.red(), rgb.green(), rgb.blue());
        qsizetype index = m_colors.indexOf(opaque);
        if (index < 0) {
            index = m_colors.size();
            m_colors.append(opaque);
        }
        return int(index) + 1;
    }

    void collectTables()
    {
        for (const AttributeRun& run : m_text.runs()) {
            if (const auto font = run.attributes.font(); font && !m_fonts.contains(font->postScriptName()))
                m_fonts.append(font->postScriptName());
            colorIndex(run.attributes.value(AttributeName::ForegroundColor));
            colorIndex(run.attributes.value(AttributeName::BackgroundColor));
        }
    }

    CharacterState stateOf(const TextAttributes& attributes)
    {
        CharacterState state;
        if (const auto font = attributes.font()) {
            state.font = int(m_fonts.indexOf(font->postScriptName()));
            state.halfPoints = std::llround(font->pointSize() * 2);
            state.bold = font->isBold();
            state.italic = font->isItalic();
        }
        state.foreground = colorIndex(attributes.value(AttributeName::ForegroundColor));
        state.background = colorIndex(attributes.value(AttributeName::BackgroundColor));
        state.underline = int(attributes.number(AttributeName::Underline));
        state.strike = attributes.number(AttributeName::Strikethrough) != 0;
        state.kernTwips = twips(attributes.number(AttributeName::Kern));
        state.baselineHalfPoints =
            std::llround(std::clamp(attributes.number(AttributeName::BaselineOffset), -1e5, 1e5) * 2);
        // \super and \sub carry no level, so only the direction is kept: 2 becomes 1.
        state.superscript = int(std::clamp(attributes.number(AttributeName::Superscript), -1.0, 1.0));
        return state;
    }

    static QByteArray characterChanges(const CharacterState& from, const CharacterState& to)
    {
        QByteArray out;
        if (to.font != from.font && to.font >= 0)
            out += "\\f" + number(to.font);
        if (to.bold != from.bold)
            out += to.bold ? "\\b" : "\\b0";
        if (to.italic != from.italic)
            out += to.italic ? "\\i" : "\\i0";
        if (to.halfPoints != from.halfPoints)
            out += "\\fs" + number(to.halfPoints);
        if (to.foreground != from.foreground)
            out += "\\cf" + number(to.foreground);
        if (to.background != from.background)
            out += "\\cb" + number(to.background);
        if (to.underline != from.underline) {
            switch (to.underline) {
            case 0:
                out += "\\ulnone";
                break;
            case 2:
                out += "\\ulth";
                break;
            case 9:
                out += "\\uldb";
                break;
            default:
                out += "\\ul";
                break;
            }
        }
        if (to.strike != from.strike)
            out += to.strike ? "\\strike\\strikec0" : "\\strike0\\striked0";
        // \expnd counts quarter points and \expndtw twips: a kern of 1 point gives
        // \expnd4\expndtw20.
        if (to.kernTwips != from.kernTwips)
            out += "\\expnd" + number(std::llround(to.kernTwips / 5.0)) + "\\expndtw" + number(to.kernTwips);
        if (to.baselineHalfPoints != from.baselineHalfPoints) {
            if (to.baselineHalfPoints >= 0)
                out += "\\up" + number(to.baselineHalfPoints);
            else
                out += "\\dn" + number(-to.baselineHalfPoints);
        }
        if (to.superscript != from.superscript)
            out += to.superscript > 0 ? "\\super" : to.superscript < 0 ? "\\sub" : "\\nosupersub";
        return out;
    }

    // \pard resets the paragraph to its defaults, so values left at zero need no keyword and
    // nothing leaks in from the paragraph before.
    static QByteArray paragraphFormat(const ParagraphStyle& style)
    {
        QByteArray out = "\\pard";
        // The kind of a stop precedes its \tx and applies to that stop alone; a left stop, the
        // default, has no keyword.
        for (const TextTab& tab : style.tabStops()) {
            switch (tab.type()) {
            case TextTab::Right:
                out += "\\tqr";
                break;
            case TextTab::Center:
                out += "\\tqc";
                break;
            case TextTab::Decimal:
                out += "\\tqdec";
                break;
            default:
                break;
            }
            out += "\\tx" + number(twips(tab.location()));
        }
        if (style.headIndent() != 0)
            out += "\\li" + number(twips(style.headIndent()));
        // \fi is relative to \li: a head indent of 36 points with a first line at 18 gives
        // \li720\fi-360. Each is rounded before subtracting, so adding the two gives back the
        // rounded first-line indent exactly.
        if (style.firstLineHeadIndent() != style.headIndent())
            out += "\\fi" + number(twips(style.firstLineHeadIndent()) - twips(style.headIndent()));
        // "\ri" is from the right margin; a tail indent from the leading edge
        // depends on the width the text is laid out in, which RTF cannot say.
        if (style.isTailIndentFromTrailingEdge() && style.tailIndent() != 0)
            out += "\\ri" + number(-twips(style.tailIndent()));
        if (style.paragraphSpacingBefore() != 0)
            out += "\\sb" + number(twips(style.paragraphSpacingBefore()));
        if (style.paragraphSpacing() != 0)
            out += "\\sa" + number(twips(style.paragraphSpacing()));
        if (style.lineSpacing() != 0)
            out += "\\slleading" + number(twips(style.lineSpacing()));
        if (style.maximumLineHeight() != 0)
            out += "\\slmaximum" + number(twips(style.maximumLineHeight()));
        if (style.minimumLineHeight() != 0)
            out += "\\slminimum" + number(twips(style.minimumLineHeight()));
        // With \slmult1, \sl counts 240ths of a single line, so a multiple of 1.5 gives 360.
        if (style.lineHeightMultiple() != 0)
            out += "\\sl" + number(std::llround(style.lineHeightMultiple() * 240)) + "\\slmult1";
        // Without stops the interval says where tabs go (and that there are none).
        if (style.tabStops().isEmpty() || style.defaultTabInterval() != 0)
            out += "\\pardeftab" + number(twips(style.defaultTabInterval()));
        switch (style.alignment()) {
        case ParagraphStyle::AlignRight:
            out += "\\qr";
            break;
        case ParagraphStyle::AlignCenter:
            out += "\\qc";
            break;
        case ParagraphStyle::AlignJustified:
            out += "\\qj";
            break;
        // \qnatural sets this apart from explicit left alignment; readers that don't know it fall
        // back on \ql.
        case ParagraphStyle::AlignNatural:
            out += "\\ql\\qnatural";
            break;
        default:
            out += "\\ql";
            break;
        }
        return out + "\\pardirnatural\n";
    }

    static void appendCharacters(QByteArray& out, QStringView text)
    {
        for (QChar c : text) {
            const char16_t u = c.unicode();
            if (u == u'\\' || u == u'{' || u == u'}')
                out += QByteArray("\\") + char(u);
            else if (u == u'\n' || u == 0x2029)
                out += "\\\n";
            else if (u == u'\t')
                out += "\\tab ";
            else if (u >= 0x20 && u < 0x7f)
                out += char(u);
            else
                out += escapeUnicode(u);
        }
    }

    QByteArray body()
    {
        QByteArray out;
        // Empty until the first paragraph, which therefore writes its format even when it is the
        // default style.
        std::optional<ParagraphStyle> written;
        CharacterState state; // what a reader starts with
        // The style at a paragraph's first character counts for all of it. An equal style is not
        // repeated, as RTF carries paragraph formatting over; the character state carries over
        // too, since \pard leaves it alone.
        for (const TextRange& paragraph : m_text.paragraphRanges(TextRange(0, m_text.length()))) {
            const ParagraphStyle style = m_text.attributesAt(paragraph.location)
                                             .paragraphStyle()
                                             .value_or(ParagraphStyle::defaultStyle());
            if (!written || *written != style) {
                out += paragraphFormat(style);
                written = style;
            }
            for (const AttributeRun& run : m_text.runs(paragraph)) {
                const CharacterState next = stateOf(run.attributes);
                const QByteArray changes = characterChanges(state, next);
                // The space ends the last keyword; without it, bold text starting with "12" would
                // read as \b12. With no changes it must be left out, because it would then count
                // as text.
                if (!changes.isEmpty())
                    out += changes + ' ';
                state = next;
                appendCharacters(out, QStringView(m_text.string()).mid(run.range.location, run.range.length));
            }
        }
        return out;
    }

    // Held by reference, so the text must outlive the writer.
    const AttributedString& m_text;
    // Positions are the indices written to the output, so both lists only grow at the end.
    QStringList m_fonts;
    QList<QColor> m_colors;
};

} // namespace

QByteArray RtfWriter::write(const AttributedString& text)
{
    return Writer(text).write();
}

} // namespace sw
