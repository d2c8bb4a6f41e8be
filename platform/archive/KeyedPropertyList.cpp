/*
 * Converts QVariant trees to archive objects and back by recursion. encode writes children before
 * the container that refers to them, and the writer hands back the UIDs that tie them together.
 * decode asks the reader for one kind after another: scalars, then dates, then containers. A tree
 * converts whole or not at all: one value that does not fit makes each level above it return none.
 */
#include "platform/archive/KeyedPropertyList.h"

#include "platform/PlistDate.h"
#include "platform/archive/KeyedArchiveReader.h"
#include "platform/archive/KeyedArchiveWriter.h"

#include <QDateTime>
#include <QStringList>

#include <cmath>

namespace sw::KeyedPropertyList {

namespace {

const QString kTime = QStringLiteral("NS.time");

std::optional<PlistUid> encodeList(KeyedArchiveWriter& writer, const QVariantList& values)
{
    QList<PlistUid> elements;
    elements.reserve(values.size());
    for (const QVariant& value : values) {
        const auto element = encode(writer, value);
        // Objects written for earlier elements stay in the writer; only the list itself is not
        // made.
        if (!element)
            return std::nullopt;
        elements.append(*element);
    }
    return writer.array(elements);
}

std::optional<PlistUid> encodeMap(KeyedArchiveWriter& writer, const QVariantMap& values)
{
    QList<std::pair<PlistUid, PlistUid>> entries;
    entries.reserve(values.size());
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        // The value goes in before its key. For {"a": [1, 2]} in a fresh writer the numbers get
        // UIDs 1 and 2, the array 3, its class record 4, "a" 5, the dictionary 6 and its class
        // record 7.
        const auto value = encode(writer, it.value());
        if (!value)
            return std::nullopt;
        entries.append({writer.string(it.key()), *value});
    }
    return writer.dictionary(entries);
}

} // namespace

std::optional<PlistUid> encode(KeyedArchiveWriter& writer, const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return writer.string(value.toString());
    case QMetaType::Bool:
        return writer.boolean(value.toBool());
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::UShort:
        return writer.integer(value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // The archive writer takes signed integers: 9223372036854775807 still fits, one more would
        // turn negative in the conversion.
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return writer.integer(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        if (!std::isfinite(value.toDouble()))
            return std::nullopt;
        return writer.real(value.toDouble());
    case QMetaType::QByteArray:
        return writer.data(value.toByteArray());
    case QMetaType::QDateTime: {
        const QDateTime date = value.toDateTime();
        if (!date.isValid() || !PlistDate::isRepresentable(date.toMSecsSinceEpoch()))
            return std::nullopt;
        return writer.object({QStringLiteral("NSDate"), QStringLiteral("NSObject")},
                             {{kTime, PlistDate::toReferenceSeconds(date.toMSecsSinceEpoch())}});
    }
    // A QStringList has its own type id and would miss the QVariantList case. It reads back as a
    // QVariantList of strings.
    case QMetaType::QStringList: {
        QList<PlistUid> elements;
        for (const QString& text : value.toStringList())
            elements.append(writer.string(text));
        return writer.array(elements);
    }
    case QMetaType::QVariantList:
        return encodeList(writer, value.toList());
    case QMetaType::QVariantMap:
        return encodeMap(writer, value.toMap());
    default:
        return std::nullopt;
    }
}

std::optional<QVariant> decode(const KeyedArchiveReader& reader, quint64 uid)
{
    if (reader.isNull(uid))
        return std::nullopt;
    if (auto text = reader.string(uid))
        return QVariant(*text);
    if (auto number = reader.number(uid))
        return *number;
    if (auto bytes = reader.data(uid))
        return QVariant(*bytes);
    if (reader.isKindOf(uid, QStringLiteral("NSDate"))) {
        const auto seconds = reader.real(uid, kTime);
        const auto msecs = seconds ? PlistDate::fromReferenceSeconds(*seconds) : std::nullopt;
        if (!msecs)
            return std::nullopt;
        return QVariant(PlistDate::toDateTime(*msecs));
    }

    // Scalars and dates have returned by now, so they take up no depth. The Scope ends with this
    // call, so one array may appear twice in a list; what is refused is an object inside itself or
    // nested too deep.
    KeyedArchiveReader::Scope scope(reader, uid);
    if (!scope.ok())
        return std::nullopt;
    if (const auto elements = reader.array(uid)) {
        QVariantList list;
        list.reserve(elements->size());
        for (quint64 element : *elements) {
            auto value = decode(reader, element);
            // nil decodes to none as well, so an array with a nil element is refused as a whole.
            if (!value)
                return std::nullopt;
            list.append(std::move(*value));
        }
        return QVariant(list);
    }
    if (const auto entries = reader.dictionary(uid)) {
        QVariantMap map;
        for (const auto& [keyUid, valueUid] : *entries) {
            const auto key = reader.string(keyUid);
            auto value = key ? decode(reader, valueUid) : std::nullopt;
            if (!value)
                return std::nullopt;
            // A repeated key overwrites: the last entry wins.
            map.insert(*key, std::move(*value));
        }
        return QVariant(map);
    }
    return std::nullopt;
}

} // namespace sw::KeyedPropertyList
