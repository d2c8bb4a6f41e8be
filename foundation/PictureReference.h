#pragma once
// Picture reference strings: the names images carry in the registry, which
// say where a picture came from, and the file names pictures have inside a
// document package or a content library.
//
//   "FULLSIZE_" + library name          full-size clip-art or photo-library picture
//   "PREFIX_FILE" + path                 a picture file the user chose or dropped
//   "PREFIX_MASK" + path                 a mask file
//   "PREFIX_URL_NEED_LOAD " + image address + " " + page address   web picture to download
//   "PREFIX_URL_LOADED " + image address + " " + page address      downloaded web picture
//   "PREFIX_EMBEDDED_" + digest + "." + extension   a picture embedded in a flat
//                                        document, registered (as "FULLSIZE_" + the
//                                        name) while it is read, so that the later
//                                        places of the document that show it refer to
//                                        it by this name instead of embedding it again
//   anything else                        a library picture name
//
// Readers strip a prefix by its length; "PREFIX_URL" matches both web forms.

#include <QByteArray>
#include <QString>

#include <optional>

namespace sw::PictureReference {

inline const QString kFullSize = QStringLiteral("FULLSIZE_");
inline const QString kFile = QStringLiteral("PREFIX_FILE");
inline const QString kMask = QStringLiteral("PREFIX_MASK");
inline const QString kURL = QStringLiteral("PREFIX_URL");
inline const QString kURLNeedLoad = QStringLiteral("PREFIX_URL_NEED_LOAD");
inline const QString kURLLoaded = QStringLiteral("PREFIX_URL_LOADED");
inline const QString kEmbedded = QStringLiteral("PREFIX_EMBEDDED_");

enum class Form { Library, FullSize, File, Mask, WebNeedLoad, WebLoaded };

// A name with a web prefix but fewer than three space-separated words names no
// addresses and counts as a library name.
Form formOf(const QString& name);

bool isWeb(const QString& name);      // "PREFIX_URL..." with both addresses
bool isNeedLoad(const QString& name); // "PREFIX_URL_NEED_LOAD ..." with both addresses

struct WebAddresses
{
    QString image; // the picture's address
    QString page;  // the page that shows it
};
// The second and third space-separated words of a web name.
std::optional<WebAddresses> webAddresses(const QString& name);
QString needLoadName(const QString& image, const QString& page);
QString loadedName(const QString& image, const QString& page);

QString fileName(const QString& path); // "PREFIX_FILE" + path
QString maskName(const QString& path); // "PREFIX_MASK" + path
// The path of a file or mask name; empty for other forms.
QString filePath(const QString& name);
// The name without a leading "FULLSIZE_".
QString withoutFullSize(const QString& name);
// The name of embedded picture bytes: the same bytes always get the same name.
QString embeddedName(const QByteArray& bytes, const QString& extension);
// A name embeddedName made (with or without "FULLSIZE_").
bool isEmbedded(const QString& name);

// ---- names inside packages and libraries
// A document refers to its pictures by a single file name inside the package:
// not empty, not "." or "..", no separator, no NUL.
bool isPackageItemName(const QString& name);
// The package's file of that name; empty when the name is refused.
QString packageItemPath(const QString& packagePath, const QString& name);
// folder + name when that stays inside the folder (relative, no "..", no NUL);
// empty otherwise or when there is no folder.
QString libraryFile(const QString& folder, const QString& name);

} // namespace sw::PictureReference
