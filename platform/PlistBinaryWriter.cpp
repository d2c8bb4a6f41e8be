/*
 * Serializes a QVariant tree in two passes. The first walks the tree recursively, giving each
 * container and each distinct scalar a number, with encoded scalars gathered in one buffer and
 * container references in another. The second writes the header, the objects in number order, the
 * offset table and the trailer. The split is needed because the width of a reference depends on
 * the total number of objects, which is known only after the walk. A failure in the walk yields a
 * message with the path to the offending value.
 */
#include "platform/PlistBinaryWriter.h"

#include "platform/PlistDate.h"
#include "platform/PlistValue.h"
#include "platform/PropertyList.h"

#include <QVariant>

#include <cstring>
#include <limits>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace sw {

namespace {

using PlistValue::Kind;

int bytesFor(quint64 value)
{
    // The narrowest of the four widths that holds the value: 255 takes 1 byte, 256 takes 2 and
    // 65536 takes 4.
    return value <= 0xFF ? 1 : value <= 0xFFFF ? 2 : value <= 0xFFFFFFFFULL ? 4 : 8;
}

void appendBigEndian(QByteArray& out, quint64 value, int size)
{
    char bytes[8] = {};
    // The most significant byte goes first: 0x1234 in two bytes is shifted by 8 for 0x12, then by
    // 0 for 0x34.
    for (int i = 0; i < size; ++i)
        bytes[i] = char(value >> (8 * (size - 1 - i)));
    out.append(bytes, size);
}

// An integer object: the smallest of 1, 2, 4 or 8 bytes; negatives always take 8.
void appendInteger(QByteArray& out, qint64 value)
{
    // For example, 200 becomes 0x10 0xC8, while -1 becomes 0x13 and eight 0xFF bytes.
    const int size = value < 0 ? 8 : bytesFor(quint64(value));
    const int exponent = size == 1 ? 0 : size == 2 ? 1 : size == 4 ? 2 : 3;
    out.append(char(0x10 | exponent));
    appendBigEndian(out, quint64(value), size);
}

// A marker with its element count: in the low nibble, or as an integer object after it.
void appendMarker(QByteArray& out, quint8 type, quint64 count)
{
    // A low nibble of 15 announces a separate count, so 14 is the largest that fits inline: an
    // array of 14 starts with 0xAE, one of 20 with 0xAF 0x10 0x14.
    if (count < 15) {
        out.append(char(type | count));
    } else {
        out.append(char(type | 0x0F));
        appendInteger(out, qint64(count));
    }
}

void appendDouble(QByteArray& out, double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, 8);
    appendBigEndian(out, bits, 8);
}

class Writer
{
public:
    // The set's hash and equality hold a pointer to this Writer, so it must stay where it was
    // constructed; a copy or move would leave them reading the old object.
    Writer() : m_unique(64, Hash{this}, Equal{this}) {}
    std::optional<QByteArray> run(const QVariant& root, QString* error);

private:
    enum class Type : quint8 { Scalar, Array, Dictionary };
    struct Object
    {
        Type type;
        // For a dictionary this counts keys and values together, twice the number of pairs, which
        // is why run halves it for the marker.
        quint32 count;   // bytes of a scalar, elements of a container
        qsizetype start; // in m_scalars, or in m_refs
    };
    struct Hash
    {
        const Writer* writer;
        // The set stores ids but compares encoded bytes, so an object must be in m_objects before
        // its id is inserted, and its bytes must not change while the id is in the set.
        size_t operator()(quint32 id) const { return std::hash<std::string_view>{}(writer->bytes(id)); }
    };
    struct Equal
    {
        const Writer* writer;
        bool operator()(quint32 a, quint32 b) const { return writer->bytes(a) == writer->bytes(b); }
    };

    std::string_view bytes(quint32 id) const
    {
        const Object& object = m_objects[id];
        return std::string_view(m_scalars.constData() + object.start, object.count);
    }
    bool add(const QVariant& value, int depth, quint32& id);
    bool encodeScalar(const QVariant& value, Kind kind);
    bool encodeString(const QString& text);
    quint32 addString(const QString& text);
    quint32 finishScalar(qsizetype start);
    bool fail(const QString& message)
    {
        m_error = message;
        return false;
    }

    std::vector<Object> m_objects;
    QByteArray m_scalars;
    // Each container's references form one unbroken run here, found by its start and count.
    std::vector<quint32> m_refs;
    std::unordered_set<quint32, Hash, Equal> m_unique;
    QString m_error;
    QString m_errorPath;
};

