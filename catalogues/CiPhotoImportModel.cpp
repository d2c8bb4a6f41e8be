/*
 * Keeps the shown album numbers and the selected cells as sorted lists without duplicates. Each
 * import getter takes its cells from importedCells(), so titles, paths and keys come from the same
 * choice of cells.
 */
#include "catalogues/CiPhotoImportModel.h"

#include "catalogues/CiPhoto.h"

#include <algorithm>

namespace sw {

CiPhotoImportModel::CiPhotoImportModel(const CiPhoto& reader) : m_reader(reader), m_pictures(reader) {}

bool CiPhotoImportModel::loadData()
{
    return CiPhoto::sharedInstance().reloadData();
}

void CiPhotoImportModel::showAlbums(const QList<const CiPhotoAlbum*>& albums)
{
    m_albums.clear();
    for (const CiPhotoAlbum* album : albums) {
        const qsizetype number = m_reader.indexOfObjectInAlbumsArray(album);
        if (number != CiPhoto::kNotFound && !m_albums.contains(int(number)))
            m_albums.append(int(number));
    }
    std::sort(m_albums.begin(), m_albums.end());
    m_pictures.changeAlbum(m_albums);
    // Cell indices belong to the grid just replaced; kept, they would point at other pictures.
    m_selected.clear();
}

void CiPhotoImportModel::setSelectedCells(const QList<int>& cells)
{
    m_selected.clear();
    // Checked against the grid now shown, so the albums must be set first: with 6 cells, {5, 2, 5,
    // 9} becomes {2, 5}.
    for (const int cell : cells)
        if (cell >= 0 && cell < m_pictures.numberOfImages() && !m_selected.contains(cell))
            m_selected.append(cell);
    std::sort(m_selected.begin(), m_selected.end());
}

QList<int> CiPhotoImportModel::importedCells() const
{
    return CiPhotoAlbumPictures::importedCells(m_selected, m_pictures.numberOfImages());
}

QVariantList CiPhotoImportModel::getData() const
{
    return m_pictures.getImageNames(importedCells());
}

QVariantList CiPhotoImportModel::getArtWorks() const
{
    return m_pictures.getImages(importedCells());
}

QStringList CiPhotoImportModel::selectedImageKeys() const
{
    return m_pictures.selectedImageKeys(importedCells());
}

} // namespace sw
