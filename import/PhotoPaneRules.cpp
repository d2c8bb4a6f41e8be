#include "import/PhotoPaneRules.h"

#include "import/PictureFiles.h"

#include <QFileInfo>
#include <QVariantMap>

#include <algorithm>

namespace sw::PhotoPaneRules {

int recentCategoryIndex(const QVariant& stored, int albumCount)
{
    if (!stored.isValid())
        return -1;
    bool ok = false;
    const qlonglong index = stored.toLongLong(&ok);
    if (!ok || index < -1)
        return -1;
    return int(std::min<qlonglong>(index, std::max(albumCount, 0)));
}

int categoryToSelect(int index, int albumCount)
{
    return albumCount <= 0 || index < 0 ? -1 : index;
}

QVariantList folderPictureItems(const QString& folder)
{
    QVariantList items;
    for (const QString& relative : PictureFiles::picturesBelow(folder)) {
        QVariantMap item;
        item.insert(QStringLiteral("name"), relative);
        item.insert(QStringLiteral("hint"), QFileInfo(relative).completeBaseName());
        items.append(item);
    }
    return items;
}

QVariantList titleRecords(const QVariantList& items)
{
    QVariantList records;
    for (const QVariant& item : items) {
        const QString hint = item.toMap().value(QStringLiteral("hint")).toString();
        if (hint.isEmpty())
            continue;
        QVariantMap record;
        record.insert(QStringLiteral("Title"), hint);
        records.append(record);
    }
    return records;
}

} // namespace sw::PhotoPaneRules