std::optional<QByteArray> Writer::run(const QVariant& root, QString* error)
{
    quint32 top = 0;
    if (!add(root, 0, top)) {
        if (error)
            *error = PlistValue::messageAt(m_error, m_errorPath);
        return std::nullopt;
    }
    const quint64 count = m_objects.size();
    // Sized by the count, which is one above the highest id: 255 objects give 1-byte references,
    // 256 give 2-byte ones.
    const int refSize = bytesFor(count);
    QByteArray out;
    // An estimate to avoid regrowth: 8 bytes of header, 32 of trailer, and for each object up to 8
    // of offset plus a marker byte.
    out.reserve(8 + m_scalars.size() + qsizetype(m_refs.size()) * refSize + qsizetype(count) * 9 + 32);
    out.append("bplist00", 8);
    std::vector<quint64> offsets(count);
    for (quint64 i = 0; i < count; ++i) {
        const Object& object = m_objects[i];
        offsets[i] = quint64(out.size());
        if (object.type == Type::Scalar) {
            // Scalars were stored with their markers, so they are copied as they stand.
            out.append(m_scalars.constData() + object.start, object.count);
            continue;
        }
        const bool dict = object.type == Type::Dictionary;
        appendMarker(out, dict ? 0xD0 : 0xA0, dict ? object.count / 2 : object.count);
        for (quint32 k = 0; k < object.count; ++k)
            appendBigEndian(out, m_refs[size_t(object.start) + k], refSize);
    }
    const quint64 tableOffset = quint64(out.size());
    // The table follows all objects, so its own offset is the largest and sets a width that fits
    // every entry.
    const int offsetSize = bytesFor(tableOffset);
    for (const quint64 offset : offsets)
        appendBigEndian(out, offset, offsetSize);
    // The trailer is 32 bytes: six zeros, two width bytes and three 8-byte numbers.
    out.append(6, '\0');
    out.append(char(offsetSize));
    out.append(char(refSize));
    appendBigEndian(out, count, 8);
    appendBigEndian(out, top, 8);
    appendBigEndian(out, tableOffset, 8);
    return out;
}

bool Writer::add(const QVariant& value, int depth, quint32& id)
{
    const Kind kind = PlistValue::kindOf(value);
    if (kind == Kind::Dictionary || kind == Kind::Array) {
        if (depth >= PropertyList::kMaxDepth)
            return fail(PlistValue::tooDeepMessage());
        // The container takes its number before its elements, so the root is object 0.
        id = quint32(m_objects.size());
        m_objects.push_back({kind == Kind::Dictionary ? Type::Dictionary : Type::Array, 0, 0});
        // Collected locally because nested containers append their own runs to m_refs during the
        // recursion; writing there directly would interleave them.
        std::vector<quint32> refs;
        if (kind == Kind::Dictionary) {
            const QVariantMap map = PlistValue::dictionary(value);
            // Keys fill the first half and values the second, so three pairs use slots 0 to 2 and
            // 3 to 5. The full size is set up front because add writes through a reference into
            // this vector.
            refs.resize(size_t(map.size()) * 2);
            size_t i = 0;
            for (auto it = map.cbegin(); it != map.cend(); ++it, ++i) {
                refs[i] = addString(it.key());
                if (!add(it.value(), depth + 1, refs[size_t(map.size()) + i])) {
                    // The path grows from the front as the recursion unwinds: a failure at index 2
                    // of the list under key "a" gives "/2", then "/a/2".
                    m_errorPath.prepend(QLatin1Char('/') + it.key());
                    return false;
                }
            }
        } else {
            const QVariantList list = PlistValue::array(value);
            refs.resize(size_t(list.size()));
            for (qsizetype i = 0; i < list.size(); ++i) {
                if (!add(list.at(i), depth + 1, refs[size_t(i)])) {
                    m_errorPath.prepend(QLatin1Char('/') + QString::number(i));
                    return false;
                }
            }
        }
        // Looked up only now, since adding the elements may have reallocated m_objects and would
        // have invalidated an earlier reference.
        Object& object = m_objects[id];
        object.start = qsizetype(m_refs.size());
        object.count = quint32(refs.size());
        m_refs.insert(m_refs.end(), refs.begin(), refs.end());
        return true;
    }
    const qsizetype start = m_scalars.size();
    if (!encodeScalar(value, kind))
        return false;
    id = finishScalar(start);
    return true;
}

