#pragma once
// The checks and walk of a binary property list ("bplist00"), over what the caller builds of
// it: PlistBinaryReader builds QVariant trees, the keyed-archive reader a flat object table.
// One walk for both, so that both accept and refuse exactly the same files.
//
// Out supplies:
//   using Value, Dictionary, Array;
//   Value boolean(bool); integer(qint64); unsignedInteger(quint64); real(double);
//   Value date(qint64 msecsSince1970); data(const char*, qsizetype);
//   Value latin1(const char*, qsizetype); utf16(QString&&); uid(quint64);
//   void objects(quint64 count): told first how many objects the list has;
//   bool isString(const Value&) const;
//   Dictionary dictionary(quint64 count); void insert(Dictionary&, Value&& key, Value&& value);
//   Value finish(Dictionary&&);
//   Array array(quint64 count); void append(Array&, Value&&); Value finish(Array&&);
// Equal keys of one dictionary: the last value stands.
//
// Everything the file claims is checked before use: the trailer, the offset table's size
// and place, every offset and reference, lengths against the bytes that remain (no
// arithmetic wraps), reference cycles and nesting depth. Objects referenced more than once
// are decoded once and shared, so a file cannot blow up into an exponential tree.

#include "platform/HugePages.h"
#include "platform/MappedFile.h"
#include "platform/PlistDate.h"
#include "platform/PropertyList.h"

#include <QtEndian>

#include <cstring>
#include <limits>
#include <vector>

namespace sw::PlistBinary {

constexpr qint64 kHeaderSize = 8;
constexpr qint64 kTrailerSize = 32;
// Objects decoded between two releases of a mapped file's pages: rarely enough that the
// pages of the keys and values shared throughout come back seldom.
constexpr int kReleaseEvery = 1 << 14;

struct Fault
{
    qint64 offset;
    QString message;
};

template <class Out> class Decoder
{
public:
    using Value = typename Out::Value;

    Decoder(QByteArrayView data, Out& out, MappedFile* file)
        : m_bytes(reinterpret_cast<const uchar*>(data.data())), m_size(data.size()), m_out(out), m_file(file)
    {
    }
    Value run();

private:
    [[noreturn]] static void fail(qint64 offset, const QString& message) { throw Fault{offset, message}; }
    // Reference and offset sizes are mostly 1 to 4: those read without a loop.
    quint64 bigEndian(qint64 at, int count) const
    {
        const uchar* bytes = m_bytes + at;
        switch (count) {
        case 1:
            return bytes[0];
        case 2:
            return quint64(bytes[0]) << 8 | bytes[1];
        case 3:
            return quint64(bytes[0]) << 16 | quint64(bytes[1]) << 8 | bytes[2];
        case 4:
            return qFromBigEndian<quint32>(bytes);
        case 8:
            return qFromBigEndian<quint64>(bytes);
        default:
            break;
        }
        quint64 value = 0;
        for (int i = 0; i < count; ++i)
            value = value << 8 | bytes[i];
        return value;
    }
    double realAt(qint64 at, int count) const;
    bool fits(qint64 at, quint64 count) const
    {
        return at <= m_tableOffset && count <= quint64(m_tableOffset - at);
    }
    // Fails unless count bytes from at lie inside the object area.
    void need(qint64 at, quint64 count, qint64 objectAt) const
    {
        if (!fits(at, count))
            fail(objectAt, QStringLiteral("object extends past the object area"));
    }
    // need() for the bytes of an object being decoded, which are counted: in a well-formed
    // file objects do not overlap and each is decoded once, so the decoded bytes never
    // exceed the object area. An offset table that points many objects at the same bytes
    // would otherwise build a tree quadratic in the size of the file.
    void take(qint64 at, quint64 count, qint64 objectAt)
    {
        need(at, count, objectAt);
        m_decodedBytes += quint64(at - objectAt) + count;
        if (m_decodedBytes > quint64(m_tableOffset - kHeaderSize))
            fail(objectAt, QStringLiteral("objects overlap one another"));
    }
    qint64 objectOffset(quint64 ref) const;
    quint64 reference(qint64 at) const { return bigEndian(at, m_refSize); }
    std::optional<quint64> lengthIfValid(qint64& at, quint8 marker, QString* fault = nullptr) const;
    quint64 length(qint64& at, quint8 marker, qint64 objectAt) const;
    // Where a container's references start and how many elements it has, when it has them
    // all inside the object area.
    std::optional<std::pair<qint64, quint64>> containerIfValid(qint64 objectAt, quint8 marker) const;
    void countReferences();
    Value object(quint64 ref, int depth, qint64 refAt);
    Value decode(int depth, qint64 at);
    const char* chars(qint64 at) const { return reinterpret_cast<const char*>(m_bytes + at); }

    void decoded()
    {
        if (m_file && ++m_sinceRelease == kReleaseEvery) {
            m_file->releaseAll();
            m_sinceRelease = 0;
        }
    }

    const uchar* m_bytes;
    qint64 m_size;
    Out& m_out;
    MappedFile* m_file;
    int m_sinceRelease = 0;
    quint64 m_decodedBytes = 0;
    int m_offsetSize = 0;
    int m_refSize = 0;
    quint64 m_count = 0;
    qint64 m_tableOffset = 0;
    static constexpr quint8 kManyUses = 255;
    // What is known of each object, in one table: a large file's objects take one lookup
    // each, and the table's pages come in huge pages.
    struct ObjectState
    {
        // Objects referenced more than once, decoded once and shared until their last
        // reference: a file's bytes are then read about once, in order, and its pages can be
        // let go behind. Keeping every object instead costs more than the tree itself on a
        // large library. The object's place in m_cached plus one (0: not there); places let
        // go are reused. A hash table here cost a cache miss or two per reference.
        quint32 cachedAt = 0;
        // 0 not yet seen, 1 being decoded (seeing it again is a cycle), 2 done.
        quint8 state = 0;
        // How many references to it are still to be followed, counted over every container
        // of the file before decoding; kManyUses stays.
        quint8 uses = 0;
    };
    std::vector<ObjectState, HugePages::Allocator<ObjectState>> m_objects;
    std::vector<Value> m_cached;
    std::vector<quint32> m_freeCached;
};

template <class Out> typename Decoder<Out>::Value Decoder<Out>::run()
{
    if (m_size < kHeaderSize + 2 + kTrailerSize)
        fail(0, QStringLiteral("binary property list too short"));
    const qint64 trailer = m_size - kTrailerSize;
    m_offsetSize = m_bytes[trailer + 6];
    m_refSize = m_bytes[trailer + 7];
    m_count = bigEndian(trailer + 8, 8);
    const quint64 top = bigEndian(trailer + 16, 8);
    const quint64 tableOffset = bigEndian(trailer + 24, 8);
    if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8)
        fail(trailer + 6, QStringLiteral("invalid integer sizes in trailer"));
    if (m_count == 0 || top >= m_count)
        fail(trailer + 8, QStringLiteral("invalid object count or top object"));
    if (tableOffset < quint64(kHeaderSize + 1) || tableOffset >= quint64(trailer))
        fail(trailer + 24, QStringLiteral("offset table out of range"));
    m_tableOffset = qint64(tableOffset);
    if (m_count > quint64(trailer - m_tableOffset) / quint64(m_offsetSize))
        fail(trailer + 8, QStringLiteral("offset table does not fit its object count"));
    if (m_refSize < 8 && m_count > (quint64(1) << (8 * m_refSize)))
        fail(trailer + 7, QStringLiteral("object references too small for the object count"));
    m_objects.assign(size_t(m_count), ObjectState());
    m_out.objects(m_count);
    countReferences();
    if (m_file)
        m_file->releaseAll();
    return object(top, 0, trailer + 16);
}

