#include "platform/PlistTree.h"

#include "platform/HugePages.h"
#include "platform/MappedFile.h"
#include "platform/PlistBinaryDecoder.h"
#include "platform/PlistDate.h"
#include "platform/PlistExpansion.h"
#include "platform/PlistXmlHandler.h"
#include "platform/PlistXmlReader.h"
#include "platform/StringArena.h"

#include <QHash>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace sw {

using Node = PlistNode::Node;
using Entry = PlistNode::Entry;

namespace {

constexpr size_t kHugePage = size_t(2) << 20;
// Inputs below this get small heap blocks: a document's little lists are read often.
constexpr size_t kMappedFrom = size_t(1) << 20;
constexpr size_t kFirstHeapBlock = size_t(4) << 10;
// Texts longer than this are not looked up for sharing.
constexpr qsizetype kMaxSharedLength = 48;
// Container ends between two questions to the stop callback.
constexpr int kStopInterval = 1024;

quint32 keyLength(const char* key)
{
    quint32 length;
    std::memcpy(&length, key - sizeof length, sizeof length);
    return length;
}

QByteArrayView keyView(const char* key)
{
    return QByteArrayView(key, qsizetype(keyLength(key)));
}

int compareKeys(const char* a, const char* b)
{
    if (a == b)
        return 0;
    const quint32 la = keyLength(a);
    const quint32 lb = keyLength(b);
    // Keys mostly differ in their first byte: that settles it without a call.
    if (la && lb && a[0] != b[0])
        return uchar(a[0]) < uchar(b[0]) ? -1 : 1;
    const int c = std::memcmp(a, b, std::min(la, lb));
    return c != 0 ? c : la < lb ? -1 : la > lb ? 1 : 0;
}

int compareKey(const char* key, QByteArrayView utf8)
{
    const size_t length = keyLength(key);
    const size_t other = size_t(utf8.size());
    const int c = length && other ? std::memcmp(key, utf8.data(), std::min(length, other)) : 0;
    return c != 0 ? c : length < other ? -1 : length > other ? 1 : 0;
}

// Blocks that are never freed one by one. A large input's tree goes into one mapping sized
// from the input, on huge pages where the kernel gives them: only the pages touched count,
// and a fresh 4 KiB page costs far more here than the bytes it holds.
class Arena
{
public:
    explicit Arena(size_t inputSize) : m_hint(inputSize) {}
    ~Arena()
    {
        for (const Block& block : m_blocks) {
            if (block.mapped)
                HugePages::release(block.base, block.size);
            else
                std::free(block.base);
        }
    }
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    void* allocate(size_t bytes, size_t align)
    {
        char* at = alignUp(m_next, align);
        if (!at || at > m_end || size_t(m_end - at) < bytes) {
            grow(bytes + align);
            at = alignUp(m_next, align);
        }
        m_next = at + bytes;
        return at;
    }
    qint64 bytes() const
    {
        qint64 total = 0;
        for (const Block& block : m_blocks)
            total += qint64(block.size);
        return total;
    }

private:
    struct Block
    {
        char* base;
        size_t size;
        bool mapped;
    };

    static char* alignUp(char* p, size_t align)
    {
        return p ? reinterpret_cast<char*>((reinterpret_cast<quintptr>(p) + align - 1) & ~quintptr(align - 1))
                 : nullptr;
    }

    void grow(size_t least)
    {
        size_t size = 0;
        if (m_hint >= kMappedFrom) {
            // A library's tree takes about its file's size; twice that is rarely outgrown.
            size = std::max({m_hint * 2, least, m_lastSize * 2});
            size = (size + kHugePage - 1) & ~(kHugePage - 1);
            if (mapBlock(size))
                return;
        }
        size = std::max({least, m_lastSize ? m_lastSize * 2 : kFirstHeapBlock});
        size = std::min(size, std::max(least, size_t(1) << 20));
        char* base = static_cast<char*>(std::malloc(size));
        if (!base)
            throw std::bad_alloc();
        m_blocks.push_back({base, size, false});
        use(base, size);
    }
    bool mapBlock(size_t size)
    {
        char* base = static_cast<char*>(HugePages::map(size));
        if (!base)
            return false;
        m_blocks.push_back({base, size, true});
        use(base, size);
        return true;
    }
    void use(char* base, size_t size)
    {
        m_next = base;
        m_end = base + size;
        m_lastSize = size;
    }

