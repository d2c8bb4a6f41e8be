/*
 * Turns the bytes of a keyed archive into a flat table of nodes and answers lookups in it by
 * object number. open() has KeyedNodes fill m_nodes and m_links, checks the outer dictionary, then
 * sets up m_objects, which leads from a uid to a node's index. Lookups go from uid to record to
 * field and answer null or none on a mismatch. Const calls still write m_classes, m_work and
 * m_open, so one reader must not serve two threads at once. The tables' memory is reused through a
 * spare set per thread, taken by open() and handed back by the destructor.
 */
#include "platform/archive/KeyedArchiveReader.h"

#include "platform/PlistBinaryDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace sw {

namespace {

const QLatin1StringView kNull("$null");
const QLatin1StringView kClass("$class");
const QLatin1StringView kClassName("$classname");
const QLatin1StringView kClasses("$classes");

// The variant types that fromVariant() keeps as numbers; a value of a type it does not know
// becomes a default node.
bool isNumberType(int type)
{
    return type == QMetaType::LongLong || type == QMetaType::ULongLong || type == QMetaType::Double ||
           type == QMetaType::Bool || type == QMetaType::Int;
}

// Dictionaries this small are searched from their last entry, the one that stands.
constexpr quint32 kScannedEntries = 8;

} // namespace

// Builds the reader's nodes, from the binary list's objects or from a property-list tree.
struct KeyedNodes
{
    using Node = KeyedArchiveReader::Node;
    using Kind = Node::Kind;
    using Value = quint32;
    // Where the container's elements begin on the stack of elements being gathered.
    struct Dictionary
    {
        // The size of the stack when the container was opened. Containers nest, so finish() takes
        // what lies above this mark and leaves the elements of the outer ones below it.
        size_t start;
    };
    struct Array
    {
        size_t start;
    };

    KeyedArchiveReader& reader;
    std::vector<quint32> gathered;

    Value add(Node&& node)
    {
        // Nodes are named by index, since a pointer would dangle when the vector grows during
        // building.
        reader.m_nodes.push_back(std::move(node));
        return Value(reader.m_nodes.size() - 1);
    }
    Value number(QVariant&& value) { return add({.kind = Kind::Number, .value = std::move(value)}); }

    void objects(quint64 count)
    {
        // Objects are decoded about once each; an archive's objects are mostly records of
        // a few fields. Larger counts than the bytes allow are the decoder's to refuse.
        const size_t likely = size_t(std::min<quint64>(count, 4096));
        reader.m_nodes.reserve(likely);
        reader.m_links.reserve(2 * likely);
    }
    Value boolean(bool value) { return number(QVariant(value)); }
    Value integer(qint64 value) { return number(QVariant(qlonglong(value))); }
    Value unsignedInteger(quint64 value) { return number(QVariant(qulonglong(value))); }
    Value real(double value) { return number(QVariant(value)); }
    // The date itself is dropped, but a node is still added so that the container holding it keeps
    // its count and positions.
    Value date(qint64) { return add({}); }
    Value data(const char* bytes, qsizetype size)
    {
        // The bytes are not copied: the node keeps the pointer, so the memory it points into must
        // outlive the reader. The same holds for latin1().
        return add({.kind = Kind::Data, .bytes = bytes, .size = size});
    }
    Value latin1(const char* chars, qsizetype size)
    {
        return add({.kind = Kind::String, .bytes = chars, .size = size});
    }
    Value utf16(QString&& text)
    {
        // Text held as UTF-16 cannot be viewed in place as Latin-1, so the node owns a QString,
        // which text() later reads straight out of the variant.
        return add({.kind = Kind::String, .owned = true, .value = std::move(text)});
    }
    Value uid(quint64 value) { return add({.kind = Kind::Uid, .uid = value}); }
    bool isString(Value value) const { return reader.m_nodes[value].kind == Kind::String; }

