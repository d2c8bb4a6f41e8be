#pragma once
// A thumbnail grid of photo-library pictures by image key: thumbnails from
// the library reader's thumbnail paths (decoded again whenever the grid's
// cache let them go), captions as hints. A drag carries the full-size picture
// (PDF, or TIFF made only when a drop target asks for it) and its path; its
// image is drawn from the cell's thumbnail, so no photo is decoded to start it.

#include "views/CCPictCatalog.h"

#include <QHash>

namespace sw {

class CiPhotoCatalog : public CCPictCatalog
{
    Q_OBJECT

public:
    explicit CiPhotoCatalog(QWidget* parent = nullptr);
    ~CiPhotoCatalog() override;

    void loadPicturesWithKeys(const QStringList& keys);
    // The album's pictures from the shared reader; none for an unknown album.
    void changeAlbum(int album);

    Drag dragForCell(int index) override;
    // The photo's full-size file (the shared reader's path, alias resolved).
    QString fileOfCell(int index) const override;

protected:
    std::optional<CCCellPicture> pictureForReference(const QString& reference) const override;

private:
    // Full-size pictures a drag named: kept so that their names live.
    QHash<QString, std::shared_ptr<Image>> m_fullSize;
};

} // namespace sw