    size_t m_hint;
    size_t m_lastSize = 0;
    char* m_next = nullptr;
    char* m_end = nullptr;
    std::vector<Block> m_blocks;
};

// Recent short texts by their bytes, so that repeated keys and values (kinds, genres,
// artists) are stored once: one probe, bounded memory, no table to grow.
class SharedTexts
{
public:
    struct Slot
    {
        const char* text = nullptr;
        qsizetype length = -1;
    };
    explicit SharedTexts(size_t count) : m_slots(count) {}
    // The stored copy of utf8, or null; `slot` is where a new copy is remembered.
    const char* find(QByteArrayView utf8, Slot*& slot)
    {
        slot = nullptr;
        if (utf8.size() > kMaxSharedLength)
            return nullptr;
        slot = &m_slots[qHash(utf8) % m_slots.size()];
        return slot->length == utf8.size() && std::memcmp(slot->text, utf8.data(), size_t(utf8.size())) == 0
                   ? slot->text
                   : nullptr;
    }
    static void remember(Slot* slot, const char* text, qsizetype length)
    {
        if (slot)
            *slot = {text, length};
    }

private:
    std::vector<Slot> m_slots;
};

// Sorted by key, file order kept among equal keys, of which the last stays.
qsizetype sortUnique(Entry* first, qsizetype count)
{
    bool ordered = true;
    for (qsizetype i = 1; i < count && ordered; ++i)
        ordered = compareKeys(first[i - 1].key, first[i].key) < 0;
    if (ordered)
        return count;
    const auto less = [](const Entry& a, const Entry& b) { return compareKeys(a.key, b.key) < 0; };
    if (count <= 32) {
        for (qsizetype i = 1; i < count; ++i) {
            const Entry moving = first[i];
            qsizetype j = i;
            for (; j > 0 && less(moving, first[j - 1]); --j)
                first[j] = first[j - 1];
            first[j] = moving;
        }
    } else {
        std::stable_sort(first, first + count, less);
    }
    qsizetype kept = 0;
    for (qsizetype i = 0; i < count; ++i) {
        if (i + 1 < count && compareKeys(first[i].key, first[i + 1].key) == 0)
            continue;
        first[kept++] = first[i];
    }
    return kept;
}
} // namespace

struct PlistTree::Private
{
    explicit Private(size_t inputSize) : arena(inputSize) {}
    Arena arena;
    Node root;
};

namespace {

// Fills a tree from the reader's events: a container's children gather on one stack and
// go to the arena as a single array when it closes.
class FlatBuilder : public PlistXmlHandler
{
public:
    FlatBuilder(PlistTree::Private& tree, const PlistTree::Stop& stop) : m_tree(tree), m_stop(stop) {}