template <class Out> qint64 Decoder<Out>::objectOffset(quint64 ref) const
{
    const qint64 entry = m_tableOffset + qint64(ref) * m_offsetSize;
    const quint64 offset = bigEndian(entry, m_offsetSize);
    if (offset < quint64(kHeaderSize) || offset >= quint64(m_tableOffset))
        fail(entry, QStringLiteral("object offset out of range"));
    return qint64(offset);
}

template <class Out> double Decoder<Out>::realAt(qint64 at, int count) const
{
    const quint64 bits = bigEndian(at, count);
    if (count == 4) {
        const quint32 narrow = quint32(bits);
        float value;
        std::memcpy(&value, &narrow, 4);
        return value;
    }
    double value;
    std::memcpy(&value, &bits, 8);
    return value;
}

// The element count of a marker: its low nibble, or an integer object after it. Null with
// the fault when it is not valid.
template <class Out>
std::optional<quint64> Decoder<Out>::lengthIfValid(qint64& at, quint8 marker, QString* fault) const
{
    auto refuse = [&](const QString& message) {
        if (fault)
            *fault = message;
        return std::nullopt;
    };
    if ((marker & 0x0F) != 0x0F)
        return marker & 0x0F;
    if (!fits(at, 1))
        return refuse(QStringLiteral("object extends past the object area"));
    const quint8 intMarker = m_bytes[at];
    if ((intMarker & 0xF0) != 0x10 || (intMarker & 0x0F) > 3)
        return refuse(QStringLiteral("invalid length"));
    const int size = 1 << (intMarker & 0x0F);
    if (!fits(at + 1, quint64(size)))
        return refuse(QStringLiteral("object extends past the object area"));
    const quint64 value = bigEndian(at + 1, size);
    if (size == 8 && value > quint64(std::numeric_limits<qint64>::max()))
        return refuse(QStringLiteral("invalid length"));
    at += 1 + size;
    return value;
}

