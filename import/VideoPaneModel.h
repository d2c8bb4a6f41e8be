#pragma once
// The video pane without its views: the iDVD project it shows (at first the
// application's last one), its texts as the pane's plain list (one line each,
// no format) and its pictures for the grid.

#include "import/ImportPaneModel.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

class VideoPaneModel : public ImportPaneModel
{
public:
    // The project is "Last Project Path" of the application's preferences in
    // the home folder, read at once (none: no texts, no pictures).
    explicit VideoPaneModel(const QString& home);

    const QString& currentProject() const { return m_project; }
    // Reads the project's texts and pictures; an empty path changes nothing.
    void setProject(const QString& project);

    // Why the project's data was refused (sw::IDvdProject::Contents); empty when it was read.
    const QString& refusal() const { return m_refusal; }

    // Full paths of the project's pictures, inside and referred.
    const QStringList& pictures() const { return m_pictures; }
    // The picture area's artwork records: the file, named by its full path,
    // captioned with its name without extension.
    QVariantList pictureItems() const;

private:
    QString m_home;
    QString m_project;
    QStringList m_pictures;
    QString m_refusal;
};
