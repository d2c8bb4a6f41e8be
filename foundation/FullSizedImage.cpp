/*
 * Checks and rewrites picture names as text, giving the registry key, the clip-art path and the
 * file type by which loadFullSizedImage chooses its reader.
 */
#include "foundation/FullSizedImage.h"

#include "foundation/CAEnvironment.h"

#include <QDir>
#include <QFileInfo>

namespace sw::FullSizedImage {

namespace {
const QString kPrefix = QStringLiteral("FULLSIZE_");
}

QString cacheName(const QString& name)
{
    return name.startsWith(kPrefix) ? name : kPrefix + name;
}

QString clipArtFile(const QString& name)
{
    const QString folder = CAEnvironment::clipArtPath();
    if (folder.isEmpty() || name.isEmpty() || name.contains(QChar(0)) || QDir::isAbsolutePath(name))
        return QString();
    const QString root = QDir::cleanPath(folder);
    const QString path = QDir::cleanPath(root + u'/' + name);
    // The slash keeps sibling folders out: with root "/art", the name "../art2/x" cleans to
    // "/art2/x", which begins with "/art" but not with "/art/".
    if (!path.startsWith(root + u'/'))
        return QString();
    return path;
}

bool isHemeraFile(const QString& name)
{
    return QFileInfo(name).suffix().compare(QLatin1String("hpi"), Qt::CaseInsensitive) == 0;
}

} // namespace sw::FullSizedImage
