/*
 * Keeps drawings and recordings in one QCache, costed in kilobytes, so that both compete for the
 * same bound. A picture's number and a pixel size make the key, a miss gives a null value, and
 * each use of the cache takes the store's one mutex.
 */
#include "platform/picture/PictureMemory.h"

#include "platform/picture/Recording.h"

#include <QCache>

#include <atomic>
#include <mutex>
#include <utility>
#include <variant>

namespace sw::PictureMemory {

namespace {

std::atomic<quint64> g_nextPicture{1};

// A picture's drawing by its pixels; its recording under a size no drawing has.
using Key = std::pair<quint64, quint64>;
using Kept = std::variant<QImage, std::shared_ptr<const Recording>>;

// Width goes in the high 32 bits, height in the low: 2 × 3 gives 2 · 2^32 + 3. The quint32 cast
// keeps the -1 height of an empty QSize, the recording's key, from spreading into the width.
Key key(quint64 picture, const QSize& pixels)
{
    return {picture, quint64(quint32(pixels.width())) << 32 | quint32(pixels.height())};
}

struct Store
{
    std::mutex mutex;
    QCache<Key, Kept> kept{qsizetype(kBytes / 1024)};
};

Store& store()
{
    // Never destroyed: pictures of static lifetime may still go at exit.
    static Store& all = *new Store;
    return all;
}

template <typename T> T find(const Key& key)
{
    Store& all = store();
    const std::lock_guard lock(all.mutex);
    // Even a lookup needs the lock: object() marks the entry as recently used. The value is copied
    // out under it, as a later insert may delete the entry.
    const Kept* found = all.kept.object(key);
    return found && std::holds_alternative<T>(*found) ? std::get<T>(*found) : T();
}

void keep(const Key& key, Kept kept, qint64 bytes)
{
    Store& all = store();
    const std::lock_guard lock(all.mutex);
    // The cache owns the new object, and deletes it at once if it costs more than the whole bound.
    // The added 1 makes an entry under a kilobyte count too.
    all.kept.insert(key, new Kept(std::move(kept)), qsizetype(bytes / 1024 + 1));
}

} // namespace

quint64 newPicture()
{
    return g_nextPicture++;
}

QImage drawing(quint64 picture, const QSize& pixels)
{
    return find<QImage>(key(picture, pixels));
}

void keepDrawing(quint64 picture, const QImage& drawing)
{
    if (!drawing.isNull())
        keep(key(picture, drawing.size()), drawing, drawing.sizeInBytes());
}

std::shared_ptr<const Recording> recording(quint64 picture)
{
    return find<std::shared_ptr<const Recording>>(key(picture, QSize()));
}

void keepRecording(quint64 picture, const std::shared_ptr<const Recording>& recording)
{
    if (recording)
        keep(key(picture, QSize()), recording, recording->bytes());
}

void forget(quint64 picture)
{
    Store& all = store();
    const std::lock_guard lock(all.mutex);
    const QList<Key> keys = all.kept.keys();
    for (const Key& key : keys)
        if (key.first == picture)
            all.kept.remove(key);
}

} // namespace sw::PictureMemory

namespace sw::PictureMemory {

void clear()
{
    Store& all = store();
    const std::lock_guard lock(all.mutex);
    all.kept.clear();
}

qint64 bytes()
{
    Store& all = store();
    const std::lock_guard lock(all.mutex);
    return qint64(all.kept.totalCost()) * 1024;
}

} // namespace sw::PictureMemory
