#pragma once
// The two forms of a document on disk. A package is a folder holding
// "doc.thread", the picture files and a "Preview" folder; a flat file holds the
// property list alone. Writing never loses the old document: a package is built
// complete in a hidden sibling folder, flushed, and swapped in whole
// (renameat2 RENAME_EXCHANGE, else old -> backup -> new); a flat file likewise,
// made in a hidden folder beside it. Reading takes "doc.thread" only as a regular file inside
// the folder, and every file only up to a size limit. The writer refuses, before
// it writes anything, a document the reader would refuse as too large.
//
// Writing never destroys what is not a document: an existing target is
// replaced only when it is one of our documents (a folder holding a regular
// "doc.thread", or a file that reads as a document) or, for a flat write, a
// regular file the user chose in the save panel. A symbolic link is followed
// when it leads to one of our documents and refused otherwise, except by an export,
// which replaces the link. Hidden copies
// that interrupted saves of the same document left beside it are removed once
// a save has succeeded; a save under way keeps its own locked.

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace sw::DocumentPackage {

inline const QString kThreadName = QStringLiteral("doc.thread");
inline const QString kPreviewFolder = QStringLiteral("Preview");
constexpr qint64 kMaxThreadBytes = qint64(512) * 1024 * 1024;
constexpr qint64 kMaxPreviewBytes = qint64(32) * 1024 * 1024;
// The largest "doc.thread" or flat file read and written: kMaxThreadBytes, lower in tests.
qint64 maxDocumentBytes();
void setMaxDocumentBytes(qint64 bytes);

struct Item
{
    QString name; // a single file name
    QByteArray data;
    bool preview = false; // goes into "Preview"
};

// What an existing target may be, beyond one of our documents.
enum class Replacing {
    DocumentsOnly,
    ChosenFile, // a flat write may also replace a regular file picked in the save panel
    // An export, written as a save is but of no document: a flat write may replace a
    // regular file or a symbolic link picked in the save panel, the link itself and
    // never what it leads to.
    Exported,
};

// False with *error on failure; the old document at path is then untouched.
bool writePackage(const QString& path, const QByteArray& thread, const std::vector<Item>& items,
                  QString* error);
bool writeFlat(const QString& path, const QByteArray& data, QString* error,
               Replacing replacing = Replacing::DocumentsOnly);
// Whether path is one of our documents: a package folder holding a regular
// "doc.thread", or a regular file holding a document's property list.
bool isDocument(const QString& path);

// A preview image file of a package: a single name, a regular file, size-capped,
// read through no symbolic link (neither the file nor the preview folder).
std::optional<QByteArray> readPreview(const QString& packagePath, const QString& name);

// Called with the complete temporary package just before it is swapped in (tests).
void setBeforeSwapHook(std::function<void(const QString& temporaryPath)> hook);

} // namespace sw::DocumentPackage
