#pragma once
// One save's (or one read's) memory of the pictures it has embedded. The pages
// of a document often show the same pictures (one photo placed on many pages),
// and a flat document would otherwise hold each of them once per place, and
// decode each of them once per place when read.
//
// While a cache lives it is its thread's current one. Writing, the first place
// of a picture embeds it under a name made from its bytes; the later places
// refer to that name (the string form archives use for named pictures), which
// the reader registers while it reads. Pictures decoded from equal bytes are
// one picture, pixels made in memory are one per image object (kept alive, so
// that no other image takes an address the cache knows). Reading, equal
// embedded bytes give one image. Caches nest: the inner one is current until
// it ends.
//
// A package save stores pictures as package items instead; there the cache
// remembers the item each image was stored as at its first place, so that the
// image's later places share that item rather than each reading or writing
// a file of its own.

#include <QByteArray>
#include <QHash>
#include <QString>

#include <map>
#include <memory>
#include <unordered_map>

namespace sw {
class Image;
}

class EmbeddedImageCache
{
public:
    EmbeddedImageCache();
    ~EmbeddedImageCache();
    EmbeddedImageCache(const EmbeddedImageCache&) = delete;
    EmbeddedImageCache& operator=(const EmbeddedImageCache&) = delete;

    // How a picture is stored at one place: keyed-archive data, or the name of
    // the data stored at an earlier place. Both empty when it cannot be embedded.
    struct Embedding
    {
        QByteArray data;
        QString name;
    };
    // byName: the place may refer to an earlier one by name. Without a current
    // cache every place holds the data, unnamed.
    static Embedding embed(const std::shared_ptr<const sw::Image>& image, bool byName);

    // The image of embedded data, shared with earlier places of the same bytes
    // while a cache lives; null when the data is no archived image.
    static std::shared_ptr<sw::Image> decode(const QByteArray& data);

    // The package item of an image taken from its temporary copy (empty: none).
    struct Item
    {
        QString name;
        QByteArray data;
    };
    // The item stored earlier in this save for the image with that temporary
    // copy; null when there is none or no current cache.
    static const Item* storedItem(const std::shared_ptr<const sw::Image>& image, const QString& copy);
    static void rememberItem(const std::shared_ptr<const sw::Image>& image, const QString& copy, Item item);

private:
    struct Entry
    {
        std::shared_ptr<const sw::Image> image; // pixels made in memory only
        QByteArray data;
        QString name;
        bool stored = false;
    };
    Entry& entryFor(const std::shared_ptr<const sw::Image>& image);

    QHash<QByteArray, Entry> m_decoded; // the image's own bytes → their embedding
    std::unordered_map<const sw::Image*, Entry> m_made;
    QHash<QByteArray, std::shared_ptr<sw::Image>> m_read;
    struct StoredItem
    {
        std::shared_ptr<const sw::Image> image; // kept, so that no other image takes its address
        Item item;
    };
    std::map<std::pair<const sw::Image*, QString>, StoredItem> m_items;
    EmbeddedImageCache* m_previous;
};
