#pragma once
// The full-size picture of a clip-art or photo-library name ("FULLSIZE_" + the
// name in the image registry). The environment orders the steps; the picture
// layer supplies its image type (a shared handle, empty for "no image") and the
// registry, readers and photo library as hooks.

#include <QString>

#include <functional>

namespace sw {

template <class Image> struct FullSizedImageHooks
{
    // The registry's image of a name.
    std::function<Image(const QString& name)> registered;
    std::function<void(const QString& name, const Image& image)> registerImage;
    // Clip-art files: ".hpi" through the clip-art reader, others as image files.
    std::function<Image(const QString& path)> readClipArt;
    std::function<Image(const QString& path)> readImageFile;
    // The photo library's file of a key (empty when it has none), and an image
    // that refers to that file and reads it when first needed.
    std::function<QString(const QString& key)> photoLibraryPath;
    std::function<Image(const QString& path)> referToFile;
};

namespace FullSizedImage {

// "FULLSIZE_" + name, or the name itself when it has the prefix already.
QString cacheName(const QString& name);
// The clip-art folder + name; empty when the name would lead out of the folder
// (absolute, "..", NUL) or there is no clip-art folder.
QString clipArtFile(const QString& name);
bool isHemeraFile(const QString& name);

} // namespace FullSizedImage

// The registered full-size image, else the clip-art file, else the photo
// library's picture; what is found is registered under the cache name. Empty
// for an empty name or when nothing is found.
template <class Image> Image loadFullSizedImage(const QString& name, const FullSizedImageHooks<Image>& hooks)
{
    if (name.isEmpty())
        return Image();
    const QString cacheName = FullSizedImage::cacheName(name);
    if (hooks.registered)
        if (Image image = hooks.registered(cacheName))
            return image;
    Image image;
    const QString file = FullSizedImage::clipArtFile(name);
    const auto& reader = FullSizedImage::isHemeraFile(name) ? hooks.readClipArt : hooks.readImageFile;
    if (!file.isEmpty() && reader)
        image = reader(file);
    if (!image && hooks.photoLibraryPath && hooks.referToFile) {
        const QString path = hooks.photoLibraryPath(name);
        if (path.isEmpty())
            return Image();
        image = hooks.referToFile(path);
    }
    if (image && hooks.registerImage)
        hooks.registerImage(cacheName, image);
    return image;
}

} // namespace sw
