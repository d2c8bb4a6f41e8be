/*
 * Keeps a copy of one format with its names and draws them as a palette cell, making the thumbnail
 * on first use and caching it until the format changes.
 */
#include "printing/ui/CCDLabelCell.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>

void CCDLabelCell::setDesignElementFormat(const CCDDesignElementFormat* format)
{
    // The cached thumbnail belongs to the old format, so it goes on both paths; image() then makes
    // a new one.
    m_image = QImage();
    if (!format) {
        m_format.reset();
        m_labelName.clear();
        m_toolTip.clear();
        return;
    }
    m_format = *format;
    m_labelName = CCDDesignElementFormat::designElementUserName(format->getDesignType(), format->getID());
    m_toolTip = format->getID();
}

const QImage& CCDLabelCell::image() const
{
    if (m_format && m_image.isNull())
        m_image = CCDDesignElementFormat::createImageForDesignElementFormat(&*m_format,
                                                                            QSizeF(kWidth, kImageHeight));
    return m_image;
}

QString CCDLabelCell::shortName(const QString& name)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    QList<qsizetype> ends;
    while (finder.toNextBoundary() != -1)
        ends.append(finder.position());
    // The list holds the end of each whole character. A name of 20 passes unchanged; one of 21 is
    // cut at the end of its 18th, so with the dots it is 21 long again.
    if (ends.size() < 21)
        return name;
    return name.left(ends.at(17)) + QStringLiteral("...");
}

void CCDLabelCell::drawWithFrame(QPainter& painter, const QRectF& frame) const
{
    if (isEmpty())
        return;
    painter.save();
    QFont font = painter.font();
    font.setPointSizeF(10);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QString text = shortName(m_labelName);
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(text);
    // drawText takes the baseline, so the descent is kept free above the frame's bottom.
    painter.drawText(QPointF(frame.x() + (frame.width() - width) / 2, frame.bottom() - metrics.descent()),
                     text);
    painter.drawImage(frame.topLeft(), image());
    painter.restore();
}
