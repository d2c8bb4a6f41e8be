/*
 * Paints the formatted records on a card with a hint, scrolls them, and turns a left press into
 * either a click or a drag. The text lives in m_preview, which laidOut() sets to the view's
 * current width before it is drawn or measured, and clampScroll keeps m_scroll inside the content.
 * A press stores m_pressPoint; a long enough move clears it and builds the drag, and a release
 * sends the click action only if it is still there. A drag is built in steps: sizing, text at that
 * type size, component, then a picture of the component.
 */
#include "import/ui/CCDDragTextImageView.h"

#include "base/KernelTypes.h"
#include "foundation/CDDDrawer.h"
#include "import/DragTextSizing.h"
#include "import/ImportPasteboard.h"
#include "kernel/components/CFTTextExt.h"
#include "platform/Resources.h"
#include "platform/rtf/RtfReader.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"
#include "platform/ui/ActionRouter.h"
#include "views/EditingCanvas.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// A missing or unreadable resource gives an empty text, which drawHint skips and hintHeight counts
// as 0.
sw::AttributedString readHint(const QString& name)
{
    QFile file(sw::Resources::path(name + QStringLiteral(".rtf")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return sw::RtfReader::read(file.readAll()).value_or(sw::AttributedString());
}

// Lays a hint out at the width of the rectangle and draws it there.
void drawHint(QPainter& painter, const sw::AttributedString& hint, const QRectF& rect)
{
    if (hint.isEmpty() || rect.width() <= 0)
        return;
    sw::LayoutManager layout;
    sw::TextContainer container(QSizeF(rect.width(), rect.height()));
    layout.setTextStorage(std::make_shared<sw::TextStorage>(hint));
    layout.addTextContainer(&container);
    layout.draw(&painter, layout.characterRangeForTextContainer(&container), rect.topLeft());
    // The container is declared after the layout and so is destroyed before it; taking it out
    // first leaves the layout no pointer to a dead container.
    layout.removeTextContainer(&container);
}

// The height the hint takes laid out at the width: a narrow panel wraps it onto more lines.
double hintHeight(const sw::AttributedString& hint, double width)
{
    if (hint.isEmpty() || width <= 0)
        return 0;
    sw::LayoutManager layout;
    // The height is unlimited so that every wrapped line is counted, whereas drawHint lays out
    // within its rectangle.
    sw::TextContainer container(QSizeF(width, sw::TextContainer::kUnlimited));
    layout.setTextStorage(std::make_shared<sw::TextStorage>(hint));
    layout.addTextContainer(&container);
    const double height = layout.usedRectForTextContainer(&container).height();
    layout.removeTextContainer(&container);
    return height;
}

// The card the text lies on: white with rounded corners and a soft shadow
// along its lower edge.
void drawCard(QPainter& painter, double width, double height)
{
    constexpr double radius = 3;
    // The half pixels let a pen of width 1 fill whole pixels. The larger margin below leaves room
    // for the shadow: a view of 200 by 100 gets a card from (1.5, 1.5) to (198.5, 94.5).
    const QRectF card(QPointF(1.5, 1.5), QPointF(width - 1.5, height - 5.5));
    QPainterPath outline;
    outline.addRoundedRect(card, radius, radius);
    painter.fillPath(outline, Qt::white);

    QPainterPath lower;
    lower.moveTo(card.left(), 4.5);
    lower.lineTo(card.left(), card.bottom() - radius);
    lower.quadTo(card.bottomLeft(), QPointF(card.left() + radius, card.bottom()));
    lower.lineTo(card.right() - radius, card.bottom());
    lower.quadTo(card.bottomRight(), QPointF(card.right(), card.bottom() - radius));
    lower.lineTo(card.right(), card.bottom() - 2 * radius);
    // Both shadow lines are the lower edge moved down, by 2 and by 1, and go on before the outline
    // so that the outline lies on top.
    painter.strokePath(lower.translated(0, 2), QPen(QColor(0, 0, 0, 26), 1));
    painter.strokePath(lower.translated(0, 1), QPen(QColor::fromRgbF(0.73, 0.73, 0.73), 1));
    painter.strokePath(outline, QPen(QColor::fromRgbF(0.55, 0.55, 0.55), 1));

    QPainterPath rim;
    // The rim is left open at the bottom: it runs up the right side, over the top and down the
    // left, half a pixel inside the view.
    rim.moveTo(width - 0.5, height - 6.5);
    rim.lineTo(width - 0.5, 0.5 + radius);
    rim.quadTo(QPointF(width - 0.5, 0.5), QPointF(width - 0.5 - radius, 0.5));
    rim.lineTo(0.5 + radius, 0.5);
    rim.quadTo(QPointF(0.5, 0.5), QPointF(0.5, 0.5 + radius));
    rim.lineTo(0.5, height - 6.5);
    painter.strokePath(rim, QPen(QColor(0, 0, 0, 26), 1));
}

} // namespace

CCDDragTextImageView::CCDDragTextImageView(QWidget* parent)
    : QWidget(parent), m_emptyString(readHint(QStringLiteral("ImportString"))),
      m_dndString(readHint(QStringLiteral("DragDropString"))), m_dragStarter(runImportDrag)
{
    // The view's own menu never shows, nor one of a view it lies in.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

CCDDragTextImageView::~CCDDragTextImageView() = default;

void CCDDragTextImageView::setDataText(const sw::AttributedString& text, const QString& format,
                                       const QString& delimiter)
{
    m_preview.setDataText(text, format, delimiter);
    // The old offset belonged to the previous text, so new text starts at its top left.
    m_scroll = QPointF();
    update();
}

std::optional<sw::AttributedString> CCDDragTextImageView::createTextWithFontSize(double size) const
{
    return m_preview.createTextWithFontSize(size);
}

std::unique_ptr<CFTTextExt> CCDDragTextImageView::createComponentWithText(const sw::AttributedString& text,
                                                                          const QSizeF& size) const
{
    return m_preview.createComponentWithText(text, size);
}

// ---- drawing

DataTextPreview& CCDDragTextImageView::laidOut()
{
    // The inset counts on both sides: a view 200 wide lays the text out at 190. A view narrower
    // than the insets gives 0, not a negative width.
    m_preview.setViewWidth(std::max(0, width() - 2 * kTextInset));
    return m_preview;
}

void CCDDragTextImageView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Measuring in clampScroll also lays the text out again at the new width, so an offset that no
    // longer fits is pulled back.
    clampScroll();
}

void CCDDragTextImageView::paintEvent(QPaintEvent* event)
{
    const double w = width();
    const double h = height();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    drawCard(painter, w, h);

    const double strip = dragHintStripHeight();
    painter.save();
    painter.setClipRect(QRectF(5, 5, w - 12, h - 15));
    // The text keeps clear of the drag hint's strip.
    QRectF dirty = event->rect();
    // In a view 100 high with a strip of 20, text is painted down to 77 at most. If the repaint
    // lies wholly in the strip, bottom becomes top, the rectangle is empty and the text is
    // skipped.
    if (dirty.bottom() > h - 3 - strip)
        dirty.setBottom(std::max(dirty.top(), h - 3 - strip));
    if (!dirty.isEmpty() && m_preview.textStorage().length() > 0) {
        painter.setClipRect(dirty, Qt::IntersectClip);
        DataTextPreview& preview = laidOut();
        sw::LayoutManager& layout = preview.layoutManager();
        // Scrolling moves the text's origin, not the painter: an offset of (0, 30) puts it at (5,
        // -25), and the clip hides what sticks out.
        const QPointF origin = QPointF(kTextInset, kTextInset) - m_scroll;
        layout.draw(&painter, layout.characterRangeForTextContainer(&preview.textContainer()), origin);
    }
    painter.restore();

    // With no records and no resource for the empty hint, the drag hint is drawn instead.
    if (m_preview.textStorage().length() == 0 && !m_emptyString.isEmpty())
        drawHint(painter, m_emptyString, QRectF(0, h / 2 - 20, w, h));
    else
        drawHint(painter, m_dndString, QRectF(0, h - 2 - strip, w, strip));
}

// The hint is measured at the full view width, the same width paintEvent draws it at, so the lines
// agree. A height of 31.2 becomes 32; a missing hint still leaves 20.
double CCDDragTextImageView::dragHintStripHeight() const
{
    // One line of the hint fits the strip's least height.
    return std::max(20.0, std::ceil(hintHeight(m_dndString, width())));
}

void CCDDragTextImageView::wheelEvent(QWheelEvent* event)
{
    // Lines that do not wrap scroll sideways; a long list scrolls up and down.
    QPoint delta = event->pixelDelta();
    // Devices without pixel deltas report angles: a usual wheel notch of 120 becomes 30 pixels.
    if (delta.isNull())
        delta = event->angleDelta() / 4;
    if (event->modifiers() & Qt::ShiftModifier)
        delta = QPoint(delta.y(), delta.x());
    m_scroll -= QPointF(delta);
    clampScroll();
    update();
    event->accept();
}

void CCDDragTextImageView::clampScroll()
{
    if (m_preview.textStorage().length() == 0) {
        m_scroll = QPointF();
        return;
    }
    const double visibleWidth = width() - 12.0;
    // The 8 is the inset of 5 above the text plus the 3 kept free above the strip in paintEvent.
    // For a height of 100, a strip of 20 and content 200 high, 72 are visible and the offset may
    // reach 200 + 5 - 72 = 133. The lower limit of 0 on the maximum matters, because std::clamp
    // needs its bounds in order.
    const double visibleHeight = height() - 8.0 - dragHintStripHeight();
    const double maxX = std::max(0.0, getContSizeX() + kTextInset - visibleWidth);
    const double maxY = std::max(0.0, getContSizeY() + kTextInset - visibleHeight);
    m_scroll = QPointF(std::clamp(m_scroll.x(), 0.0, maxX), std::clamp(m_scroll.y(), 0.0, maxY));
}

// ---- click and drag

void CCDDragTextImageView::mousePressEvent(QMouseEvent* event)
{
    m_pressPoint.reset();
    // A right click does nothing here, nor in the views around.
    if (event->button() == Qt::RightButton)
        return;
    // Ignoring the event passes it on to the parent widget, so without records the view takes no
    // clicks and starts no drags.
    if (event->button() != Qt::LeftButton || m_preview.textStorage().length() == 0) {
        event->ignore();
        return;
    }
    m_pressPoint = event->position();
    event->accept();
}

void CCDDragTextImageView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressPoint || !(event->buttons() & Qt::LeftButton))
        return;
    // The distance is the sum of both axes: with a start distance of 10, a move of 6 across and 5
    // down gives 11 and starts the drag.
    if ((event->position() - *m_pressPoint).manhattanLength() < QApplication::startDragDistance())
        return;
    // The drag is built from where the button went down, not from where the pointer is now. The
    // stored point is cleared before the starter runs, so a later release is not taken for a
    // click, even when no drag could be made.
    const QPointF press = *m_pressPoint;
    m_pressPoint.reset();
    if (std::optional<Drag> drag = dragFromPoint(press))
        m_dragStarter(this, *drag);
}

