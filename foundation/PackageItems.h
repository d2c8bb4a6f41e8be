#pragma once
// The items (file name and bytes) a package archive keeps, their names unique
// (private to the archive). An item that repeats a name with the same bytes is
// one file; an item that would take a name already given to other bytes, or a
// name the package keeps for itself ("doc.thread", "Preview"), gets a free
// name, and the references to it in its record follow. Names are looked up in
// a table and each name counts on from the last suffix it gave, so that many
// pictures sharing one name cost no more than as many different names.

#include <QHash>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace sw {

class PackageItems
{
public:
    static bool isReserved(const QString& name);

    const QVariantList& list() const { return m_items; }

    // Adds the item unless an equal one is there; answers the name it is kept under.
    QString add(QVariantMap item);

    // Adds a child record's items; references in the record (a picture's "Data
    // Ref" and "Mask Data Ref") follow the names they are kept under.
    void merge(const QVariantList& childItems, QVariantMap& childRecord);

private:
    QString freeName(const QString& name);

    QVariantList m_items;
    QHash<QString, qsizetype> m_indexOf;
    QHash<QString, int> m_lastSuffix;
};

} // namespace sw
