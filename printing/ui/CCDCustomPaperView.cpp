/*
 * Paints the paper and its labels, finds the label under the pointer, and turns mouse, key and
 * drop events into calls on the editor, which changes the format. The view keeps the selected
 * index, the zoom and a plain pointer to the format; updateView fetches that pointer again from
 * the editor, so it has to run after the editor takes another format. Label geometry stays in
 * points: the zoom enters through the painter's scale, the widget's size and toPoints. Screen and
 * print share drawSheet, whose flag leaves out border, selection and guides on paper.
 */
#include "printing/ui/CCDCustomPaperView.h"

#include "foundation/CAEnvironment.h"
#include "foundation/CCDMainPropertiesController.h"
#include "foundation/ConversionUtilities.h"
#include "kernel/catalogues/CCDPaperFormat.h"
#include "printing/LabelDrag.h"
#include "printing/ui/CCDCustomPaperFormatEditor.h"
#include "printing/ui/CCDLabelMatrix.h"
#include "printing/ui/PaperPrintOperation.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr int kArrow = 7;
constexpr int kOpenHand = 8;
constexpr int kClosedHand = 9;
constexpr int kBan = 13;

// The path is built at the origin and then moved to the label's place. Odd-even filling leaves an
// inner contour open as a hole, so a click inside such a hole misses the label just as the fill
// does.
QPainterPath outlineOf(const CCDLabelFormat& label)
{
    QPainterPath path = label.labelSurfacePathForRect(QRectF(0, 0, label.width(), label.height()), 0);
    path.setFillRule(Qt::OddEvenFill);
    return path.translated(label.x(), label.y());
}

} // namespace

CCDCustomPaperView::CCDCustomPaperView(CCDCustomPaperFormatEditor* editor, QWidget* parent)
    : QWidget(parent), m_editor(editor), m_paperFormat(editor ? editor->paperFormat() : nullptr)
{
    setObjectName(QStringLiteral("_paperView"));
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setCursor(CAEnvironment::cursorFromType(kOpenHand));
    updateView();
}

void CCDCustomPaperView::selectLabelWithIndex(int index)
{
    // Without a format the count is 0, so -1, no selection, is the one index that passes.
    const int count = m_paperFormat ? m_paperFormat->labelCount() : 0;
    if (index < -1 || index >= count)
        return;
    m_selectedIndex = index;
    update();
}

void CCDCustomPaperView::updateView()
{
    const CCDPaperFormat* format = m_editor ? m_editor->paperFormat() : nullptr;
    // The addresses are compared and the old format is not read, since it may already be gone when
    // the editor has moved to another.
    if (format != m_paperFormat)
        m_selectedIndex = -1;
    m_paperFormat = format;
    // Labels may have been removed from the same format: with index 2 and two labels left, the
    // index is past the end and drawSheet would read outside the array.
    if (!m_paperFormat || m_selectedIndex >= m_paperFormat->labelCount())
        m_selectedIndex = -1;
    // Called with the zoom unchanged because the paper size may have changed, and the widget's
    // size follows from both.
    setZoom(m_zoom);
}

void CCDCustomPaperView::setZoom(double z)
{
    // Zero or a negative zoom becomes 1, as toPoints divides by it.
    m_zoom = z > 0 ? z : 1;
    const QSizeF paper = m_paperFormat ? CCDPaperFormat::paperSizeForPaperFormat(*m_paperFormat) : QSizeF();
    // The extra pixel leaves room for the border's right and bottom lines: paper 595.3 points wide
    // at zoom 1 gives 596 + 1 = 597 pixels.
    setFixedSize(int(std::ceil(paper.width() * m_zoom)) + 1, int(std::ceil(paper.height() * m_zoom)) + 1);
    update();
}

int CCDCustomPaperView::labelIndexContainingPoint(const QPointF& point) const
{
    if (!m_paperFormat)
        return -1;
    const auto& labels = m_paperFormat->labelArray();
    // Searched from the end because drawSheet paints in array order, so where labels overlap the
    // later one lies on top.
    for (int i = int(labels.size()) - 1; i >= 0; --i)
        if (outlineOf(*labels[size_t(i)]).contains(point))
            return i;
    return -1;
}

void CCDCustomPaperView::drawSheet(QPainter& painter, bool toScreen) const
{
    if (!m_paperFormat)
        return;
    const QSizeF paper = CCDPaperFormat::paperSizeForPaperFormat(*m_paperFormat);
    painter.fillRect(QRectF(QPointF(), paper), Qt::white);
    if (toScreen) {
        painter.setPen(QPen(Qt::black, 0));
        painter.drawRect(QRectF(QPointF(), paper));
    }
    const auto& labels = m_paperFormat->labelArray();
    for (int i = 0; i < int(labels.size()); ++i) {
        // The selected label is painted after the others, so that no neighbour covers its fill or
        // its guides.
        if (toScreen && i == m_selectedIndex)
            continue;
        const QPainterPath outline = outlineOf(*labels[size_t(i)]);
        if (toScreen) {
            painter.fillPath(outline, Qt::white);
            painter.strokePath(outline, QPen(Qt::black, 1));
        } else {
            painter.fillPath(outline, Qt::black);
        }
    }
    // Printing ends here, with the black shapes alone on the paper.
    if (!toScreen || m_selectedIndex < 0)
        return;
    const CCDLabelFormat& label = *labels[size_t(m_selectedIndex)];
    const QPainterPath outline = outlineOf(label);
    painter.fillPath(outline, palette().color(QPalette::Highlight));
    painter.strokePath(outline, QPen(Qt::black, 1));
    // The guides run from the paper's edges to the middle of the label's left and top sides. With
    // x 72, y 36, width 100 and height 50, one goes from (0, 61) to (72, 61), the other from (122,
    // 0) to (122, 36), and their texts start at (26, 61) and (127, 28).
    const double x = label.x(), y = label.y(), w = label.width(), h = label.height();
    painter.setPen(QPen(Qt::black, 0));
    painter.drawLine(QPointF(0, y + h / 2), QPointF(x, y + h / 2));
    painter.drawLine(QPointF(x + w / 2, 0), QPointF(x + w / 2, y));
    const int unit = CCDMainPropertiesController::properties().measurementUnits();
    const double k = convertDotToMeasurementUnits(unit);
    const QString abbreviation = CAEnvironment::stringForMeasurementUnit(unit);
    QFont font = painter.font();
    font.setPointSizeF(15);
    painter.setFont(font);
    painter.drawText(QPointF(x / 2 - 10, y + h / 2), QString::asprintf("%.2f ", x * k) + abbreviation);
    painter.drawText(QPointF(x + w / 2 + 5, y / 2 + 10), QString::asprintf("%.2f ", y * k) + abbreviation);
}

