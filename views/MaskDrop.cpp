/*
 * Turns dropped mime data into a mask picture and a mask name. canRead judges by formats alone,
 * while read does the loading. A named image settles the drop by the prefix of its name and by the
 * well. Without one, the plain well takes TIFF data alone, and the Image page goes through encoded
 * pictures and then local files, collecting the files it could not read.
 */
#include "views/MaskDrop.h"

#include "foundation/PictureLoader.h"
#include "foundation/PictureReference.h"
#include "platform/PasteboardTypes.h"
#include "platform/picture/Image.h"
#include "platform/picture/ImageRegistry.h"

#include <QMimeData>
#include <QUrl>

namespace {

namespace Ref = sw::PictureReference;

// A missing format and an empty one both give an empty string, so read tests hasFormat itself
// where the difference counts.
QString pasteboardString(const QMimeData& data, const QString& type)
{
    const QString mime = sw::PasteboardTypes::mimeType(type);
    return data.hasFormat(mime) ? QString::fromUtf8(data.data(mime)) : QString();
}

// Encoded picture bytes of the data, the platform's picture kinds first, then its files; none read
// are named in notPlaced.
std::shared_ptr<sw::Image> pictureOfContents(const QMimeData& data, std::vector<sw::FileNotPlaced>& notPlaced)
{
    static const QStringList preferred = {QStringLiteral("image/tiff"),      QStringLiteral("image/png"),
                                          QStringLiteral("image/jpeg"),      QStringLiteral("image/gif"),
                                          QStringLiteral("application/pdf"), QStringLiteral("image/svg+xml")};
    QStringList formats = preferred;
    for (const QString& format : data.formats())
        if (format.startsWith(QStringLiteral("image/")) && !formats.contains(format))
            formats << format;
    // Data that does not decode is passed over and the next format tried.
    for (const QString& format : formats)
        if (data.hasFormat(format))
            if (std::shared_ptr<sw::Image> image = sw::PictureLoader::imageFromData(data.data(format)))
                return image;
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile())
            continue;
        QString why;
        if (std::shared_ptr<sw::Image> image = sw::PictureLoader::imageFromFile(url.toLocalFile(), &why)) {
            // One readable file is enough, so earlier failures are dropped: a bad file before a
            // good one leaves the list empty, two bad ones leave two entries.
            notPlaced.clear();
            return image;
        }
        notPlaced.push_back({.path = url.toLocalFile(), .why = why});
    }
    return nullptr;
}

MaskDrop namedImageDrop(const QString& name, MaskDrop::Well well)
{
    MaskDrop drop;
    const bool imagePage = well == MaskDrop::Well::ImagePage;
    if (name.startsWith(Ref::kFullSize)) {
        drop.picture = sw::ImageRegistry::registeredImage(name);
    } else if (imagePage && name.startsWith(Ref::kFile)) {
        // The Image page loads from the path after the prefix and names the mask for it; the plain
        // well looks up the whole name and sets no mask name.
        const QString path = name.mid(Ref::kFile.size());
        drop.picture = sw::PictureLoader::imageFromFile(path);
        drop.maskName = Ref::maskName(path);
    } else if (!imagePage && name.startsWith(Ref::kFile)) {
        drop.picture = sw::ImageRegistry::registeredImage(name);
    } else if (imagePage && name.startsWith(Ref::kURLNeedLoad)) {
        // Tested before kURL, so a name matching both prefixes is refused.
        drop.ignored = true;
    } else if (imagePage && name.startsWith(Ref::kURL)) {
        drop.picture = sw::ImageRegistry::registeredImage(name);
    } else {
        drop.picture = sw::PictureLoader::loadFullSizedImage(name);
    }
    return drop;
}

} // namespace

// URLs count whether local or not, so read may still find no picture.
bool MaskDrop::canRead(const QMimeData& data)
{
    if (data.hasFormat(sw::PasteboardTypes::mimeType(sw::PasteboardTypes::NamedImage)) || data.hasUrls())
        return true;
    for (const QString& format : data.formats())
        if (format.startsWith(QStringLiteral("image/")) || format == QStringLiteral("application/pdf"))
            return true;
    return false;
}

MaskDrop MaskDrop::read(const QMimeData& data, Well well)
{
    const QString named = pasteboardString(data, sw::PasteboardTypes::NamedImage);
    // The format's presence decides: other contents are not tried, even when the name gives no
    // picture.
    if (data.hasFormat(sw::PasteboardTypes::mimeType(sw::PasteboardTypes::NamedImage)))
        return namedImageDrop(named, well);
    MaskDrop drop;
    if (well == Well::Plain) {
        if (data.hasFormat(QStringLiteral("image/tiff")))
            drop.picture = sw::PictureLoader::imageFromData(data.data(QStringLiteral("image/tiff")));
        return drop;
    }
    drop.picture = pictureOfContents(data, drop.notPlaced);
    const QString reference = pasteboardString(data, sw::PasteboardTypes::DataReference);
    if (drop.picture && !reference.isEmpty())
        drop.maskName = Ref::maskName(reference);
    return drop;
}
