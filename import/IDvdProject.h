#pragma once
// What the video pane reads from an iDVD project package: the disc name, menu
// titles and button labels of its project data (both layouts, always), and the
// picture files it holds or refers to inside the home folder.
//
// The project data is untrusted: it is read within the budget of what its size
// may expand into (sw::PlistExpansion), its texts may run to no more characters
// than that budget, and either refusal comes with a message. A menu or button
// count larger than the children present stops at the last child, and a referred
// path is cleaned and kept only while it stays inside the home folder (after
// links too) and names a regular file. Each text of the data is searched once,
// however many places name it. The package walk enters each folder once.

#include "platform/PlistTree.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace sw::IDvdProject {

// "Last Project Path" of "Library/Preferences/com.apple.iDVD.plist" under the
// home folder; null when absent.
QString lastProjectPath(const QString& home);

// The property list "<project>/Contents/Resources/ProjectData"; none when it is
// absent, or refused with *error saying why.
std::optional<PlistTree> projectData(const QString& project, QString* error = nullptr);

// The texts of each layout, empty ones skipped; none once they would hold more
// than maxCharacters.
std::optional<QStringList> iDVD4TextData(PlistNode data, qint64 maxCharacters);
std::optional<QStringList> iDVD6TextData(PlistNode data, qint64 maxCharacters);

// The paths inside the home folder that the data's strings name, each up to
// a quotation mark or the string's end, once each, in the order found.
QStringList usedFiles(PlistNode data, const QString& home);

// What the pane shows of a project.
struct Contents
{
    // The first layout's texts followed by the second's; empty without project data.
    QStringList texts;
    // Those inside the package (full paths), then those it refers to; each once.
    QStringList pictures;
    // Why the project data was refused; its pictures inside the package are still listed.
    QString refusal;
};
Contents read(const QString& project, const QString& home);

} // namespace sw::IDvdProject
