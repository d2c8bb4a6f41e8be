#pragma once
// Keeps the file names of a package's items unique (private to the archive).
// An item that repeats a name with the same bytes is one file; an item that
// would take a name already given to other bytes, or a name the package keeps
// for itself ("doc.thread", "Preview"), gets a free name, and the references
// to it in its record follow.

#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace sw::PackageItemNames {

bool isReserved(const QString& name);

// Adds the item to the content unless an equal one is there; answers the
// name it is kept under.
QString add(QVariantList& content, QVariantMap item);

// Adds a child record's items; references in the record (a picture's "Data
// Ref" and "Mask Data Ref") follow the names they are kept under.
void merge(QVariantList& content, const QVariantList& childItems, QVariantMap& childRecord);

} // namespace sw::PackageItemNames
