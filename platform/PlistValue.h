#pragma once
// What the property-list writers make of a QVariant: one classification shared by the XML
// and binary writers so that both accept exactly the same values.

#include <QString>
#include <QVariant>
#include <optional>

namespace sw::PlistValue {

enum class Kind { Unsupported, Dictionary, Array, String, Data, Date, Boolean, Integer, Unsigned, Real, Uid };

Kind kindOf(const QVariant& value);

// A dictionary (QVariantMap, or QVariantHash put in key order) and an array (QVariantList or
// QStringList); shared, not copied, in the common case.
QVariantMap dictionary(const QVariant& value);
QVariantList array(const QVariant& value);
// The time of a date value, or nothing when it is invalid or outside what the formats hold.
std::optional<qint64> dateMSecs(const QVariant& value);
// A non-negative integer of either signedness.
quint64 unsignedValue(const QVariant& value);

// "cannot write a value of type QColor"
QString unsupportedMessage(const QVariant& value);
QString tooDeepMessage();
// "cannot write ... at /Tracks/12/Colour"
QString messageAt(const QString& message, const QString& path);

} // namespace sw::PlistValue
