#include "printing/ui/CCDDesignElementCell.h"

#include "document/CCDDocument.h"

#include <QPainter>

void CCDDesignElementCell::setDesignElement(CFTCDDocument* element)
{
    m_image =
        element ? CCDDocument::createPreviewImageWithftDocument(element, QSizeF(kWidth, kHeight)) : QImage();
}

void CCDDesignElementCell::drawWithFrame(QPainter& painter, const QRectF& frame) const
{
    if (m_image.isNull())
        return;
    QSizeF size = QSizeF(m_image.size()).scaled(frame.size(), Qt::KeepAspectRatio);
    const QRectF target(frame.center() - QPointF(size.width() / 2, size.height() / 2), size);
    painter.drawImage(target, m_image);
}