    bool beginDict() override { return open(); }
    bool beginArray() override { return open(); }
    void endDict() override
    {
        const Frame frame = m_frames.back();
        m_frames.pop_back();
        Entry* first = m_stack.data() + frame.start;
        qsizetype count = qsizetype(m_stack.size() - frame.start);
        count = sortUnique(first, count);
        Node node;
        if (!uid(first, count, node)) {
            node.type = quint8(PlistNode::Type::Dictionary);
            node.size = quint32(count);
            if (count) {
                auto* entries = static_cast<Entry*>(allocate(sizeof(Entry) * size_t(count), alignof(Entry)));
                std::memcpy(static_cast<void*>(entries), first, sizeof(Entry) * size_t(count));
                node.entries = entries;
            }
        }
        m_stack.resize(frame.start);
        closed(frame.key, node);
    }
    void endArray() override
    {
        const Frame frame = m_frames.back();
        m_frames.pop_back();
        const size_t count = m_stack.size() - frame.start;
        Node node;
        node.type = quint8(PlistNode::Type::Array);
        node.size = quint32(count);
        if (count) {
            auto* elements = static_cast<Node*>(allocate(sizeof(Node) * count, alignof(Node)));
            for (size_t i = 0; i < count; ++i)
                elements[i] = m_stack[frame.start + i].value;
            node.elements = elements;
        }
        m_stack.resize(frame.start);
        closed(frame.key, node);
    }
    void key(QByteArrayView utf8) override
    {
        // Its QString drops a leading byte-order mark: a key with one and the same key
        // without it are one key, whose last value in the file stands.
        if (utf8.startsWith("\xEF\xBB\xBF"))
            utf8 = utf8.sliced(3);
        SharedTexts::Slot* slot = nullptr;
        if (const char* kept = m_keys.find(utf8, slot)) {
            m_key = kept;
            return;
        }
        const quint32 length = quint32(utf8.size());
        char* block = static_cast<char*>(allocate(sizeof length + length, alignof(quint32)));
        std::memcpy(block, &length, sizeof length);
        if (length)
            std::memcpy(block + sizeof length, utf8.data(), length);
        m_key = block + sizeof length;
        SharedTexts::remember(slot, m_key, utf8.size());
    }
    void string(QByteArrayView utf8) override
    {
        Node node;
        node.type = quint8(PlistNode::Type::String);
        node.size = quint32(utf8.size());
        SharedTexts::Slot* slot = nullptr;
        node.text = utf8.isEmpty() ? nullptr : m_texts.find(utf8, slot);
        if (!node.text && !utf8.isEmpty()) {
            node.text = copy(utf8);
            SharedTexts::remember(slot, node.text, utf8.size());
        }
        add(node);
    }
    void data(QByteArrayView bytes) override
    {
        Node node;
        node.type = quint8(PlistNode::Type::Data);
        node.size = quint32(bytes.size());
        node.text = copy(bytes);
        add(node);
    }
    void date(const QDateTime& utc) override { dateMSecs(utc.toMSecsSinceEpoch()); }
    void dateMSecs(qint64 msecs) override { add(scalar(PlistNode::Type::Date, msecs)); }
    void integer(qint64 value) override { add(scalar(PlistNode::Type::Integer, value)); }
    void unsignedInteger(quint64 value) override
    {
        add(scalar(PlistNode::Type::UnsignedInteger, qint64(value)));
    }
    void real(double value) override
    {
        Node node;
        node.type = quint8(PlistNode::Type::Real);
        node.real = value;
        add(node);
    }
    void boolean(bool value) override { add(scalar(PlistNode::Type::Boolean, value)); }

private:
    struct Frame
    {
        size_t start;
        const char* key; // the container's own key in the dictionary around it
    };

    static Node scalar(PlistNode::Type type, qint64 value)
    {
        Node node;
        node.type = quint8(type);
        node.integer = value;
        return node;
    }
    void* allocate(size_t bytes, size_t align) { return m_tree.arena.allocate(bytes, align); }
    const char* copy(QByteArrayView bytes)
    {
        if (bytes.isEmpty())
            return nullptr;
        char* text = static_cast<char*>(allocate(size_t(bytes.size()), 1));
        std::memcpy(text, bytes.data(), size_t(bytes.size()));
        return text;
    }
    bool open()
    {
        m_frames.push_back({m_stack.size(), m_key});
        return true;
    }
    void add(const Node& node)
    {
        if (m_frames.empty())
            m_tree.root = node;
        else
            m_stack.push_back({m_key, node});
    }
    void closed(const char* key, const Node& node)
    {
        m_key = key;
        add(node);
        if (m_stop && ++m_closed % kStopInterval == 0 && m_stop())
            abort(QStringLiteral("stopped"));
    }

