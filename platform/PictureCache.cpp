/*
 * Keeps answers in one process-wide, least-recently-used cache behind a mutex. Both keep functions
 * go through change(), which merges the new half into the entry already there. The readers hand
 * out copies, since an entry may be evicted once the lock is released.
 */
#include "platform/PictureCache.h"

#include <QCache>
#include <QCryptographicHash>

#include <mutex>

namespace sw::PictureCache {

namespace {

constexpr qsizetype kMaxKilobytes = 64 * 1024;

struct Entry
{
    std::optional<Look> look;
    std::optional<Vectors> vectors;

    qsizetype kilobytes() const
    {
        qsizetype bytes = 256;
        if (look)
            bytes += look->firstLook.sizeInBytes();
        if (vectors)
            bytes += vectors->recording.size();
        // The added one keeps small entries from costing nothing: 256 bytes count as 0 + 1 = 1
        // kilobyte.
        return bytes / 1024 + 1;
    }
};

struct Store
{
    std::mutex mutex;
    QCache<QByteArray, Entry> entries{kMaxKilobytes};
};

Store& store()
{
    static Store kept;
    return kept;
}

template <typename Change> void change(const QByteArray& key, Change apply)
{
    Store& kept = store();
    const std::lock_guard lock(kept.mutex);
    // Works on a copy, as insert() deletes the entry already under the key; a look kept earlier
    // thus survives when vectors come.
    Entry entry;
    if (const Entry* found = kept.entries.object(key))
        entry = *found;
    apply(entry);
    // Taken before the move below, which empties the entry.
    const qsizetype cost = entry.kilobytes();
    kept.entries.insert(key, new Entry(std::move(entry)), cost);
}

} // namespace

QByteArray key(PictureProtocol::Kind kind, const QByteArray& bytes)
{
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    const char kindByte = char(kind);
    // Hashed first, so equal bytes sent as two kinds get different keys.
    hash.addData(QByteArrayView(&kindByte, 1));
    hash.addData(bytes);
    return hash.result();
}

std::optional<Look> look(const QByteArray& key)
{
    Store& kept = store();
    const std::lock_guard lock(kept.mutex);
    const Entry* entry = kept.entries.object(key);
    return entry ? entry->look : std::nullopt;
}

void keepLook(const QByteArray& key, const Look& look)
{
    change(key, [&](Entry& entry) { entry.look = look; });
}

std::optional<Vectors> vectors(const QByteArray& key)
{
    Store& kept = store();
    const std::lock_guard lock(kept.mutex);
    const Entry* entry = kept.entries.object(key);
    return entry ? entry->vectors : std::nullopt;
}

void keepVectors(const QByteArray& key, const Vectors& vectors)
{
    change(key, [&](Entry& entry) { entry.vectors = vectors; });
}

void clear()
{
    Store& kept = store();
    const std::lock_guard lock(kept.mutex);
    kept.entries.clear();
}

} // namespace sw::PictureCache
