/*
 * Draws a scroll area's content and, while the flag is set, a placeholder text over its viewport.
 * The text is read once, in the constructor; setting the flag only schedules a repaint, and
 * paintEvent decides then.
 */
#include "views/CCScrollViewWithText.h"

#include "platform/Resources.h"
#include "platform/rtf/RtfReader.h"
#include "platform/text/AttributedString.h"

#include <QFile>
#include <QPainter>

CCScrollViewWithText::CCScrollViewWithText(QWidget* parent) : QScrollArea(parent)
{
    QFile file(sw::Resources::path(QStringLiteral("NoImagesString.rtf")));
    if (file.open(QIODevice::ReadOnly)) {
        if (const auto text = sw::RtfReader::read(file.readAll()))
            m_emptyString = text->string().trimmed();
    }
}

void CCScrollViewWithText::setDrawEmptyString(bool draw)
{
    m_drawEmptyString = draw;
    viewport()->update();
}

void CCScrollViewWithText::paintEvent(QPaintEvent* event)
{
    QScrollArea::paintEvent(event);
    if (!m_drawEmptyString || m_emptyString.isEmpty())
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    const QRect bounds = viewport()->rect();
    // The top is 10 above the middle and the rectangle ends at the viewport's bottom: at height
    // 300 it runs from 140 to 300.
    painter.drawText(QRect(bounds.x(), bounds.height() / 2 - 10, bounds.width(), bounds.height() / 2 + 10),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_emptyString);
}
