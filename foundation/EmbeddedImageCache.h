#pragma once
// One save's memory of the pictures it has embedded. A flat document embeds
// a picture in every component that shows it, and the pages of a document
// often show the same pictures (one file placed on every page, read once per
// page); encoding each of them again (a TIFF of the pixels for JPEG and PNG
// pictures) would cost most of the save. While a cache lives it is its
// thread's current one, and each picture is encoded once: pictures decoded from
// equal bytes share one encoding, pixels made in memory one per image object
// (kept alive, so that no other image takes an address the cache knows).
// Caches nest: the inner one is current until it ends.

#include <QByteArray>
#include <QHash>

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

    // The image as EmbeddedImageCoder::encode answers it, from the current
    // cache when there is one. Empty for a null image.
    static QByteArray encode(const std::shared_ptr<const sw::Image>& image);

private:
    struct Made
    {
        std::shared_ptr<const sw::Image> image;
        QByteArray data;
    };
    QByteArray encoded(const std::shared_ptr<const sw::Image>& image);

    QHash<QByteArray, QByteArray> m_decoded; // the image's own bytes → their encoding
    std::unordered_map<const sw::Image*, Made> m_made;
    EmbeddedImageCache* m_previous;
};
