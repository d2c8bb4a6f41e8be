#include "printing/ui/CCDPaperPreview.h"

#include "kernel/catalogues/CCDDesignElementFormat.h"
#include "kernel/catalogues/CCDPaperFormat.h"
#include "printing/ui/CCDPaperSelectionController.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

QPainterPath labelPath(const CCDLabelFormat& label, double k, const QPointF& origin)
{
    const QRectF rect(origin.x() + k * label.x(), origin.y() + k * label.y(), k * label.width(),
                      k * label.height());
    QPainterPath path = CCDLabelFormat::labelSurfacePathForRect(rect, label, k, 0);
    path.setFillRule(Qt::OddEvenFill);
    return path;
}

} // namespace

CCDPaperPreview::CCDPaperPreview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("_preview"));
    setMinimumSize(200, 240);
}

void CCDPaperPreview::setFormat(const CCDPaperFormat* format, CCDPaperSelectionController* controller)
{
    m_format = format;
    m_controller = controller;
    m_selectedLabelIndex = -1;
    if (format && format->labelCount() > 0) {
        m_selectedLabelIndex = 0;
        m_docType = format->labelAtIndex(0)->labelType();
    } else if (format) {
        m_selectedLabelIndex = format->labelIndexWithType(m_docType);
    }
    showType();
    update();
}

void CCDPaperPreview::setSelectable(bool selectable)
{
    m_selectable = selectable;
    update();
}

void CCDPaperPreview::selectLabelAtIndex(int index)
{
    if (!m_format || m_format->labelCount() == 0)
        return;
    m_selectedLabelIndex = std::clamp(index, 0, m_format->labelCount() - 1);
    m_docType = m_format->labelAtIndex(m_selectedLabelIndex)->labelType();
    showType();
    update();
}

void CCDPaperPreview::showType()
{
    if (!m_controller)
        return;
    if (!m_format) {
        m_controller->setPaperNameTextFiled(swNotSelected());
        m_controller->setDesignTypeTextFiled(swNotSelected());
        return;
    }
    m_controller->setPaperNameTextFiled(m_format->idString());
    const CCDLabelFormat* label =
        m_selectedLabelIndex >= 0 ? m_format->labelAtIndex(m_selectedLabelIndex) : nullptr;
    m_controller->setDesignTypeTextFiled(
        label ? CCDDesignElementFormat::designElementUserName(label->labelType(), label->name()) : QString());
}

double CCDPaperPreview::scale() const
{
    if (!m_format)
        return 0;
    const QSizeF paper = CCDPaperFormat::paperSizeForPaperFormat(*m_format);
    if (!(paper.width() > 0 && paper.height() > 0))
        return 0;
    const QSizeF area = QSizeF(size()) - QSizeF(4, 4);
    return std::max(0.0, std::min(area.width() / paper.width(), area.height() / paper.height()));
}

QRectF CCDPaperPreview::sheetRect() const
{
    if (!m_format)
        return QRectF();
    const QSizeF paper = CCDPaperFormat::paperSizeForPaperFormat(*m_format) * scale();
    return QRectF(QPointF((width() - paper.width()) / 2, (height() - paper.height()) / 2), paper);
}

int CCDPaperPreview::labelIndexAt(const QPointF& point) const
{
    if (!m_format)
        return -1;
    const double k = scale();
    const QPointF origin = sheetRect().topLeft();
    int found = -1;
    for (int i = 0; i < m_format->labelCount(); ++i) {
        if (labelPath(*m_format->labelAtIndex(i), k, origin).contains(point))
            found = i; // the last one in label order wins
    }
    return found;
}

void CCDPaperPreview::paintEvent(QPaintEvent*)
{
    if (!m_format)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF sheet = sheetRect();
    painter.fillRect(sheet, Qt::white);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(sheet);
    const double k = scale();
    for (int i = 0; i < m_format->labelCount(); ++i) {
        const QPainterPath path = labelPath(*m_format->labelAtIndex(i), k, sheet.topLeft());
        const bool selected = m_selectable && i == m_selectedLabelIndex;
        painter.fillPath(path, selected ? palette().color(QPalette::Highlight) : QColor(Qt::white));
        painter.strokePath(path, QPen(Qt::black, 0.5));
    }
}

void CCDPaperPreview::mousePressEvent(QMouseEvent* event)
{
    if (!m_selectable)
        return QWidget::mousePressEvent(event);
    if (!m_format) {
        if (m_controller)
            m_controller->setDesignTypeTextFiled(swNotSelected());
        return;
    }
    const int index = labelIndexAt(event->position());
    selectLabelAtIndex(index < 0 ? 0 : index);
}

void CCDPaperPreview::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!m_selectable || !m_format)
        return QWidget::mouseDoubleClickEvent(event);
    mousePressEvent(event);
    if (m_controller && m_selectedLabelIndex >= 0)
        m_controller->btnReplace();
}
