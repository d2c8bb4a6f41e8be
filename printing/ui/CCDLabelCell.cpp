#include "printing/ui/CCDLabelCell.h"

#include "kernel/catalogues/CCDDesignElementFormat.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>

void CCDLabelCell::setDesignElementFormat(const CCDDesignElementFormat* format)
{
    if (!format) {
        m_image = QImage();
        m_labelName.clear();
        m_toolTip.clear();
        return;
    }
    m_image = CCDDesignElementFormat::createImageForDesignElementFormat(format, QSizeF(kWidth, kImageHeight));
    m_labelName = CCDDesignElementFormat::designElementUserName(format->getDesignType(), format->getID());
    m_toolTip = format->getID();
}

QString CCDLabelCell::shortName(const QString& name)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    QList<qsizetype> ends;
    while (finder.toNextBoundary() != -1)
        ends.append(finder.position());
    if (ends.size() < 21)
        return name;
    return name.left(ends.at(17)) + QStringLiteral("...");
}

void CCDLabelCell::drawWithFrame(QPainter& painter, const QRectF& frame) const
{
    if (m_image.isNull())
        return;
    painter.save();
    QFont font = painter.font();
    font.setPointSizeF(10);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QString text = shortName(m_labelName);
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(text);
    painter.drawText(QPointF(frame.x() + (frame.width() - width) / 2, frame.bottom() - metrics.descent()),
                     text);
    painter.drawImage(frame.topLeft(), m_image);
    painter.restore();
}
