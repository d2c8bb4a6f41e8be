/*
 * Finds template documents on disk, classifies them by words in their path and reads one into a
 * list of design elements. The folder functions give the places to look, and templatesIn gathers
 * and sorts what lies below one of them. relativePath cuts off the part above the listed folder,
 * and its result is what the classifying functions expect. readTemplate stands apart: it takes a
 * full path and reports failure by a null result and a message.
 */
#include "app/AssistantTemplateLibrary.h"

#include "document/CCDDocument.h"
#include "document/DocumentData.h"
#include "foundation/CAEnvironment.h"
#include "foundation/CDDArchive.h"
#include "kernel/document/CFTCDDocumentController.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace AssistantTemplateLibrary {

namespace {

const QString kMyTemplates = QStringLiteral("My Templates");

void collect(const QString& folder, QStringList& out)
{
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // A link may lead back to a folder above it, and following it would then make the
        // recursion endless.
        if (entry.isSymLink())
            continue;
        // The suffix is tested before isDir, because a template may itself be a directory: it is
        // listed as one template and its contents are not searched.
        const bool isTemplate = entry.suffix() == CCDDocument::kExtension;
        if (isTemplate) {
            if (!entry.fileName().startsWith(u'.'))
                out << entry.filePath();
        } else if (entry.isDir()) {
            collect(entry.filePath(), out);
        }
    }
}

} // namespace

const QStringList& categoryNames()
{
    static const QStringList names = {QStringLiteral("Music"),      QStringLiteral("Photos"),
                                      QStringLiteral("Files&Data"), QStringLiteral("DVD"),
                                      QStringLiteral("General"),    QStringLiteral("Blank")};
    return names;
}

std::vector<Folder> categoryFolders()
{
    std::vector<Folder> folders;
    const QDir root(CAEnvironment::templatePath());
    for (const QString& name : categoryNames())
        if (QFileInfo(root.filePath(name)).isDir())
            folders.push_back({root.filePath(name), name});
    return folders;
}

QString userTemplatesFolder()
{
    const QString path = QDir(CAEnvironment::userContentLibraryPath()).filePath(kMyTemplates);
    if (!QFileInfo(path).isDir())
        QDir().mkpath(path);
    // Looked at again, since mkpath can fail, for instance where a plain file already has that
    // name.
    return QFileInfo(path).isDir() ? path : QString();
}

QString sharedTemplatesFolder()
{
    return QDir(CAEnvironment::contentLibraryPath()).filePath(kMyTemplates);
}

QStringList templatesIn(const QString& folder)
{
    QStringList found;
    if (!folder.isEmpty())
        collect(folder, found);
    // Sorted by file name: taken out once, not at every comparison.
    std::vector<std::pair<QString, QString>> named;
    named.reserve(size_t(found.size()));
    // std::move is only a cast here: the path is emptied when the pair is built, and by then mid
    // has copied the name, whichever argument is evaluated first. Without a slash lastIndexOf
    // gives -1, so the name starts at 0 and is the whole path.
    for (QString& path : found)
        named.emplace_back(path.mid(path.lastIndexOf(u'/') + 1), std::move(path));
    // Stable, so templates with the same name in different folders keep the order in which collect
    // found them.
    std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    QStringList out;
    out.reserve(qsizetype(named.size()));
    for (auto& [name, path] : named)
        out << std::move(path);
    return out;
}

QString relativePath(const QString& path, const QString& listedFrom)
{
    if (listedFrom.isEmpty())
        return path;
    // "/a/b/c/d.slvdoc" listed from "/a/b" gives "c/d.slvdoc".
    return QDir(listedFrom).relativeFilePath(path);
}

bool callsForImport(const QString& relative)
{
    // A word counts anywhere in the path, the file name included: "Jazz Music.slvdoc" calls for an
    // import in whatever folder it lies.
    for (const char* word : {"Music", "Photos", "Files&Data"})
        if (relative.contains(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    return false;
}

int importCategory(const QString& relative)
{
    // The first match wins, so a path with both "Music" and "Photo" gives 0, and
    // "Files&Data/List.slvdoc" gives 2. A path with none of the words also gives 0, so
    // callsForImport has to be asked separately.
    if (relative.contains(QLatin1String("Music"), Qt::CaseInsensitive))
        return 0;
    if (relative.contains(QLatin1String("Photo"), Qt::CaseInsensitive))
        return 1;
    if (relative.contains(QLatin1String("Data"), Qt::CaseInsensitive))
        return 2;
    return 0;
}

bool isBlank(const QString& relative)
{
    return relative.contains(QLatin1String("Blank"), Qt::CaseInsensitive);
}

std::unique_ptr<CFTCDDocumentController> readTemplate(const QString& path, QString* error)
{
    const QString name = QFileInfo(path).completeBaseName();
    // Both lambdas return nullptr itself, which lets them share one conditional expression and
    // convert to the empty unique_ptr.
    auto refuse = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("The template “%1” cannot be used: %2.").arg(name, why);
        return nullptr;
    };
    // In the words an open uses: what the file is first, the reader's reason after.
    auto notADocument = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("“%1” is not a Sleevewright document: %2.")
                         .arg(QFileInfo(path).fileName(), why);
        return nullptr;
    };
    sw::DocumentPackage::DocumentTree read = sw::DocumentPackage::readDocumentTree(path);
    if (!read.tree)
        return read.notADocument ? notADocument(read.error) : refuse(read.error);
    // A flat template is the property list itself, with its pictures inside.
    CDDArchive archive(false, read.isPackage ? kPackageType : kFlatPackageType);
    // The archive takes the tree over; read.tree is null from here on.
    archive.AttachTree(std::move(read.tree));
    archive.SetArchivePath(CDDString(path));
    auto list = std::make_unique<CFTCDDocumentController>();
    list->m_currentIndex = 0;
    list->Serialize(archive);
    // Set after Serialize and before the lookups: these are the defaults that the archive's own
    // values replace.
    list->m_bShowMargins = true;
    list->m_bShowObjectBorders = true;
    archive.GetData("Show Margins", &list->m_bShowMargins);
    archive.GetData("Show Object Borders", &list->m_bShowObjectBorders);
    // Set again after reading, so the list starts at its first element whatever Serialize did to
    // the index.
    list->m_currentIndex = 0;
    if (list->count() == 0)
        return refuse(QStringLiteral("it holds no design element"));
    return list;
}

} // namespace AssistantTemplateLibrary
