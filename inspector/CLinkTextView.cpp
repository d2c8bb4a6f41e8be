/*
 * Draws a web address on one line and opens it on a click if it counts as a link. setAddress works
 * out the text and the clickable flag once, and painting, cursor and clicks rely on them. What
 * gets opened is the address itself, not the decoded text, because decoding can change an
 * address's meaning.
 */
#include "inspector/CLinkTextView.h"

#include "platform/Workspace.h"
#include "platform/picture/Image.h"
#include "platform/picture/ImageRegistry.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace {
constexpr int kMargin = 4;
}

CLinkTextView::CLinkTextView(QWidget* parent) : QWidget(parent)
{
    // Without tracking, moves would arrive only while a button is held, and the hand would not
    // appear on hovering.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

bool CLinkTextView::isLinkScheme(const QUrl& address)
{
    const QString scheme = address.scheme().toLower();
    // A host is required too, so "http:page" is shown as plain text.
    return address.isValid() && !address.host().isEmpty() &&
           (scheme == QStringLiteral("http") || scheme == QStringLiteral("https"));
}

void CLinkTextView::setAddress(const QUrl& address)
{
    m_address = address;
    // Shown as text, never read as markup. The address keeps characters such as
    // "<" or a quote percent-encoded; the reader sees them as the page gave them.
    m_text = QUrl::fromPercentEncoding(address.toString().toUtf8());
    m_clickable = isLinkScheme(address);
    unsetCursor();
    update();
}

QRect CLinkTextView::textRect() const
{
    if (m_text.isEmpty())
        return QRect();
    const QFontMetrics metrics(font());
    // A text 300 wide in a view 200 wide gives min(300, 196) = 196, which ends at the right edge.
    // An empty text has already returned a null rectangle, which contains no point.
    const int width = std::min(metrics.horizontalAdvance(m_text), std::max(0, this->width() - kMargin));
    return QRect(kMargin, (height() - metrics.height()) / 2, width, metrics.height());
}

QCursor CLinkTextView::handCursor()
{
    static const QCursor cursor = [] {
        const std::shared_ptr<sw::Image> image = sw::ImageRegistry::imageNamed(QStringLiteral("handCursor"));
        const QImage pixels = image ? image->rasterized(QSize(16, 16)) : QImage();
        // Built once and then shared. Without a usable picture the system's pointing hand stands
        // in.
        return pixels.isNull() ? QCursor(Qt::PointingHandCursor) : QCursor(QPixmap::fromImage(pixels), 3, 0);
    }();
    return cursor;
}

bool CLinkTextView::openLink() const
{
    return m_clickable && sw::Workspace::openUrl(m_address);
}

void CLinkTextView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (m_text.isEmpty())
        return;
    QFont font = this->font();
    font.setUnderline(m_clickable);
    painter.setFont(font);
    painter.setPen(m_clickable ? palette().link().color() : palette().text().color());
    // One line: a long address runs past the right edge instead of wrapping.
    const QFontMetrics metrics(font);
    // The point given is the baseline, hence the ascent: with height 20, line height 14 and ascent
    // 11, y is 3 + 11 = 14.
    painter.drawText(QPointF(kMargin, (height() - metrics.height()) / 2 + metrics.ascent()), m_text);
}

void CLinkTextView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_clickable && textRect().contains(event->position().toPoint()))
        setCursor(handCursor());
    else
        unsetCursor();
}

void CLinkTextView::mouseReleaseEvent(QMouseEvent* event)
{
    // Plain text needs no test here, since openLink() declines it.
    if (event->button() == Qt::LeftButton && textRect().contains(event->position().toPoint()))
        openLink();
}
