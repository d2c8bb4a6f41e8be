/*
 * Packs a record's keys and values into one malloc'd block and reads them back by offset. The
 * builder gathers pending entries in growing buffers; take() lays them out in a first pass,
 * allocates once and writes in a second. Records then share the block through its reference count,
 * and the last one to let go destroys the variants in it and frees it. Lookups compare small key
 * numbers, and names only for keys outside the table.
 */
#include "import/TrackRecord.h"

#include <QAtomicInt>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>

namespace sw {

namespace {

// The keys of the music libraries' tracks and of the sheets' records, in
// UTF-16 order: a record names one of these by its index.
constexpr const char16_t* kKnownKeys[] = {
    u"Album",
    u"Album Artist",
    u"Album Rating",
    u"Album Rating Computed",
    u"Artist",
    u"Artwork Count",
    u"BPM",
    u"Bit Rate",
    u"Comments",
    u"Compilation",
    u"Composer",
    u"Date Added",
    u"Date Modified",
    u"Disc Count",
    u"Disc Number",
    u"Episode",
    u"Episode Order",
    u"Equalizer",
    u"Explicit",
    u"File Folder Count",
    u"File Name",
    u"Genre",
    u"Grouping",
    u"Has Video",
    u"Images",
    u"Kind",
    u"Library Folder Count",
    u"Location",
    u"Movie",
    u"Music Video",
    u"Name",
    u"Normalization",
    u"Part Of Gapless Album",
    u"Path",
    u"Persistent ID",
    u"Play Count",
    u"Play Date",
    u"Play Date UTC",
    u"Podcast",
    u"Protected",
    u"Purchased",
    u"Rating",
    u"Rating Computed",
    u"Release Date",
    u"Sample Rate",
    u"Season",
    u"Series",
    u"Size",
    u"Skip Count",
    u"Skip Date",
    u"Sort Album",
    u"Sort Album Artist",
    u"Sort Artist",
    u"Sort Composer",
    u"Sort Name",
    u"Sort Series",
    u"TV Show",
    u"Total Time",
    u"Track Count",
    u"Track ID",
    u"Track Number",
    u"Track Type",
    u"Unplayed",
    u"Volume Adjustment",
    u"Work",
    u"Year",
};
// The id of a key whose name is kept in the record itself. Table indexes must stay below it.
constexpr quint16 kNamed = 0xFFFF;

enum Kind : quint8 { Text, Number, Variant };

// The alignment must be a power of two, or the mask is wrong: offset 13 at alignment 8 gives 20 &
// ~7 = 16.
constexpr std::size_t alignUp(std::size_t offset, std::size_t alignment)
{
    return (offset + alignment - 1) & ~(alignment - 1);
}

constexpr std::size_t alignmentOf(quint8 kind)
{
    return kind == Text ? alignof(quint32) : kind == Number ? alignof(qint64) : alignof(QVariant);
}

// A text as a record keeps it: its length, then its UTF-16 code units.
std::size_t textSize(qsizetype length)
{
    return sizeof(quint32) + sizeof(char16_t) * std::size_t(length);
}

// Offsets are kept in units of four bytes (every name and value starts at a
// multiple of four), so that a record may reach 16 GB.
constexpr std::size_t kOffsetUnit = 4;

} // namespace

// The value's length isn't here: a text carries its own, and the other kinds have a fixed size.
struct TrackRecord::Entry
{
    quint16 key;
    quint8 kind;
    quint8 unused = 0;
    // Offset in the block (in kOffsetUnit) of the value, or for a key outside
    // the known ones of its name (a text), the value following it.
    quint32 at;
};

// The header, then the entries, then their names and values.
struct TrackRecord::Block
{
    QAtomicInt ref;
    quint32 count;

