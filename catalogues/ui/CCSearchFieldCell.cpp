/*
 * Paints the search capsule in layers and keeps the mode that decides the field's action. Drawing
 * goes from the focus ring to the plain images, then the coloured images clipped to the progress,
 * then the placeholder. The mode menu's two actions both end in switchTo, which updates
 * placeholder, check marks and selector together. Setters here do not repaint; the owning field
 * has to do that.
 */
#include "catalogues/ui/CCSearchFieldCell.h"

#include "platform/Strings.h"
#include "platform/picture/Image.h"
#include "platform/picture/ImageRegistry.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

namespace sw {

namespace {

std::shared_ptr<Image> named(const char* name)
{
    return ImageRegistry::imageNamed(QString::fromLatin1(name));
}

// Draws the part of the image that fits the target, from the image's own origin.
void drawPart(QPainter& painter, const std::shared_ptr<Image>& image, const QRectF& target,
              const QRectF& source)
{
    // A missing image or an empty target is skipped. At the minimum width of 48 the two ends use
    // up everything and the middle part has width 0.
    if (image && target.width() > 0 && target.height() > 0)
        image->draw(painter, target, source);
}

} // namespace

CCSearchFieldCell::CCSearchFieldCell(QObject* parent)
    : QObject(parent), m_whiteLeft(named("search_white_left")), m_whiteMiddle(named("search_white_middle")),
      m_whiteRight(named("search_white_right")), m_colorLeft(named("search_color_left")),
      m_colorMiddle(named("search_color_middle")), m_colorRight(named("search_color_right")),
      m_whiteStop(named("search_white_unpr_del")), m_colorStop(named("search_color_unpr_del")),
      m_whiteStopPressed(named("search_white_pr_del")), m_colorStopPressed(named("search_color_pr_del")),
      m_delete(named("search_delete")), m_menu(std::make_unique<QMenu>())
{
    m_collection = m_menu->addAction(swTr("Collection"));
    m_internet = m_menu->addAction(swTr("Internet"));
    m_collection->setCheckable(true);
    m_internet->setCheckable(true);
    connect(m_collection, &QAction::triggered, this, [this] { switchToCollection(m_collection); });
    connect(m_internet, &QAction::triggered, this, [this] { switchToInternet(m_internet); });
    // Gives the cell a selector, a checked item and a placeholder from the start.
    switchToCollection(m_collection);
}

CCSearchFieldCell::~CCSearchFieldCell() = default;

void CCSearchFieldCell::switchToCollection(QAction* item)
{
    switchTo(item, QStringLiteral("searchText:"));
}

void CCSearchFieldCell::switchToInternet(QAction* item)
{
    switchTo(item, QStringLiteral("searchInternet:"));
}

// A null item keeps the present placeholder and unchecks the whole menu, but the selector still
// changes.
void CCSearchFieldCell::switchTo(QAction* item, const QString& action)
{
    if (item)
        m_emptyString = item->text();
    // Triggering a checkable action toggles it, so picking the current mode again would clear its
    // mark; setting the marks afresh leaves the chosen one checked.
    for (QAction* each : m_menu->actions())
        each->setChecked(each == item);
    m_action = action;
}

// Leaves a field without modes. Clearing the menu deletes its actions, hence the null pointers.
// The selector stays as it was, and a placeholder has to be set after this call, since it is
// emptied here.
void CCSearchFieldCell::setSimpleMode()
{
    m_simpleMode = true;
    m_menu->clear();
    m_collection = m_internet = nullptr;
    m_emptyString.clear();
    m_whiteLeft = named("search_white_left_simple");
}

QRectF CCSearchFieldCell::textRectForFrame(const QRectF& frame) const
{
    // For a frame 160 wide the text runs from 24 to 153 when idle, and to 141 once the value
    // passes the minimum: 12 points less.
    const bool idle = m_min >= m_value;
    return {frame.x() + kEndWidth, frame.y() + 3, frame.width() - (idle ? 31 : 43), frame.height()};
}

void CCSearchFieldCell::draw(QPainter& painter, const QRectF& frame, bool focusRing, bool placeholder) const
{
    const double w = frame.width();
    painter.save();
    painter.translate(frame.topLeft());
    if (focusRing && m_drawsFocusRing) {
        QPainterPath ring;
        ring.moveTo(12, 0);
        ring.lineTo(w - 12, 0);
        // The control points lie 4 outside the frame, but the curve itself peaks at the edge:
        // halfway, x is a quarter of (w - 12) plus three quarters of (w + 4), which is w.
        ring.cubicTo(w + 4, 0.5, w + 4, 20.5, w - 12, 21);
        ring.lineTo(12, 21);
        ring.cubicTo(-4, 20.5, -4, 0.5, 12, 0);
        painter.setPen(QPen(QApplication::palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(ring);
    }

    const auto& rightPlain = !searching()           ? m_whiteRight
                             : m_clearButtonPressed ? m_whiteStopPressed
                                                    : m_whiteStop;
    drawPart(painter, m_whiteLeft, QRectF(0, 0, kEndWidth, kHeight), QRectF(0, 0, kEndWidth, kHeight));
    drawPart(painter, m_whiteMiddle, QRectF(kEndWidth, 0, w - 2 * kEndWidth, kHeight),
             QRectF(0, 0, kTileWidth, kHeight));
    drawPart(painter, rightPlain, QRectF(w - kEndWidth, 0, kEndWidth, kHeight),
             QRectF(0, 0, kEndWidth, kHeight));

    // Equal ends of the range draw no progress; the fill never leaves the field.
    if (m_drawProgress && m_max > m_min) {
        // With w = 160 and a range of 0 to 100, a value of 50 fills 80 points: 24 in the left end
        // and 56 in the middle.
        const double fill = qBound(0.0, (m_value - m_min) / (m_max - m_min) * w, w);
        const double left = qMin(fill, kEndWidth);
        drawPart(painter, m_colorLeft, QRectF(0, 0, left, kHeight), QRectF(0, 0, left, kHeight));
        if (fill > kEndWidth) {
            drawPart(painter, m_colorMiddle,
                     QRectF(kEndWidth, 0, qMin(w - 2 * kEndWidth, fill - kEndWidth), kHeight),
                     QRectF(0, 0, kTileWidth, kHeight));
        }
        // True once the fill enters the right end. At value 95 and w = 160 the fill is 152, so 128
        // exceeds 112 and 24 - 8 = 16 points of the end are coloured.
        if (fill - kEndWidth > w - 2 * kEndWidth) {
            const auto& right = !searching()           ? m_colorRight
                                : m_clearButtonPressed ? m_colorStopPressed
                                                       : m_colorStop;
            const double part = kEndWidth - (w - fill);
            drawPart(painter, right, QRectF(w - kEndWidth, 0, part, kHeight), QRectF(0, 0, part, kHeight));
        }
    }

    if (placeholder && !m_emptyString.isEmpty() && m_length == 0) {
        QFont font = QApplication::font();
        font.setPointSizeF(12);
        painter.setFont(font);
        painter.setPen(Qt::gray);
        // Undoes the 3-point drop of the text area, so the placeholder is centred over the
        // capsule's full height.
        const QRectF text = textRectForFrame(QRectF(0, 0, w, kHeight)).translated(2, -3);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, m_emptyString);
    }
    painter.restore();
}

} // namespace sw
