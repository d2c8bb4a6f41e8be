#pragma once
// A text value of the document model. Copies share one string; a CDDString
// always holds a string (an absent one becomes "").

#include <QString>

#include <memory>

class CDDString
{
public:
    // Lifecycle
    CDDString() = default;
    CDDString(const QString& string); // NOLINT: a CDDString stands wherever a string does
    CDDString(const CDDString&) = default;
    CDDString& operator=(const CDDString&) = default;
    ~CDDString() = default;

    void setData(const QString& string);

    // Properties
    // The plain characters.
    const QString& string() const { return mString; }
    bool isEmpty() const;
    bool operator==(const CDDString& other) const;
    bool operator!=(const CDDString& other) const { return !(*this == other); }

    // Editing
    void appendString(const CDDString& other);

    // New values. The create... helpers answer heap values owned by the caller.
    static std::unique_ptr<CDDString> createStringWithCapitalize(const CDDString& string, bool capitalizeSingle);
    static std::unique_ptr<CDDString> createStringWithUppercase(const CDDString& string);
    // Grey hint texts of data fields.
    static CDDString createDefTextLabel();
    static CDDString initStringWithFileFieldParameters(const CDDString& path, int column);
    static CDDString initStringWithCounterFieldParameters(int start, int step);

private:
    QString mString;
};
