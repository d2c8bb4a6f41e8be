#pragma once
// Text with attributes: a string and runs of attribute sets (TextAttributes).
// Equal neighbouring runs are always joined, so the run at an index is also its
// longest effective range; identity-compared values (IdentityValue) keep runs
// made with separate instances apart.
//
// Ranges handed in are clamped to the text; an index outside it reads as no
// attributes. Every change goes through edited(), which TextStorage uses to
// collect the edits of a batch.

#include "platform/text/RunArray.h"
#include "platform/text/TextAttributes.h"
#include "platform/text/TextRange.h"

#include <QList>
#include <QString>
#include <functional>

namespace sw {

// One run of attributes, as the enumerations hand them out.
struct AttributeRun
{
    TextRange range;
    TextAttributes attributes;
};
// One run of a single attribute's value (invalid where the attribute is absent).
struct AttributeValueRun
{
    TextRange range;
    QVariant value;
};

class AttributedString
{
public:
    // What a change touched (the platform's edit mask bits).
    enum EditFlag { EditedAttributes = 1, EditedCharacters = 2 };

    // Lifecycle --------------------------------------------------------------
    AttributedString();
    explicit AttributedString(const QString& text, const TextAttributes& attributes = {});
    // The text in runs whose lengths add up to its length, as appending each run's
    // characters in turn gives it (empty runs dropped, equal neighbours joined).
    static AttributedString fromRuns(const QString& text, std::vector<RunArray::Run> runs);
    AttributedString(const AttributedString& other);
    AttributedString(AttributedString&& other) noexcept;
    // Assignment replaces the contents through setAttributedString (so it is
    // reported as an edit when the target is a text storage).
    AttributedString& operator=(const AttributedString& other);
    virtual ~AttributedString();

    // Characters -------------------------------------------------------------
    const QString& string() const { return m_text; }
    int length() const { return int(m_text.size()); }
    bool isEmpty() const { return m_text.isEmpty(); }
    // A copy of the characters and runs of range.
    AttributedString substring(const TextRange& range) const;

    // Attributes -------------------------------------------------------------
    // The attributes at index; effectiveRange (when given) receives the range of
    // the run holding it, which is also the longest range of those attributes.
    TextAttributes attributesAt(int index, TextRange* effectiveRange = nullptr) const;
    // The same, the range limited to rangeLimit.
    TextAttributes attributesAt(int index, TextRange* longestEffectiveRange,
                                const TextRange& rangeLimit) const;
    // One attribute's value at index (invalid when absent); the range receives
    // the longest range around index with an equal value (or equally absent).
    QVariant attributeAt(const QString& name, int index, TextRange* longestEffectiveRange = nullptr) const;
    QVariant attributeAt(const QString& name, int index, TextRange* longestEffectiveRange,
                         const TextRange& rangeLimit) const;

    // The runs meeting range, clipped to it, in order (a snapshot, safe to use
    // while changing the string).
    QList<AttributeRun> runs(const TextRange& range) const;
    QList<AttributeRun> runs() const { return runs(TextRange(0, length())); }
    // The runs of one attribute's values meeting range, clipped to it.
    QList<AttributeValueRun> attributeRuns(const QString& name, const TextRange& range) const;
    // Visits the runs meeting range (clipped) without copying them; the visitor
    // must not change this string.
    void enumerateRuns(const TextRange& range,
                       const std::function<void(const TextAttributes&, const TextRange&)>& visit) const;
    int runCount() const { return m_runs.count(); }

    // Paragraphs -------------------------------------------------------------
    // A paragraph ends after "\n", "\r", "\r\n", U+2028, U+2029 or U+0085.
    static bool isParagraphSeparator(QChar c);
    struct ParagraphBounds
    {
        int start = 0;       // first character
        int end = 0;         // after the separator
        int contentsEnd = 0; // the separator's start (end when there is none)
    };
    // The paragraph holding index (index == length: the last, possibly empty, one).
    ParagraphBounds paragraphBounds(int index) const;
    // The paragraphs that range touches, as one range with their separators
    // (an empty range touches the paragraph it stands in).
    TextRange paragraphRange(const TextRange& range) const;
    // Each paragraph of paragraphRange(range) with its separator, in order; at
    // least one (an empty range at the end when range lies there).
    QList<TextRange> paragraphRanges(const TextRange& range) const;

    // Changing characters ----------------------------------------------------
    // Plain text replacing a range takes the attributes of the first replaced
    // character; inserted plain text those of the character before it, or of the
    // first character when inserted at 0.
    void replaceCharacters(const TextRange& range, const QString& text);
    // Attributed text keeps its own attributes.
    void replaceCharacters(const TextRange& range, const AttributedString& text);
    void insert(int index, const AttributedString& text) { replaceCharacters(TextRange(index, 0), text); }
    void insert(int index, const QString& text) { replaceCharacters(TextRange(index, 0), text); }
    void append(const AttributedString& text) { insert(length(), text); }
    void append(const QString& text) { insert(length(), text); }
    void deleteCharacters(const TextRange& range) { replaceCharacters(range, QString()); }
    void setAttributedString(const AttributedString& other);

    // Changing attributes ----------------------------------------------------
    // The range gets exactly these attributes.
    void setAttributes(const TextAttributes& attributes, const TextRange& range);
    // Adds (or replaces) values, keeping the other attributes of each run.
    void addAttribute(const QString& name, const QVariant& value, const TextRange& range);
    void addAttributes(const TextAttributes& attributes, const TextRange& range);
    void removeAttribute(const QString& name, const TextRange& range);
    // Changes the attributes of every run inside range (split at its ends).
    void modifyAttributes(const TextRange& range, const std::function<void(TextAttributes&)>& change);
    // Gives each paragraph that range touches the paragraph style of its first
    // character (or none, when the first character has none).
    void fixParagraphStyles(const TextRange& range);

    friend bool operator==(const AttributedString& a, const AttributedString& b);
    friend bool operator!=(const AttributedString& a, const AttributedString& b) { return !(a == b); }

protected:
    // Told after each change: the edit mask, the changed range in the
    // coordinates before the change, and the change in length.
    virtual void edited(int mask, const TextRange& range, int changeInLength);

private:
    void replaceText(const TextRange& range, const QString& text);

    QString m_text;
    RunArray m_runs;
};

} // namespace sw
