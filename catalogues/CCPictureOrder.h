#pragma once
// The order in which search results are listed: by extension (hpi, jpg, pdf,
// then every other one), then by caption without regard to case, then by name,
// so that any two different items have a fixed order.

#include <QVariantList>
#include <QVariantMap>

namespace sw::CCPictureOrder {

bool lessThan(const QVariantMap& a, const QVariantMap& b);
// Sorts a list of {"name", "hint"} items; items that are no dictionaries go last.
void sort(QVariantList& items);

} // namespace sw::CCPictureOrder
