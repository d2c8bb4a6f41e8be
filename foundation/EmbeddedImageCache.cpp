/*
 * Saves repeated work and space when the same pictures are embedded or read many times. The newest
 * living cache on a thread is the current one, and embedding, decoding and item lookups go through
 * it; without one, images are still encoded and decoded, but nothing is remembered. Embedding
 * keeps one entry per picture and can answer a repeat with just its name, while decoding maps
 * equal data to one shared image.
 */
#include "foundation/EmbeddedImageCache.h"

#include "foundation/EmbeddedImageCoder.h"
#include "foundation/PictureReference.h"
#include "platform/picture/Image.h"
#include "platform/picture/ImageRegistry.h"

namespace {

// Caches nest: each puts back the one before it, so they must be destroyed in reverse order on the
// thread that made them.
thread_local EmbeddedImageCache* t_current = nullptr;

namespace Ref = sw::PictureReference;

// The decoded image, registered under its archived name; a picture already
// registered under that name has the same bytes and is taken instead.
std::shared_ptr<sw::Image> named(EmbeddedImageCoder::Decoded decoded)
{
    if (!Ref::isEmbedded(decoded.name))
        return std::move(decoded.image);
    const QString registered = Ref::kFullSize + decoded.name;
    if (std::shared_ptr<sw::Image> existing = sw::ImageRegistry::registeredImage(registered))
        return existing;
    decoded.image->setName(registered);
    return std::move(decoded.image);
}

} // namespace

EmbeddedImageCache::EmbeddedImageCache() : m_previous(t_current)
{
    t_current = this;
}

EmbeddedImageCache::~EmbeddedImageCache()
{
    t_current = m_previous;
}

EmbeddedImageCache::Embedding EmbeddedImageCache::embed(const std::shared_ptr<const sw::Image>& image,
                                                        bool byName)
{
    if (!image)
        return {};
    if (!t_current)
        return {EmbeddedImageCoder::encode(*image), QString()};
    Entry& entry = t_current->entryFor(image);
    // Also reached on later calls: an image that gave no data keeps its empty entry and isn't
    // tried again.
    if (entry.data.isEmpty())
        return {};
    // The data goes out in full the first time even with byName, since a name alone can only refer
    // to data already handed out.
    if (byName && entry.stored)
        return {QByteArray(), entry.name};
    entry.stored = true;
    return {entry.data, QString()};
}

// The encoding depends on nothing but the bytes an image was decoded from.
EmbeddedImageCache::Entry& EmbeddedImageCache::entryFor(const std::shared_ptr<const sw::Image>& image)
{
    auto encode = [&](Entry& entry) {
        const EmbeddedImageCoder::Representation form = EmbeddedImageCoder::representation(*image);
        if (form.data.isEmpty())
            return;
        entry.name = Ref::embeddedName(form.data, form.extension);
        entry.data = EmbeddedImageCoder::encode(form, image->size(), entry.name);
    };
    const QByteArray original = image->encodedData();
    if (!original.isEmpty()) {
        // Keyed by the bytes, so separate image objects with equal encoded data share one entry.
        auto it = m_decoded.find(original);
        if (it == m_decoded.end()) {
            it = m_decoded.insert(original, Entry());
            encode(*it);
        }
        return *it;
    }
    auto [it, added] = m_made.try_emplace(image.get());
    if (added) {
        // Holding the image keeps its address, the map's key, from being reused by another.
        it->second.image = image;
        encode(it->second);
    }
    return it->second;
}

std::shared_ptr<sw::Image> EmbeddedImageCache::decode(const QByteArray& data)
{
    if (t_current) {
        if (const auto found = t_current->m_read.constFind(data); found != t_current->m_read.cend())
            return *found;
    }
    std::optional<EmbeddedImageCoder::Decoded> decoded = EmbeddedImageCoder::decode(data);
    // Failures aren't remembered, so the same data is decoded afresh next time.
    if (!decoded)
        return nullptr;
    std::shared_ptr<sw::Image> image = named(std::move(*decoded));
    if (t_current)
        t_current->m_read.insert(data, image);
    return image;
}

const EmbeddedImageCache::Item* EmbeddedImageCache::storedItem(const std::shared_ptr<const sw::Image>& image,
                                                               const QString& copy)
{
    if (!t_current || !image)
        return nullptr;
    const auto found = t_current->m_items.find({image.get(), copy});
    return found == t_current->m_items.end() ? nullptr : &found->second.item;
}

void EmbeddedImageCache::rememberItem(const std::shared_ptr<const sw::Image>& image, const QString& copy,
                                      Item item)
{
    // Replaces an earlier item for the same image and copy; keeping the image alive stops its
    // address, part of the key, from passing to another.
    if (t_current && image)
        t_current->m_items.insert_or_assign({image.get(), copy}, StoredItem{image, std::move(item)});
}
