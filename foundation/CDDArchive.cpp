/*
 * Stores and reads one keyed record of a document, numbers as text and rich values as encoded
 * bytes, with records and lists nested inside. The values come either from a variant map or from a
 * node of a property-list tree; when a map is present it takes precedence, and writing needs one.
 * Setters answer false when nothing was stored, and getters when the key is absent or its value
 * has the wrong form. A list is written between BeginArrayData and EndArrayData, with each child
 * record appended by SetData; it is read by GetData into a child archive, then arrayCount and
 * objectAtIndexInArray. Depth is carried from parent to child to bound the nesting that is read.
 */
#include "foundation/CDDArchive.h"

#include "base/DocumentTypes.h"
#include "foundation/ArchiveFormCoders.h"
#include "foundation/ArchiveKeys.h"
#include "foundation/CDDTextArchiveForm.h"
#include "foundation/NumberText.h"
#include "foundation/PackageItems.h"
#include "foundation/PictureArchiveForm.h"
#include "platform/AppInfo.h"
#include "platform/Log.h"
#include "platform/text/AttributedString.h"
#include "platform/text/Font.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

namespace NumberText = sw::NumberText;

// Reading a bool compares with these texts exactly, capitals included, so they are part of the
// stored form.
const QString kYes = QStringLiteral("YES");
const QString kNo = QStringLiteral("NO");

// Index = class id; the empty slots never match a stored name.
const std::array<const char*, CDDArchive::kClassNameSlots> kClassNames = {
    "Abstract Component",
    "Square Field",
    "Separator",
    "Text",
    "Circle Text",
    "Titled Text",
    "Picture",
    "Background Picture",
    "Address Panel",
    "Barcode",
    "Address Text",
    "CPosition",
    "CKnot",
    "CLeaf",
    "Counter Field",
    "File Field",
    "Extended Text",
    "Extended Text Block",
    "Layout Guideline",
    "Smart Field",
    "Filled Square Field",
    "",
    "",
    "",
    "",
    "",
};

// Keys are constant names, asked for thousands of times while a document is read:
// each one's text is made once a thread, checked against the characters on every use.
QString keyString(const char* key)
{
    struct Made
    {
        const char* key = nullptr;
        QString text;
    };
    // One table per thread, so no lock is needed.
    thread_local std::array<Made, 256> made;
    const auto address = quintptr(key);
    // Folds the address into one of 256 slots: 0x1234 gives 0x26. Two keys that share a slot
    // simply replace each other, which costs a rebuild and never gives a wrong text.
    Made& slot = made[size_t((address ^ (address >> 8)) & 0xFF)];
    const QLatin1StringView characters(key);
    // The address alone is not enough: a buffer may hold another key at the same place later.
    if (slot.key != key || slot.text != characters) {
        slot.key = key;
        slot.text = characters;
    }
    return slot.text;
}

// A key as the tree's UTF-8 keys: the names are Latin-1.
QByteArrayView utf8Key(const char* key, QByteArray& buffer)
{
    // The view points either at the key itself or into the caller's buffer, so both must outlive
    // its use. Plain ASCII, the same in both encodings, needs no conversion; a byte such as 0xE9
    // becomes the two bytes C3 A9.
    const QByteArrayView latin1(key);
    if (std::all_of(latin1.begin(), latin1.end(), [](char c) { return uchar(c) < 0x80; }))
        return latin1;
    buffer = QString::fromLatin1(latin1).toUtf8();
    return buffer;
}

// Older documents' colours: "r, g, b, a", calibrated; fewer fields read as missing.
bool colorFromText(const QString& text, CDDColor& value)
{
    // "1, 0.5, 0, 1" gives red 1, green 0.5, blue 0, alpha 1. Fields after the fourth are ignored,
    // and with fewer than four the colour is left untouched.
    const QStringList fields = text.split(u',');
    if (fields.size() < 4)
        return false;
    float rgba[4];
    for (int i = 0; i < 4; ++i)
        rgba[i] = float(NumberText::leadingDouble(fields[i].trimmed()));
    value.setRGBA(rgba[0], rgba[1], rgba[2], rgba[3]);
    return true;
}

bool isString(const QVariant& value)
{
    return value.typeId() == QMetaType::QString;
}

