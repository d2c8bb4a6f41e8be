#include "foundation/EmbeddedImageCache.h"

#include "foundation/EmbeddedImageCoder.h"
#include "platform/Image.h"

namespace {

thread_local EmbeddedImageCache* t_current = nullptr;

} // namespace

EmbeddedImageCache::EmbeddedImageCache() : m_previous(t_current)
{
    t_current = this;
}

EmbeddedImageCache::~EmbeddedImageCache()
{
    t_current = m_previous;
}

QByteArray EmbeddedImageCache::encode(const std::shared_ptr<const sw::Image>& image)
{
    if (!image)
        return {};
    return t_current ? t_current->encoded(image) : EmbeddedImageCoder::encode(*image);
}

// The encoding depends on nothing but the bytes an image was decoded from.
QByteArray EmbeddedImageCache::encoded(const std::shared_ptr<const sw::Image>& image)
{
    const QByteArray original = image->encodedData();
    if (!original.isEmpty()) {
        auto it = m_decoded.constFind(original);
        if (it == m_decoded.cend())
            it = m_decoded.insert(original, EmbeddedImageCoder::encode(*image));
        return *it;
    }
    auto [it, added] = m_made.try_emplace(image.get());
    if (added)
        it->second = Made{image, EmbeddedImageCoder::encode(*image)};
    return it->second.data;
}
