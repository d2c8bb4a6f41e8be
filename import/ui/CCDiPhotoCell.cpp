/*
 * Paints one picture cell from back to front: shadow, thumbnail, caption, selection ring.
 * drawWithFrame lowers the top of the frame and hands the rest to drawInteriorWithFrame, which
 * takes the image from thumbnail and its place from pictureRect. Caption and ring are placed from
 * that same rectangle, so without an image the shadow and ring drop out and the caption moves up.
 */
#include "import/ui/CCDiPhotoCell.h"

#include "platform/picture/ThumbnailCache.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

constexpr qreal kInset = 5;
constexpr qreal kCaptionSpace = 28;
constexpr qreal kCaptionHeight = 18;
constexpr int kShadowBlur = 5;

QTextOption defaultCaptionOption()
{
    QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::NoWrap);
    return option;
}

// A shadow of blur 5 and no offset around the picture: rings fading outwards.
void drawShadow(QPainter& painter, const QRectF& picture)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    for (int ring = 1; ring <= kShadowBlur; ++ring) {
        // Integer division gives the rings alphas of 75, 60, 45, 30 and 15 from the picture
        // outwards.
        const int alpha = 90 * (kShadowBlur + 1 - ring) / (kShadowBlur + 1);
        painter.setPen(QPen(QColor::fromRgbF(0.1, 0.1, 0.1, alpha / 255.0), 1));
        painter.drawRect(picture.adjusted(-ring + 0.5, -ring + 0.5, ring - 0.5, ring - 0.5));
    }
    painter.restore();
}

} // namespace

void CCDiPhotoCell::drawWithFrame(QPainter& painter, const QRectF& frame) const
{
    drawInteriorWithFrame(painter, frame.adjusted(0, kInset, 0, 0));
}

// For a 150 by 168 frame at the origin, drawing is (0, 5, 150, 163) and the area (5, 10, 140,
// 135); a 400 by 300 picture then becomes 140 by 105 at (5, 25). An empty picture or area gives a
// null rectangle, which the caller takes as nothing to draw.
QRectF CCDiPhotoCell::pictureRect(const QRectF& drawing, const QSizeF& picture)
{
    const QRectF area(std::ceil(drawing.x() + kInset), drawing.y() + kInset, drawing.width() - 2 * kInset,
                      drawing.height() - kCaptionSpace);
    if (picture.isEmpty() || area.isEmpty())
        return QRectF();
    QSizeF fitted = picture.scaled(area.size(), Qt::KeepAspectRatio);
    fitted = QSizeF(std::floor(fitted.width()), std::floor(fitted.height()));
    return QRectF(area.x() + (area.width() - fitted.width()) / 2,
                  area.y() + (area.height() - fitted.height()) / 2, fitted.width(), fitted.height());
}

QImage CCDiPhotoCell::thumbnail(const QSizeF& fit) const
{
    if (m_imageRef.isEmpty())
        return QImage();
    return sw::ThumbnailCache::shared().thumbnail(m_imageRef, fit.toSize());
}

void CCDiPhotoCell::drawInteriorWithFrame(QPainter& painter, const QRectF& drawing) const
{
    const QImage image = thumbnail(drawing.size());
    const QRectF picture = image.isNull() ? QRectF() : pictureRect(drawing, image.size());
    if (!picture.isEmpty()) {
        drawShadow(painter, picture);
        painter.drawImage(picture, image);
    }

    if (!m_imageName.isEmpty()) {
        static const QTextOption fallback = defaultCaptionOption();
        // The caption option is borrowed, not copied, so it must outlive the cell's drawing.
        const QTextOption& option = m_captionOption ? *m_captionOption : fallback;
        QFont font = painter.font();
        font.setPointSizeF(12);
        painter.setFont(font);
        const QFontMetricsF metrics(font);
        const qreal areaLeft = std::ceil(drawing.x() + kInset);
        const qreal areaRight = areaLeft + drawing.width() - 2 * kInset;
        const qreal top = (picture.isEmpty() ? drawing.y() + kInset : picture.bottom()) + kInset;
        const qreal width = metrics.horizontalAdvance(m_imageName);
        QRectF box;
        QString text = m_imageName;
        // With a drawing 150 wide at x 0, a caption 100 wide is centred at x 25, while one of 140
        // or more starts at x 8 and is cut to 137 with an ellipsis.
        if (width < drawing.width() - 2 * kInset) {
            box = QRectF(drawing.x() + (drawing.width() - width) / 2, top, width + 1, kCaptionHeight);
        } else {
            box = QRectF(areaLeft + 3, top, areaRight - areaLeft - 3, kCaptionHeight);
            text = metrics.elidedText(m_imageName, Qt::ElideRight, box.width());
        }
        painter.setPen(Qt::black);
        painter.drawText(box, text, option);
    }

    // Drawn last so that it lies over the shadow; the line, 2 wide, runs 3 outside the picture.
    if (m_selected && !picture.isEmpty()) {
        painter.save();
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor::fromRgbF(0.27, 0.41, 0.93), 2));
        painter.drawRect(picture.adjusted(-3, -3, 3, 3));
        painter.restore();
    }
}