    Dictionary dictionary(quint64) const { return {gathered.size()}; }
    void insert(Dictionary&, Value key, Value value)
    {
        // Key and value lie side by side, so pair i of a dictionary is found at links 2 * i and 2
        // * i + 1.
        gathered.push_back(key);
        gathered.push_back(value);
    }
    Value finish(Dictionary&& map)
    {
        // Moves the pairs gathered since `start` into one unbroken run of m_links. With 2 elements
        // of an outer container on the stack and 3 pairs above them, start is 2, count is 3, and
        // the stack shrinks back to 2.
        const auto begin = gathered.begin() + qsizetype(map.start);
        const quint32 count = quint32((gathered.end() - begin) / 2);
        Node node{.kind = Kind::Dictionary, .first = quint32(reader.m_links.size()), .count = count};
        if (count <= kScannedEntries) {
            // Repeated keys stay in here; entry() scans from the end and so meets the last one
            // first.
            reader.m_links.insert(reader.m_links.end(), begin, gathered.end());
        } else {
            // By key, each key once with its last value.
            std::vector<std::pair<quint32, quint32>> entries;
            entries.reserve(count);
            for (auto it = begin; it != gathered.end(); it += 2)
                entries.emplace_back(it[0], it[1]);
            const auto less = [this](const auto& a, const auto& b) {
                return QAnyStringView::compare(keyText(a.first), keyText(b.first)) < 0;
            };
            // The sort has to be stable: equal keys keep the order they were read in, which lets
            // the loop below tell which came last.
            std::stable_sort(entries.begin(), entries.end(), less);
            for (size_t i = 0; i < entries.size(); ++i) {
                // In sorted order, "not less than the next" means the keys are equal, so the
                // earlier one is skipped: a=1, a=2, b=3 leaves a=2, b=3.
                if (i + 1 < entries.size() && !less(entries[i], entries[i + 1]))
                    continue;
                reader.m_links.push_back(entries[i].first);
                reader.m_links.push_back(entries[i].second);
            }
            // Counted again, as dropped duplicates make the run shorter. The node stays marked as
            // sorted even if 8 or fewer pairs remain, and entry() goes by that mark, not by the
            // count.
            node.count = quint32((reader.m_links.size() - node.first) / 2);
            node.sorted = true;
        }
        gathered.resize(map.start);
        return add(std::move(node));
    }
    Array array(quint64) const { return {gathered.size()}; }
    void append(Array&, Value value) { gathered.push_back(value); }
    Value finish(Array&& list)
    {
        // Works as for a dictionary, but with one link per element and the order kept, duplicates
        // included.
        const auto begin = gathered.begin() + qsizetype(list.start);
        Node node{.kind = Kind::Array,
                  .first = quint32(reader.m_links.size()),
                  .count = quint32(gathered.end() - begin)};
        reader.m_links.insert(reader.m_links.end(), begin, gathered.end());
        gathered.resize(list.start);
        return add(std::move(node));
    }

    QAnyStringView keyText(Value key) const { return reader.text(reader.m_nodes[key]); }

    // The XML form, read as a tree first.
    Value fromVariant(const QVariant& value)
    {
        // Calls itself for nested containers. An inner container is finished, and its elements are
        // off the stack, before the outer one pushes the inner one's index. Strings and data are
        // marked as owned, because the tree they come from is gone once open() returns.
        switch (value.typeId()) {
        case QMetaType::QString:
            return add({.kind = Kind::String, .owned = true, .value = value});
        case QMetaType::QByteArray:
            return add({.kind = Kind::Data, .owned = true, .value = value});
        case QMetaType::QVariantMap: {
            const QVariantMap& map = *static_cast<const QVariantMap*>(value.constData());
            Dictionary built = dictionary(quint64(map.size()));
            for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
                const Value key = add({.kind = Kind::String, .owned = true, .value = it.key()});
                insert(built, key, fromVariant(it.value()));
            }
            return finish(std::move(built));
        }
        case QMetaType::QVariantList: {
            Array built = array(0);
            for (const QVariant& element : *static_cast<const QVariantList*>(value.constData()))
                append(built, fromVariant(element));
            return finish(std::move(built));
        }
        default:
            // The id of this type is given out at run time, so it cannot be a case label and is
            // compared here.
            if (value.metaType() == QMetaType::fromType<PlistUid>())
                return uid(value.value<PlistUid>().value);
            if (isNumberType(value.typeId()))
                return number(QVariant(value));
            return add({});
        }
    }
};