// Converts a stored text into the target; false (target untouched) without either.
template <typename T, typename Convert>
bool assignFrom(const std::optional<QString>& text, T* target, Convert convert)
{
    if (!text || !target)
        return false;
    *target = convert(*text);
    return true;
}

} // namespace

// ---- Lifecycle

CDDArchive::CDDArchive(bool storing, packageType type) : m_bStoring(storing), m_packageType(type)
{
    // An archive for storing starts with an empty map, and with a package table only for the
    // package type. One for reading has no source until something is attached, so its lookups
    // fail.
    if (storing) {
        m_dictionary = std::make_shared<QVariantMap>();
        if (type == kPackageType)
            m_packageContent = std::make_shared<sw::PackageItems>();
    }
}

// Copies share the map and the package table through their pointers: a value stored through one
// copy shows in the other. The list being built or read is not carried over.
CDDArchive::CDDArchive(const CDDArchive& other)
    : m_bStoring(other.m_bStoring), m_dictionary(other.m_dictionary),
      m_packageContent(other.m_packageContent), m_tree(other.m_tree), m_node(other.m_node),
      m_packageType(other.m_packageType), m_archivePath(other.m_archivePath), m_depth(other.m_depth)
{
}

// As with copying, the source's list is not taken over; the target keeps the list it had.
CDDArchive& CDDArchive::operator=(const CDDArchive& other)
{
    if (this != &other) {
        m_bStoring = other.m_bStoring;
        m_dictionary = other.m_dictionary;
        m_packageContent = other.m_packageContent;
        m_tree = other.m_tree;
        m_node = other.m_node;
        m_packageType = other.m_packageType;
        m_archivePath = other.m_archivePath;
        m_depth = other.m_depth;
    }
    return *this;
}

// Moving, unlike copying, takes the open list along.
CDDArchive::CDDArchive(CDDArchive&& other) noexcept = default;
CDDArchive& CDDArchive::operator=(CDDArchive&& other) noexcept = default;
CDDArchive::~CDDArchive() = default;

// ---- Dictionary, list mode, package content

void CDDArchive::Attach(const QVariantMap& dictionary)
{
    // A new map is made instead of changing the old one, which other archives may share.
    m_dictionary = std::make_shared<QVariantMap>(dictionary);
    m_node = {};
}

void CDDArchive::AttachTree(std::shared_ptr<const sw::PlistTree> tree)
{
    m_dictionary.reset();
    // The root has to be taken before the tree is moved into the member below. A root that is no
    // dictionary leaves an invalid node, and every lookup then finds nothing.
    m_node = tree && tree->root().isDictionary() ? tree->root() : sw::PlistNode();
    m_tree = std::move(tree);
}

QVariantMap CDDArchive::Dettach()
{
    // A tree node is converted to a map, so the caller gets the same kind of result from either
    // source. Afterwards the archive has neither: lookups fail and storing answers false until
    // something is attached.
    QVariantMap dictionary = m_dictionary ? *m_dictionary : m_node.toVariant().toMap();
    m_dictionary.reset();
    m_node = {};
    return dictionary;
}

void CDDArchive::AttachArray(const QVariantList& array) const
{
    // The tree's list is dropped, as only one list can be current; a variant list takes precedence
    // wherever both are checked.
    m_array = std::make_unique<QVariantList>(array);
    m_treeArray = {};
}

QVariantList CDDArchive::DettachArray() const
{
    QVariantList array = m_array ? std::move(*m_array) : m_treeArray.toVariant().toList();
    m_array.reset();
    m_treeArray = {};
    return array;
}

int CDDArchive::arrayCount() const
{
    // Zero when no list is attached or open. Larger counts are held at the int maximum.
    const qsizetype count = m_array ? m_array->size() : m_treeArray.isArray() ? m_treeArray.size() : 0;
    return int(std::min<qsizetype>(count, std::numeric_limits<int>::max()));
}

void CDDArchive::SetArchivePath(const CDDString& path)
{
    m_archivePath = path;
}

CDDString CDDArchive::GetArchivePath() const
{
    return m_archivePath;
}

