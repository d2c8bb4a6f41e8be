/*
 * Builds and takes apart the prefixed strings that tell where a picture came from, and checks
 * names before they become paths in a package or library. It works on text alone: no function here
 * looks at the disk or keeps state. The web functions all rest on webAddresses, so they agree on
 * what counts as a web name.
 */
#include "foundation/PictureReference.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStringList>

namespace sw::PictureReference {

std::optional<WebAddresses> webAddresses(const QString& name)
{
    if (!name.startsWith(kURL))
        return std::nullopt;
    // Empty parts are kept, so a doubled space after the prefix leaves words[1] empty and the name
    // is refused. An empty page is accepted, and words after the third are ignored.
    const QStringList words = name.split(u' ');
    if (words.size() < 3 || words[1].isEmpty())
        return std::nullopt;
    return WebAddresses{words[1], words[2]};
}

Form formOf(const QString& name)
{
    if (name.startsWith(kFullSize))
        return Form::FullSize;
    if (name.startsWith(kFile))
        return Form::File;
    if (name.startsWith(kMask))
        return Form::Mask;
    // Any web name without the need-load prefix counts as loaded. A bare embedded name matches
    // none of the tests and comes out as Library; with "FULLSIZE_" in front it is FullSize.
    if (webAddresses(name))
        return name.startsWith(kURLNeedLoad) ? Form::WebNeedLoad : Form::WebLoaded;
    return Form::Library;
}

bool isWeb(const QString& name)
{
    return webAddresses(name).has_value();
}

bool isNeedLoad(const QString& name)
{
    return name.startsWith(kURLNeedLoad) && isWeb(name);
}

// Neither address may contain a space, because webAddresses splits at every one.
QString needLoadName(const QString& image, const QString& page)
{
    return kURLNeedLoad + u' ' + image + u' ' + page;
}

QString loadedName(const QString& image, const QString& page)
{
    return kURLLoaded + u' ' + image + u' ' + page;
}

QString fileName(const QString& path)
{
    return kFile + path;
}

QString maskName(const QString& path)
{
    return kMask + path;
}

QString filePath(const QString& name)
{
    if (name.startsWith(kFile))
        return name.mid(kFile.size());
    if (name.startsWith(kMask))
        return name.mid(kMask.size());
    return QString();
}

QString withoutFullSize(const QString& name)
{
    return name.startsWith(kFullSize) ? name.mid(kFullSize.size()) : name;
}

QString embeddedName(const QByteArray& bytes, const QString& extension)
{
    // The extension is part of the name too, so equal bytes share a name only when stored under
    // the same extension.
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
    return kEmbedded + QString::fromLatin1(digest) + u'.' + extension;
}

bool isEmbedded(const QString& name)
{
    return withoutFullSize(name).startsWith(kEmbedded);
}

bool isPackageItemName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QChar(0));
}

QString packageItemPath(const QString& packagePath, const QString& name)
{
    if (packagePath.isEmpty() || !isPackageItemName(name))
        return QString();
    return packagePath + u'/' + name;
}

QString libraryFile(const QString& folder, const QString& name)
{
    if (folder.isEmpty() || name.isEmpty() || name.contains(QChar(0)) || QDir::isAbsolutePath(name))
        return QString();
    const QString root = QDir::cleanPath(folder);
    // Cleaning resolves ".." before the comparison. With folder "/lib", "a/../b.png" gives
    // "/lib/b.png" and passes, while "../lib2/b.png" gives "/lib2/b.png", which begins with "/lib"
    // but not with "/lib/" and is refused.
    const QString path = QDir::cleanPath(root + u'/' + name);
    // The file system's root is the one folder whose path ends in "/".
    return path.startsWith(root.endsWith(u'/') ? root : root + u'/') ? path : QString();
}

} // namespace sw::PictureReference
