#pragma once
// What the video pane reads from an iDVD project package: the disc name, menu
// titles and button labels of its project data (both layouts, always), and the
// picture files it holds or refers to inside the home folder.
//
// The project data is untrusted: a menu or button count larger than the
// children present stops at the last child, and a referred path is cleaned and
// kept only while it stays inside the home folder (after links too) and names
// a regular file. The package walk enters each folder once.

#include <QString>
#include <QStringList>
#include <QVariant>

namespace sw::IDvdProject {

// "Last Project Path" of "Library/Preferences/com.apple.iDVD.plist" under the
// home folder; null when absent.
QString lastProjectPath(const QString& home);
// The property list "<project>/Contents/Resources/ProjectData"; invalid when absent or unreadable.
QVariant projectData(const QString& project);

// The texts of each layout, empty ones skipped.
QStringList iDVD4TextData(const QVariant& data);
QStringList iDVD6TextData(const QVariant& data);
// The first layout's texts followed by the second's; empty without project data.
QStringList textData(const QString& project);

// The paths inside the home folder that the data's strings name, each up to
// a quotation mark or the string's end, once each, in the order found.
QStringList usedFiles(const QVariant& data, const QString& home);

// The project's picture files: those inside the package (full paths), then
// those it refers to; each once.
QStringList pictures(const QString& project, const QString& home);

} // namespace sw::IDvdProject