QVariantMap CDDArchive::packageItem(const QString& dataRef, const QByteArray& data)
{
    return {{QString::fromLatin1(kPackageItemData), data},
            {QString::fromLatin1(kPackageItemDataRef), dataRef}};
}

QVariantList CDDArchive::packageContent() const
{
    return m_packageContent ? m_packageContent->list() : QVariantList();
}

QString CDDArchive::appendPackageItem(const QVariantMap& item) const
{
    // Without a package table the item is not kept anywhere, and its own reference is answered
    // unchanged; otherwise the answer is the one the table gives.
    if (!m_packageContent)
        return item.value(QString::fromLatin1(kPackageItemDataRef)).toString();
    return m_packageContent->add(item);
}

// ---- Raw access

const QVariant* CDDArchive::find(const char* key) const
{
    // The result points into the map, so it is good only until the map is next changed.
    if (!m_dictionary || !key)
        return nullptr;
    const auto it = m_dictionary->constFind(keyString(key));
    return it == m_dictionary->constEnd() ? nullptr : &it.value();
}

sw::PlistNode CDDArchive::treeValue(const char* key) const
{
    // A map hides the node: this answers an invalid node, and callers then go on to find. With a
    // valid node of the wrong type they fail at once.
    if (m_dictionary || !m_node.isDictionary() || !key)
        return {};
    QByteArray buffer;
    return m_node.value(utf8Key(key, buffer));
}

