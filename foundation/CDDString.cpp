#include "foundation/CDDString.h"

#include "platform/Strings.h"

#include <QDir>
#include <QFileInfo>

CDDString::CDDString(const QString& string)
    : mString(string)
{
}

void CDDString::setData(const QString& string)
{
    *this = CDDString(string);
}

bool CDDString::isEmpty() const
{
    return mString.isEmpty();
}

bool CDDString::operator==(const CDDString& other) const
{
    return mString == other.mString;
}

void CDDString::appendString(const CDDString& other)
{
    setData(mString + other.mString);
}

std::unique_ptr<CDDString> CDDString::createStringWithCapitalize(const CDDString& string, bool capitalizeSingle)
{
    const QString& s = string.mString;
    // The first character may be a surrogate pair.
    const qsizetype first = (s.size() >= 2 && s[0].isHighSurrogate() && s[1].isLowSurrogate()) ? 2 : 1;
    if (s.isEmpty())
        return std::make_unique<CDDString>();
    if (s.size() == first)
        return std::make_unique<CDDString>(capitalizeSingle ? s.toUpper() : s.toLower());
    return std::make_unique<CDDString>(s.left(first).toUpper() + s.mid(first).toLower());
}

std::unique_ptr<CDDString> CDDString::createStringWithUppercase(const CDDString& string)
{
    return std::make_unique<CDDString>(string.mString.toUpper());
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
    if (name.size() > 9)
        name = name.left(6) + QStringLiteral("...");
    const QString columnPart =
        column > 0 ? swTr("Col") + QStringLiteral(" %1").arg(column) : swTr("Each line");
    return name + u' ' + columnPart;
}

CDDString CDDString::initStringWithCounterFieldParameters(int start, int step)
{
    return swTr("Counter") + QStringLiteral(" %1 ").arg(start) + swTr("by") + QStringLiteral(" %1").arg(step);
}
