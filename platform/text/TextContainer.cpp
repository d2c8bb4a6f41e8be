#include "platform/text/TextContainer.h"

#include "platform/text/LayoutManager.h"

namespace sw {

namespace {
// Sums of line heights carry rounding; a line that fits exactly must not drop out.
constexpr qreal kTolerance = 1e-4;
} // namespace

TextContainer::TextContainer(const QSizeF& size) : m_size(size) {}

TextContainer::~TextContainer()
{
    if (m_layoutManager)
        m_layoutManager->removeTextContainer(this);
}

void TextContainer::setSize(const QSizeF& size)
{
    if (size == m_size)
        return;
    m_size = size;
    geometryChanged();
}

void TextContainer::setLineFragmentPadding(qreal padding)
{
    if (padding == m_lineFragmentPadding)
        return;
    m_lineFragmentPadding = padding;
    geometryChanged();
}

void TextContainer::geometryChanged()
{
    if (m_layoutManager)
        m_layoutManager->textContainerChangedGeometry(this);
}

QRectF TextContainer::lineFragmentRectForProposedRect(const QRectF& proposed, QRectF* remaining)
{
    if (remaining)
        *remaining = QRectF();
    // A line must fit whole: one that would reach below the bottom goes on
    // into the next container.
    if (proposed.y() < 0 || proposed.bottom() > m_size.height() + kTolerance)
        return QRectF();
    const qreal left = qMax<qreal>(proposed.x(), 0);
    const qreal right = qMin(proposed.right(), m_size.width());
    if (right <= left)
        return QRectF();
    return QRectF(left, proposed.y(), right - left, proposed.height());
}

bool TextContainer::containsPoint(const QPointF& point) const
{
    return QRectF(QPointF(0, 0), m_size).contains(point);
}

} // namespace sw