std::optional<QByteArray> CDDArchive::dataForKey(const char* key) const
{
    if (const sw::PlistNode node = treeValue(key); node.isValid()) {
        if (node.type() != sw::PlistNode::Type::Data)
            return std::nullopt;
        const QByteArrayView bytes = node.bytes();
        // Wraps the tree's bytes without copying them, so the result must not outlive the tree.
        // The map's branch below answers an ordinary shared byte array.
        return QByteArray::fromRawData(bytes.data(), bytes.size());
    }
    const QVariant* value = find(key);
    if (!value || value->typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return value->toByteArray();
}

std::optional<QString> CDDArchive::stringForKey(const char* key) const
{
    if (const sw::PlistNode node = treeValue(key); node.isValid()) {
        if (node.type() != sw::PlistNode::Type::String)
            return std::nullopt;
        return node.toString();
    }
    const QVariant* value = find(key);
    if (!value || !isString(*value))
        return std::nullopt;
    return value->toString();
}

bool CDDArchive::store(const char* key, const QVariant& value) const
{
    // An archive reading from a tree has no map, so nothing can be stored in it. A value already
    // under the key is replaced.
    if (!m_dictionary || !key)
        return false;
    m_dictionary->insert(keyString(key), value);
    return true;
}

QVariant CDDArchive::objectForKey(const QString& key) const
{
    // Unlike the typed getters, this gives the value in whatever type it has, and an invalid
    // variant when the key is absent.
    if (!m_dictionary && m_node.isDictionary()) {
        // Texts and data, the values asked for here, without a variant maker each.
        const sw::PlistNode value = m_node.value(key.toUtf8());
        switch (value.type()) {
        case sw::PlistNode::Type::String:
            return value.toString();
        case sw::PlistNode::Type::Data:
            return value.bytes().toByteArray();
        case sw::PlistNode::Type::Invalid:
            return QVariant();
        default:
            return value.toVariant();
        }
    }
    return m_dictionary ? m_dictionary->value(key) : QVariant();
}

bool CDDArchive::setObjectForKey(const QString& key, const QVariant& value) const
{
    if (!m_dictionary)
        return false;
    m_dictionary->insert(key, value);
    return true;
}

// ---- Scalars

bool CDDArchive::SetData(const char* key) const
{
    // With no value given, the whole number at the start of the application's bundle version is
    // stored under the key.
    return store(key, QString::number(NumberText::leadingInt(sw::AppInfo::bundleVersion())));
}

bool CDDArchive::SetData(const char* key, double value) const
{
    // Three decimals are kept, so differences smaller than a thousandth do not survive a save.
    return store(key, NumberText::fixed(value, 3));
}

bool CDDArchive::SetData(const char* key, float value) const
{
    return store(key, NumberText::fixed(double(value), 3));
}

bool CDDArchive::SetData(const char* key, int value) const
{
    return store(key, QString::number(value));
}

bool CDDArchive::SetData(const char* key, long value) const
{
    return store(key, QString::number(qint64(value)));
}

bool CDDArchive::SetData(const char* key, bool value) const
{
    return store(key, value ? kYes : kNo);
}

bool CDDArchive::SetData(const char* key, const CDDString& value) const
{
    // Only the characters: an attributed string is no property-list value.
    return store(key, value.string());
}

bool CDDArchive::SetData(const char* key, const CDDPen& value) const
{
    // Width with two decimals, then the style, as in "1.50,2".
    return store(key, NumberText::fixed(value.mWidth, 2) + u',' + QString::number(value.mStyle));
}

bool CDDArchive::SetRectData(const char* key, double x, double y, double w, double h) const
{
    return store(key, NumberText::rectText(x, y, w, h));
}

// A stored 0.1 therefore comes back as about 0.10000000149, the same value that a float target
// would hold.
bool CDDArchive::GetData(const char* key, double* value) const
{
    // Stored reals are read in single precision, whatever the target.
    return assignFrom(stringForKey(key), value,
                      [](const QString& text) { return double(float(NumberText::leadingDouble(text))); });
}

bool CDDArchive::GetData(const char* key, float* value) const
{
    return assignFrom(stringForKey(key), value,
                      [](const QString& text) { return float(NumberText::leadingDouble(text)); });
}

bool CDDArchive::GetData(const char* key, int* value) const
{
    return assignFrom(stringForKey(key), value,
                      [](const QString& text) { return NumberText::leadingInt(text); });
}

bool CDDArchive::GetData(const char* key, long* value) const
{
    // Read at 64 bits first, as long is only 32 bits wide on some platforms.
    return assignFrom(stringForKey(key), value,
                      [](const QString& text) { return long(NumberText::leadingInt64(text)); });
}

bool CDDArchive::GetData(const char* key, bool* value) const
{
    const auto text = stringForKey(key);
    // Other texts, such as "1" or "yes", count as missing and leave the target as it was, so a
    // caller's default stays.
    if (!text || !value || (*text != kYes && *text != kNo))
        return false;
    *value = *text == kYes;
    return true;
}

bool CDDArchive::GetData(const char* key, CDDString& value) const
{
    const auto text = stringForKey(key);
    if (!text)
        return false;
    value.setData(*text);
    return true;
}

bool CDDArchive::GetData(const char* key, CDDPen& value) const
{
    const auto text = stringForKey(key);
    if (!text)
        return false;
    // "width,style": each reader stops at the comma by itself; fields past the style are ignored.
    const qsizetype comma = text->indexOf(u',');
    value.mWidth = float(NumberText::leadingDouble(*text));
    // A text without a comma gives style 0. In "1.50,2" the comma is at 4, so the style is read
    // from position 5.
    value.mStyle = comma < 0 ? 0 : NumberText::leadingInt(QStringView(*text).mid(comma + 1));
    return true;
}

bool CDDArchive::GetRectData(const char* key, double* x, double* y, double* w, double* h) const
{
    const auto text = stringForKey(key);
    if (!text)
        return false;
    const std::array<double, 4> r = NumberText::rectFromText(*text);
    // Null targets are skipped, so a caller may ask for some of the four numbers only.
    for (auto [target, v] : {std::pair{x, r[0]}, {y, r[1]}, {w, r[2]}, {h, r[3]}}) {
        if (target)
            *target = v;
    }
    return true;
}

// ---- Colours, fonts, texts and pictures: keyed-archive data and the picture form

bool CDDArchive::SetData(const char* key, const CDDColor& value) const
{
    // Empty bytes mean that the colour could not be encoded; the key is then not written, and an
    // earlier value under it stays.
    const QByteArray data = ArchiveFormCoders::encodeColor(value);
    return !data.isEmpty() && store(key, data);
}

bool CDDArchive::GetData(const char* key, CDDColor& value) const
{
    // Two stored forms are accepted from either source: the older text and the encoded bytes.
    // Another type of value fails without touching the colour.
    if (const sw::PlistNode node = treeValue(key); node.isValid()) {
        if (node.type() == sw::PlistNode::Type::String)
            return colorFromText(node.toString(), value);
        // A copy: the decoder keeps the colours it has read by their bytes.
        return node.type() == sw::PlistNode::Type::Data &&
               ArchiveFormCoders::decodeColor(node.bytes().toByteArray(), value);
    }
    const QVariant* stored = find(key);
    if (!stored)
        return false;
    if (isString(*stored))
        return colorFromText(stored->toString(), value);
    return stored->typeId() == QMetaType::QByteArray &&
           ArchiveFormCoders::decodeColor(stored->toByteArray(), value);
}

bool CDDArchive::SetData(const char* key, const sw::Font& value) const
{
    // An invalid font stores nothing, so a reader finds the key absent and keeps its own font.
    if (!value.isValid())
        return false;
    const QByteArray data = ArchiveFormCoders::encodeFont(value);
    return !data.isEmpty() && store(key, data);
}

bool CDDArchive::GetData(const char* key, sw::Font& value) const
{
    const auto data = dataForKey(key);
    return data && ArchiveFormCoders::decodeFont(*data, value);
}

bool CDDArchive::SetData(const char* key, const sw::AttributedString& value) const
{
    // An empty text is not stored; reading then answers false and leaves the target's contents
    // alone.
    if (value.isEmpty())
        return false;
    const QByteArray data = ArchiveFormCoders::encodeAttributedString(value);
    return !data.isEmpty() && store(key, data);
}

bool CDDArchive::GetData(const char* key, sw::AttributedString& value) const
{
    const auto data = dataForKey(key);
    if (!data)
        return false;
    // Through a plain attributed string: assigning a text storage is one edit of it.
    sw::AttributedString decoded;
    // Decoding into a separate text also means that damaged bytes leave the caller's text
    // unchanged.
    if (!ArchiveFormCoders::decodeAttributedString(*data, decoded))
        return false;
    value.setAttributedString(decoded);
    return true;
}

bool CDDArchive::SetData(const char* key, const CDDText& value) const
{
    // The text form gets this archive and the key, so what it writes lands in the same record; its
    // read counterpart has to be given the same key.
    return CDDTextArchiveForm::write(*this, key, value);
}

bool CDDArchive::GetData(const char* key, CDDText& value) const
{
    return CDDTextArchiveForm::read(*this, key, value);
}

bool CDDArchive::SetData(const char* key, CDDPicture& value) const
{
    return sw::PictureArchiveForm::write(*this, key, value);
}

bool CDDArchive::GetData(const char* key, CDDPicture& value) const
{
    return sw::PictureArchiveForm::read(*this, key, value);
}

// ---- Class id

QString CDDArchive::classNameForID(int classID)
{
    // Ids outside the table and its unused slots both give an empty name, so callers test for
    // emptiness only.
    if (classID < 0 || classID >= kClassNameSlots)
        return QString();
    return QString::fromLatin1(kClassNames[size_t(classID)]);
}

int CDDArchive::classIDForName(const QString& name)
{
    // Without this an empty name would match the first unused slot and come back as class id 21.
    if (name.isEmpty())
        return -1;
    for (int id = 0; id < kClassNameSlots; ++id) {
        if (name == QLatin1StringView(kClassNames[size_t(id)]))
            return id;
    }
    return -1;
}

bool CDDArchive::SetClassID(int classID) const
{
    const QString name = classNameForID(classID);
    // For example id 9 stores "Barcode", while 21, an unused slot, is logged and leaves the record
    // without a class.
    if (name.isEmpty()) {
        SW_LOG() << "Archived key value for ClassID not specified";
        return false;
    }
    return store(ArchiveKey::ClassID, name);
}

bool CDDArchive::GetClassID(int* classID) const
{
    const auto name = stringForKey(ArchiveKey::ClassID);
    const int id = name ? classIDForName(*name) : -1;
    if (id < 0 || !classID)
        return false;
    *classID = id;
    return true;
}

// ---- Document type

bool CDDArchive::SetDocumentType(documentType type) const
{
    // A type without a serialization name stores nothing.
    const QString name = documentSerializationKeyBydocumentType(type);
    return !name.isEmpty() && store(ArchiveKey::DocumentType, name);
}

bool CDDArchive::GetDocumentType(documentType* type) const
{
    const auto name = stringForKey(ArchiveKey::DocumentType);
    if (!name || !type)
        return false;
    const documentType found = documentTypeBydocumentSerializationKey(*name);
    // An unknown name is reported as a failure instead of handing out the invalid type; the target
    // keeps its value.
    if (found == kDocumentInvalid)
        return false;
    *type = found;
    return true;
}

// ---- Records and lists

bool CDDArchive::SetData(const char* key, const CDDArchive& child) const
{
    // The record is taken from the child's map, so a child that reads from a tree cannot be added.
    if (!child.m_dictionary)
        return false;
    // Refused before the items move, so that a refusal leaves the package as it was; the
    // items merge in place (a copy of the whole table per record made saves quadratic).
    if (!m_array && (!m_dictionary || !key))
        return false;
    // merge works with this copy, and the copy is what gets stored, so it has to come before the
    // record is placed; the child's own map is left alone.
    QVariantMap record = *child.m_dictionary;
    // Archives copied from one another share one table, and their items are already in it.
    if (child.m_packageContent && m_packageContent && child.m_packageContent != m_packageContent)
        m_packageContent->merge(child.m_packageContent->list(), record);
    // While a list is open the key is ignored and may be null.
    if (m_array)
        m_array->append(record);
    else
        store(key, record);
    return true;
}

void CDDArchive::BeginArrayData() const
{
    // Starts afresh and discards a list still open, so one archive cannot build two lists at once.
    // Meanwhile only child records go into the list; other values still go into the map under
    // their keys.
    m_array = std::make_unique<QVariantList>();
}

void CDDArchive::EndArrayData(const char* key) const
{
    // Ending without a beginning does nothing. A list with no records is still stored, as an empty
    // list, and it is closed even if storing it fails.
    if (!m_array)
        return;
    store(key, *m_array);
    m_array.reset();
}

// Fills the child with the list or record under the key, from whichever source this archive has.
// When it fails the child is left as it was.
bool CDDArchive::GetData(const char* key, CDDArchive& child) const
{
    if (const sw::PlistNode node = treeValue(key); node.isValid()) {
        // A nested value is refused once this archive is at the limit, so a deeply nested document
        // cannot drive the readers into endless recursion.
        if (m_depth >= kMaxReadDepth)
            return false;
        if (node.isArray()) {
            // A variant list left from earlier use would hide the tree's list.
            child.m_array.reset();
            child.m_treeArray = node;
        } else if (node.isDictionary()) {
            // Likewise an old map would hide the node from every lookup.
            child.m_dictionary.reset();
            child.m_node = node;
        } else {
            return false;
        }
        // The child shares ownership of the tree, so its node stays usable after the parent is
        // gone.
        child.m_tree = m_tree;
        child.m_depth = m_depth + 1;
        return true;
    }
    const QVariant* value = find(key);
    if (!value || m_depth >= kMaxReadDepth)
        return false;
    // A list is attached for access by index, a map for access by key; other types are refused.
    if (value->typeId() == QMetaType::QVariantList)
        child.AttachArray(value->toList());
    else if (value->typeId() == QMetaType::QVariantMap)
        child.Attach(value->toMap());
    else
        return false;
    child.m_depth = m_depth + 1;
    return true;
}

CDDArchive CDDArchive::objectAtIndexInArray(int i) const
{
    // An archive is answered in every case. A bad index, an element that is no record, or too much
    // depth gives an empty one whose lookups all fail, so loops need no separate check.
    CDDArchive element(false, m_packageType);
    element.m_depth = m_depth + 1;
    if (m_array && i >= 0 && i < m_array->size() && m_depth < kMaxReadDepth) {
        const QVariant& value = m_array->at(i);
        if (value.typeId() == QMetaType::QVariantMap)
            element.Attach(value.toMap());
    } else if (!m_array && i >= 0 && i < m_treeArray.size() && m_depth < kMaxReadDepth) {
        // The element points into the tree instead of copying its record, and holds the tree for
        // that reason.
        if (const sw::PlistNode value = m_treeArray.at(i); value.isDictionary()) {
            element.m_tree = m_tree;
            element.m_node = value;
        }
    }
    return element;
}
