/*
 * Gathers package items into one list in which no two share a name. add settles an item's name
 * against a table from names to list indexes; merge passes a child's items through add, notes
 * which names changed and then rewrites the child's record to match. The list is only appended to,
 * so the indexes stay true.
 */
#include "foundation/PackageItems.h"

#include "foundation/ArchiveKeys.h"
#include "foundation/CDDArchive.h"

#include <QFileInfo>
#include <QHash>

namespace sw {

namespace {

QString nameOf(const QVariant& item)
{
    return item.toMap().value(QString::fromLatin1(CDDArchive::kPackageItemDataRef)).toString();
}

QByteArray dataOf(const QVariant& item)
{
    return item.toMap().value(QString::fromLatin1(CDDArchive::kPackageItemData)).toByteArray();
}

void renameReferences(QVariantMap& record, const QHash<QString, QString>& renamed)
{
    for (auto it = record.begin(); it != record.end(); ++it) {
        const QString& key = it.key();
        // Only strings under these two keys are taken as item names; the same text under another
        // key stays as it is.
        if (it->typeId() == QMetaType::QString &&
            (key == QLatin1String(ArchiveKey::DataRef) || key == QLatin1String(ArchiveKey::MaskDataRef))) {
            const auto found = renamed.constFind(it->toString());
            if (found != renamed.constEnd())
                *it = *found;
        } else if (it->typeId() == QMetaType::QVariantMap) {
            // toMap gives a copy, so the changed child has to be put back, here and in the lists
            // below.
            QVariantMap child = it->toMap();
            renameReferences(child, renamed);
            *it = child;
        } else if (it->typeId() == QMetaType::QVariantList) {
            QVariantList list = it->toList();
            for (QVariant& element : list) {
                if (element.typeId() == QMetaType::QVariantMap) {
                    QVariantMap child = element.toMap();
                    renameReferences(child, renamed);
                    element = child;
                }
            }
            *it = list;
        }
    }
}

} // namespace

bool PackageItems::isReserved(const QString& name)
{
    return name == QLatin1String("doc.thread") || name == QLatin1String("Preview");
}

QString PackageItems::add(QVariantMap item)
{
    const QString name = nameOf(item);
    const auto existing = m_indexOf.constFind(name);
    if (existing != m_indexOf.constEnd() && dataOf(m_items.at(*existing)) == dataOf(item))
        return name;
    QString kept = name;
    if (existing != m_indexOf.constEnd() || isReserved(name)) {
        kept = freeName(name);
        item.insert(QString::fromLatin1(CDDArchive::kPackageItemDataRef), kept);
    }
    // The size before the append is the index the item is about to get, so this comes first.
    m_indexOf.insert(kept, m_items.size());
    m_items.append(item);
    return kept;
}

QString PackageItems::freeName(const QString& name)
{
    const QFileInfo info(name);
    // "a.png" becomes "a-1.png", then "a-2.png"; "a.b.png" keeps "a.b" as its base, and ".png" has
    // none and becomes "picture-1.png".
    const QString base =
        info.completeBaseName().isEmpty() ? QStringLiteral("picture") : info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    int& n = m_lastSuffix[name];
    for (;;) {
        const QString candidate = QStringLiteral("%1-%2%3").arg(base).arg(++n).arg(suffix);
        if (!isReserved(candidate) && !m_indexOf.contains(candidate))
            return candidate;
    }
}

void PackageItems::merge(const QVariantList& childItems, QVariantMap& childRecord)
{
    QHash<QString, QString> renamed;
    for (const QVariant& item : childItems) {
        const QString name = nameOf(item);
        const QString kept = add(item.toMap());
        if (kept != name)
            renamed.insert(name, kept);
    }
    // Done in one pass after the names are settled: if "a.png" became "a-1.png" and the child's
    // own "a-1.png" became "a-1-1.png", a reference to "a.png" must stop at "a-1.png".
    if (!renamed.isEmpty())
        renameReferences(childRecord, renamed);
}

} // namespace sw