    // {"CF$UID": integer} as PropertyList::read takes it.
    static bool uid(const Entry* first, qsizetype count, Node& node)
    {
        if (count != 1 || keyView(first->key) != QByteArrayView("CF$UID"))
            return false;
        const Node& number = first->value;
        const auto type = PlistNode::Type(number.type);
        if (!(type == PlistNode::Type::Integer && number.integer >= 0) &&
            type != PlistNode::Type::UnsignedInteger)
            return false;
        node = scalar(PlistNode::Type::Uid, number.integer);
        return true;
    }

    PlistTree::Private& m_tree;
    const PlistTree::Stop& m_stop;
    std::vector<Frame> m_frames;
    std::vector<Entry> m_stack;
    const char* m_key = nullptr;
    SharedTexts m_keys{1024};
    SharedTexts m_texts{4096};
    int m_closed = 0;
};

// The arena tree of a binary list, straight from its objects. Every text carries its length
// before it, so that any string can serve as a key; objects the file names more than once
// are decoded once and their nodes point to the same bytes.
//
// Each value carries the places it and everything within it are named at, as
// PlistExpansion::count counts them (up to a cap), so that the expansion check needs no second walk of the
// tree. A container keeps its count in the 8 bytes before its children, so that a dictionary that drops
// the values of equal keys counts what stays from its values' own counts (walking them again made files
// that repeat a key over a value named from everywhere walk a million values a dictionary).
class FlatOut
{
public:
    struct Value
    {
        Value() = default;
        Value(const Node& node) : node(node) {}
        Node node;
        qint64 places = 1;
    };
    struct Dictionary
    {
        Entry* entries;
        quint32 count;
        qint64 places;
    };
    struct Array
    {
        Node* elements;
        quint32 count;
        qint64 places;
    };

    // Counts of places stop at cap.
    FlatOut(Arena& arena, qint64 cap) : m_arena(arena), m_cap(cap) {}

