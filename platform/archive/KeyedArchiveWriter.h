#pragma once
// Builds a keyed archive: the binary property list {"$archiver": "NSKeyedArchiver",
// "$version": 100000, "$top": {"root": UID}, "$objects": ["$null", ...]} in which
// objects refer to each other by UID and each object record names its class through
// a shared {"$classname", "$classes"} record.
//
// Field values of an object record are written inline (numbers, flags, bytes) or
// as a PlistUid referring to another object. Strings, numbers and data that stand
// as objects of their own are stored once and shared.

#include "platform/PropertyList.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace sw {

class KeyedArchiveWriter
{
public:
    KeyedArchiveWriter();

    // The reference of nil.
    static PlistUid null() { return PlistUid{0}; }
    PlistUid string(const QString& text);
    PlistUid integer(qint64 value);
    PlistUid real(double value);
    PlistUid boolean(bool value);
    PlistUid data(const QByteArray& bytes);

    // A place for an object whose record is set later (objects that refer to
    // themselves through others, or are shared before they are complete).
    PlistUid reserve();
    // The record of a reserved object; classes runs from the class itself up to
    // NSObject ("NSMutableString", "NSString", "NSObject").
    void set(PlistUid object, const QStringList& classes, const QVariantMap& fields);
    PlistUid object(const QStringList& classes, const QVariantMap& fields);

    // Convenience records of the collection classes.
    PlistUid array(const QList<PlistUid>& elements);
    PlistUid dictionary(const QList<std::pair<PlistUid, PlistUid>>& entries);

    // The archive with this root; empty when the property list cannot be written.
    QByteArray finish(PlistUid root) const;

    static QVariant uid(PlistUid value) { return QVariant::fromValue(value); }

private:
    PlistUid append(const QVariant& value);
    PlistUid classRecord(const QStringList& classes);

    QVariantList m_objects;
    QHash<QString, PlistUid> m_classes;
    QHash<QString, PlistUid> m_strings;
    QHash<QByteArray, PlistUid> m_scalars; // numbers and data, keyed by kind and value
};

} // namespace sw
