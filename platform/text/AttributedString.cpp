/*
 * Keeps a string and its attribute runs in step, so that the run lengths add up to the text
 * length. Character changes end in one of the two replaceCharacters() overloads and attribute
 * changes in modifyAttributes(); both clamp the range, update the data and then call edited(), so
 * an override sees the finished state. Reading goes the other way, from an index or range to the
 * runs, with neighbours joined where a single attribute is asked for. The paragraph functions
 * build on paragraphBounds(), and fixParagraphStyles() combines them with the attribute calls.
 */
#include "platform/text/AttributedString.h"

#include "platform/text/AttributeName.h"

namespace sw {

AttributedString::AttributedString() = default;

AttributedString::AttributedString(const QString& text, const TextAttributes& attributes) : m_text(text)
{
    // length() already counts the new text here, because m_text is set in the initializer list.
    m_runs.replace(TextRange(), {RunArray::Run{length(), attributes}});
}

AttributedString AttributedString::fromRuns(const QString& text, std::vector<RunArray::Run> runs)
{
    AttributedString result;
    result.m_text = text;
    result.m_runs.replace(TextRange(), std::move(runs));
    return result;
}

AttributedString::AttributedString(const AttributedString& other) = default;

AttributedString::AttributedString(AttributedString&& other) noexcept = default;

AttributedString& AttributedString::operator=(const AttributedString& other)
{
    // Without this test, assigning a string to itself would replace its contents with the same
    // ones and report an edit.
    if (this != &other)
        setAttributedString(other);
    return *this;
}

AttributedString::~AttributedString() = default;

void AttributedString::edited(int, const TextRange&, int) {}

AttributedString AttributedString::substring(const TextRange& range) const
{
    const TextRange r = range.clamped(length());
    AttributedString result;
    result.m_text = m_text.mid(r.location, r.length);
    result.m_runs.replace(TextRange(), m_runs.slice(r));
    return result;
}

// Reading attributes -----------------------------------------------------------

TextAttributes AttributedString::attributesAt(int index, TextRange* effectiveRange) const
{
    // The runs answer an index outside the text with no attributes and an empty range.
    return m_runs.attributesAt(index, effectiveRange);
}

TextAttributes AttributedString::attributesAt(int index, TextRange* longestEffectiveRange,
                                              const TextRange& rangeLimit) const
{
    TextRange range;
    TextAttributes result = attributesAt(index, &range);
    // The limit cuts the run but does not move it: a run from 2 to 10 with a limit from 4 to 6
    // gives 4 to 6. The empty range of an index outside the text is passed on as it is.
    if (longestEffectiveRange)
        *longestEffectiveRange = range.isEmpty() ? range : range.intersected(rangeLimit.clamped(length()));
    return result;
}

QVariant AttributedString::attributeAt(const QString& name, int index, TextRange* longestEffectiveRange) const
{
    return attributeAt(name, index, longestEffectiveRange, TextRange(0, length()));
}

QVariant AttributedString::attributeAt(const QString& name, int index, TextRange* longestEffectiveRange,
                                       const TextRange& rangeLimit) const
{
    // The empty range lies at the nearer end of the text: with length 5, index 9 gives location 5
    // and index -3 gives 0.
    if (index < 0 || index >= length()) {
        if (longestEffectiveRange)
            *longestEffectiveRange = TextRange(std::clamp(index, 0, length()), 0);
        return {};
    }
    TextRange run;
    const QVariant value = m_runs.attributesAt(index, &run).value(name);
    // Runs are split by whole attribute sets, so neighbours can share this value and differ in
    // another. If one font covers runs 0 to 4 and 4 to 9 and a link starts at 4, asking for the
    // font at 2 gives 0 to 9. The search widens start and end run by run until the value changes
    // or the limit is reached.
    if (longestEffectiveRange) {
        const TextRange limit = rangeLimit.clamped(length());
        int start = run.location;
        int end = run.end();
        auto sameBefore = [&](const TextAttributes& attributes, const TextRange& r) {
            // The location test exempts the run holding the index, whose value is the one being
            // compared.
            if (r.location < run.location && (r.end() <= limit.location || attributes.value(name) != value))
                return false;
            start = r.location;
            return r.location > limit.location;
        };
        auto sameAfter = [&](const TextAttributes& attributes, const TextRange& r) {
            if (r.location > run.location && (r.location >= limit.end() || attributes.value(name) != value))
                return false;
            end = r.end();
            return r.end() < limit.end();
        };
        m_runs.visitBackward(index, sameBefore);
        m_runs.visitForward(index, sameAfter);
        *longestEffectiveRange = TextRange::fromTo(start, end).intersected(limit);
    }
    return value;
}

void AttributedString::enumerateRuns(
    const TextRange& range, const std::function<void(const TextAttributes&, const TextRange&)>& visit) const
{
    const TextRange r = range.clamped(length());
    if (r.isEmpty())
        return;
    m_runs.visitForward(r.location, [&](const TextAttributes& attributes, const TextRange& run) {
        visit(attributes, run.intersected(r));
        // Ends the walk at the run that reaches the end of the range, so runs beyond it are not
        // visited.
        return run.end() < r.end();
    });
}

QList<AttributeRun> AttributedString::runs(const TextRange& range) const
{
    QList<AttributeRun> result;
    enumerateRuns(range, [&result](const TextAttributes& attributes, const TextRange& r) {
        result.append(AttributeRun{r, attributes});
    });
    return result;
}

QList<AttributeValueRun> AttributedString::attributeRuns(const QString& name, const TextRange& range) const
{
    QList<AttributeValueRun> result;
    enumerateRuns(range, [&result, &name](const TextAttributes& attributes, const TextRange& r) {
        const QVariant value = attributes.value(name);
        // Two absent values are both invalid and compare equal, so a stretch without the attribute
        // also becomes one run. Adding the length is enough because the runs arrive in order and
        // touch each other.
        if (!result.isEmpty() && result.last().value == value)
            result.last().range.length += r.length;
        else
            result.append(AttributeValueRun{r, value});
    });
    return result;
}

// Paragraphs -------------------------------------------------------------------

bool AttributedString::isParagraphSeparator(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == 0x2028 || u == 0x2029 || u == 0x0085;
}

AttributedString::ParagraphBounds AttributedString::paragraphBounds(int index) const
{
    const int n = length();
    index = std::clamp(index, 0, n);
    const QChar* s = m_text.constData();
    ParagraphBounds bounds;

    // The "\n" of a "\r\n" belongs to the paragraph the "\r" ends.
    int start = index;
    // In "a\r\nb", index 2 is the "\n"; stepping back to 1 lets the loop below reach 0. Otherwise
    // the "\r" would stop it at once and the "\n" would look like a paragraph of its own.
    if (start < n && start > 0 && s[start] == u'\n' && s[start - 1] == u'\r')
        --start;
    while (start > 0 && !isParagraphSeparator(s[start - 1]))
        --start;
    bounds.start = start;

    int k = index;
    while (k < n && !isParagraphSeparator(s[k]))
        ++k;
    if (k == n) {
        // No separator follows. After a final one, as at index 2 of "a\n", start and both ends are
        // 2: the empty last paragraph.
        bounds.contentsEnd = bounds.end = n;
    } else if (s[k] == u'\n' && k > bounds.start && s[k - 1] == u'\r') {
        // Reached when the index stands on the "\n" of a pair, since a scan from further left
        // stops at the "\r". For "a\r\nb" both ways give contents end 1 and end 3.
        bounds.contentsEnd = k - 1;
        bounds.end = k + 1;
    } else {
        bounds.contentsEnd = k;
        bounds.end = (s[k] == u'\r' && k + 1 < n && s[k + 1] == u'\n') ? k + 2 : k + 1;
    }
    return bounds;
}

TextRange AttributedString::paragraphRange(const TextRange& range) const
{
    const TextRange r = range.clamped(length());
    const int start = paragraphBounds(r.location).start;
    // Looks at the last character inside the range, not the position after it: in "a\nb", the
    // range 0 to 2 stays within the first paragraph.
    const int end = paragraphBounds(r.isEmpty() ? r.location : r.end() - 1).end;
    return TextRange::fromTo(start, end);
}

QList<TextRange> AttributedString::paragraphRanges(const TextRange& range) const
{
    const TextRange whole = paragraphRange(range);
    QList<TextRange> result;
    int at = whole.location;
    // The body runs once even for an empty range at the end of the text. Later rounds start before
    // the end of the text, where a paragraph has at least one character, so the loop advances.
    do {
        const ParagraphBounds bounds = paragraphBounds(at);
        result.append(TextRange::fromTo(bounds.start, bounds.end));
        at = bounds.end;
    } while (at < whole.end());
    return result;
}

// Changing characters ------------------------------------------------------------

void AttributedString::replaceText(const TextRange& range, const QString& text)
{
    // QString::replace copies the whole string whenever it grows; insert and
    // remove grow and shrink in place.
    if (range.isEmpty())
        m_text.insert(range.location, text);
    else if (text.isEmpty())
        m_text.remove(range.location, range.length);
    else
        m_text.replace(range.location, range.length, text);
}

void AttributedString::replaceCharacters(const TextRange& range, const QString& text)
{
    const TextRange r = range.clamped(length());
    TextAttributes attributes;
    // The attributes have to be read before the runs are replaced. Text put into an empty string
    // gets none, as there is no character to take them from.
    if (!text.isEmpty() && !isEmpty()) {
        const int from = r.length > 0 ? r.location : (r.location > 0 ? r.location - 1 : 0);
        attributes = m_runs.attributesAt(from);
    }
    replaceText(r, text);
    m_runs.replace(r, {RunArray::Run{int(text.size()), attributes}});
    // The length change is new minus old: 5 characters in place of 3 report 2.
    edited(EditedCharacters | EditedAttributes, r, int(text.size()) - r.length);
}

void AttributedString::replaceCharacters(const TextRange& range, const AttributedString& text)
{
    const TextRange r = range.clamped(length());
    const QString characters = text.m_text; // text may be this string
    // Taken before replaceText(), which would change the length and characters of text when it is
    // this string.
    std::vector<RunArray::Run> runs = text.m_runs.slice(TextRange(0, text.length()));
    replaceText(r, characters);
    m_runs.replace(r, std::move(runs));
    edited(EditedCharacters | EditedAttributes, r, int(characters.size()) - r.length);
}

void AttributedString::setAttributedString(const AttributedString& other)
{
    replaceCharacters(TextRange(0, length()), other);
}

// Changing attributes ------------------------------------------------------------

void AttributedString::modifyAttributes(const TextRange& range,
                                        const std::function<void(TextAttributes&)>& change)
{
    const TextRange r = range.clamped(length());
    // An empty range changes nothing and reports no edit.
    if (r.isEmpty())
        return;
    m_runs.modify(r, change);
    edited(EditedAttributes, r, 0);
}

void AttributedString::setAttributes(const TextAttributes& attributes, const TextRange& range)
{
    modifyAttributes(range, [&attributes](TextAttributes& run) { run = attributes; });
}

void AttributedString::addAttribute(const QString& name, const QVariant& value, const TextRange& range)
{
    modifyAttributes(range, [&](TextAttributes& run) { run.set(name, value); });
}

void AttributedString::addAttributes(const TextAttributes& attributes, const TextRange& range)
{
    modifyAttributes(range, [&attributes](TextAttributes& run) { run.add(attributes); });
}

void AttributedString::removeAttribute(const QString& name, const TextRange& range)
{
    modifyAttributes(range, [&name](TextAttributes& run) { run.remove(name); });
}

void AttributedString::fixParagraphStyles(const TextRange& range)
{
    if (isEmpty())
        return;
    // The list stays valid during the loop, because changing attributes moves no characters.
    for (const TextRange& paragraph : paragraphRanges(range)) {
        if (paragraph.isEmpty())
            continue;
        TextRange same;
        const QVariant style =
            attributeAt(AttributeName::ParagraphStyle, paragraph.location, &same, paragraph);
        // A style that already reaches the paragraph's end is left alone, which avoids a needless
        // edit. In a paragraph from 0 to 10 with one style up to 4 and another after it, this
        // range ends at 4, so the first style is spread over all 10 characters.
        if (same.end() >= paragraph.end())
            continue;
        if (style.isValid())
            addAttribute(AttributeName::ParagraphStyle, style, paragraph);
        else
            removeAttribute(AttributeName::ParagraphStyle, paragraph);
    }
}

bool operator==(const AttributedString& a, const AttributedString& b)
{
    return a.m_text == b.m_text && a.m_runs == b.m_runs;
}

} // namespace sw