void CCDDragTextImageView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressPoint || event->button() != Qt::LeftButton)
        return;
    m_pressPoint.reset();
    sw::ActionRouter::sendAction(QStringLiteral("replaceText:"), nullptr, this);
}

DragTextSizing CCDDragTextImageView::dragSizing(const QPointF& pressPoint)
{
    DragTextSizingRequest request;
    request.viewSize = QSizeF(size());
    request.pressPoint = pressPoint;
    // Without a focus widget responderIsView keeps its default, and outside a canvas so do the
    // zoom, the frame height and the content size; dragTextSizing works from whichever are set.
    if (QWidget* responder = window()->focusWidget()) {
        request.responderIsView = true;
        if (auto* canvas = EditingCanvas::of(responder)) {
            request.zoom = canvas->getPointAfterConvertation(1);
            request.defaultFrameHeight = canvas->getComponentSizeByComponentType(kCompLinkedText).height();
            request.contentWidth = getContSizeX();
            request.contentHeight = getContSizeY();
        }
    }
    return dragTextSizing(request);
}

std::optional<CCDDragTextImageView::Drag> CCDDragTextImageView::dragFromPoint(const QPointF& pressPoint)
{
    if (m_preview.textStorage().length() == 0)
        return std::nullopt;
    // The sizing comes first because the text needs its type size and the component needs its
    // frame size.
    const DragTextSizing sizing = dragSizing(pressPoint);
    const std::optional<sw::AttributedString> text = createTextWithFontSize(sizing.fontSize);
    if (!text)
        return std::nullopt;
    const std::unique_ptr<CFTTextExt> component = createComponentWithText(*text, sizing.size);
    if (!component)
        return std::nullopt;

    QImage picture(sizing.pictureSize, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        // The inner block ends the painter before the picture is turned into a pixmap. A frame of
        // 800 by 400 with a picture of 400 by 200 is scaled by 0.5 both ways, and a side of 0 uses
        // 1 to avoid dividing by it.
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        // The picture shows the whole frame, shrunk when it is larger than a drag picture may be.
        const double sx = sizing.size.width() > 0 ? sizing.pictureSize.width() / sizing.size.width() : 1;
        const double sy = sizing.size.height() > 0 ? sizing.pictureSize.height() / sizing.size.height() : 1;
        painter.scale(sx, sy);
        CDDDrawer drawer(true, &painter);
        // The drawer takes one scale only, so it gets the smaller when rounding makes the two
        // differ.
        drawer.m_dScale = std::min(sx, sy);
        component->Draw(&drawer, false, nullptr, false, false);
    }

    Drag drag;
    drag.data = new QMimeData;
    // The component is destroyed when this method returns, so the drag data must not hold on to
    // the pointer. The grab point travels in the data, while the picture is simply held at its
    // middle.
    ImportPasteboard::setTextDrag(*drag.data, *text, component.get(), sizing.grabPoint);
    drag.image = QPixmap::fromImage(picture);
    drag.hotSpot = QPoint(picture.width() / 2, picture.height() / 2);
    return drag;
}
