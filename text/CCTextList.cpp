#include "text/CCTextList.h"

#include "text/CodedInteger.h"

#include "platform/text/IdentityValueRegistry.h"

namespace {

constexpr int LetterBase = 25; // A to Y; Z is never used

QString between(const QString& marker)
{
    return QLatin1Char('\t') + marker + QLatin1Char('\t');
}

} // namespace

QString CCTextList::description() const
{
    return QString::number(m_listType);
}

QString CCTextList::letterNumber(int line)
{
    if (line < 0)
        return {};
    // Digits of line in base 25, least significant first.
    QString letters;
    long long rest = line;
    do {
        letters.prepend(QChar(u'A' + int(rest % LetterBase)));
        rest /= LetterBase;
    } while (rest > 0);
    // Two or more digits: the leading one is shown one letter lower, as the
    // one-letter markers already use A for 0 (25 is AA, 624 is XY, 625 is AAA).
    if (letters.size() > 1)
        letters[0] = QChar(letters[0].unicode() - 1);
    return letters;
}

QString CCTextList::bulletMarkerForLineNumber(int line) const
{
    switch (m_listType) {
    case Numbered:
        return between(QString::number(static_cast<long long>(line) + 1) + QLatin1Char('.'));
    case Lettered:
        return line < 0 ? QString() : between(letterNumber(line) + QLatin1Char('.'));
    case Bullet:
        return between(QString(QChar(0x2022)));
    case Dash:
        return between(QStringLiteral("-"));
    default:
        return {};
    }
}

QString CCTextList::className() const
{
    return QString::fromLatin1(ClassName);
}

std::shared_ptr<CCTextList> CCTextList::decode(const QVariant& coded)
{
    if (auto value = sw::CodedInteger::decode(coded))
        return std::make_shared<CCTextList>(*value);
    return nullptr;
}

void CCTextList::registerCoder()
{
    sw::IdentityValueRegistry::registerType<CCTextList>();
}

std::shared_ptr<CCTextList> CCTextList::fromAttribute(const QVariant& value)
{
    return sw::identityValueCast<CCTextList>(value);
}

namespace {
// Archives may be read before any text makes a list.
const bool registered = (CCTextList::registerCoder(), true);
} // namespace
