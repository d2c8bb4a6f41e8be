/*
 * Hands the chosen element's shape to a representation member and draws from that member at the
 * next paint event, so replacing the parameters only schedules a repaint.
 */
#include "kernel/ui/CCDCustomElementEditor.h"

#include "kernel/catalogues/CCDCustomElement.h"

#include <QPainter>

namespace {
// The platform's grey and dark grey.
const QColor kGrey = QColor::fromRgbF(0.5f, 0.5f, 0.5f);
const QColor kDarkGrey = QColor::fromRgbF(1.0f / 3, 1.0f / 3, 1.0f / 3);
} // namespace

CCDCustomElementEditor::CCDCustomElementEditor(QWidget* parent) : QWidget(parent) {}

void CCDCustomElementEditor::replaceCustomElementParameters(const CCDCustomElement* element)
{
    m_isEmpty = !element;
    // Starts from a blank representation, so nothing of the previous element stays behind when
    // null comes in.
    m_representation = {};
    if (element)
        m_representation.setElement(*element);
    update();
}

void CCDCustomElementEditor::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_isEmpty ? kGrey : kDarkGrey);
    if (m_isEmpty)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    m_representation.fillFitted(painter, size(), 0.75, Qt::white);
}
