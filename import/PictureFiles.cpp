#include "import/PictureFiles.h"

#include "platform/picture/PictureFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace sw::PictureFiles {

namespace {

void walk(const QString& root, const QString& relative, QSet<QString>& entered, QStringList& out)
{
    const QString folder = relative.isEmpty() ? root : root + u'/' + relative;
    const QString real = QFileInfo(folder).canonicalFilePath();
    if (real.isEmpty() || entered.contains(real))
        return;
    entered.insert(real);

    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    QStringList subfolders;
    for (const QFileInfo& entry : entries) {
        const QString name = relative.isEmpty() ? entry.fileName() : relative + u'/' + entry.fileName();
        if (entry.isDir())
            subfolders.append(name);
        else if (entry.exists())
            out.append(name);
    }
    for (const QString& subfolder : std::as_const(subfolders))
        walk(root, subfolder, entered, out);
}

} // namespace

QStringList filesBelow(const QString& folder)
{
    QStringList out;
    QSet<QString> entered;
    walk(QDir::cleanPath(folder), QString(), entered, out);
    return out;
}

QStringList picturesBelow(const QString& folder)
{
    QStringList pictures;
    for (const QString& path : filesBelow(folder))
        if (isPictureFile(path))
            pictures.append(path);
    return pictures;
}

} // namespace sw::PictureFiles
