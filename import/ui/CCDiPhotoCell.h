#pragma once
// One picture cell of the photo-album sheet's grid, painted in code: the
// thumbnail (made at the cell's size when first drawn, kept by the bounded
// thumbnail cache) over a soft shadow, its caption below, and a blue ring
// while selected. Cells are cheap: the grid makes them as it paints.

#include <QRectF>
#include <QString>
#include <QTextOption>

class QImage;
class QPainter;

class CCDiPhotoCell
{
public:
    CCDiPhotoCell() = default;

    // The thumbnail path; an empty one draws no picture.
    void setImageReference(const QString& path) { m_imageRef = path; }
    void setImageName(const QString& caption) { m_imageName = caption; }
    void setImageIndex(const QString& key) { m_imageIndex = key; }
    void setAlbumIndex(int album) { m_albumIndex = album; }
    void setSelected(bool selected) { m_selected = selected; }
    // The grid's caption style; without one a left-aligned, tail-truncating style.
    void setCaptionOption(const QTextOption* option) { m_captionOption = option; }

    const QString& imageIndex() const { return m_imageIndex; }
    int albumIndex() const { return m_albumIndex; }

    // Draws the cell into its frame (150 by 168 in the grid).
    void drawWithFrame(QPainter& painter, const QRectF& frame) const;
    // Where the picture of that size goes inside the drawing rectangle.
    static QRectF pictureRect(const QRectF& drawing, const QSizeF& picture);

private:
    void drawInteriorWithFrame(QPainter& painter, const QRectF& drawing) const;
    QImage thumbnail(const QSizeF& fit) const;

    QString m_imageIndex;
    int m_albumIndex = -1;
    QString m_imageRef;
    QString m_imageName;
    bool m_selected = false;
    const QTextOption* m_captionOption = nullptr;
};