    // The entries start right behind the header, which is why take() counts sizeof(Block) first.
    const Entry* entries() const { return reinterpret_cast<const Entry*>(this + 1); }
    Entry* entries() { return reinterpret_cast<Entry*>(this + 1); }
    const char* base() const { return reinterpret_cast<const char*>(this); }
    char* base() { return reinterpret_cast<char*>(this); }
    QStringView textAt(std::size_t at) const
    {
        quint32 length;
        std::memcpy(&length, base() + at, sizeof length);
        return QStringView(reinterpret_cast<const char16_t*>(base() + at + sizeof length), length);
    }
    std::size_t nameAt(const Entry& entry) const { return std::size_t(entry.at) * kOffsetUnit; }
    // For a named key the value's offset is worked out from the name's length, and must round as
    // take() does. A three-character name at 40 ends at 50, so a text value starts at 52 and a
    // number aligned to 8 at 56.
    std::size_t valueAt(const Entry& entry) const
    {
        const std::size_t at = std::size_t(entry.at) * kOffsetUnit;
        if (entry.key != kNamed)
            return at;
        return alignUp(at + textSize(textAt(at).size()), alignmentOf(entry.kind));
    }
    void release()
    {
        // deref() is false once the count reaches zero, so only the last owner goes on to destroy
        // the block.
        if (ref.deref())
            return;
        for (quint32 i = 0; i < count; ++i) {
            // std::free runs no destructors, so variants built in place must be ended by hand,
            // before their memory goes. Texts and numbers need nothing.
            if (entries()[i].kind == Variant)
                reinterpret_cast<QVariant*>(base() + valueAt(entries()[i]))->~QVariant();
        }
        this->~Block();
        std::free(this);
    }
};
TrackRecord::Key::Key(QAnyStringView name)
{
    // The binary search relies on the table being sorted as QAnyStringView::compare orders it. A
    // key put out of place could be missed and would then be kept by name.
    const auto* found = std::lower_bound(std::begin(kKnownKeys), std::end(kKnownKeys), name,
                                         [](const char16_t* known, QAnyStringView wanted) {
                                             return QAnyStringView::compare(known, wanted) < 0;
                                         });
    if (found != std::end(kKnownKeys) && QAnyStringView::compare(*found, name) == 0) {
        m_id = quint16(found - std::begin(kKnownKeys));
    } else {
        m_id = kNamed;
        m_name = name.toString();
    }
}

TrackRecord::TrackRecord(const QVariantMap& map)
{
    Builder builder;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        builder.add(Key(it.key()), it.value());
    *this = builder.take();
}

QList<TrackRecord> TrackRecord::fromMaps(const QList<QVariantMap>& maps)
{
    QList<TrackRecord> records;
    records.reserve(maps.size());
    for (const QVariantMap& map : maps)
        records.append(TrackRecord(map));
    return records;
}

TrackRecord::TrackRecord(const TrackRecord& other) : d(other.d)
{
    if (d)
        d->ref.ref();
}

TrackRecord& TrackRecord::operator=(const TrackRecord& other)
{
    // The new block's count is raised before the old one is dropped, when copy goes out of scope,
    // so assigning a record to itself is harmless.
    TrackRecord copy(other);
    std::swap(d, copy.d);
    return *this;
}

TrackRecord& TrackRecord::operator=(TrackRecord&& other) noexcept
{
    // The old block passes to the other record and is released when that one is destroyed or
    // assigned again.
    std::swap(d, other.d);
    return *this;
}

TrackRecord::~TrackRecord()
{
    if (d)
        d->release();
}

bool TrackRecord::isEmpty() const
{
    // A default or moved-from record has no block, while a builder with nothing added gives a
    // block of zero entries. Both are empty.
    return !d || d->count == 0;
}

qsizetype TrackRecord::size() const
{
    return d ? d->count : 0;
}

QStringView TrackRecord::keyOf(const Entry& entry) const
{
    return entry.key == kNamed ? d->textAt(d->nameAt(entry)) : QStringView(kKnownKeys[entry.key]);
}

const TrackRecord::Entry* TrackRecord::find(const Key& key) const
{
    if (!d)
        return nullptr;
    const Entry* const end = d->entries() + d->count;
    for (const Entry* e = d->entries(); e != end; ++e) {
        // A known key is settled by its number alone. Keys outside the table all share kNamed, so
        // their names must be compared too.
        if (e->key == key.m_id && (key.m_id != kNamed || d->textAt(d->nameAt(*e)) == key.m_name))
            return e;
    }
    return nullptr;
}

bool TrackRecord::contains(const Key& key) const
{
    return find(key) != nullptr;
}

QVariant TrackRecord::valueOf(const Entry& entry) const
{
    const char* value = d->base() + d->valueAt(entry);
    switch (entry.kind) {
    case Text:
        return d->textAt(d->valueAt(entry)).toString();
    case Number: {
        qint64 number;
        std::memcpy(&number, value, sizeof number);
        return QVariant(qlonglong(number));
    }
    default:
        return *reinterpret_cast<const QVariant*>(value);
    }
}

QVariant TrackRecord::value(const Key& key) const
{
    const Entry* entry = find(key);
    return entry ? valueOf(*entry) : QVariant();
}

QString TrackRecord::text(const Key& key) const
{
    const Entry* entry = find(key);
    if (!entry)
        return QString();
    return entry->kind == Text ? d->textAt(d->valueAt(*entry)).toString() : valueOf(*entry).toString();
}

QStringView TrackRecord::view(const Key& key) const
{
    const Entry* entry = find(key);
    // A number gives an empty view here, though text() would give its digits: no characters of it
    // are stored to point at.
    return entry && entry->kind == Text ? d->textAt(d->valueAt(*entry)) : QStringView();
}

QVariantMap TrackRecord::toMap() const
{
    QVariantMap map;
    for (quint32 i = 0; d && i < d->count; ++i)
        map.insert(keyOf(d->entries()[i]).toString(), valueOf(d->entries()[i]));
    return map;
}

// ---- Builder ------------------------------------------------------------------

TrackRecord::Builder::Pending& TrackRecord::Builder::place(const Key& key)
{
    // A key given again finds its earlier entry, so a record holds each key once, in the order of
    // first appearance. The reference returned lasts until the next entry is appended, as the
    // vector may move.
    for (Pending& pending : m_entries) {
        if (pending.key == key.m_id &&
            (key.m_id != kNamed || m_names[std::size_t(pending.name)] == key.m_name))
            return pending;
    }
    Pending& added = m_entries.emplace_back(Pending{key.m_id, Text});
    if (key.m_id == kNamed) {
        added.name = qsizetype(m_names.size());
        m_names.push_back(key.m_name);
    }
    return added;
}

void TrackRecord::Builder::add(const Key& key, QStringView text)
{
    Pending& pending = place(key);
    pending.kind = Text;
    // An offset is kept, not a pointer, because m_chars may move as it grows. "abc" then "de" give
    // offsets 0 and 3. When a value is replaced its old characters stay behind unused until take()
    // clears them.
    pending.at = qsizetype(m_chars.size());
    pending.length = text.size();
    m_chars.append(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size()));
}

