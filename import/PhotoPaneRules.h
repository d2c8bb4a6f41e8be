#pragma once
// The photo pane's rules that need no view: the album popup's stored choice
// and the records and grid items of a picture-folder import.

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace sw::PhotoPaneRules {

inline const QString RecentCategoryKey = QStringLiteral("FTRecentiPhotoCategory");
inline const QString RecentFolderKey = QStringLiteral("RecentImagesCustomFolder");

// The popup item index stored under "FTRecentiPhotoCategory" (item k >= 1 is
// album k - 1): -1 (the import result) when absent, not a whole number or
// below -1; at most the number of albums.
int recentCategoryIndex(const QVariant& stored, int albumCount);
// The popup item to select for that index: the "Import Result" item (-1) when
// there are no albums or the index is -1, else the index.
int categoryToSelect(int index, int albumCount);

// The folder grid's items for the pictures below the folder, at any depth:
// {"name": path relative to the folder, "hint": file name without extension}.
QVariantList folderPictureItems(const QString& folder);
// One record {"Title": hint} per item that has a hint, in item order.
QVariantList titleRecords(const QVariantList& items);

} // namespace sw::PhotoPaneRules