    static void objects(quint64) {}
    static Value boolean(bool value) { return scalar(PlistNode::Type::Boolean, value); }
    static Value integer(qint64 value) { return scalar(PlistNode::Type::Integer, value); }
    static Value unsignedInteger(quint64 value)
    {
        return scalar(PlistNode::Type::UnsignedInteger, qint64(value));
    }
    static Value real(double value)
    {
        Node node;
        node.type = quint8(PlistNode::Type::Real);
        node.real = value;
        return node;
    }
    static Value date(qint64 msecs) { return scalar(PlistNode::Type::Date, msecs); }
    static Value uid(quint64 value) { return scalar(PlistNode::Type::Uid, qint64(value)); }
    Value data(const char* bytes, qsizetype size)
    {
        Node node;
        node.type = quint8(PlistNode::Type::Data);
        node.size = quint32(size);
        if (size) {
            char* copy = static_cast<char*>(m_arena.allocate(size_t(size), 1));
            std::memcpy(copy, bytes, size_t(size));
            node.text = copy;
        }
        return node;
    }
    // What QString::fromLatin1 reads, as UTF-8.
    Value latin1(const char* chars, qsizetype size)
    {
        qsizetype high = 0;
        for (qsizetype i = 0; i < size; ++i)
            high += uchar(chars[i]) >> 7;
        char* text = allocateText(size + high);
        if (!high) {
            std::memcpy(text, chars, size_t(size));
        } else {
            char* out = text;
            for (qsizetype i = 0; i < size; ++i) {
                const uchar c = uchar(chars[i]);
                if (c < 0x80) {
                    *out++ = char(c);
                } else {
                    *out++ = char(0xC0 | c >> 6);
                    *out++ = char(0x80 | (c & 0x3F));
                }
            }
        }
        return stringNode(text, size + high);
    }
    Value utf16(QString&& text)
    {
        const QByteArray utf8 = text.toUtf8();
        char* copy = allocateText(utf8.size());
        std::memcpy(copy, utf8.constData(), size_t(utf8.size()));
        return stringNode(copy, utf8.size());
    }
    static bool isString(const Value& value) { return value.node.type == quint8(PlistNode::Type::String); }
    Dictionary dictionary(quint64 count) { return {children<Entry>(count), 0, 1}; }
    void insert(Dictionary& map, Value&& key, Value&& value) const
    {
        map.entries[map.count++] = {key.node.text, value.node};
        map.places = std::min(map.places + value.places, m_cap);
    }
    Value finish(Dictionary&& map) const
    {
        Value value;
        value.node.type = quint8(PlistNode::Type::Dictionary);
        value.node.size = quint32(sortUnique(map.entries, map.count));
        value.node.entries = map.entries;
        value.places = map.places;
        if (value.node.size < map.count) {
            // Values of equal keys that did not stay are not named in the tree.
            value.places = 1;
            for (quint32 i = 0; i < value.node.size; ++i)
                value.places = std::min(value.places + placesOf(map.entries[i].value), m_cap);
        }
        if (map.entries)
            setPlaces(map.entries, value.places);
        return value;
    }
    Array array(quint64 count) { return {children<Node>(count), 0, 1}; }
    void append(Array& list, Value&& value) const
    {
        list.elements[list.count++] = value.node;
        list.places = std::min(list.places + value.places, m_cap);
    }
    static Value finish(Array&& list)
    {
        Value value;
        value.node.type = quint8(PlistNode::Type::Array);
        value.node.size = list.count;
        value.node.elements = list.elements;
        value.places = list.places;
        if (list.elements)
            setPlaces(list.elements, value.places);
        return value;
    }

private:
    static Node scalar(PlistNode::Type type, qint64 value)
    {
        Node node;
        node.type = quint8(type);
        node.integer = value;
        return node;
    }
    static Node stringNode(const char* text, qsizetype size)
    {
        Node node;
        node.type = quint8(PlistNode::Type::String);
        node.size = quint32(size);
        node.text = text;
        return node;
    }
    // Room for count children after their container's count of places.
    template <class Child> Child* children(quint64 count)
    {
        if (!count)
            return nullptr;
        char* block =
            static_cast<char*>(m_arena.allocate(sizeof(qint64) + sizeof(Child) * count, alignof(Child)));
        return reinterpret_cast<Child*>(block + sizeof(qint64));
    }
    static void setPlaces(void* children, qint64 places)
    {
        std::memcpy(static_cast<char*>(children) - sizeof places, &places, sizeof places);
    }
    // What finish() gave a value made here.
    static qint64 placesOf(const Node& node)
    {
        const auto type = PlistNode::Type(node.type);
        if (node.size == 0 || (type != PlistNode::Type::Dictionary && type != PlistNode::Type::Array))
            return 1;
        const char* children = type == PlistNode::Type::Dictionary
                                   ? reinterpret_cast<const char*>(node.entries)
                                   : reinterpret_cast<const char*>(node.elements);
        qint64 places;
        std::memcpy(&places, children - sizeof places, sizeof places);
        return places;
    }
    // Room for size bytes after their length.
    char* allocateText(qsizetype size)
    {
        const quint32 length = quint32(size);
        char* block = static_cast<char*>(m_arena.allocate(sizeof length + size_t(size), alignof(quint32)));
        std::memcpy(block, &length, sizeof length);
        return block + sizeof length;
    }

    Arena& m_arena;
    qint64 m_cap;
};

} // namespace