KeyedArchiveReader::Tables& KeyedArchiveReader::spareTables()
{
    // One set per thread, so tables can be taken and given back without a lock.
    thread_local Tables spare;
    return spare;
}

KeyedArchiveReader::~KeyedArchiveReader()
{
    // Tables of a large archive are let go: the spare ones stay small.
    constexpr size_t kKeptNodes = 4096;
    Tables& spare = spareTables();
    // Nothing is handed back by a reader whose tables were moved away (capacity 0), by one that
    // grew too large, or when another reader on this thread has already filled the spare set.
    if (m_nodes.capacity() == 0 || m_nodes.capacity() > kKeptNodes || spare.nodes.capacity() != 0)
        return;
    // Clearing destroys the elements but keeps the capacity, which is what the next open() is
    // after. It also leaves m_classes empty, and classRecord() takes that to mean that its cache
    // is not set up.
    m_nodes.clear();
    m_links.clear();
    m_objects.clear();
    m_classes.clear();
    m_open.clear();
    spare.nodes = std::move(m_nodes);
    spare.links = std::move(m_links);
    spare.objects = std::move(m_objects);
    spare.classes = std::move(m_classes);
    spare.open = std::move(m_open);
}

// A moved vector hands over its buffer, so node pointers obtained earlier stay good. A Scope,
// however, refers to the reader it was made with, so a reader must not be moved while one is open.
KeyedArchiveReader::KeyedArchiveReader(KeyedArchiveReader&&) noexcept = default;
KeyedArchiveReader& KeyedArchiveReader::operator=(KeyedArchiveReader&&) noexcept = default;

std::optional<KeyedArchiveReader> KeyedArchiveReader::open(QByteArrayView bytes)
{
    // The size limit is applied before any decoding, so oversized input costs no work.
    if (bytes.isEmpty() || bytes.size() > kMaxArchiveBytes)
        return std::nullopt;
    KeyedArchiveReader reader;
    Tables& spare = spareTables();
    reader.m_nodes = std::move(spare.nodes);
    reader.m_links = std::move(spare.links);
    reader.m_objects = std::move(spare.objects);
    reader.m_classes = std::move(spare.classes);
    reader.m_open = std::move(spare.open);
    // A moved-from vector is reset explicitly, so a second reader opened while this one lives
    // starts with empty tables, and the destructor's capacity test sees a free spare set.
    spare.nodes = {};
    spare.links = {};
    spare.objects = {};
    spare.classes = {};
    spare.open = {};
    KeyedNodes nodes{reader, std::move(spare.gathered)};
    // The stack may still hold elements from a decode that stopped halfway; only its capacity is
    // wanted.
    nodes.gathered.clear();
    // The gathering stack goes back to the spare tables whatever the outcome.
    struct GiveBack
    {
        KeyedNodes& nodes;
        ~GiveBack() { spareTables().gathered = std::move(nodes.gathered); }
    } giveBack{nodes};
    std::optional<quint32> tree;
    if (bytes.startsWith("bplist")) {
        // Straight into nodes: the archives of texts and colours are read by the thousand.
        if (!bytes.startsWith("bplist00"))
            return std::nullopt;
        tree = PlistBinary::decode(bytes, nodes, nullptr);
    } else if (const std::optional<QVariant> variant = PropertyList::read(bytes)) {
        tree = nodes.fromVariant(*variant);
    }
    if (!tree)
        return std::nullopt;
    // References and pointers into m_nodes are usable from here on, as no node is added after the
    // tree is built.
    const Node& top = reader.m_nodes[*tree];
    if (top.kind != Node::Kind::Dictionary)
        return std::nullopt;
    const Node* archiver = reader.entry(top, u"$archiver");
    const Node* version = reader.entry(top, u"$version");
    if (!reader.isText(archiver, u"NSKeyedArchiver") || !version || version->kind != Node::Kind::Number ||
        version->value.toLongLong() != 100000)
        return std::nullopt;
    const Node* topObjects = reader.entry(top, u"$top");
    const Node* objects = reader.entry(top, u"$objects");
    // The array must not be empty, because its first element is read just below.
    if (!topObjects || topObjects->kind != Node::Kind::Dictionary || !objects ||
        objects->kind != Node::Kind::Array || objects->count == 0 || objects->count > kMaxObjects)
        return std::nullopt;
    const auto elements = reader.m_links.begin() + objects->first;
    // Object 0 has to be the "$null" text. The lookups rely on it: they take uid 0 as "no object"
    // without looking at the node.
    if (!reader.isText(&reader.m_nodes[*elements], kNull))
        return std::nullopt;
    const Node* root = reader.entry(*topObjects, u"root");
    // The root may be uid 0, an archive of nil; the lookups then answer none for it. A uid equal
    // to the count is already out of range.
    if (!root || root->kind != Node::Kind::Uid || root->uid >= objects->count)
        return std::nullopt;
    // Copies the array's links, so m_objects[uid] is the node index of that object. If the fourth
    // element of "$objects" is node 57, then at(3) returns node 57.
    reader.m_objects.assign(elements, elements + objects->count);
    reader.m_root = root->uid;
    return reader;
}

