#pragma once
// A read-only property-list tree in one arena: for large files read once and walked (a
// music library of tens of megabytes), where a QVariant tree would cost an allocation per
// value and per dictionary entry. Nodes, keys and texts lie in a few large blocks that ask
// the kernel for huge pages; a container's children are one array; a dictionary's entries
// are sorted by their keys' UTF-8 bytes, an equal key keeping its last value (as
// PropertyList::read does). Equal keys and short equal texts share their bytes.
//
// Holds what PropertyList::read holds, with the same rules and errors (toVariant gives
// exactly its tree): texts as UTF-8, dates as milliseconds since 1970 (UTC), a dictionary
// holding only a non-negative "CF$UID" integer as a UID. A binary list's objects named from
// several places are one node each, named from all of them. Nodes are valid while their
// tree lives. PropertyList::read makes its XML QVariant trees from this tree.

#include "platform/PropertyList.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace sw {

class MappedFile;

class PlistNode
{
public:
    enum class Type : quint8 {
        Invalid, // a missing value: what value() gives for a key not there
        Dictionary,
        Array,
        String,
        Data,
        Date,
        Integer,
        UnsignedInteger, // above INT64_MAX
        Real,
        Boolean,
        Uid,
    };

    PlistNode() = default;

    Type type() const { return m_node ? Type(m_node->type) : Type::Invalid; }
    bool isValid() const { return type() != Type::Invalid; }
    bool isDictionary() const { return type() == Type::Dictionary; }
    bool isArray() const { return type() == Type::Array; }

    // Strings' UTF-8 bytes, data's bytes; empty for other types.
    QByteArrayView bytes() const;
    QString toString() const; // strings only
    // Integers (an unsigned one as its bit pattern), a UID's value; 0 for other types.
    qint64 toInteger() const;
    double toReal() const;
    bool toBool() const;
    qint64 dateMSecs() const;
    QDateTime toDateTime() const;

    // Entries of a dictionary, elements of an array.
    qsizetype size() const;
    // Element i of an array, value i of a dictionary (in key order).
    PlistNode at(qsizetype i) const;
    // Key i of a dictionary.
    QByteArrayView keyAt(qsizetype i) const;
    // A dictionary's value for the key; invalid when it has none.
    PlistNode value(QByteArrayView utf8Key) const;

    // As PropertyList::read gives it.
    QVariant toVariant() const;

    // The layout in the arena: 16 bytes a value, 24 a dictionary entry.
    struct Entry;
    struct Node
    {
        quint8 type = 0;
        quint32 size = 0; // bytes of a text or data; entries or elements of a container
        union {
            const char* text;
            const Node* elements;
            const Entry* entries;
            qint64 integer = 0;
            double real;
        };
    };
    struct Entry
    {
        const char* key; // UTF-8, its length in the quint32 before it
        Node value;
    };

private:
    friend class PlistTree;
    friend class PlistVariantMaker;
    explicit PlistNode(const Node* node) : m_node(node) {}
    const Node* m_node = nullptr;
};

// QVariants of many nodes of one tree (the records of a library), sharing equal texts among
// them as PropertyList::read does.
class PlistVariantMaker
{
public:
    PlistVariantMaker();
    ~PlistVariantMaker();
    PlistVariantMaker(const PlistVariantMaker&) = delete;
    PlistVariantMaker& operator=(const PlistVariantMaker&) = delete;

    QVariant make(PlistNode node);
    // A dictionary as a map (empty for other types).
    QVariantMap map(PlistNode node);
    // A key or a string.
    QString text(QByteArrayView utf8);

    struct Private;

private:
    std::unique_ptr<Private> d;
};

class PlistTree
{
public:
    using Stop = std::function<bool()>;

    PlistTree();
    ~PlistTree();
    PlistTree(PlistTree&&) noexcept;
    PlistTree& operator=(PlistTree&&) noexcept;

    // XML or binary, as PropertyList::read. A stop that answers true (asked now and then
    // while an XML list is read) ends the read with the error "stopped".
    static std::optional<PlistTree> read(QByteArrayView data, PropertyList::Error* error = nullptr,
                                         const Stop& stop = {});
    // Memory-maps the file.
    static std::optional<PlistTree> readFile(const QString& path, PropertyList::Error* error = nullptr,
                                             const Stop& stop = {});
    // Releases the file's pages behind the reader as it goes.
    static std::optional<PlistTree> read(MappedFile& file, PropertyList::Error* error = nullptr,
                                         const Stop& stop = {});

    PlistNode root() const;
    // Bytes the arena took from the system.
    qint64 arenaBytes() const;

    struct Private;

private:
    std::unique_ptr<Private> d;
};

} // namespace sw