// Texts shared in the flat tree stay shared in the QVariant tree.
struct PlistVariantMaker::Private
{
    QVariant make(const Node& node)
    {
        switch (PlistNode::Type(node.type)) {
        case PlistNode::Type::Dictionary:
            return makeMap(node);
        case PlistNode::Type::Array: {
            QVariantList list;
            list.reserve(node.size);
            for (quint32 i = 0; i < node.size; ++i)
                list.append(make(node.elements[i]));
            return list;
        }
        case PlistNode::Type::String:
            return text(node.text, node.size);
        case PlistNode::Type::Data:
            return node.size ? QByteArray(node.text, qsizetype(node.size)) : QByteArray("", 0);
        case PlistNode::Type::Date:
            return PlistDate::toDateTime(node.integer);
        case PlistNode::Type::Integer:
            return qlonglong(node.integer);
        case PlistNode::Type::UnsignedInteger:
            return qulonglong(node.integer);
        case PlistNode::Type::Real:
            return node.real;
        case PlistNode::Type::Boolean:
            return node.integer != 0;
        case PlistNode::Type::Uid:
            return QVariant::fromValue(PlistUid{quint64(node.integer)});
        case PlistNode::Type::Invalid:
            break;
        }
        return {};
    }
    // Entries come in UTF-8 order, which is QString's but for keys beyond the BMP: the end
    // hint then costs one comparison an entry, and a key out of that order is placed by a
    // search. Keys and values are moved into their nodes, the map into its QMap.
    // insert_or_assign, as QMap::insert: two byte sequences making one QString keep the last.
    QVariantMap makeMap(const Node& node)
    {
        std::map<QString, QVariant> map;
        for (quint32 i = 0; i < node.size; ++i) {
            const Entry& entry = node.entries[i];
            map.insert_or_assign(map.end(), text(entry.key, keyLength(entry.key)), make(entry.value));
        }
        return QVariantMap(std::move(map));
    }

    QString text(const char* bytes, qsizetype length)
    {
        if (length == 0)
            return m_arena.fromUtf8(QByteArrayView("", 0));
        if (length > kMaxSharedLength)
            return m_arena.fromUtf8(QByteArrayView(bytes, length));
        Slot& slot = m_slots[(quintptr(bytes) >> 2) % std::size(m_slots)];
        if (slot.bytes != bytes || slot.length != length) {
            slot.bytes = bytes;
            slot.length = length;
            slot.text = m_arena.fromUtf8(QByteArrayView(bytes, length));
        }
        return slot.text;
    }

    struct Slot
    {
        const char* bytes = nullptr;
        qsizetype length = 0;
        QString text;
    };
    StringArena m_arena;
    Slot m_slots[4096];
};

PlistVariantMaker::PlistVariantMaker() : d(std::make_unique<Private>()) {}

PlistVariantMaker::~PlistVariantMaker() = default;

QVariant PlistVariantMaker::make(PlistNode node)
{
    return node.m_node ? d->make(*node.m_node) : QVariant();
}

QVariantMap PlistVariantMaker::map(PlistNode node)
{
    return node.isDictionary() ? d->makeMap(*node.m_node) : QVariantMap();
}

QString PlistVariantMaker::text(QByteArrayView utf8)
{
    return d->text(utf8.data(), utf8.size());
}

QByteArrayView PlistNode::bytes() const
{
    const Type t = type();
    return t == Type::String || t == Type::Data ? QByteArrayView(m_node->text, qsizetype(m_node->size))
                                                : QByteArrayView();
}

QString PlistNode::toString() const
{
    return type() == Type::String ? QString::fromUtf8(bytes()) : QString();
}

qint64 PlistNode::toInteger() const
{
    const Type t = type();
    return t == Type::Integer || t == Type::UnsignedInteger || t == Type::Uid ? m_node->integer : 0;
}

double PlistNode::toReal() const
{
    return type() == Type::Real ? m_node->real : 0;
}

bool PlistNode::toBool() const
{
    return type() == Type::Boolean && m_node->integer != 0;
}

qint64 PlistNode::dateMSecs() const
{
    return type() == Type::Date ? m_node->integer : 0;
}

QDateTime PlistNode::toDateTime() const
{
    return type() == Type::Date ? PlistDate::toDateTime(m_node->integer) : QDateTime();
}

qsizetype PlistNode::size() const
{
    return isDictionary() || isArray() ? qsizetype(m_node->size) : 0;
}

