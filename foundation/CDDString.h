#pragma once
// A text value of the document model: plain characters or an attributed
// string. Copies share one string object, which is never changed in place;
// a CDDString always holds a string (an absent one becomes "").

#include <QString>

#include <memory>

class CDDText;
namespace sw {
class AttributedString;
}

class CDDString
{
public:
    // Lifecycle
    CDDString() = default;
    CDDString(const QString& string); // NOLINT: a CDDString stands wherever a string does
    // A shared copy of the attributed string.
    explicit CDDString(const sw::AttributedString& attributed);
    // Holds the given attributed string; null gives "".
    explicit CDDString(std::shared_ptr<const sw::AttributedString> attributed);
    CDDString(const CDDString&) = default;
    CDDString& operator=(const CDDString&) = default;
    // The plain characters of the text's contents.
    explicit CDDString(const CDDText& text);
    CDDString& operator=(const CDDText& text);
    ~CDDString();

    void setData(const QString& string);
    void setData(std::shared_ptr<const sw::AttributedString> attributed);

    // Properties
    // The plain characters, attributed or not.
    const QString& string() const;
    bool isAttributed() const { return mAttributed != nullptr; }
    // The attributed string held; null for plain text.
    const std::shared_ptr<const sw::AttributedString>& attributedString() const { return mAttributed; }
    bool isEmpty() const;
    // Equality of the characters.
    bool operator==(const CDDString& other) const;
    bool operator!=(const CDDString& other) const { return !(*this == other); }

    // Editing. Appending keeps attributes: the result is attributed when either side is.
    void appendString(const CDDString& other);

    // New values. The create... helpers answer heap values owned by the caller.
    static std::unique_ptr<CDDString> createStringWithCapitalize(const CDDString& string,
                                                                 bool capitalizeSingle);
    static std::unique_ptr<CDDString> createStringWithUppercase(const CDDString& string);
    // Grey hint texts of data fields.
    static CDDString createDefTextLabel();
    static CDDString initStringWithFileFieldParameters(const CDDString& path, int column);
    static CDDString initStringWithCounterFieldParameters(int start, int step);

private:
    QString mString;
    std::shared_ptr<const sw::AttributedString> mAttributed;
};