QAnyStringView KeyedArchiveReader::text(const Node& node) const
{
    // Meant for String nodes: an owned Data node holds a QByteArray, which must not be read as a
    // QString. The view borrows from the node or from the archive's bytes and is good only as long
    // as they are.
    if (node.owned)
        return *static_cast<const QString*>(node.value.constData());
    return QLatin1StringView(node.bytes, node.size);
}

bool KeyedArchiveReader::sameText(const Node& node, QAnyStringView text) const
{
    // Names are asked for by the dozen per object, most of them absent: the archive's
    // Latin-1 texts are compared here, most of them told apart by their length alone.
    if (node.owned)
        return QAnyStringView::equal(this->text(node), text);
    return text.visit([&node](auto view) {
        using View = decltype(view);
        if constexpr (std::is_same_v<View, QLatin1StringView>) {
            return view.size() == node.size && std::memcmp(view.data(), node.bytes, size_t(node.size)) == 0;
        } else if constexpr (std::is_same_v<View, QStringView>) {
            if (view.size() != node.size)
                return false;
            for (qsizetype i = 0; i < node.size; ++i) {
                // The cast to uchar matters where char is signed: byte 0xE9 has to compare as 233,
                // the code of é, not as a negative number.
                if (view[i].unicode() != uchar(node.bytes[i]))
                    return false;
            }
            return true;
        } else {
            // UTF-8 text may take several bytes for a character, so its length says nothing here
            // and the general comparison decides.
            return QAnyStringView::equal(QLatin1StringView(node.bytes, node.size), view);
        }
    });
}

bool KeyedArchiveReader::isText(const Node* node, QAnyStringView text) const
{
    return node && node->kind == Node::Kind::String && sameText(*node, text);
}

QString KeyedArchiveReader::string(const Node& node) const
{
    // Makes a copy in the Latin-1 case, so the result may outlive the archive's bytes.
    return node.owned ? node.value.toString() : QString::fromLatin1(node.bytes, node.size);
}

QByteArray KeyedArchiveReader::data(const Node& node) const
{
    return node.owned ? node.value.toByteArray() : QByteArray(node.bytes, node.size);
}

