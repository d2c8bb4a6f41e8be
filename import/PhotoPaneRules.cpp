/*
 * Turns a stored popup number into a valid item, and a picture folder into sorted grid items and
 * title records. The number is first limited by recentCategoryIndex, then categoryToSelect handles
 * the case without albums. Grid items come from an unsorted listing, ordered here by folder and
 * name, and titleRecords takes its titles from their hints.
 */
#include "import/PhotoPaneRules.h"

#include "import/PictureFiles.h"

#include <QFileInfo>
#include <QVariantMap>

#include <algorithm>

namespace sw::PhotoPaneRules {

namespace {

// Names as people read them: case aside, and "img9" before "img10".
int compareNames(QStringView a, QStringView b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            const qsizetype iStart = i, jStart = j;
            while (i < a.size() && a[i].isDigit())
                ++i;
            while (j < b.size() && b[j].isDigit())
                ++j;
            QStringView x = a.mid(iStart, i - iStart), y = b.mid(jStart, j - jStart);
            // Leading zeros are dropped down to one digit, so "007" counts as "7" and "000" as
            // "0".
            while (x.size() > 1 && x.front() == u'0')
                x = x.mid(1);
            while (y.size() > 1 && y.front() == u'0')
                y = y.mid(1);
            // Without leading zeros the longer run is the larger number, and equal lengths compare
            // digit by digit. No conversion takes place, so long runs cannot overflow.
            if (x.size() != y.size())
                return x.size() < y.size() ? -1 : 1;
            if (const int digits = x.compare(y); digits != 0)
                return digits;
            // Both positions already stand behind their runs, so the step at the loop's end must
            // not be taken.
            continue;
        }
        if (const int letter = QStringView(a.mid(i, 1)).compare(b.mid(j, 1), Qt::CaseInsensitive);
            letter != 0)
            return letter;
        ++i;
        ++j;
    }
    // When one name runs out first it sorts first: "img" comes before "img2".
    return (a.size() - i) == (b.size() - j) ? 0 : (a.size() - i) < (b.size() - j) ? -1 : 1;
}

} // namespace

int recentCategoryIndex(const QVariant& stored, int albumCount)
{
    if (!stored.isValid())
        return -1;
    bool ok = false;
    const qlonglong index = stored.toLongLong(&ok);
    if (!ok || index < -1)
        return -1;
    // Limited before narrowing to int: a stored 9 with 3 albums gives 3, the last album. With no
    // albums it gives 0, which categoryToSelect turns into -1.
    return int(std::min<qlonglong>(index, std::max(albumCount, 0)));
}

int categoryToSelect(int index, int albumCount)
{
    return albumCount <= 0 || index < 0 ? -1 : index;
}

QVariantList folderPictureItems(const QString& folder)
{
    // As a file manager lists them: the folder's own pictures by name, then each sub-folder's.
    QStringList paths = PictureFiles::picturesBelow(folder);
    std::stable_sort(paths.begin(), paths.end(), [](const QString& a, const QString& b) {
        const qsizetype aSlash = a.lastIndexOf(u'/');
        const qsizetype bSlash = b.lastIndexOf(u'/');
        // A path without a slash lies in the folder itself and goes first: "z.png" before
        // "a/1.png".
        if ((aSlash < 0) != (bSlash < 0))
            return aSlash < 0;
        // The whole folder part is compared, so "a/9.png" comes before "a/b/1.png". Names that
        // compare equal, such as "1.png" and "01.png", keep the order they were found in.
        const int folders = compareNames(QStringView(a).left(std::max<qsizetype>(aSlash, 0)),
                                         QStringView(b).left(std::max<qsizetype>(bSlash, 0)));
        if (folders != 0)
            return folders < 0;
        return compareNames(QStringView(a).mid(aSlash + 1), QStringView(b).mid(bSlash + 1)) < 0;
    });
    QVariantList items;
    for (const QString& relative : paths) {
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
        // A file named just ".jpg" has an empty hint and gives no record, so there can be fewer
        // records than items.
        if (hint.isEmpty())
            continue;
        QVariantMap record;
        record.insert(QStringLiteral("Title"), hint);
        records.append(record);
    }
    return records;
}

} // namespace sw::PhotoPaneRules
