#include "foundation/PackageItemNames.h"

#include "foundation/ArchiveKeys.h"
#include "foundation/CDDArchive.h"

#include <QFileInfo>
#include <QHash>

namespace sw::PackageItemNames {

namespace {

QString nameOf(const QVariant& item)
{
    return item.toMap().value(QString::fromLatin1(CDDArchive::kPackageItemDataRef)).toString();
}

QByteArray dataOf(const QVariant& item)
{
    return item.toMap().value(QString::fromLatin1(CDDArchive::kPackageItemData)).toByteArray();
}

const QVariant* itemNamed(const QVariantList& content, const QString& name)
{
    for (const QVariant& item : content) {
        if (nameOf(item) == name)
            return &item;
    }
    return nullptr;
}

QString freeName(const QVariantList& content, const QString& name)
{
    const QFileInfo info(name);
    const QString base =
        info.completeBaseName().isEmpty() ? QStringLiteral("picture") : info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    for (int n = 1;; ++n) {
        const QString candidate = QStringLiteral("%1-%2%3").arg(base).arg(n).arg(suffix);
        if (!isReserved(candidate) && !itemNamed(content, candidate))
            return candidate;
    }
}

void renameReferences(QVariantMap& record, const QHash<QString, QString>& renamed)
{
    for (auto it = record.begin(); it != record.end(); ++it) {
        const QString& key = it.key();
        if (it->typeId() == QMetaType::QString &&
            (key == QLatin1String(ArchiveKey::DataRef) || key == QLatin1String(ArchiveKey::MaskDataRef))) {
            const auto found = renamed.constFind(it->toString());
            if (found != renamed.constEnd())
                *it = *found;
        } else if (it->typeId() == QMetaType::QVariantMap) {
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

bool isReserved(const QString& name)
{
    return name == QLatin1String("doc.thread") || name == QLatin1String("Preview");
}

QString add(QVariantList& content, QVariantMap item)
{
    const QString name = nameOf(item);
    const QVariant* existing = itemNamed(content, name);
    if (existing && dataOf(*existing) == dataOf(item))
        return name;
    if (!existing && !isReserved(name)) {
        content.append(item);
        return name;
    }
    const QString renamed = freeName(content, name);
    item.insert(QString::fromLatin1(CDDArchive::kPackageItemDataRef), renamed);
    content.append(item);
    return renamed;
}

void merge(QVariantList& content, const QVariantList& childItems, QVariantMap& childRecord)
{
    QHash<QString, QString> renamed;
    for (const QVariant& item : childItems) {
        const QString name = nameOf(item);
        const QString kept = add(content, item.toMap());
        if (kept != name)
            renamed.insert(name, kept);
    }
    if (!renamed.isEmpty())
        renameReferences(childRecord, renamed);
}

} // namespace sw::PackageItemNames
