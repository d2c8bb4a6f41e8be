#pragma once
// The photo-album import sheet without its views: the library reloaded on the
// loader, the albums selected in the tree shown in the grid, the grid's
// selection, and what an import takes (the selected pictures, or all of them
// when none is selected, at most 400 records).

#include "catalogues/CiPhotoAlbum.h"
#include "catalogues/CiPhotoAlbumPictures.h"

#include <QList>
#include <QStringList>
#include <QVariantList>

namespace sw {

class CiPhoto;

class CiPhotoImportModel
{
public:
    explicit CiPhotoImportModel(const CiPhoto& reader);

    // The loading work, on the loader's thread: the shared reader reads the
    // library again; whether it did.
    static bool loadData();
    void takeLoaded(bool imported) { m_imported = m_imported || imported; }
    bool isImported() const { return m_imported; }

    // The tree's selected albums (nodes of the reader's current tree); nodes
    // of an earlier tree are passed over. The grid's selection is cleared.
    void showAlbums(const QList<const CiPhotoAlbum*>& albums);
    const QList<int>& shownAlbums() const { return m_albums; }
    const CiPhotoAlbumPictures& pictures() const { return m_pictures; }

    const QList<int>& selectedCells() const { return m_selected; }
    void setSelectedCells(const QList<int>& cells);

    QVariantList getData() const;
    QVariantList getArtWorks() const;
    QStringList selectedImageKeys() const;

private:
    QList<int> importedCells() const;

    const CiPhoto& m_reader;
    CiPhotoAlbumPictures m_pictures;
    QList<int> m_albums;
    QList<int> m_selected;
    bool m_imported = false;
};

} // namespace sw
