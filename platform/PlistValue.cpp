/*
 * Maps QVariants onto the value kinds of a property list and unwraps them for the writers.
 * kindOf() decides first. A writer then calls the matching accessor, and the accessors take it for
 * granted that the kind fits. Dates need a second look: kindOf() accepts any QDateTime, and
 * dateMSecs() may still refuse it. The message functions word the refusals, and messageAt() adds
 * the place.
 */
#include "platform/PlistValue.h"

#include "platform/PlistDate.h"
#include "platform/PropertyList.h"

#include <QDateTime>
#include <QStringList>

namespace sw::PlistValue {

Kind kindOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
        return Kind::Dictionary;
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return Kind::Array;
    case QMetaType::QString:
        return Kind::String;
    case QMetaType::QByteArray:
        return Kind::Data;
    case QMetaType::QDateTime:
        return Kind::Date;
    case QMetaType::Bool:
        return Kind::Boolean;
    case QMetaType::Int:
    case QMetaType::LongLong:
        return Kind::Integer;
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return Kind::Unsigned;
    case QMetaType::Double:
    case QMetaType::Float:
        return Kind::Real;
    default:
        // PlistUid gets its type id at run time, so it can't be a case label and is compared here.
        return value.metaType() == QMetaType::fromType<PlistUid>() ? Kind::Uid : Kind::Unsupported;
    }
}

QVariantMap dictionary(const QVariant& value)
{
    if (value.typeId() == QMetaType::QVariantMap)
        return value.toMap();
    const QVariantHash hash = value.toHash();
    QVariantMap map;
    // QVariantHash has no order; inserting into the map sorts the entries by key.
    for (auto it = hash.cbegin(); it != hash.cend(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

QVariantList array(const QVariant& value)
{
    if (value.typeId() == QMetaType::QVariantList)
        return value.toList();
    QVariantList list;
    for (const QString& text : value.toStringList())
        list.append(text);
    return list;
}

std::optional<qint64> dateMSecs(const QVariant& value)
{
    const QDateTime time = value.toDateTime();
    if (!time.isValid())
        return std::nullopt;
    const qint64 msecs = time.toMSecsSinceEpoch();
    if (!PlistDate::isRepresentable(msecs))
        return std::nullopt;
    return msecs;
}

quint64 unsignedValue(const QVariant& value)
{
    // A UID is a struct, so its number is taken out by hand before the plain integer conversion.
    if (value.metaType() == QMetaType::fromType<PlistUid>())
        return value.value<PlistUid>().value;
    return value.toULongLong();
}

QString unsupportedMessage(const QVariant& value)
{
    if (!value.isValid())
        return QStringLiteral("cannot write an invalid value");
    // Reached for dates that dateMSecs() refused; an invalid one prints as an empty text between
    // the quotes.
    if (value.typeId() == QMetaType::QDateTime)
        return QStringLiteral("cannot write the date \"%1\"").arg(value.toDateTime().toString(Qt::ISODate));
    return QStringLiteral("cannot write a value of type %1")
        .arg(QString::fromLatin1(value.metaType().name()));
}

QString tooDeepMessage()
{
    return QStringLiteral("cannot write nesting deeper than %1 levels").arg(PropertyList::kMaxDepth);
}

QString messageAt(const QString& message, const QString& path)
{
    // Both arguments go in with one arg() call, so a "%2" inside the message itself is not
    // replaced. An empty path means the root and is shown as "/".
    return QStringLiteral("%1 at %2").arg(message, path.isEmpty() ? QStringLiteral("/") : path);
}

} // namespace sw::PlistValue