void TrackRecord::Builder::add(const Key& key, qint64 number)
{
    Pending& pending = place(key);
    pending.kind = Number;
    pending.number = number;
}

void TrackRecord::Builder::add(const Key& key, const QVariant& value)
{
    // The type is matched exactly, so an int or a bool stays a variant and comes back with its own
    // type instead of as a 64-bit integer.
    if (value.typeId() == QMetaType::QString) {
        add(key, QStringView(*static_cast<const QString*>(value.constData())));
    } else if (value.typeId() == QMetaType::LongLong) {
        add(key, qint64(value.toLongLong()));
    } else {
        Pending& pending = place(key);
        pending.kind = Variant;
        pending.at = qsizetype(m_variants.size());
        m_variants.push_back(value);
    }
}

TrackRecord TrackRecord::Builder::take()
{
    // A text is cut at a billion characters; no track has such, and the
    // length is then sure to fit its field.
    constexpr qsizetype kMaxText = qsizetype(1) << 30;
    // The first pass only measures. With an 8-byte header and 8-byte entries, a known key with the
    // text "abc" and another with a number start at 24: the text takes 10 bytes to 34, the number
    // is aligned to 40, and the block ends at 48. Their entries hold 6 and 10, in units of four.
    std::size_t size = sizeof(Block) + sizeof(Entry) * m_entries.size();
    std::vector<Entry> entries;
    entries.reserve(m_entries.size());
    for (Pending& pending : m_entries) {
        Entry entry{pending.key, pending.kind, 0, 0};
        // A named key's entry points at its name, and valueAt() finds the value behind it; a known
        // key's entry points straight at the value.
        if (pending.key == kNamed) {
            size = alignUp(size, kOffsetUnit);
            entry.at = quint32(size / kOffsetUnit);
            size += textSize(std::min(m_names[std::size_t(pending.name)].size(), kMaxText));
        }
        size = alignUp(size, std::max(kOffsetUnit, alignmentOf(pending.kind)));
        if (pending.key != kNamed)
            entry.at = quint32(size / kOffsetUnit);
        // The cut length is stored back so that the second pass writes just what was measured
        // here.
        pending.length = std::min(pending.length, kMaxText);
        size += pending.kind == Text     ? textSize(pending.length)
                : pending.kind == Number ? sizeof(qint64)
                                         : sizeof(QVariant);
        entries.push_back(entry);
    }
    // Offsets were already narrowed to 32 bits above, but none exceeds the final size, so this one
    // test rejects the block before a wrapped offset is used. Both throws come before the builder
    // is cleared.
    if (size / kOffsetUnit > std::numeric_limits<quint32>::max())
        throw std::bad_alloc();
    void* memory = std::malloc(size);
    if (!memory)
        throw std::bad_alloc();
    // The count starts at 1 for the record returned at the end, whose constructor takes the block
    // over without raising it.
    Block* block = new (memory) Block{QAtomicInt(1), quint32(entries.size())};
    const auto putText = [block](std::size_t at, QStringView text) {
        const quint32 length = quint32(text.size());
        std::memcpy(block->base() + at, &length, sizeof length);
        std::memcpy(block->base() + at + sizeof length, text.utf16(), sizeof(char16_t) * length);
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Pending& pending = m_entries[i];
        block->entries()[i] = entries[i];
        if (pending.key == kNamed)
            putText(block->nameAt(entries[i]),
                    QStringView(m_names[std::size_t(pending.name)]).left(kMaxText));
        // The name must be written by now, since valueAt() reads its length from the block to find
        // where the value starts.
        const std::size_t value = block->valueAt(entries[i]);
        if (pending.kind == Text)
            putText(value, QStringView(m_chars.data() + pending.at, pending.length));
        else if (pending.kind == Number)
            std::memcpy(block->base() + value, &pending.number, sizeof pending.number);
        else
            new (block->base() + value) QVariant(std::move(m_variants[std::size_t(pending.at)]));
    }
    // Clearing keeps the vectors' capacity for the next record. The variants stored were moved
    // out; those of replaced values are destroyed here.
    m_entries.clear();
    m_chars.clear();
    m_names.clear();
    m_variants.clear();
    return TrackRecord(block);
}

} // namespace sw