template <class Out> quint64 Decoder<Out>::length(qint64& at, quint8 marker, qint64 objectAt) const
{
    QString fault;
    const std::optional<quint64> count = lengthIfValid(at, marker, &fault);
    if (!count)
        fail(objectAt, fault);
    return *count;
}

template <class Out>
std::optional<std::pair<qint64, quint64>> Decoder<Out>::containerIfValid(qint64 objectAt, quint8 marker) const
{
    qint64 at = objectAt + 1;
    const std::optional<quint64> count = lengthIfValid(at, marker);
    const quint64 refs = quint64(m_refSize) * ((marker >> 4) == 0xD ? 2 : 1);
    if (!count || *count > quint64(m_tableOffset) / refs || !fits(at, *count * refs))
        return std::nullopt;
    return std::pair(at, *count);
}

// One pass over the containers, before any is decoded, so that the cache keeps only what
// is referenced again and lets it go at its last reference. Objects it cannot read are left
// to the decoder, which refuses them if the tree reaches them.
template <class Out> void Decoder<Out>::countReferences()
{
    for (quint64 ref = 0; ref < m_count; ++ref) {
        const quint64 offset = bigEndian(m_tableOffset + qint64(ref) * m_offsetSize, m_offsetSize);
        if (offset < quint64(kHeaderSize) || offset >= quint64(m_tableOffset))
            continue;
        const quint8 marker = m_bytes[offset];
        if ((marker >> 4) != 0xA && (marker >> 4) != 0xD)
            continue;
        const auto container = containerIfValid(qint64(offset), marker);
        if (!container)
            continue;
        const quint64 references = container->second * ((marker >> 4) == 0xD ? 2 : 1);
        for (quint64 k = 0; k < references; ++k) {
            const quint64 target = reference(container->first + qint64(k) * m_refSize);
            if (target < m_count && m_objects[target].uses != kManyUses)
                ++m_objects[target].uses;
        }
    }
}

template <class Out> typename Decoder<Out>::Value Decoder<Out>::object(quint64 ref, int depth, qint64 refAt)
{
    if (ref >= m_count)
        fail(refAt, QStringLiteral("object reference %1 out of range").arg(ref));
    ObjectState& known = m_objects[ref];
    if (known.state == 1)
        fail(objectOffset(ref), QStringLiteral("object reference cycle"));
    quint8& uses = known.uses;
    if (uses != kManyUses && uses > 0)
        --uses;
    if (known.state == 2 && known.cachedAt) {
        const quint32 place = known.cachedAt - 1;
        if (uses > 0)
            return m_cached[place];
        Value value = std::move(m_cached[place]);
        m_cached[place] = Value();
        known.cachedAt = 0;
        m_freeCached.push_back(place);
        return value;
    }
    const qint64 at = objectOffset(ref);
    known.state = 1;
    Value value = decode(depth, at);
    // decode() adds no objects: the reference stays good.
    known.state = 2;
    decoded();
    if (uses > 0) {
        quint32 place;
        if (m_freeCached.empty()) {
            place = quint32(m_cached.size());
            m_cached.push_back(value);
        } else {
            place = m_freeCached.back();
            m_freeCached.pop_back();
            m_cached[place] = value;
        }
        known.cachedAt = place + 1;
    }
    return value;
}

