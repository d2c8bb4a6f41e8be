#pragma once
// Property-list objects in a keyed archive: arrays (NSArray), dictionaries with
// string keys (NSDictionary), strings, numbers (integers, reals, flags), data
// and dates (NSDate). What the drags between import panes, tables and the canvas
// carry: lists of tag numbers, a number, lists of track records.

#include "platform/PropertyList.h"

#include <QVariant>
#include <optional>

namespace sw {

class KeyedArchiveReader;
class KeyedArchiveWriter;

namespace KeyedPropertyList {

// The object's reference; none when the value (or one inside it) is of another
// kind: an invalid QVariant, a non-finite real, an invalid date, another type.
std::optional<PlistUid> encode(KeyedArchiveWriter& writer, const QVariant& value);
// The value of the object: QString, qlonglong, double, bool, QByteArray,
// QDateTime (UTC), QVariantList or QVariantMap; none for nil, another class, a
// dictionary key that is no string, or a cycle.
std::optional<QVariant> decode(const KeyedArchiveReader& reader, quint64 uid);

} // namespace KeyedPropertyList
} // namespace sw