PlistNode PlistNode::at(qsizetype i) const
{
    if (i < 0 || i >= size())
        return PlistNode();
    return PlistNode(isArray() ? &m_node->elements[i] : &m_node->entries[i].value);
}

QByteArrayView PlistNode::keyAt(qsizetype i) const
{
    if (!isDictionary() || i < 0 || i >= size())
        return QByteArrayView();
    return keyView(m_node->entries[i].key);
}

PlistNode PlistNode::value(QByteArrayView utf8Key) const
{
    if (!isDictionary())
        return PlistNode();
    const Entry* first = m_node->entries;
    const Entry* last = first + m_node->size;
    const Entry* found = std::lower_bound(first, last, utf8Key, [](const Entry& entry, QByteArrayView key) {
        return compareKey(entry.key, key) < 0;
    });
    return found != last && compareKey(found->key, utf8Key) == 0 ? PlistNode(&found->value) : PlistNode();
}

QVariant PlistNode::toVariant() const
{
    return PlistVariantMaker().make(*this);
}

PlistTree::PlistTree() = default;
PlistTree::~PlistTree() = default;
PlistTree::PlistTree(PlistTree&&) noexcept = default;
PlistTree& PlistTree::operator=(PlistTree&&) noexcept = default;

PlistNode PlistTree::root() const
{
    return d ? PlistNode(&d->root) : PlistNode();
}

qint64 PlistTree::arenaBytes() const
{
    return d ? d->arena.bytes() : 0;
}

namespace {

bool fill(PlistTree::Private& tree, QByteArrayView data, PropertyList::Error* error,
          const PlistTree::Stop& stop, MappedFile* file)
{
    if (!data.startsWith("bplist")) {
        if (data.isEmpty()) {
            if (error)
                *error = {0, QStringLiteral("empty property list")};
            return false;
        }
        FlatBuilder builder(tree, stop);
        return file ? PlistXmlReader::read(*file, builder, error)
                    : PlistXmlReader::read(data, builder, error);
    }
    if (!data.startsWith("bplist00")) {
        if (error)
            *error = {6, QStringLiteral("unsupported binary property list version")};
        return false;
    }
    // A value named from many places would be copied for each.
    const qint64 budget = PlistExpansion::budgetFor(data.size());
    FlatOut out(tree.arena, budget + 1);
    const std::optional<FlatOut::Value> root = PlistBinary::decode(data, out, error, file);
    if (!root)
        return false;
    if (file && file->truncated()) {
        if (error)
            *error = {-1, file->truncatedMessage()};
        return false;
    }
    if (root->places > budget) {
        if (error)
            *error = {-1,
                      QStringLiteral("its %1 bytes would expand into more than %2 objects")
                          .arg(data.size())
                          .arg(budget),
                      true};
        return false;
    }
    tree.root = root->node;
    return true;
}

} // namespace

std::optional<PlistTree> PlistTree::read(QByteArrayView data, PropertyList::Error* error, const Stop& stop)
{
    PlistTree result;
    result.d = std::make_unique<Private>(size_t(data.size()));
    if (!fill(*result.d, data, error, stop, nullptr))
        return std::nullopt;
    return result;
}

std::optional<PlistTree> PlistTree::readFile(const QString& path, PropertyList::Error* error,
                                             const Stop& stop)
{
    MappedFile file(path, PropertyList::kMaxInputSize);
    if (!file.isOpen()) {
        if (error)
            *error = {-1, file.errorString()};
        return std::nullopt;
    }
    return read(file, error, stop);
}

std::optional<PlistTree> PlistTree::read(MappedFile& file, PropertyList::Error* error, const Stop& stop)
{
    PlistTree result;
    result.d = std::make_unique<Private>(size_t(file.bytes().size()));
    if (!fill(*result.d, file.bytes(), error, stop, &file))
        return std::nullopt;
    return result;
}

} // namespace sw
