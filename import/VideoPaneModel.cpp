/*
 * Fills the import pane from an iDVD project. setProject() is the one way in, also for the
 * constructor: it reads the project once, keeps the pictures and the refusal, and passes the texts
 * to the base class as lines.
 */
#include "import/VideoPaneModel.h"

#include "base/ArtworkRecord.h"
#include "import/IDvdProject.h"
#include "import/ImportFormats.h"

#include <QFileInfo>
#include <QVariantMap>

VideoPaneModel::VideoPaneModel(const QString& home) : ImportPaneModel(ImportFormats::VideoPane), m_home(home)
{
    setProject(sw::IDvdProject::lastProjectPath(home));
}

void VideoPaneModel::setProject(const QString& project)
{
    // Leaves the shown project, its pictures and an earlier refusal as they are.
    if (project.isEmpty())
        return;
    m_project = project;
    const sw::IDvdProject::Contents contents = sw::IDvdProject::read(project, m_home);
    m_pictures = contents.pictures;
    m_refusal = contents.refusal;
    QVariantList lines;
    for (const QString& text : contents.texts)
        lines.append(text);
    setImportedList(lines);
    setDataFormatString(QString());
    setDelimiter(QStringLiteral("\n"));
}

QVariantList VideoPaneModel::pictureItems() const
{
    QVariantList items;
    for (const QString& path : m_pictures) {
        // The full path serves as the name too, so two pictures with the same file name in
        // different folders stay apart.
        items.append(QVariantMap{{sw::ArtworkRecord::ImagePath, path},
                                 {sw::ArtworkRecord::Name, path},
                                 {sw::ArtworkRecord::Hint, QFileInfo(path).completeBaseName()}});
    }
    return items;
}
