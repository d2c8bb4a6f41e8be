/*
 * Maps names to living pictures without keeping any alive: the shared table holds weak pointers,
 * so an entry ends with its picture's last holder. A lookup by name tries the table first, then a
 * bundled file, which it loads and names so that later lookups share it while someone holds it.
 * Nothing here locks the table.
 */
#include "platform/picture/ImageRegistry.h"

#include "platform/Resources.h"
#include "platform/picture/Image.h"

#include <QFileInfo>
#include <QHash>

namespace sw {

namespace {

struct Entry
{
    std::weak_ptr<Image> image;
    // The weak pointer has already expired when the destructor runs, so only this address can
    // still match; it is compared, not dereferenced.
    const Image* raw = nullptr; // to recognise the entry while its image is being destroyed
};

QHash<QString, Entry>& entries()
{
    static QHash<QString, Entry> table;
    return table;
}

bool isPlainName(const QString& name)
{
    // Refusing separators and dot names keeps the lookup inside the Images folder.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QChar(0));
}

} // namespace

std::shared_ptr<Image> ImageRegistry::registeredImage(const QString& name)
{
    const auto it = entries().constFind(name);
    return it == entries().cend() ? nullptr : it->image.lock();
}

std::shared_ptr<Image> ImageRegistry::imageNamed(const QString& name)
{
    if (std::shared_ptr<Image> image = registeredImage(name))
        return image;
    const QString path = bundledImagePath(name);
    if (path.isEmpty())
        return nullptr;
    std::shared_ptr<Image> image = Image::fromOwnFile(path);
    if (!image)
        return nullptr;
    image->setName(name);
    return image;
}

QString ImageRegistry::bundledImagePath(const QString& name)
{
    if (!isPlainName(name))
        return QString();
    // Order decides: the name as given comes first, then "logo" finds logo.png before logo.svg.
    static const char* const extensions[] = {"", ".png", ".tiff", ".tif", ".pdf", ".svg", ".jpg", ".gif"};
    for (const char* extension : extensions) {
        const QString path = Resources::path(QStringLiteral("Images/") + name + QLatin1String(extension));
        if (!path.isEmpty() && QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

int ImageRegistry::count()
{
    int living = 0;
    for (const Entry& entry : std::as_const(entries()))
        living += entry.image.expired() ? 0 : 1;
    return living;
}

void ImageRegistry::reset()
{
    const QHash<QString, Entry> old = std::exchange(entries(), {});
    for (const Entry& entry : old) {
        if (std::shared_ptr<Image> image = entry.image.lock())
            image->m_name.clear();
    }
}

bool ImageRegistry::add(Image* image, const QString& name)
{
    auto& table = entries();
    const auto it = table.constFind(name);
    // An expired entry does not block the name; the insert below replaces it.
    if (it != table.cend() && it->raw != image && !it->image.expired())
        return false;
    table.insert(name, Entry{image->weak_from_this(), image});
    return true;
}

void ImageRegistry::remove(const Image* image, const QString& name)
{
    auto& table = entries();
    const auto it = table.find(name);
    // A newer image may have taken over the name, and its entry must stay.
    if (it != table.end() && it->raw == image)
        table.erase(it);
}

} // namespace sw
