/*
 * Turns a data-format string into attributed text with a tagged label for each code, turns such
 * text back into a string, and works out which range an edit has to cover. The editing functions
 * find tokens through tokenRangeAt, which goes by the text tag attribute and not by the
 * characters. They keep no state and leave the text alone: each answers a range for the caller to
 * apply.
 */
#include "import/ImportFormatTokens.h"

#include "foundation/CAEnvironment.h"
#include "text/CCTextTagAttribute.h"
#include "text/SystemAttributeName.h"

namespace {

std::shared_ptr<CCTextTagAttribute> tagAt(const sw::AttributedString& text, int index)
{
    return CCTextTagAttribute::fromAttribute(text.attributeAt(sw::AttributeName::TextTag, index));
}

} // namespace

namespace ImportFormatTokens {

sw::AttributedString tokensFromFormatString(const QString& format)
{
    sw::AttributedString text;
    qsizetype p = 0;
    while (p < format.size()) {
        const qsizetype hash = format.indexOf(u'#', p);
        if (hash < 0) {
            text.append(sw::AttributedString(format.mid(p)));
            break;
        }
        if (hash > p)
            text.append(sw::AttributedString(format.mid(p, hash - p)));
        // A "#" without its two-character code: it and what follows are dropped.
        if (format.size() - hash - 1 < 2)
            break;
        const int tag = CAEnvironment::textTagAttributeFromFormatSpecifier(format.mid(hash + 1, 2));
        text.append(CAEnvironment::extendedLabelForTextTagAttribute(tag));
        // Steps over the "#" and its two-character code: in "#NO.\t#SN" the first code ends at 3,
        // the plain text runs from 3 to 5, and the second code starts at 5.
        p = hash + 3;
    }
    return text;
}

QString formatStringFromTokens(const sw::AttributedString& text, bool group)
{
    QString format = group ? QStringLiteral("#GP") : QString();
    for (const sw::AttributeRun& run : text.runs()) {
        const QString characters = text.string().mid(run.range.location, run.range.length);
        if (characters == QString(QChar(0)))
            continue;
        const auto tag = run.attributes.identityValue<CCTextTagAttribute>(sw::AttributeName::TextTag);
        // A tagged run is written as its tag's code whatever its label reads; a run with no tag,
        // or with tag 0, is written as its own characters.
        if (tag && tag->tag() != 0)
            format += CAEnvironment::formatSpecifierFromTextTagAttribute(tag->tag());
        else
            format += characters;
    }
    return format;
}

bool isGrouping(const QString& format)
{
    return format.contains(QStringLiteral("#GP"));
}

sw::TextRange tokenRangeAt(const sw::AttributedString& text, int index)
{
    // The bounds are tested before the lookup, so a caller may pass the position after the last
    // character, as adjustedSelection does for a caret at the end.
    if (index < 0 || index >= text.length() || !tagAt(text, index))
        return sw::TextRange(index, 0);
    sw::TextRange range;
    text.attributeAt(sw::AttributeName::TextTag, index, &range);
    return range;
}

sw::TextRange deleteBackwardRange(const sw::AttributedString& text, const sw::TextRange& selection)
{
    const sw::TextRange clamped = selection.clamped(text.length());
    if (clamped.length > 0)
        return clamped;
    const int caret = clamped.location;
    if (caret == 0)
        return sw::TextRange(0, 0);
    const sw::TextRange token = tokenRangeAt(text, caret - 1);
    // With a token from 2 to 8, a caret at 8 gives the whole token and a caret at 5 gives 2 to 5.
    if (token.length > 0)
        return sw::TextRange::fromTo(token.location, caret);
    return sw::TextRange(caret - 1, 1);
}

sw::TextRange deleteForwardRange(const sw::AttributedString& text, const sw::TextRange& selection)
{
    const sw::TextRange clamped = selection.clamped(text.length());
    if (clamped.length > 0)
        return clamped;
    const int caret = clamped.location;
    if (caret >= text.length())
        return sw::TextRange(caret, 0);
    const sw::TextRange token = tokenRangeAt(text, caret);
    if (token.length > 0)
        return sw::TextRange::fromTo(caret, token.end());
    return sw::TextRange(caret, 1);
}

sw::TextRange adjustedSelection(const sw::AttributedString& text, const sw::TextRange& selection)
{
    const sw::TextRange range = selection.clamped(text.length());
    int start = range.location;
    int end = range.end();
    const sw::TextRange startToken = tokenRangeAt(text, start);
    // With a token from 2 to 8, a caret at 4 becomes 2 to 8, but a caret at 2 stays put, so text
    // can still be typed before the token.
    if (startToken.length > 0 && (startToken.location != start || range.length != 0))
        start = startToken.location;
    if (end < text.length()) {
        const sw::TextRange endToken = tokenRangeAt(text, end);
        // A selection from 0 to 2 grows to 0 to 8 here, because the character at its end is the
        // token's first.
        if (endToken.length > 0 && (range.location != endToken.location || range.length != 0))
            end = endToken.end();
    }
    return sw::TextRange::fromTo(start, std::max(start, end));
}

} // namespace ImportFormatTokens
