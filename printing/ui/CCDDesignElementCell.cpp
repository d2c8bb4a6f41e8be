/*
 * Keeps the element's thumbnail between paints and makes it anew after setDesignElement or
 * pictureArrived, at the next draw.
 */
#include "printing/ui/CCDDesignElementCell.h"

#include "document/CCDDocument.h"

#include <QPainter>

void CCDDesignElementCell::setDesignElement(CFTCDDocument* element)
{
    m_element = element;
    m_image = QImage();
    m_made = false;
    m_stale = false;
}

void CCDDesignElementCell::drawWithFrame(QPainter& painter, const QRectF& frame)
{
    // A null result also counts as made, so an element without a preview is not tried again at
    // every repaint.
    if ((!m_made || m_stale) && m_element) {
        m_image = CCDDocument::createPreviewImageWithftDocument(m_element, QSizeF(kWidth, kHeight));
        m_made = true;
        m_stale = false;
    }
    if (m_image.isNull())
        return;
    QSizeF size = QSizeF(m_image.size()).scaled(frame.size(), Qt::KeepAspectRatio);
    const QRectF target(frame.center() - QPointF(size.width() / 2, size.height() / 2), size);
    painter.drawImage(target, m_image);
}
