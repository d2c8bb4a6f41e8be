/*
 * Holds a line edit and its cell together: the cell keeps the progress, mode and placeholder and
 * paints the capsule, while QLineEdit handles the text on top of it. Setters pass their value to
 * the cell, then repaint, and those that can change the text area also recompute the margins. A
 * mouse press picks the menu, the stop button or plain text editing, and one flag steers the moves
 * and the release that follow. Actions leave as selector strings through ActionRouter.
 */
#include "catalogues/ui/CCSearchField.h"

#include "platform/ui/ActionRouter.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace sw {

CCSearchField::CCSearchField(QWidget* parent) : QLineEdit(parent), m_cell(new CCSearchFieldCell(this))
{
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    QFont font = QApplication::font();
    font.setPointSizeF(12);
    setFont(font);
    QPalette colors = palette();
    // The capsule is painted before the line edit paints itself, so an opaque base colour would
    // cover it.
    colors.setColor(QPalette::Base, Qt::transparent);
    setPalette(colors);
    setFixedHeight(int(CCSearchFieldCell::kHeight));
    updateMargins();
    connect(this, &QLineEdit::textChanged, this, &CCSearchField::textChanged);
    connect(this, &QLineEdit::returnPressed, this, &CCSearchField::sendAction);
    // A mode chosen from the menu shows its name.
    connect(m_cell->menu(), &QMenu::triggered, this, [this] { update(); });
}

CCSearchField::~CCSearchField() = default;

QSize CCSearchField::sizeHint() const
{
    return {160, int(CCSearchFieldCell::kHeight)};
}

QSize CCSearchField::minimumSizeHint() const
{
    return {int(2 * CCSearchFieldCell::kEndWidth), int(CCSearchFieldCell::kHeight)};
}

// The text area depends on whether the value exceeds the minimum, so the margins follow; the
// maximum affects just the coloured fill.
void CCSearchField::setMinValue(double value)
{
    m_cell->setMinValue(value);
    updateMargins();
    update();
}

void CCSearchField::setMaxValue(double value)
{
    m_cell->setMaxValue(value);
    update();
}

void CCSearchField::setDoubleValue(double value)
{
    m_cell->setDoubleValue(value);
    // Editing is refused while a search runs.
    setReadOnly(value != 0);
    updateMargins();
    update();
}

void CCSearchField::setEmptyString(const QString& text)
{
    m_cell->setEmptyString(text);
    update();
}

// Turns the cell's text rectangle into line-edit margins. At width 160 the right margin is 7 when
// idle and 19 during a search, which keeps typed text clear of the stop button.
void CCSearchField::updateMargins()
{
    const QRectF frame(0, 0, width(), height());
    const QRectF text = m_cell->textRectForFrame(frame);
    setTextMargins(int(text.left()), int(text.top()), int(frame.right() - text.right()), 0);
}

void CCSearchField::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    updateMargins();
}

void CCSearchField::sendAction()
{
    ActionRouter::sendAction(m_cell->action(), m_target, this);
}

void CCSearchField::popupsearchMenuForEvent()
{
    if (!m_cell->menu()->isEmpty())
        m_cell->menu()->popup(mapToGlobal(QPoint(0, height() + 6)));
}

// The cell has no access to the text and needs its length to decide on the placeholder. Text set
// by code arrives here too, so in simple mode it also triggers a search.
void CCSearchField::textChanged(const QString& text)
{
    m_cell->setLength(int(text.size()));
    if (m_cell->hasSimpleMode() && m_delegate)
        ActionRouter::sendAction(QStringLiteral("searchText:"), m_delegate, this);
}

void CCSearchField::paintEvent(QPaintEvent* event)
{
    {
        // The inner scope ends this painter before QLineEdit opens its own on the same widget.
        // Focus selects the ring, lack of it the placeholder, never both.
        QPainter painter(this);
        const bool focused = hasFocus() && window()->isActiveWindow();
        m_cell->draw(painter, QRectF(rect()), focused, !focused);
    }
    QLineEdit::paintEvent(event);
}

void CCSearchField::focusInEvent(QFocusEvent* event)
{
    m_cell->setDrawProgress(false);
    QLineEdit::focusInEvent(event);
}

void CCSearchField::focusOutEvent(QFocusEvent* event)
{
    m_cell->setDrawProgress(true);
    QLineEdit::focusOutEvent(event);
}

void CCSearchField::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    m_stopButtonPressed = false;
    const double x = event->position().x();
    if (x <= CCSearchFieldCell::kEndWidth) {
        popupsearchMenuForEvent();
    } else if (overStopButton(x)) {
        m_stopButtonPressed = true;
        m_cell->setClearButtonPressed(true);
        update();
    }
}

void CCSearchField::mouseMoveEvent(QMouseEvent* event)
{
    // A drag that began on the stop button stays away from the line edit, so it selects no text;
    // the button just follows the pointer.
    if (!m_stopButtonPressed) {
        QLineEdit::mouseMoveEvent(event);
        return;
    }
    const bool over = overStopButton(event->position().x());
    if (over != m_cell->clearButtonPressed()) {
        m_cell->setClearButtonPressed(over);
        update();
    }
}

void CCSearchField::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_stopButtonPressed) {
        QLineEdit::mouseReleaseEvent(event);
        return;
    }
    m_stopButtonPressed = false;
    // Releasing elsewhere cancels, and so does a search that has ended since the press. The value
    // is zeroed before the action goes out, so the receiver finds the field idle and editable.
    if (overStopButton(event->position().x()) && doubleValue() != 0) {
        setDoubleValue(0);
        if (!m_stopAction.isEmpty())
            ActionRouter::sendAction(m_stopAction, m_stopTarget, this);
        setFocus();
    }
    m_cell->setClearButtonPressed(false);
    update();
}

} // namespace sw
