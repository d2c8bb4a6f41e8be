/*
 * Judges a path by its last suffix alone, so "scan.v2.EPS" counts as "eps"; the file is not
 * opened.
 */
#include "platform/PictureFile.h"

#include "platform/Image.h"

#include <QFileInfo>

namespace sw {

bool isPictureFile(const QString& path)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    return extension == u"eps" || extension == u"ps" || extension == u"hpi" ||
           Image::readableFileTypes().contains(extension);
}

} // namespace sw