template <class Out> typename Decoder<Out>::Value Decoder<Out>::decode(int depth, qint64 objectAt)
{
    const quint8 marker = m_bytes[objectAt];
    qint64 at = objectAt + 1;
    switch (marker >> 4) {
    case 0x0:
        if (marker == 0x08 || marker == 0x09) {
            take(at, 0, objectAt);
            return m_out.boolean(marker == 0x09);
        }
        break;
    case 0x1: {
        const int size = 1 << (marker & 0x0F);
        if ((marker & 0x0F) > 4)
            break;
        take(at, quint64(size), objectAt);
        if (size < 8)
            return m_out.integer(qint64(bigEndian(at, size)));
        if (size == 8)
            return m_out.integer(qint64(bigEndian(at, 8)));
        // 16 bytes: the unsigned values above INT64_MAX, or a sign-extended negative.
        const quint64 high = bigEndian(at, 8);
        const quint64 low = bigEndian(at + 8, 8);
        if (high == 0)
            return low > quint64(std::numeric_limits<qint64>::max()) ? m_out.unsignedInteger(low)
                                                                     : m_out.integer(qint64(low));
        if (high == ~quint64(0) && (low >> 63))
            return m_out.integer(qint64(low));
        fail(objectAt, QStringLiteral("integer out of range"));
    }
    case 0x2: {
        const int size = 1 << (marker & 0x0F);
        if (size != 4 && size != 8)
            break;
        take(at, quint64(size), objectAt);
        return m_out.real(realAt(at, size));
    }
    case 0x3: {
        if (marker != 0x33)
            break;
        take(at, 8, objectAt);
        const std::optional<qint64> msecs = PlistDate::fromReferenceSeconds(realAt(at, 8));
        if (!msecs)
            fail(objectAt, QStringLiteral("date out of range"));
        return m_out.date(*msecs);
    }
    case 0x4: {
        const quint64 count = length(at, marker, objectAt);
        take(at, count, objectAt);
        return m_out.data(chars(at), qsizetype(count));
    }
    case 0x5:
    case 0x6: {
        const quint64 count = length(at, marker, objectAt);
        const bool wide = (marker >> 4) == 0x6;
        if (wide && count > quint64(std::numeric_limits<qint64>::max()) / 2)
            fail(objectAt, QStringLiteral("object extends past the object area"));
        take(at, wide ? count * 2 : count, objectAt);
        if (!wide) {
            // Meant to be ASCII; other bytes are kept as Latin-1 rather than lost.
            return m_out.latin1(chars(at), qsizetype(count));
        }
        QString text;
        text.resize(qsizetype(count));
        char16_t* units = reinterpret_cast<char16_t*>(text.data());
        for (quint64 i = 0; i < count; ++i)
            units[i] = char16_t(m_bytes[at + 2 * i] << 8 | m_bytes[at + 2 * i + 1]);
        return m_out.utf16(std::move(text));
    }
    case 0x8: {
        const int size = (marker & 0x0F) + 1;
        if (size > 8)
            break;
        take(at, quint64(size), objectAt);
        return m_out.uid(bigEndian(at, size));
    }
    case 0xA:
    case 0xD: {
        const bool dict = (marker >> 4) == 0xD;
        if (depth >= PropertyList::kMaxDepth)
            fail(objectAt, QStringLiteral("nesting deeper than %1 levels").arg(PropertyList::kMaxDepth));
        const quint64 count = length(at, marker, objectAt);
        const quint64 refs = quint64(m_refSize) * (dict ? 2 : 1);
        if (count > quint64(m_tableOffset) / refs)
            fail(objectAt, QStringLiteral("object extends past the object area"));
        take(at, count * refs, objectAt);
        if (dict) {
            auto map = m_out.dictionary(count);
            const qint64 values = at + qint64(count) * m_refSize;
            for (quint64 i = 0; i < count; ++i) {
                const qint64 keyAt = at + qint64(i) * m_refSize;
                Value key = object(reference(keyAt), depth + 1, keyAt);
                if (!m_out.isString(key))
                    fail(keyAt, QStringLiteral("dictionary key is not a string"));
                const qint64 valueAt = values + qint64(i) * m_refSize;
                m_out.insert(map, std::move(key), object(reference(valueAt), depth + 1, valueAt));
            }
            return m_out.finish(std::move(map));
        }
        auto list = m_out.array(count);
        for (quint64 i = 0; i < count; ++i) {
            const qint64 elementAt = at + qint64(i) * m_refSize;
            m_out.append(list, object(reference(elementAt), depth + 1, elementAt));
        }
        return m_out.finish(std::move(list));
    }
    default:
        break;
    }
    fail(objectAt, QStringLiteral("unsupported object type 0x%1").arg(marker, 2, 16, QLatin1Char('0')));
}

// The value of a whole list; nullopt with the fault for anything the checks refuse.
template <class Out>
std::optional<typename Out::Value> decode(QByteArrayView data, Out& out, PropertyList::Error* error,
                                          MappedFile* file = nullptr)
{
    if (data.size() < kHeaderSize || std::memcmp(data.data(), "bplist00", 8) != 0) {
        if (error)
            *error = {0, QStringLiteral("not a binary property list")};
        return std::nullopt;
    }
    if (data.size() > PropertyList::kMaxInputSize) {
        if (error)
            *error = {0, QStringLiteral("property list too large")};
        return std::nullopt;
    }
    try {
        return Decoder<Out>(data, out, file).run();
    } catch (const Fault& fault) {
        if (error)
            *error = {fault.offset, fault.message};
        return std::nullopt;
    }
}

} // namespace sw::PlistBinary
