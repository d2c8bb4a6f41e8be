#include "platform/archive/KeyedArchiveReader.h"

#include <cmath>

namespace sw {

namespace {

const QString kNull = QStringLiteral("$null");

bool isNumberType(int type)
{
    return type == QMetaType::LongLong || type == QMetaType::ULongLong || type == QMetaType::Double ||
           type == QMetaType::Bool || type == QMetaType::Int;
}

template <class T> const T* as(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<T>() ? static_cast<const T*>(value.constData()) : nullptr;
}
// Temporaries would leave the pointer dangling.
template <class T> const T* as(QVariant&&) = delete;

// The value under key, or null.
const QVariant* entry(const QVariantMap& map, const QString& key)
{
    auto it = map.constFind(key);
    return it == map.constEnd() ? nullptr : &it.value();
}

template <class T> const T* entryAs(const QVariantMap& map, const QString& key)
{
    const QVariant* value = entry(map, key);
    return value ? as<T>(*value) : nullptr;
}

} // namespace

std::optional<KeyedArchiveReader> KeyedArchiveReader::open(QByteArrayView bytes)
{
    if (bytes.isEmpty() || bytes.size() > kMaxArchiveBytes)
        return std::nullopt;
    const std::optional<QVariant> tree = PropertyList::read(bytes);
    if (!tree)
        return std::nullopt;
    const QVariantMap* top = as<QVariantMap>(*tree);
    if (!top)
        return std::nullopt;
    const QVariant archiver = top->value(QStringLiteral("$archiver"));
    const QVariant version = top->value(QStringLiteral("$version"));
    if (archiver.typeId() != QMetaType::QString || archiver.toString() != QLatin1String("NSKeyedArchiver") ||
        !isNumberType(version.typeId()) || version.toLongLong() != 100000)
        return std::nullopt;
    const QVariant topObjects = top->value(QStringLiteral("$top"));
    const QVariant objects = top->value(QStringLiteral("$objects"));
    const QVariantMap* topMap = as<QVariantMap>(topObjects);
    const QVariantList* list = as<QVariantList>(objects);
    if (!topMap || !list || list->isEmpty() || list->size() > kMaxObjects)
        return std::nullopt;
    const QVariant* nullObject = &list->first();
    if (nullObject->typeId() != QMetaType::QString || nullObject->toString() != kNull)
        return std::nullopt;
    const PlistUid* root = entryAs<PlistUid>(*topMap, QStringLiteral("root"));
    if (!root || root->value >= quint64(list->size()))
        return std::nullopt;

    KeyedArchiveReader reader;
    reader.m_objects = *list;
    reader.m_root = root->value;
    return reader;
}

const QVariant* KeyedArchiveReader::at(quint64 uid) const
{
    return uid < quint64(m_objects.size()) ? &m_objects.at(qsizetype(uid)) : nullptr;
}

bool KeyedArchiveReader::isNull(quint64 uid) const
{
    const QVariant* value = at(uid);
    return uid == 0 || !value || (value->typeId() == QMetaType::QString && value->toString() == kNull);
}

const QVariantMap* KeyedArchiveReader::record(quint64 uid) const
{
    const QVariant* value = at(uid);
    if (uid == 0 || !value)
        return nullptr;
    const QVariantMap* map = as<QVariantMap>(*value);
    return map && map->contains(QStringLiteral("$class")) ? map : nullptr;
}

const QVariantMap* KeyedArchiveReader::classRecord(quint64 uid) const
{
    const QVariantMap* map = record(uid);
    const PlistUid* cls = map ? entryAs<PlistUid>(*map, QStringLiteral("$class")) : nullptr;
    if (!cls || cls->value == uid)
        return nullptr;
    const QVariant* classValue = at(cls->value);
    return classValue ? as<QVariantMap>(*classValue) : nullptr;
}

QString KeyedArchiveReader::className(quint64 uid) const
{
    const QVariantMap* classMap = classRecord(uid);
    const QString* name = classMap ? entryAs<QString>(*classMap, QStringLiteral("$classname")) : nullptr;
    return name ? *name : QString();
}

bool KeyedArchiveReader::isKindOf(quint64 uid, const QString& name) const
{
    const QVariantMap* classMap = classRecord(uid);
    const QString* own = classMap ? entryAs<QString>(*classMap, QStringLiteral("$classname")) : nullptr;
    if (!own || own->isEmpty())
        return false;
    if (*own == name)
        return true;
    if (const QVariantList* list = entryAs<QVariantList>(*classMap, QStringLiteral("$classes"))) {
        for (const QVariant& entry : *list)
            if (entry.typeId() == QMetaType::QString && entry.toString() == name)
                return true;
    }
    return false;
}

const QVariant* KeyedArchiveReader::field(quint64 object, const QString& key) const
{
    const QVariantMap* map = record(object);
    return map ? entry(*map, key) : nullptr;
}

bool KeyedArchiveReader::hasField(quint64 object, const QString& key) const
{
    return field(object, key) != nullptr;
}

std::optional<quint64> KeyedArchiveReader::reference(quint64 object, const QString& key) const
{
    const QVariant* value = field(object, key);
    const PlistUid* uid = value ? as<PlistUid>(*value) : nullptr;
    if (!uid || uid->value >= quint64(m_objects.size()))
        return std::nullopt;
    return uid->value;
}

std::optional<double> KeyedArchiveReader::real(quint64 object, const QString& key) const
{
    const QVariant* value = field(object, key);
    if (!value || !isNumberType(value->typeId()))
        return std::nullopt;
    const double d = value->toDouble();
    return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

std::optional<qint64> KeyedArchiveReader::integer(quint64 object, const QString& key) const
{
    const QVariant* value = field(object, key);
    if (!value || !isNumberType(value->typeId()))
        return std::nullopt;
    if (value->typeId() == QMetaType::Double) {
        const double d = value->toDouble();
        if (!std::isfinite(d) || std::fabs(d) > 9.0e18)
            return std::nullopt;
        return qint64(d);
    }
    return value->toLongLong();
}

std::optional<QByteArray> KeyedArchiveReader::bytes(quint64 object, const QString& key) const
{
    const QVariant* value = field(object, key);
    if (!value || value->typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return value->toByteArray();
}

std::optional<QString> KeyedArchiveReader::stringAt(quint64 object, const QString& key) const
{
    const auto uid = reference(object, key);
    return uid ? string(*uid) : std::nullopt;
}

std::optional<QByteArray> KeyedArchiveReader::dataAt(quint64 object, const QString& key) const
{
    const auto uid = reference(object, key);
    return uid ? data(*uid) : bytes(object, key);
}

std::optional<QString> KeyedArchiveReader::string(quint64 uid) const
{
    const QVariant* value = at(uid);
    if (!value || uid == 0)
        return std::nullopt;
    if (value->typeId() == QMetaType::QString) {
        const QString text = value->toString();
        if (text == kNull || text.size() > kMaxStringLength)
            return std::nullopt;
        return text;
    }
    if (!isKindOf(uid, QStringLiteral("NSString")))
        return std::nullopt;
    // NSString records carry "NS.string", or the characters as UTF-8 in "NS.bytes".
    const QVariant* text = field(uid, QStringLiteral("NS.string"));
    if (text && text->typeId() == QMetaType::QString && text->toString().size() <= kMaxStringLength)
        return text->toString();
    const QVariant* utf8 = field(uid, QStringLiteral("NS.bytes"));
    if (utf8 && utf8->typeId() == QMetaType::QByteArray && utf8->toByteArray().size() <= kMaxStringLength)
        return QString::fromUtf8(utf8->toByteArray());
    return std::nullopt;
}

std::optional<QByteArray> KeyedArchiveReader::data(quint64 uid) const
{
    const QVariant* value = at(uid);
    if (!value || uid == 0)
        return std::nullopt;
    if (value->typeId() == QMetaType::QByteArray)
        return value->toByteArray();
    if (!isKindOf(uid, QStringLiteral("NSData")))
        return std::nullopt;
    for (const char* key : {"NS.data", "NS.bytes"}) {
        const QVariant* bytes = field(uid, QLatin1String(key));
        if (bytes && bytes->typeId() == QMetaType::QByteArray)
            return bytes->toByteArray();
    }
    return std::nullopt;
}

std::optional<QVariant> KeyedArchiveReader::number(quint64 uid) const
{
    const QVariant* value = at(uid);
    if (!value || uid == 0 || !isNumberType(value->typeId()))
        return std::nullopt;
    if (value->typeId() == QMetaType::Double && !std::isfinite(value->toDouble()))
        return std::nullopt;
    return *value;
}

std::optional<QList<quint64>> KeyedArchiveReader::uids(const QVariant& list) const
{
    const QVariantList* entries = as<QVariantList>(list);
    if (!entries || entries->size() > kMaxCollectionCount || m_work + entries->size() > kMaxWork)
        return std::nullopt;
    m_work += entries->size();
    QList<quint64> result;
    result.reserve(entries->size());
    for (const QVariant& entry : *entries) {
        const PlistUid* uid = as<PlistUid>(entry);
        if (!uid || uid->value >= quint64(m_objects.size()))
            return std::nullopt;
        result.append(uid->value);
    }
    return result;
}

std::optional<QList<quint64>> KeyedArchiveReader::array(quint64 uid) const
{
    if (!isKindOf(uid, QStringLiteral("NSArray")))
        return std::nullopt;
    const QVariant* objects = field(uid, QStringLiteral("NS.objects"));
    if (!objects)
        return QList<quint64>();
    return uids(*objects);
}

std::optional<QList<std::pair<quint64, quint64>>> KeyedArchiveReader::dictionary(quint64 uid) const
{
    if (!isKindOf(uid, QStringLiteral("NSDictionary")))
        return std::nullopt;
    const QVariant* keyList = field(uid, QStringLiteral("NS.keys"));
    const QVariant* objectList = field(uid, QStringLiteral("NS.objects"));
    if (!keyList && !objectList)
        return QList<std::pair<quint64, quint64>>();
    if (!keyList || !objectList)
        return std::nullopt;
    const auto keys = uids(*keyList);
    const auto objects = uids(*objectList);
    if (!keys || !objects || keys->size() != objects->size())
        return std::nullopt;
    QList<std::pair<quint64, quint64>> entries;
    entries.reserve(keys->size());
    for (qsizetype i = 0; i < keys->size(); ++i)
        entries.append({keys->at(i), objects->at(i)});
    return entries;
}

KeyedArchiveReader::Scope::Scope(const KeyedArchiveReader& reader, quint64 uid) : m_reader(reader), m_uid(uid)
{
    if (reader.m_open.size() >= kMaxDepth || reader.m_open.contains(uid))
        return;
    reader.m_open.insert(uid);
    m_entered = true;
}

KeyedArchiveReader::Scope::~Scope()
{
    if (m_entered)
        m_reader.m_open.remove(m_uid);
}

} // namespace sw
