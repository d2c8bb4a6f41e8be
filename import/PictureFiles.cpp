/*
 * Lists what lies below a folder as relative paths, going down recursively. The public functions
 * share one walk and differ in whether folders are listed and names filtered. The order within a
 * folder is unspecified, so a caller that needs one has to sort.
 */
#include "import/PictureFiles.h"

#include "platform/picture/PictureFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace sw::PictureFiles {

namespace {

// `folders`: a folder is listed too, before what it holds.
void walk(const QString& root, const QString& relative, QSet<QString>& entered, QStringList& out,
          bool folders)
{
    const QString folder = relative.isEmpty() ? root : root + u'/' + relative;
    // The canonical path resolves links, so a folder reached twice, or a link back to a parent, is
    // entered once and the recursion ends. A folder that does not exist has an empty one and adds
    // nothing.
    const QString real = QFileInfo(folder).canonicalFilePath();
    if (real.isEmpty() || entered.contains(real))
        return;
    entered.insert(real);

    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    QStringList subfolders;
    for (const QFileInfo& entry : entries) {
        const QString name = relative.isEmpty() ? entry.fileName() : relative + u'/' + entry.fileName();
        if (entry.isDir()) {
            subfolders.append(name);
            if (folders)
                out.append(name);
        } else if (entry.exists()) {
            // The existence test leaves out links whose target is gone, which the System filter
            // lets through.
            out.append(name);
        }
    }
    // Going down waits until the folder's own entries are listed, so they come before the contents
    // of its subfolders.
    for (const QString& subfolder : std::as_const(subfolders))
        walk(root, subfolder, entered, out, folders);
}

} // namespace

QStringList filesBelow(const QString& folder)
{
    QStringList out;
    QSet<QString> entered;
    walk(QDir::cleanPath(folder), QString(), entered, out, false);
    return out;
}

QStringList picturesBelow(const QString& folder)
{
    // Every path below, folders too: one named as a picture is listed as the folder browser lists it.
    QStringList paths;
    QSet<QString> entered;
    // The cleaned path has no trailing slash to double when names are joined to it; the root
    // itself is not listed.
    walk(QDir::cleanPath(folder), QString(), entered, paths, true);
    QStringList pictures;
    for (const QString& path : std::as_const(paths))
        if (isPictureFile(path))
            pictures.append(path);
    return pictures;
}

} // namespace sw::PictureFiles
