#pragma once
// The clip art's category indexes: one keyed archive per category below the
// categories folder, whose root dictionary's "values" lists the category's
// pictures as {"name", "hint"} items.

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace sw::CCCategoryIndex {

// Every "idx" file below the folder, at any depth, as its path relative to the
// folder without the extension; sorted without regard to case. Logs
// "No categories index found in '…'" when there is none.
QStringList categoryNames(const QString& folder);

// The items of folder/name.idx; none, with "Error while loading category index
// '…'" logged, when the file is no such archive. Items that are not
// dictionaries of strings, or whose names leave the library, are left out.
std::optional<QVariantList> readCategory(const QString& folder, const QString& name);

} // namespace sw::CCCategoryIndex