bool Writer::encodeScalar(const QVariant& value, Kind kind)
{
    QByteArray& out = m_scalars;
    switch (kind) {
    case Kind::String:
        return encodeString(value.toString());
    case Kind::Data: {
        const QByteArray bytes = value.toByteArray();
        if (bytes.size() > PropertyList::kMaxInputSize)
            return fail(QStringLiteral("cannot write data of %1 bytes").arg(bytes.size()));
        appendMarker(out, 0x40, quint64(bytes.size()));
        out.append(bytes);
        return true;
    }
    case Kind::Date: {
        const std::optional<qint64> msecs = PlistValue::dateMSecs(value);
        if (!msecs)
            return fail(PlistValue::unsupportedMessage(value));
        out.append(char(0x33));
        appendDouble(out, PlistDate::toReferenceSeconds(*msecs));
        return true;
    }
    case Kind::Boolean:
        out.append(char(value.toBool() ? 0x09 : 0x08));
        return true;
    case Kind::Integer:
        appendInteger(out, value.toLongLong());
        return true;
    case Kind::Unsigned: {
        const quint64 number = value.toULongLong();
        // Values that fit a signed integer take the same form as Kind::Integer, so an unsigned 5
        // and a signed 5 share one object.
        if (number <= quint64(std::numeric_limits<qint64>::max())) {
            appendInteger(out, qint64(number));
        } else {
            // Above INT64_MAX: the 16-byte form with a zero high half.
            out.append(char(0x14));
            appendBigEndian(out, 0, 8);
            appendBigEndian(out, number, 8);
        }
        return true;
    }
    case Kind::Real:
        out.append(char(0x23));
        appendDouble(out, value.toDouble());
        return true;
    case Kind::Uid: {
        const quint64 number = PlistValue::unsignedValue(value);
        const int size = bytesFor(number);
        // The low nibble holds the byte count less one: 300 becomes 0x81 0x01 0x2C.
        out.append(char(0x80 | (size - 1)));
        appendBigEndian(out, number, size);
        return true;
    }
    // add handles containers before it calls here, so in practice this is reached for unsupported
    // values.
    case Kind::Dictionary:
    case Kind::Array:
    case Kind::Unsupported:
        break;
    }
    return fail(PlistValue::unsupportedMessage(value));
}

// ASCII as bytes, anything else as UTF-16 big-endian units.
bool Writer::encodeString(const QString& text)
{
    const qsizetype length = text.size();
    // Half the limit, because each UTF-16 unit may take two bytes.
    if (length > PropertyList::kMaxInputSize / 2)
        return fail(QStringLiteral("cannot write a string of %1 characters").arg(length));
    const ushort* units = text.utf16();
    bool ascii = true;
    for (qsizetype i = 0; i < length && ascii; ++i)
        ascii = units[i] < 0x80;
    // The count is in UTF-16 units even when two bytes are stored for each, so a surrogate pair
    // counts as two.
    appendMarker(m_scalars, ascii ? 0x50 : 0x60, quint64(length));
    const qsizetype start = m_scalars.size();
    m_scalars.resize(start + (ascii ? length : 2 * length));
    char* out = m_scalars.data() + start;
    for (qsizetype i = 0; i < length; ++i) {
        if (ascii) {
            out[i] = char(units[i]);
        } else {
            out[2 * i] = char(units[i] >> 8);
            out[2 * i + 1] = char(units[i]);
        }
    }
    return true;
}

quint32 Writer::addString(const QString& text)
{
    const qsizetype start = m_scalars.size();
    encodeString(text);
    return finishScalar(start);
}

// Keeps the scalar just encoded at start, or drops it for an equal one stored before.
quint32 Writer::finishScalar(qsizetype start)
{
    const quint32 id = quint32(m_objects.size());
    // Pushed before the insert so that the hash can find its bytes. Those include the marker,
    // which keeps the string "a" (0x51 0x61) apart from the one-byte data "a" (0x41 0x61).
    m_objects.push_back({Type::Scalar, quint32(m_scalars.size() - start), start});
    const auto [existing, inserted] = m_unique.insert(id);
    if (inserted)
        return id;
    // The duplicate is the last object and its bytes are the tail of m_scalars, so both can be cut
    // off without disturbing other ids or starts.
    m_objects.pop_back();
    m_scalars.truncate(start);
    return *existing;
}

} // namespace

std::optional<QByteArray> PlistBinaryWriter::write(const QVariant& root, QString* error)
{
    return Writer().run(root, error);
}

} // namespace sw
