/*
 * Ranks a picture item by its file extension and settles ties by caption and then by exact name.
 * The sort applies that comparison to a whole list in place and keeps no state between calls.
 */
#include "catalogues/CCPictureOrder.h"

#include <QFileInfo>

#include <algorithm>

namespace sw::CCPictureOrder {

namespace {

int extensionPlace(const QString& name)
{
    const QString extension = QFileInfo(name).suffix().toLower();
    if (extension == u"hpi")
        return 0;
    if (extension == u"jpg")
        return 1;
    if (extension == u"pdf")
        return 2;
    return 3;
}

} // namespace

bool lessThan(const QVariantMap& a, const QVariantMap& b)
{
    const QString nameA = a.value(QStringLiteral("name")).toString();
    const QString nameB = b.value(QStringLiteral("name")).toString();
    const int placeA = extensionPlace(nameA);
    const int placeB = extensionPlace(nameB);
    if (placeA != placeB)
        return placeA < placeB;
    const int byHint = a.value(QStringLiteral("hint"))
                           .toString()
                           .compare(b.value(QStringLiteral("hint")).toString(), Qt::CaseInsensitive);
    if (byHint != 0)
        return byHint < 0;
    // Case counts here, unlike in the caption: "Cat.jpg" comes before "cat.jpg" when both have the
    // same caption.
    return nameA < nameB;
}

void sort(QVariantList& items)
{
    std::stable_sort(items.begin(), items.end(), [](const QVariant& a, const QVariant& b) {
        const bool mapA = a.typeId() == QMetaType::QVariantMap;
        const bool mapB = b.typeId() == QMetaType::QVariantMap;
        // When just one side is a map, it goes first. Two non-maps compare as equal, so the stable
        // sort keeps their original order.
        if (mapA != mapB)
            return mapA;
        return mapA && lessThan(a.toMap(), b.toMap());
    });
}

} // namespace sw::CCPictureOrder
