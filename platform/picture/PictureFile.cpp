/*
 * Accepts a path by its last suffix alone, never opening the file, so contents go unchecked.
 */
#include "platform/picture/PictureFile.h"

#include "platform/picture/PictureKinds.h"

#include <QFileInfo>

namespace sw {

bool isPictureFile(const QString& path)
{
    const QString extension = QFileInfo(path).suffix();
    return PictureKinds::byExtension(extension) || extension.compare(u"hpi", Qt::CaseInsensitive) == 0;
}

} // namespace sw