const KeyedArchiveReader::Node* KeyedArchiveReader::entry(const Node& dictionary, QAnyStringView key) const
{
    if (dictionary.kind != Node::Kind::Dictionary)
        return nullptr;
    const quint32* entries = m_links.data() + dictionary.first;
    if (!dictionary.sorted) {
        // The index is lowered after the test, so with a count of 3 it runs 2, 1, 0 and ends
        // without wrapping below zero.
        for (quint32 i = dictionary.count; i-- > 0;) {
            if (sameText(m_nodes[entries[2 * i]], key))
                return &m_nodes[entries[2 * i + 1]];
        }
        return nullptr;
    }
    quint32 low = 0, high = dictionary.count;
    while (low < high) {
        const quint32 middle = low + (high - low) / 2;
        // Must order keys by the same comparison that finish() sorted them with, or present keys
        // would be missed. With 9 entries the search looks at index 4 first, then at the half that
        // can still hold the key.
        const int order = QAnyStringView::compare(text(m_nodes[entries[2 * middle]]), key);
        if (order == 0)
            return &m_nodes[entries[2 * middle + 1]];
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return nullptr;
}

const KeyedArchiveReader::Node* KeyedArchiveReader::at(quint64 uid) const
{
    return uid < quint64(m_objects.size()) ? &m_nodes[m_objects[size_t(uid)]] : nullptr;
}

bool KeyedArchiveReader::isNull(quint64 uid) const
{
    const Node* value = at(uid);
    // A uid out of range counts as null too, as does an object past the first that is the "$null"
    // text itself.
    return uid == 0 || !value || isText(value, kNull);
}

const KeyedArchiveReader::Node* KeyedArchiveReader::record(quint64 uid) const
{
    const Node* value = at(uid);
    if (uid == 0 || !value)
        return nullptr;
    // An object is a record when it has a "$class" entry. Plain strings, numbers and data fail
    // this test, since entry() finds nothing outside dictionaries.
    return entry(*value, kClass) ? value : nullptr;
}

const KeyedArchiveReader::Node* KeyedArchiveReader::classRecord(quint64 uid) const
{
    // Asked for again with every kind an object is tested for.
    if (uid >= m_objects.size())
        return nullptr;
    // The cache is set up on first use, one slot per object, so a reader never asked for a class
    // does not pay for it.
    if (m_classes.empty())
        m_classes.assign(m_objects.size(), kUnknownClass);
    qint64& known = m_classes[size_t(uid)];
    if (known == kUnknownClass) {
        const Node* found = findClassRecord(uid);
        // Stores the node's index, and a failed search as well, so that objects without a class
        // are not searched again.
        known = found ? found - m_nodes.data() : kNoClass;
    }
    return known == kNoClass ? nullptr : &m_nodes[size_t(known)];
}

const KeyedArchiveReader::Node* KeyedArchiveReader::findClassRecord(quint64 uid) const
{
    const Node* map = record(uid);
    const Node* cls = map ? entry(*map, kClass) : nullptr;
    // An object that names itself as its class is refused.
    if (!cls || cls->kind != Node::Kind::Uid || cls->uid == uid)
        return nullptr;
    const Node* classValue = at(cls->uid);
    // The class description need not be a record with a "$class" of its own; being a dictionary is
    // enough.
    return classValue && classValue->kind == Node::Kind::Dictionary ? classValue : nullptr;
}

QString KeyedArchiveReader::className(quint64 uid) const
{
    const Node* classMap = classRecord(uid);
    const Node* name = classMap ? entry(*classMap, kClassName) : nullptr;
    return name && name->kind == Node::Kind::String ? string(*name) : QString();
}

bool KeyedArchiveReader::isKindOf(quint64 uid, QAnyStringView name) const
{
    const Node* classMap = classRecord(uid);
    const Node* own = classMap ? entry(*classMap, kClassName) : nullptr;
    // Without a name of its own a class matches nothing, even if its "$classes" list holds the
    // name asked for.
    if (!own || own->kind != Node::Kind::String || text(*own).isEmpty())
        return false;
    if (isText(own, name))
        return true;
    // The list names the class along with its ancestors, so an object of class NSMutableArray that
    // lists NSArray passes as an NSArray, and array() reads both alike.
    if (const Node* list = entry(*classMap, kClasses); list && list->kind == Node::Kind::Array) {
        for (quint32 i = 0; i < list->count; ++i)
            if (isText(&m_nodes[m_links[list->first + i]], name))
                return true;
    }
    return false;
}

const KeyedArchiveReader::Node* KeyedArchiveReader::field(quint64 object, QAnyStringView key) const
{
    // Gives the value as it stands in the record: a Uid node is not followed. reference() reads
    // such a node, and stringAt() and dataAt() follow it.
    const Node* map = record(object);
    return map ? entry(*map, key) : nullptr;
}

bool KeyedArchiveReader::hasField(quint64 object, QAnyStringView key) const
{
    return field(object, key) != nullptr;
}

std::optional<quint64> KeyedArchiveReader::reference(quint64 object, QAnyStringView key) const
{
    const Node* value = field(object, key);
    // A uid out of range is refused here, but 0 is passed on, so callers have to treat it as null
    // themselves, as string() and data() do.
    if (!value || value->kind != Node::Kind::Uid || value->uid >= quint64(m_objects.size()))
        return std::nullopt;
    return value->uid;
}

std::optional<double> KeyedArchiveReader::real(quint64 object, QAnyStringView key) const
{
    const Node* value = field(object, key);
    if (!value || value->kind != Node::Kind::Number)
        return std::nullopt;
    const double d = value->value.toDouble();
    // Infinities and NaN are answered as none, so callers can calculate with the result without
    // testing it.
    return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

std::optional<qint64> KeyedArchiveReader::integer(quint64 object, QAnyStringView key) const
{
    const Node* value = field(object, key);
    if (!value || value->kind != Node::Kind::Number)
        return std::nullopt;
    if (value->value.typeId() == QMetaType::Double) {
        const double d = value->value.toDouble();
        // A qint64 ends near 9.22e18, and converting a larger double is undefined, hence the
        // slightly lower limit. Within it the fraction is cut off: 2.9 gives 2 and -2.9 gives -2.
        if (!std::isfinite(d) || std::fabs(d) > 9.0e18)
            return std::nullopt;
        return qint64(d);
    }
    return value->value.toLongLong();
}

std::optional<QByteArray> KeyedArchiveReader::bytes(quint64 object, QAnyStringView key) const
{
    const Node* value = field(object, key);
    if (!value || value->kind != Node::Kind::Data)
        return std::nullopt;
    return data(*value);
}

std::optional<QString> KeyedArchiveReader::stringAt(quint64 object, QAnyStringView key) const
{
    const auto uid = reference(object, key);
    // Text written directly in the record, not through a uid, gives none; dataAt() accepts both
    // forms.
    return uid ? string(*uid) : std::nullopt;
}

std::optional<QByteArray> KeyedArchiveReader::dataAt(quint64 object, QAnyStringView key) const
{
    const auto uid = reference(object, key);
    return uid ? data(*uid) : bytes(object, key);
}

std::optional<QString> KeyedArchiveReader::string(quint64 uid) const
{
    const Node* value = at(uid);
    if (!value || uid == 0)
        return std::nullopt;
    if (value->kind == Node::Kind::String) {
        // A string object reading "$null" stands for no string, whatever its uid. One beyond the
        // length limit gives none rather than a shortened text.
        if (isText(value, kNull) || text(*value).size() > kMaxStringLength)
            return std::nullopt;
        return string(*value);
    }
    if (!isKindOf(uid, QStringLiteral("NSString")))
        return std::nullopt;
    // NSString records carry "NS.string", or the characters as UTF-8 in "NS.bytes".
    const Node* text = field(uid, u"NS.string");
    if (text && text->kind == Node::Kind::String && this->text(*text).size() <= kMaxStringLength)
        return string(*text);
    const Node* utf8 = field(uid, u"NS.bytes");
    if (utf8 && utf8->kind == Node::Kind::Data) {
        const QByteArray bytes = data(*utf8);
        // The limit counts bytes here and UTF-16 units or Latin-1 characters above, so text
        // outside ASCII reaches it sooner in this form.
        if (bytes.size() <= kMaxStringLength)
            return QString::fromUtf8(bytes);
    }
    return std::nullopt;
}

std::optional<QByteArray> KeyedArchiveReader::data(quint64 uid) const
{
    const Node* value = at(uid);
    if (!value || uid == 0)
        return std::nullopt;
    if (value->kind == Node::Kind::Data)
        return data(*value);
    if (!isKindOf(uid, QStringLiteral("NSData")))
        return std::nullopt;
    // The first key that holds data wins; a "NS.data" entry of another kind, such as a reference,
    // is passed over.
    for (const char16_t* key : {u"NS.data", u"NS.bytes"}) {
        const Node* bytes = field(uid, key);
        if (bytes && bytes->kind == Node::Kind::Data)
            return data(*bytes);
    }
    return std::nullopt;
}

std::optional<QVariant> KeyedArchiveReader::number(quint64 uid) const
{
    const Node* value = at(uid);
    if (!value || uid == 0 || value->kind != Node::Kind::Number)
        return std::nullopt;
    if (value->value.typeId() == QMetaType::Double && !std::isfinite(value->value.toDouble()))
        return std::nullopt;
    // The variant keeps the type it was read with, so a flag remains a bool and callers can tell
    // it from an integer.
    return value->value;
}

std::optional<QList<quint64>> KeyedArchiveReader::uids(const Node* list) const
{
    // m_work adds up over the reader's whole life, so a list of 1000 entries reached three times
    // costs 3000. This bounds small archives whose lists are shared many times over. The test
    // comes before the addition, so a list refused here uses up nothing.
    if (!list || list->kind != Node::Kind::Array || list->count > kMaxCollectionCount ||
        m_work + list->count > kMaxWork)
        return std::nullopt;
    m_work += list->count;
    QList<quint64> result;
    result.reserve(list->count);
    for (quint32 i = 0; i < list->count; ++i) {
        const Node& entry = m_nodes[m_links[list->first + i]];
        // One bad element refuses the whole list. Skipping it would shift the later positions, and
        // dictionary() pairs keys and objects by position.
        if (entry.kind != Node::Kind::Uid || entry.uid >= quint64(m_objects.size()))
            return std::nullopt;
        result.append(entry.uid);
    }
    return result;
}

std::optional<QList<quint64>> KeyedArchiveReader::array(quint64 uid) const
{
    if (!isKindOf(uid, QStringLiteral("NSArray")))
        return std::nullopt;
    const Node* objects = field(uid, u"NS.objects");
    // An array record without a list is read as empty, while a list that is malformed or too long
    // gives none.
    if (!objects)
        return QList<quint64>();
    return uids(objects);
}

std::optional<QList<std::pair<quint64, quint64>>> KeyedArchiveReader::dictionary(quint64 uid) const
{
    if (!isKindOf(uid, QStringLiteral("NSDictionary")))
        return std::nullopt;
    const Node* keyList = field(uid, u"NS.keys");
    const Node* objectList = field(uid, u"NS.objects");
    if (!keyList && !objectList)
        return QList<std::pair<quint64, quint64>>();
    // Both lists missing means an empty dictionary; one without the other cannot be paired and is
    // refused.
    if (!keyList || !objectList)
        return std::nullopt;
    // The two lists are charged separately: 10 entries add 20 to m_work.
    const auto keys = uids(keyList);
    const auto objects = uids(objectList);
    if (!keys || !objects || keys->size() != objects->size())
        return std::nullopt;
    QList<std::pair<quint64, quint64>> entries;
    entries.reserve(keys->size());
    // Pairs keep the archive's order, and repeated keys are passed on for the caller to settle.
    for (qsizetype i = 0; i < keys->size(); ++i)
        entries.append({keys->at(i), objects->at(i)});
    return entries;
}

KeyedArchiveReader::Scope::Scope(const KeyedArchiveReader& reader, quint64 uid) : m_reader(reader), m_uid(uid)
{
    std::vector<quint64>& open = reader.m_open;
    // Refuses an object that is already being read further up, as in A to B to A, and nesting
    // beyond kMaxDepth. An object shared by two siblings is fine, since the first scope has closed
    // before the second opens. A refused scope adds nothing to m_open.
    if (open.size() >= size_t(kMaxDepth) || std::find(open.begin(), open.end(), uid) != open.end())
        return;
    open.push_back(uid);
    m_entered = true;
}

KeyedArchiveReader::Scope::~Scope()
{
    // A refused scope must not remove anything: the uid in the list belongs to the outer scope
    // that is still open.
    if (!m_entered)
        return;
    // Scopes close in the order opposite to their opening: the last entry, as a rule.
    std::vector<quint64>& open = m_reader.m_open;
    const auto it = std::find(open.rbegin(), open.rend(), m_uid);
    // Erasing needs a forward iterator, and base() points one past the element found, so the step
    // comes first. For 5, 7, 9 and uid 9, base() alone would be the end, while the stepped one
    // points at 9.
    if (it != open.rend())
        open.erase(std::next(it).base());
}

} // namespace sw
