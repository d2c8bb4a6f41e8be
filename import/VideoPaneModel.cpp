#include "import/VideoPaneModel.h"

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
    if (project.isEmpty())
        return;
    m_project = project;
    m_pictures = sw::IDvdProject::pictures(project, m_home);
    QVariantList lines;
    for (const QString& text : sw::IDvdProject::textData(project))
        lines.append(text);
    setImportedList(lines);
    setDataFormatString(QString());
    setDelimiter(QStringLiteral("\n"));
}

QVariantList VideoPaneModel::pictureItems() const
{
    QVariantList items;
    for (const QString& path : m_pictures) {
        QVariantMap item;
        item.insert(QStringLiteral("name"), path);
        item.insert(QStringLiteral("hint"), QFileInfo(path).completeBaseName());
        items.append(item);
    }
    return items;
}
