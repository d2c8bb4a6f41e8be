#pragma once
// Reads the object table of a keyed archive (binary or XML property list). Nothing
// the archive claims is trusted: every UID is checked against the table, every
// field against the kind the caller asks for, collections and strings against
// fixed bounds; a reference that leads back into an object being decoded, or
// deeper than kMaxDepth, is refused through Scope. Whatever does not fit reads as
// missing (nullopt), never as a default.

#include "platform/PropertyList.h"

#include <QAnyStringView>
#include <QByteArrayView>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>
#include <utility>
#include <vector>

namespace sw {

class KeyedArchiveReader
{
public:
    // Pictures are embedded as archives, hence the generous size.
    static constexpr qsizetype kMaxArchiveBytes = qsizetype(320) * 1024 * 1024;
    static constexpr qsizetype kMaxObjects = 1000000;
    static constexpr qsizetype kMaxCollectionCount = 1000000;
    static constexpr qsizetype kMaxStringLength = 16 * 1024 * 1024;
    static constexpr int kMaxDepth = 32;
    // Collection entries walked in one archive, all collections together: shared
    // lists cannot multiply into more work than this.
    static constexpr qint64 kMaxWork = 8000000;

    // None when the bytes are no keyed archive of the expected layout. The reader reads
    // the bytes as long as it lives.
    static std::optional<KeyedArchiveReader> open(QByteArrayView bytes);
    static std::optional<KeyedArchiveReader> open(QByteArray&& bytes) = delete;
    // Hands its tables to the next reader the thread opens.
    ~KeyedArchiveReader();
    KeyedArchiveReader(KeyedArchiveReader&&) noexcept;
    KeyedArchiveReader& operator=(KeyedArchiveReader&&) noexcept;

    // How many objects the archive holds (UIDs below this).
    qsizetype objectCount() const { return qsizetype(m_objects.size()); }

    // The root object (0, nil, when the archive holds nothing).
    quint64 root() const { return m_root; }

    // ---- objects
    bool isNull(quint64 uid) const;
    // The object's class record name ("" when it is no object record).
    QString className(quint64 uid) const;
    // Whether the class or one of its recorded superclasses is name.
    bool isKindOf(quint64 uid, QAnyStringView name) const;
    bool hasField(quint64 object, QAnyStringView key) const;

    // ---- fields of an object record (inline values or references)
    std::optional<quint64> reference(quint64 object, QAnyStringView key) const;
    std::optional<double> real(quint64 object, QAnyStringView key) const;
    std::optional<qint64> integer(quint64 object, QAnyStringView key) const;
    std::optional<QByteArray> bytes(quint64 object, QAnyStringView key) const;
    // Shorthands for fields that refer to strings and data; data may also stand inline.
    std::optional<QString> stringAt(quint64 object, QAnyStringView key) const;
    std::optional<QByteArray> dataAt(quint64 object, QAnyStringView key) const;

    // ---- objects of the property-list classes
    std::optional<QString> string(quint64 uid) const;
    std::optional<QByteArray> data(quint64 uid) const;
    // An integer (qlonglong), real (double) or flag (bool).
    std::optional<QVariant> number(quint64 uid) const;
    std::optional<QList<quint64>> array(quint64 uid) const;
    std::optional<QList<std::pair<quint64, quint64>>> dictionary(quint64 uid) const;

    // Entered while an object is being decoded: ok() is false for an object that
    // is already being decoded further up (a cycle) and below kMaxDepth.
    class Scope
    {
    public:
        Scope(const KeyedArchiveReader& reader, quint64 uid);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        bool ok() const { return m_entered; }

    private:
        const KeyedArchiveReader& m_reader;
        quint64 m_uid;
        bool m_entered = false;
    };

private:
    // The archive's objects, flat: every object of the list once, containers holding the
    // indices of their elements (a dictionary its keys and values in turn).
    struct Node
    {
        enum class Kind : quint8 { Other, String, Data, Uid, Number, Dictionary, Array };
        Kind kind = Kind::Other;
        // Texts and data read from the XML form lie in value; binary ones in the archive's bytes.
        bool owned = false;
        // A dictionary's keys in order, each once: looked up by halves.
        bool sorted = false;
        quint32 first = 0; // elements in m_links
        quint32 count = 0;
        const char* bytes = nullptr; // Latin-1 text or data
        qsizetype size = 0;
        quint64 uid = 0;
        QVariant value; // numbers as read; owned texts and data
    };
    friend struct KeyedNodes;

    KeyedArchiveReader() = default;
    const Node* at(quint64 uid) const;
    const Node* record(quint64 uid) const;
    // The class record an object record names; null for anything else.
    const Node* classRecord(quint64 uid) const;
    const Node* findClassRecord(quint64 uid) const;
    const Node* field(quint64 object, QAnyStringView key) const;
    const Node* entry(const Node& dictionary, QAnyStringView key) const;
    std::optional<QList<quint64>> uids(const Node* list) const;
    QAnyStringView text(const Node& node) const;
    bool sameText(const Node& node, QAnyStringView text) const;
    bool isText(const Node* node, QAnyStringView text) const;
    QString string(const Node& node) const;
    QByteArray data(const Node& node) const;

    // The archives of texts and colours are opened by the thousand, each for a moment: a
    // thread's last reader leaves its tables to the next, which fills them without
    // asking for memory again.
    struct Tables
    {
        std::vector<Node> nodes;
        std::vector<quint32> links;
        std::vector<quint32> objects;
        std::vector<qint64> classes;
        std::vector<quint64> open;
        std::vector<quint32> gathered;
    };
    static Tables& spareTables();

    std::vector<Node> m_nodes;
    std::vector<quint32> m_links;
    // Node of each object of the list.
    std::vector<quint32> m_objects;
    quint64 m_root = 0;
    // Per object, the node of its class record once asked for.
    static constexpr qint64 kUnknownClass = -2;
    static constexpr qint64 kNoClass = -1;
    mutable std::vector<qint64> m_classes;
    // Objects being decoded, at most kMaxDepth.
    mutable std::vector<quint64> m_open;
    mutable qint64 m_work = 0;
};

} // namespace sw
