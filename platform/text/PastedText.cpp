/*
 * Turns clipboard or drop data into one bounded string; an empty refusal reason stands for
 * acceptance.
 */
#include "platform/text/PastedText.h"

#include <QMimeData>

namespace sw {

std::optional<QString> PastedText::plain(const QMimeData* data, QString* refusal)
{
    if (!data || !data->hasText())
        return std::nullopt;
    QString text = data->text();
    // size() counts UTF-16 units, so a character outside the basic plane counts twice.
    const QString why = refusalFor(text.size());
    if (why.isEmpty())
        return text;
    if (refusal)
        *refusal = why;
    return std::nullopt;
}

QString PastedText::refusalFor(qsizetype characters)
{
    if (characters <= kMaxCharacters)
        return QString();
    return QStringLiteral("it has more than %1 characters").arg(kMaxCharacters);
}

} // namespace sw