PaperPrintResult CCDCustomPaperView::print(const QString& pdfPath, bool showPrintPanel)
{
    sw::PrintInfo info = sw::PrintInfo::shared();
    // Set on a local copy, so the shared print settings keep their own paper size.
    if (m_paperFormat)
        info.paperSize = CCDPaperFormat::paperSizeForPaperFormat(*m_paperFormat);
    return PaperPrintOperation::runDrawing(
        info, [this](QPainter& painter) { drawSheet(painter, false); }, pdfPath, showPrintPanel, window());
}

void CCDCustomPaperView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(m_zoom, m_zoom);
    drawSheet(painter, true);
}

void CCDCustomPaperView::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const QPointF point = toPoints(event->position());
    // A miss gives -1, which selectLabelWithIndex takes as clearing the selection.
    const int hit = labelIndexContainingPoint(point);
    if (m_editor)
        m_editor->selectLabelAtIndex(hit);
    else
        selectLabelWithIndex(hit);
    m_dragging = hit >= 0;
    m_lastPoint = point;
    if (m_dragging)
        setCursor(CAEnvironment::cursorFromType(kClosedHand));
}

void CCDCustomPaperView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging || !m_editor)
        return;
    const QPointF point = toPoints(event->position());
    // The step since the last event, in points: 10 pixels at zoom 2 move the label by 5. Storing
    // the point each time keeps the steps from being counted twice.
    const QPointF delta = point - m_lastPoint;
    m_lastPoint = point;
    m_editor->moveSelectedLabel(delta.x(), delta.y());
}

void CCDCustomPaperView::mouseReleaseEvent(QMouseEvent*)
{
    m_dragging = false;
    setCursor(CAEnvironment::cursorFromType(kOpenHand));
}

void CCDCustomPaperView::keyPressEvent(QKeyEvent* event)
{
    // Without a selection the key goes to QWidget, which leaves it to the parent; so do keys not
    // handled below.
    if (!m_editor || m_selectedIndex < 0)
        return QWidget::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_Space:
        m_editor->rotateSelectedLabel();
        break;
    case Qt::Key_Left:
        m_editor->moveSelectedLabel(-1, 0);
        break;
    case Qt::Key_Right:
        m_editor->moveSelectedLabel(1, 0);
        break;
    case Qt::Key_Up:
        m_editor->moveSelectedLabel(0, -1);
        break;
    case Qt::Key_Down:
        m_editor->moveSelectedLabel(0, 1);
        break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        m_editor->removeSelectedLabel();
        break;
    default:
        return QWidget::keyPressEvent(event);
    }
    event->accept();
}

void CCDCustomPaperView::dragEnterEvent(QDragEnterEvent* event)
{
    // An enter event is also a move event, so both share one test; Qt sends the later move events
    // once the enter is accepted.
    dragMoveEvent(event);
}

void CCDCustomPaperView::dragMoveEvent(QDragMoveEvent* event)
{
    // Only the palette's drags add labels.
    const bool fromPalette = LabelDrag::read(event->mimeData()).has_value() &&
                             (!event->source() || qobject_cast<CCDLabelMatrix*>(event->source()));
    // A drag from another application has no source widget and passes if its data can be read; one
    // from a widget here must come from a label matrix.
    if (!fromPalette) {
        setCursor(CAEnvironment::cursorFromType(kArrow));
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void CCDCustomPaperView::dragLeaveEvent(QDragLeaveEvent*)
{
    setCursor(CAEnvironment::cursorFromType(kBan));
    update();
}

void CCDCustomPaperView::dropEvent(QDropEvent* event)
{
    const auto payload = LabelDrag::read(event->mimeData());
    // Tested again because the drop also needs an editor to add the label and a format for the
    // paper's height.
    if (!payload || !m_editor || !m_paperFormat ||
        (event->source() && !qobject_cast<CCDLabelMatrix*>(event->source()))) {
        event->ignore();
        return;
    }
    const QPointF point = toPoints(event->position());
    // The editor takes the point with y from the paper's bottom.
    const double height = CCDPaperFormat::paperSizeForPaperFormat(*m_paperFormat).height();
    // Turns the y axis round: on paper 842 points high, a drop 100 points from the top is passed
    // on as 742.
    m_editor->addLabelWithType(payload->type, payload->id, QPointF(point.x(), height - point.y()));
    event->setDropAction(Qt::CopyAction);
    event->accept();
    setCursor(CAEnvironment::cursorFromType(kOpenHand));
}
