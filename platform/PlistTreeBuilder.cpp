#include "platform/PlistTreeBuilder.h"

#include "platform/PropertyList.h"
#include "platform/StringArena.h"

#include <QDateTime>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sw {

namespace {

struct Frame
{
    bool dict = false;
    QVariantMap map;
    QVariantList list;
    QString key;
};

struct TransparentHash
{
    using is_transparent = void;
    size_t operator()(std::string_view s) const
    {
        return qHash(QByteArrayView(s.data(), qsizetype(s.size())));
    }
};

// Beyond this many distinct keys (a hostile file, or the track-ID keys of a huge library)
// new keys are no longer remembered; they are still correct, just not shared.
constexpr size_t kMaxInternedKeys = 1 << 17;
constexpr qsizetype kMaxCachedLength = 48;

std::string_view view(QByteArrayView bytes)
{
    return std::string_view(bytes.data(), size_t(bytes.size()));
}

// A direct-mapped cache of recent short texts: bounded memory, no table growth, and one
// probe for the few keys and values that repeat throughout a library. Small documents,
// read often, never pay for the table: it is made after the first few dozen lookups.
class RecentTexts
{
public:
    RecentTexts(size_t slotCount, StringArena& arena) : m_slotCount(slotCount), m_arena(arena) {}
    // The cached text for utf8, or a new one (remembered when short).
    QString get(QByteArrayView utf8, bool* hit = nullptr)
    {
        Slot* slot = find(utf8);
        const bool found = slot && slot->bytes == view(utf8);
        if (hit)
            *hit = found;
        if (found)
            return slot->text;
        QString text = m_arena.fromUtf8(utf8);
        if (slot) {
            slot->bytes.assign(view(utf8));
            slot->text = text;
        }
        return text;
    }
    void remember(QByteArrayView utf8, const QString& text)
    {
        if (Slot* slot = find(utf8)) {
            slot->bytes.assign(view(utf8));
            slot->text = text;
        }
    }

private:
    struct Slot
    {
        std::string bytes;
        QString text;
    };
    Slot* find(QByteArrayView utf8)
    {
        if (utf8.size() > kMaxCachedLength)
            return nullptr;
        if (m_slots.empty()) {
            if (++m_lookups < 64)
                return nullptr;
            m_slots.resize(m_slotCount);
        }
        return &m_slots[qHash(utf8) % m_slots.size()];
    }

    size_t m_slotCount;
    StringArena& m_arena;
    int m_lookups = 0;
    std::vector<Slot> m_slots;
};

} // namespace

struct PlistTreeBuilder::Private
{
    std::vector<Frame> frames;
    size_t depth = 0;
    QVariant result;

    // The tree's strings, in blocks that go with the last string in them.
    StringArena arena;
    // Every key is shared through `keys`; `recentKeys` answers most lookups first.
    std::unordered_map<std::string, QString, TransparentHash, std::equal_to<>> keys;
    RecentTexts recentKeys{1024, arena};
    RecentTexts recentStrings{4096, arena};

    void add(QVariant&& value)
    {
        if (depth == 0) {
            result = std::move(value);
            return;
        }
        Frame& frame = frames[depth - 1];
        if (frame.dict)
            frame.map.insert(frame.map.cend(), frame.key, value);
        else
            frame.list.append(std::move(value));
    }

    void push(bool dict)
    {
        if (depth == frames.size())
            frames.emplace_back();
        frames[depth++].dict = dict;
    }

    QString intern(QByteArrayView utf8)
    {
        bool hit = false;
        QString text = recentKeys.get(utf8, &hit);
        if (hit)
            return text;
        const std::string_view bytes = view(utf8);
        const auto found = keys.find(bytes);
        if (found != keys.end()) {
            recentKeys.remember(utf8, found->second);
            return found->second;
        }
        if (keys.size() < kMaxInternedKeys)
            keys.emplace(std::string(bytes), text);
        return text;
    }
};

PlistTreeBuilder::PlistTreeBuilder() : d(std::make_unique<Private>()) {}

PlistTreeBuilder::~PlistTreeBuilder() = default;

QVariant PlistTreeBuilder::takeResult()
{
    d->depth = 0;
    for (Frame& frame : d->frames)
        frame = Frame();
    return std::exchange(d->result, QVariant());
}

bool PlistTreeBuilder::beginDict()
{
    d->push(true);
    return true;
}

void PlistTreeBuilder::endDict()
{
    if (d->depth == 0)
        return;
    Frame& frame = d->frames[--d->depth];
    QVariant value;
    if (frame.map.size() == 1 && frame.map.firstKey() == QLatin1String("CF$UID")) {
        const QVariant& number = frame.map.first();
        if (number.metaType().id() == QMetaType::LongLong && number.toLongLong() >= 0)
            value = QVariant::fromValue(PlistUid{quint64(number.toLongLong())});
        else if (number.metaType().id() == QMetaType::ULongLong)
            value = QVariant::fromValue(PlistUid{number.toULongLong()});
    }
    if (!value.isValid())
        value = QVariant(frame.map);
    frame.map = QVariantMap();
    d->add(std::move(value));
}

bool PlistTreeBuilder::beginArray()
{
    d->push(false);
    return true;
}

void PlistTreeBuilder::endArray()
{
    if (d->depth == 0)
        return;
    Frame& frame = d->frames[--d->depth];
    QVariant value(frame.list);
    frame.list = QVariantList();
    d->add(std::move(value));
}

void PlistTreeBuilder::key(QByteArrayView utf8)
{
    if (d->depth == 0)
        return;
    d->frames[d->depth - 1].key = d->intern(utf8);
}

void PlistTreeBuilder::string(QByteArrayView utf8)
{
    d->add(QVariant(d->recentStrings.get(utf8)));
}

void PlistTreeBuilder::data(QByteArrayView bytes)
{
    d->add(QVariant(bytes.toByteArray()));
}

void PlistTreeBuilder::date(const QDateTime& utc)
{
    d->add(QVariant(utc));
}

void PlistTreeBuilder::integer(qint64 value)
{
    d->add(QVariant(qlonglong(value)));
}

void PlistTreeBuilder::unsignedInteger(quint64 value)
{
    d->add(QVariant(qulonglong(value)));
}

void PlistTreeBuilder::real(double value)
{
    d->add(QVariant(value));
}

void PlistTreeBuilder::boolean(bool value)
{
    d->add(QVariant(value));
}

} // namespace sw
