#pragma once
// One track as the music sheets hold it: its keys and values in a single flat
// block, shared between copies and never changed once built. A library of a
// million tracks holds a million of these, so a record costs one allocation:
// texts are kept there as UTF-16, numbers as numbers, and keys the music
// libraries use are a small number instead of a string. Any other key, and any
// value that is neither a text nor a 64-bit integer, is kept too, at more cost.
// The map form (QVariantMap) is made only where a caller needs it.
//
// Safe to share between threads: a record is built on one (Builder) and only
// read afterwards.

#include <QAnyStringView>
#include <QList>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <QVariantMap>

#include <vector>

namespace sw {

class TrackRecord
{
public:
    // A key resolved once, for looking up many records.
    class Key
    {
    public:
        explicit Key(QAnyStringView name);

    private:
        friend class TrackRecord;
        quint16 m_id;
        QString m_name; // for a key outside the known ones
    };

    TrackRecord() = default; // no keys
    // From a reader that still builds a map: every key and value kept as they are.
    TrackRecord(const QVariantMap& map); // NOLINT(google-explicit-constructor)
    static QList<TrackRecord> fromMaps(const QList<QVariantMap>& maps);
    TrackRecord(const TrackRecord& other);
    TrackRecord(TrackRecord&& other) noexcept : d(other.d) { other.d = nullptr; }
    TrackRecord& operator=(const TrackRecord& other);
    TrackRecord& operator=(TrackRecord&& other) noexcept;
    ~TrackRecord();

    bool isEmpty() const;
    qsizetype size() const;
    bool contains(const Key& key) const;
    bool contains(QAnyStringView key) const { return contains(Key(key)); }
    // As QVariantMap::value: an invalid QVariant when the key is missing.
    QVariant value(const Key& key) const;
    QVariant value(QAnyStringView key) const { return value(Key(key)); }
    // The value as a text: a text as it is, else QVariant::toString.
    QString text(const Key& key) const;
    QString text(QAnyStringView key) const { return text(Key(key)); }
    // A text value's characters where they are kept: empty when the key is
    // missing or its value no text. Valid while this record lives.
    QStringView view(const Key& key) const;
    QVariantMap toMap() const;
    // The same keys with the same values.
    friend bool operator==(const TrackRecord& a, const TrackRecord& b) { return a.toMap() == b.toMap(); }

    // Collects one record's keys and values; a key given again replaces its
    // value, as QVariantMap::insert does. Reusable after take(): a reader
    // building a million records allocates for each only the record itself.
    class Builder
    {
    public:
        void add(const Key& key, QStringView text);
        template <std::size_t N> void add(const Key& key, const char16_t (&text)[N])
        {
            add(key, QStringView(text));
        }
        void add(const Key& key, qint64 number);
        // Texts and 64-bit integers take their compact forms; anything else is kept as given.
        void add(const Key& key, const QVariant& value);
        TrackRecord take();

    private:
        struct Pending
        {
            quint16 key;
            quint8 kind;
            qsizetype name = -1; // index into m_names for a key outside the known ones
            qsizetype at = 0;    // text: into m_chars; variant: into m_variants
            qsizetype length = 0;
            qint64 number = 0;
        };
        Pending& place(const Key& key);
        std::vector<Pending> m_entries;
        std::u16string m_chars;
        std::vector<QString> m_names;
        std::vector<QVariant> m_variants;
    };

private:
    struct Block;
    struct Entry;
    const Entry* find(const Key& key) const;
    QVariant valueOf(const Entry& entry) const;
    QStringView keyOf(const Entry& entry) const;
    explicit TrackRecord(Block* block) : d(block) {}

    Block* d = nullptr;
};

} // namespace sw
