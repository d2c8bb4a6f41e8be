/*
 * Builds the object table of a keyed archive in m_objects. An object's UID is its index there, so
 * entries are appended or replaced in place but never moved or removed. Callers write the parts
 * first and pass the returned UIDs into the records that refer to them; reserve and set split that
 * step when a UID is needed before the fields are known. The three hashes map content to UIDs
 * already given out, and finish wraps the table with its root.
 */
#include "platform/archive/KeyedArchiveWriter.h"

#include <cstring>

namespace sw {

namespace {

QVariant uidVariant(PlistUid value)
{
    return QVariant::fromValue(value);
}

QVariantList uidList(const QList<PlistUid>& uids)
{
    QVariantList list;
    list.reserve(uids.size());
    for (PlistUid uid : uids)
        list.append(uidVariant(uid));
    return list;
}

} // namespace

KeyedArchiveWriter::KeyedArchiveWriter()
{
    m_objects.append(QStringLiteral("$null"));
}

PlistUid KeyedArchiveWriter::append(const QVariant& value)
{
    m_objects.append(value);
    return PlistUid{quint64(m_objects.size() - 1)};
}

PlistUid KeyedArchiveWriter::string(const QString& text)
{
    auto it = m_strings.constFind(text);
    if (it != m_strings.constEnd())
        return *it;
    // "$null" as a string would read back as nil: such a string is its own object.
    const PlistUid uid = text == QLatin1String("$null")
                             ? object({QStringLiteral("NSString"), QStringLiteral("NSObject")},
                                      {{QStringLiteral("NS.string"), text}})
                             : append(text);
    m_strings.insert(text, uid);
    return uid;
}

PlistUid KeyedArchiveWriter::integer(qint64 value)
{
    // The first letter of a key keeps the kinds apart in the shared m_scalars: integer 1 is filed
    // under "i1", while real 1.0 starts with r and gets an object of its own.
    const QByteArray key = "i" + QByteArray::number(value);
    auto it = m_scalars.constFind(key);
    if (it != m_scalars.constEnd())
        return *it;
    return *m_scalars.insert(key, append(QVariant(qlonglong(value))));
}

PlistUid KeyedArchiveWriter::real(double value)
{
    QByteArray key(1 + sizeof value, 'r');
    // Keyed by the bit pattern, not the value, so 0.0 and -0.0 stay two objects.
    std::memcpy(key.data() + 1, &value, sizeof value);
    auto it = m_scalars.constFind(key);
    if (it != m_scalars.constEnd())
        return *it;
    return *m_scalars.insert(key, append(QVariant(value)));
}

PlistUid KeyedArchiveWriter::boolean(bool value)
{
    const QByteArray key = value ? "bYES" : "bNO";
    auto it = m_scalars.constFind(key);
    if (it != m_scalars.constEnd())
        return *it;
    return *m_scalars.insert(key, append(QVariant(value)));
}

PlistUid KeyedArchiveWriter::data(const QByteArray& bytes)
{
    // Large blocks (pictures) are not worth a lookup key of their own size.
    if (bytes.size() > 4096)
        return append(bytes);
    const QByteArray key = "d" + bytes;
    auto it = m_scalars.constFind(key);
    if (it != m_scalars.constEnd())
        return *it;
    return *m_scalars.insert(key, append(bytes));
}

PlistUid KeyedArchiveWriter::reserve()
{
    return append(QStringLiteral("$null"));
}

PlistUid KeyedArchiveWriter::classRecord(const QStringList& classes)
{
    // Only the class's own name is the key: the first call with a name fixes the superclass list,
    // and later calls get that record whatever list they pass.
    const QString name = classes.value(0);
    auto it = m_classes.constFind(name);
    if (it != m_classes.constEnd())
        return *it;
    QVariantMap record{{QStringLiteral("$classname"), name}, {QStringLiteral("$classes"), classes}};
    return *m_classes.insert(name, append(record));
}

void KeyedArchiveWriter::set(PlistUid object, const QStringList& classes, const QVariantMap& fields)
{
    // UID 0 must stay nil and a UID beyond the table has no slot; either is ignored silently.
    if (object.value == 0 || object.value >= quint64(m_objects.size()))
        return;
    QVariantMap record = fields;
    // classRecord may append to m_objects, so it runs before the slot is indexed. A "$class" among
    // the fields is overwritten here.
    record.insert(QStringLiteral("$class"), uidVariant(classRecord(classes)));
    m_objects[qsizetype(object.value)] = record;
}

PlistUid KeyedArchiveWriter::object(const QStringList& classes, const QVariantMap& fields)
{
    // Reserving first puts the object before a newly made class record: in a fresh writer the
    // first object gets UID 1 and its class record UID 2.
    const PlistUid uid = reserve();
    set(uid, classes, fields);
    return uid;
}

PlistUid KeyedArchiveWriter::array(const QList<PlistUid>& elements)
{
    return object({QStringLiteral("NSArray"), QStringLiteral("NSObject")},
                  {{QStringLiteral("NS.objects"), uidList(elements)}});
}

PlistUid KeyedArchiveWriter::dictionary(const QList<std::pair<PlistUid, PlistUid>>& entries)
{
    // Parallel lists: entry i of one belongs to entry i of the other. Repeated keys are not
    // merged.
    QList<PlistUid> keys, values;
    for (const auto& [key, value] : entries) {
        keys.append(key);
        values.append(value);
    }
    return object(
        {QStringLiteral("NSDictionary"), QStringLiteral("NSObject")},
        {{QStringLiteral("NS.keys"), uidList(keys)}, {QStringLiteral("NS.objects"), uidList(values)}});
}

QByteArray KeyedArchiveWriter::finish(PlistUid root) const
{
    const QVariantMap archive{
        {QStringLiteral("$archiver"), QStringLiteral("NSKeyedArchiver")},
        {QStringLiteral("$version"), qlonglong(100000)},
        {QStringLiteral("$top"), QVariantMap{{QStringLiteral("root"), uidVariant(root)}}},
        {QStringLiteral("$objects"), m_objects},
    };
    return PropertyList::writeBinary(archive).value_or(QByteArray());
}

} // namespace sw
