#pragma once
// The photo pane without its views: the album popup's items and choice, the
// album sheet's end, the picture-folder import, and which tab and whether the
// format popup are usable. The pane's widgets show the popup and the two
// grids, and ask the album grid to show what a choice answers.
//
// The pane is either showing an album import (album tab, format popup usable
// with records) or a folder import (folder tab, format popup disabled, the
// title format). Choosing an album during a folder import shows the album tab
// but leaves the folder import in force.

#include "import/ImportPaneModel.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace sw {
class Defaults;
}

class PhotoPaneModel : public ImportPaneModel
{
public:
    // The folder is "RecentImagesCustomFolder" while that folder exists.
    explicit PhotoPaneModel(const sw::Defaults& defaults);

    // ---- the album popup
    // Item 0 "-", then the album names as a tree, a separator (an empty
    // title) when there is an album, and last "Import Result" (localised).
    const QStringList& categoryItems() const { return m_items; }
    int importResultItem() const { return int(m_items.size()) - 1; }
    int selectedCategoryItem() const { return m_selectedItem; }

    // What the album grid is to show after a choice.
    struct AlbumGridChange
    {
        enum Kind { None, ImportResult, Album } kind = None;
        int album = -1; // for Album
    };
    // Rebuilds the items from the album names and selects the stored choice
    // ("FTRecentiPhotoCategory", see PhotoPaneRules), then chooses it.
    AlbumGridChange fillCategoryPopup(const QStringList& albumTreeNames, sw::Defaults& defaults);
    // An item chosen: stores the choice; "Import Result" shows the sheet's
    // pictures unless a folder import is in force, item k >= 1 album k - 1.
    AlbumGridChange iPhotoCategoryPopup(int item, sw::Defaults& defaults);

    // ---- imports
    // The album sheet ended with `selectedKeys` chosen: its records replace
    // the list (the first built-in format, "All Albums", when none is chosen)
    // and the popup is filled again. Answers the refill's source, else null.
    const ImportDataSource* albumSheetDidEnd(ImportSheet* sheet, int result, const QStringList& selectedKeys,
                                             const QStringList& albumTreeNames, sw::Defaults& defaults);
    const QStringList& selectedImageKeys() const { return m_selectedImageKeys; }

    // A folder chosen for import (stored as "RecentImagesCustomFolder"): the
    // pictures below it, titled by their names, with the title format. Answers
    // the pane as the refill's source when "FTAutomaticallyRearrangeDataHolders"
    // is on, else null.
    const ImportDataSource* folderImport(const QString& folder, sw::Defaults& defaults);
    const QString& dialogDirectory() const { return m_dialogDirectory; }
    bool isCustomFolderLoaded() const { return m_isCustomFolderLoaded; }
    // The folder grid's items: {"name": relative path, "hint": title}.
    const QVariantList& folderItems() const { return m_folderItems; }
    // The format popup's chosen entry after a folder import; -1 before.
    int selectedFormatIndex() const { return m_selectedFormat; }

    // ---- controls
    int selectedTab() const { return m_tab; } // 0 albums, 1 folder
    bool isFormatPopupEnabled() const { return m_formatPopupEnabled; }
    void updateControls();

    // The folder grid's pictures: {"Image Path", "name", "hint"}.
    QVariantList getArtWorks() const override;

private:
    QStringList m_items;
    int m_selectedItem = -1;
    QStringList m_selectedImageKeys;
    QString m_dialogDirectory;
    bool m_isCustomFolderLoaded = false;
    QVariantList m_folderItems;
    int m_selectedFormat = -1;
    int m_tab = 1;
    bool m_formatPopupEnabled = false;
};
