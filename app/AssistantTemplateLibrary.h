#pragma once
// Where the new-document assistant finds its templates and how it reads one.
// A template is a document ("slvdoc", either form) below a listed folder; what
// a template asks of the assistant (an import, its source, a blank start) is
// read from its path below the folder it was listed from, so the names of the
// folders above (a home or library path) never count.

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class CFTCDDocumentController;

namespace AssistantTemplateLibrary {

// The category folder names of the template root, in pop-up order.
const QStringList& categoryNames();

struct Folder
{
    QString path;
    QString name; // the category name, or "My Templates"
};

// The category folders that exist in the template root, in order.
std::vector<Folder> categoryFolders();
// The user's "My Templates", made with the folders above it when missing;
// empty when it still is no folder.
QString userTemplatesFolder();
// The machine-wide "My Templates" (listed after the user's own).
QString sharedTemplatesFolder();

// The templates below a folder at any depth, sorted by file name ignoring
// case. Dot-named entries are no templates; template packages are not entered
// and symbolic links not followed.
QStringList templatesIn(const QString& folder);

// The part of a template's path below the folder it was listed from.
QString relativePath(const QString& path, const QString& listedFrom);
// What a template asks of the assistant, from its relative path (any case).
bool callsForImport(const QString& relative);
// 0 music library, 1 photo library, 2 folder of files.
int importCategory(const QString& relative);
bool isBlank(const QString& relative);

// The template's design elements as a new list with its display settings;
// null with *error in words when it cannot be read or holds no design element.
std::unique_ptr<CFTCDDocumentController> readTemplate(const QString& path, QString* error);

} // namespace AssistantTemplateLibrary
