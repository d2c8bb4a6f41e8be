/*
 * Keeps the album popup, the tab, the format popup and the stored choices in step with the kind of
 * import in force. Popup choices, whether made by the user or by an import, go through
 * iPhotoCategoryPopup, which stores them and refreshes the controls. The folder flag
 * m_isCustomFolderLoaded steers this, so both imports set it before they choose an item.
 */
#include "import/PhotoPaneModel.h"

#include "base/ArtworkRecord.h"
#include "import/ImportFormats.h"
#include "import/ImportSettings.h"
#include "import/ImportSheet.h"
#include "import/PhotoPaneRules.h"
#include "platform/Defaults.h"
#include "platform/Strings.h"

#include <QDir>
#include <QFileInfo>
#include <QVariantMap>

namespace Rules = sw::PhotoPaneRules;

PhotoPaneModel::PhotoPaneModel(const sw::Defaults& defaults)
    : ImportPaneModel(ImportFormats::PhotoPane, defaults)
{
    const QString folder = defaults.stringForKey(Rules::RecentFolderKey);
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        m_dialogDirectory = folder;
    updateControls();
}

PhotoPaneModel::AlbumGridChange PhotoPaneModel::fillCategoryPopup(const QStringList& albumTreeNames,
                                                                  sw::Defaults& defaults)
{
    const int albums = int(albumTreeNames.size());
    // Two albums give five items with "Import Result" at 4; no albums give two items with it at 1.
    m_items = QStringList{QStringLiteral("-")} + albumTreeNames;
    if (albums > 0)
        m_items.append(QString());
    m_items.append(swTr("Import Result"));
    const int index = Rules::recentCategoryIndex(defaults.objectForKey(Rules::RecentCategoryKey), albums);
    const int item = Rules::categoryToSelect(index, albums);
    const AlbumGridChange change = iPhotoCategoryPopup(item < 0 ? importResultItem() : item, defaults);
    // Set after the choice, because updateControls has picked the folder tab if "Import Result"
    // was chosen during a folder import. Filling the popup thus ends on the album tab.
    m_tab = 0;
    return change;
}

PhotoPaneModel::AlbumGridChange PhotoPaneModel::iPhotoCategoryPopup(int item, sw::Defaults& defaults)
{
    m_selectedItem = item;
    // The flag is put aside, not given up: for an album it is cleared so that updateControls shows
    // the album tab, then restored below. The format popup is worked out again after that, as the
    // cleared flag could have enabled it during a folder import.
    const bool folderImport = m_isCustomFolderLoaded;
    AlbumGridChange change;
    int index = -1;
    // Stored as -1 rather than by position, so the choice still means "Import Result" when the
    // number of albums changes.
    if (item == importResultItem() || item < 0 || item >= m_items.size()) {
        if (!folderImport)
            change.kind = AlbumGridChange::ImportResult;
    } else {
        m_isCustomFolderLoaded = false;
        index = item;
        change.kind = AlbumGridChange::Album;
        change.album = item - 1;
    }
    defaults.setInteger(index, Rules::RecentCategoryKey);
    defaults.synchronize();
    updateControls();
    m_isCustomFolderLoaded = folderImport;
    m_formatPopupEnabled = !folderImport && hasImportedData();
    return change;
}

const ImportDataSource* PhotoPaneModel::albumSheetDidEnd(ImportSheet* sheet, int result,
                                                         const QStringList& selectedKeys,
                                                         const QStringList& albumTreeNames,
                                                         sw::Defaults& defaults)
{
    const ImportDataSource* refill = nullptr;
    // A closed sheet imports nothing and leaves a folder import in force, but the popup is still
    // filled again below. That refill reads back the choice stored here, so an import ends on
    // "Import Result".
    if (sheet && result != ImportSheetClosed) {
        m_isCustomFolderLoaded = false;
        m_selectedImageKeys = selectedKeys;
        iPhotoCategoryPopup(importResultItem(), defaults);
        refill = directoryImportSheetDidEnd(sheet, result, defaults);
        updateControls();
    }
    fillCategoryPopup(albumTreeNames, defaults);
    return refill;
}

const ImportDataSource* PhotoPaneModel::folderImport(const QString& folder, sw::Defaults& defaults)
{
    defaults.setString(folder, Rules::RecentFolderKey);
    defaults.synchronize();
    m_dialogDirectory = folder;
    // Set before the popup choice below, which then answers no change for the album grid and keeps
    // the folder tab.
    m_isCustomFolderLoaded = true;
    m_folderItems = Rules::folderPictureItems(folder);
    setImportedList(Rules::titleRecords(m_folderItems));

    const QList<ImportFormat>& formats = dataFormats();
    if (!formats.isEmpty()) {
        // The second format is taken when there is one, else the first; an empty list leaves the
        // previous index.
        m_selectedFormat = formats.size() > 1 ? 1 : 0;
        setDataFormatString(formats.at(m_selectedFormat).format);
    }
    setDelimiter(QStringLiteral("\n"));

    iPhotoCategoryPopup(importResultItem(), defaults);
    updateControls();
    return ImportSettings::automaticallyRearrangeDataHolders(defaults) ? this : nullptr;
}

void PhotoPaneModel::updateControls()
{
    m_tab = m_isCustomFolderLoaded ? 1 : 0;
    m_formatPopupEnabled = !m_isCustomFolderLoaded && hasImportedData();
}

QVariantList PhotoPaneModel::getArtWorks() const
{
    QVariantList artworks;
    // The item names are relative to m_dialogDirectory, so folderImport has to change both
    // together. Before a folder import there are no items and the result is empty, even if a
    // stored folder was found.
    const QDir folder(m_dialogDirectory);
    for (const QVariant& value : m_folderItems) {
        QVariantMap artwork = value.toMap();
        artwork.insert(sw::ArtworkRecord::ImagePath,
                       folder.filePath(artwork.value(QStringLiteral("name")).toString()));
        artworks.append(artwork);
    }
    return artworks;
}
