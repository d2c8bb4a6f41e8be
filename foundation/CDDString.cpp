/*
 * Holds text either as plain characters or as a shared attributed string, and derives new texts
 * from it. string() picks between the two forms, and the comparison, emptiness and case helpers
 * read through it, so they see characters and no styling. Changes go through setData, which puts a
 * whole new value in place and leaves other holders of the old attributed string untouched. The
 * last functions build hint labels for data fields.
 */
#include "foundation/CDDString.h"

#include "foundation/CDDText.h"

#include "platform/Strings.h"
#include "platform/text/AttributedString.h"
#include "platform/text/TextStorage.h"

#include <QDir>
#include <QFileInfo>

CDDString::CDDString(const QString& string) : mString(string) {}

CDDString::CDDString(const sw::AttributedString& attributed)
    : mAttributed(std::make_shared<const sw::AttributedString>(attributed))
{
}

CDDString::CDDString(std::shared_ptr<const sw::AttributedString> attributed)
    : mAttributed(std::move(attributed))
{
}

CDDString::CDDString(const CDDText& text) : mString(text.contents().string()) {}

CDDString& CDDString::operator=(const CDDText& text)
{
    return *this = CDDString(text);
}

CDDString::~CDDString() = default;

// Both members are replaced together: an attributed string left behind would hide the new
// characters, as string() prefers it.
void CDDString::setData(const QString& string)
{
    *this = CDDString(string);
}

void CDDString::setData(std::shared_ptr<const sw::AttributedString> attributed)
{
    *this = CDDString(std::move(attributed));
}

const QString& CDDString::string() const
{
    return mAttributed ? mAttributed->string() : mString;
}

bool CDDString::isEmpty() const
{
    return string().isEmpty();
}

bool CDDString::operator==(const CDDString& other) const
{
    return string() == other.string();
}

void CDDString::appendString(const CDDString& other)
{
    // Two plain sides stay plain, so no attributed string is built for them.
    if (!mAttributed && !other.mAttributed) {
        setData(mString + other.mString);
        return;
    }
    // Appends to a fresh copy, since other values may share the held string.
    auto joined =
        std::make_shared<sw::AttributedString>(mAttributed ? *mAttributed : sw::AttributedString(mString));
    if (other.mAttributed)
        joined->append(*other.mAttributed);
    else
        joined->append(other.mString);
    setData(std::move(joined));
}

std::unique_ptr<CDDString> CDDString::createStringWithCapitalize(const CDDString& string,
                                                                 bool capitalizeSingle)
{
    const QString& s = string.string();
    // The first character may be a surrogate pair.
    const qsizetype first = (s.size() >= 2 && s[0].isHighSurrogate() && s[1].isLowSurrogate()) ? 2 : 1;
    if (s.isEmpty())
        return std::make_unique<CDDString>();
    // A lone character goes either way: "a" gives "A" with capitalizeSingle and "A" gives "a"
    // without it.
    if (s.size() == first)
        return std::make_unique<CDDString>(capitalizeSingle ? s.toUpper() : s.toLower());
    return std::make_unique<CDDString>(s.left(first).toUpper() + s.mid(first).toLower());
}

std::unique_ptr<CDDString> CDDString::createStringWithUppercase(const CDDString& string)
{
    return std::make_unique<CDDString>(string.string().toUpper());
}

CDDString CDDString::createDefTextLabel()
{
    return swTr("TextLabel");
}

CDDString CDDString::initStringWithFileFieldParameters(const CDDString& path, int column)
{
    const QString& p = path.string();
    if (p.isEmpty())
        return swTr("File Data");
    const QFileInfo info(QDir::cleanPath(p));
    if (!info.exists())
        return swTr("File doesn't exist");
    QString name = info.fileName();
    if (name.isEmpty()) // the root folder
        name = QStringLiteral("/");
    // Long names are cut to nine characters in all: "addresses.csv" becomes "addres...".
    if (name.size() > 9)
        name = name.left(6) + QStringLiteral("...");
    // Columns count from 1; zero or less means that whole lines are read.
    const QString columnPart =
        column > 0 ? swTr("Col") + QStringLiteral(" %1").arg(column) : swTr("Each line");
    return name + u' ' + columnPart;
}

CDDString CDDString::initStringWithCounterFieldParameters(int start, int step)
{
    return swTr("Counter") + QStringLiteral(" %1 ").arg(start) + swTr("by") + QStringLiteral(" %1").arg(step);
}
