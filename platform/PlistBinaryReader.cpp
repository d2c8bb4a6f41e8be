/*
 * Turns binary property list bytes into a QVariant tree by handing PlistBinary::decode a set of
 * static functions that build each kind of value. Both read overloads go through one local decode;
 * the one given a mapped file also passes that file on and, once decoding has ended, asks it
 * whether it was truncated.
 */
#include "platform/PlistBinaryReader.h"

#include "platform/MappedFile.h"
#include "platform/PlistBinaryDecoder.h"
#include "platform/PlistDate.h"

#include <QDateTime>

#include <map>

namespace sw {

namespace {

// The QVariant tree of PropertyList.h.
struct VariantOut
{
    using Value = QVariant;
    // Made as std::map, its keys and values moved into their nodes, then moved into its QMap.
    using Dictionary = std::map<QString, QVariant>;
    using Array = QVariantList;

    static void objects(quint64) {}
    static Value boolean(bool value) { return QVariant(value); }
    static Value integer(qint64 value) { return QVariant(qlonglong(value)); }
    static Value unsignedInteger(quint64 value) { return QVariant(qulonglong(value)); }
    static Value real(double value) { return QVariant(value); }
    static Value date(qint64 msecs) { return QVariant(PlistDate::toDateTime(msecs)); }
    static Value data(const char* bytes, qsizetype size) { return QVariant(QByteArray(bytes, size)); }
    static Value latin1(const char* chars, qsizetype size)
    {
        return QVariant(QString::fromLatin1(chars, size));
    }
    static Value utf16(QString&& text) { return QVariant(std::move(text)); }
    static Value uid(quint64 value) { return QVariant::fromValue(PlistUid{value}); }
    static bool isString(const Value& value) { return value.typeId() == QMetaType::QString; }
    static Dictionary dictionary(quint64) { return {}; }
    static void insert(Dictionary& map, Value&& key, Value&& value)
    {
        // The end hint makes insertion cheap when keys arrive in ascending order, and any other
        // order still lands correctly. A repeated key keeps the last value given.
        map.insert_or_assign(map.end(), key.toString(), std::move(value));
    }
    static Value finish(Dictionary&& map) { return QVariant(QVariantMap(std::move(map))); }
    static Array array(quint64 count)
    {
        Array list;
        list.reserve(qsizetype(count));
        return list;
    }
    static void append(Array& list, Value&& value) { list.append(std::move(value)); }
    static Value finish(Array&& list) { return QVariant(list); }
};

std::optional<QVariant> decode(QByteArrayView data, PropertyList::Error* error, MappedFile* file)
{
    VariantOut out;
    return PlistBinary::decode(data, out, error, file);
}

} // namespace

std::optional<QVariant> PlistBinaryReader::read(QByteArrayView data, PropertyList::Error* error)
{
    return decode(data, error, nullptr);
}

std::optional<QVariant> PlistBinaryReader::read(MappedFile& file, PropertyList::Error* error)
{
    std::optional<QVariant> value = decode(file.bytes(), error, &file);
    // The check must follow the decode because it overrides the result: a tree built from a file
    // found truncated is dropped, and the caller's error becomes the truncation message even where
    // decoding had reported its own.
    if (!file.truncated())
        return value;
    if (error)
        *error = {-1, file.truncatedMessage()};
    return std::nullopt;
}

} // namespace sw
