#pragma once
// The search box of the picture browsers: a line edit drawn by its cell
// (CCSearchFieldCell). A press on the left end opens the mode menu; the right
// end is a stop button while a search runs (its progress above 0), released
// over it to send the stop action. Confirming the text sends the mode's action
// to the target, or along the responder chain.

#include "catalogues/ui/CCSearchFieldCell.h"

#include <QLineEdit>
#include <QPointer>

namespace sw {

class CCSearchField : public QLineEdit
{
    Q_OBJECT

public:
    explicit CCSearchField(QWidget* parent = nullptr);
    ~CCSearchField() override;

    CCSearchFieldCell* searchCell() const { return m_cell; }

    bool drawsFocusRing() const { return m_cell->drawsFocusRing(); }
    void setDrawsFocusRing(bool on) { m_cell->setDrawsFocusRing(on); }
    double minValue() const { return m_cell->minValue(); }
    void setMinValue(double value);
    double maxValue() const { return m_cell->maxValue(); }
    void setMaxValue(double value);
    double doubleValue() const { return m_cell->doubleValue(); }
    // The progress of the search under way; 0 when none runs.
    void setDoubleValue(double value);
    QString emptyString() const { return m_cell->emptyString(); }
    void setEmptyString(const QString& text);

    void setStopTarget(QObject* target) { m_stopTarget = target; }
    void setStopAction(const QString& selector) { m_stopAction = selector; }
    // Where the mode's action goes; null: along the responder chain.
    void setTarget(QObject* target) { m_target = target; }
    QObject* target() const { return m_target; }
    // In simple mode each change of the text sends "searchText:" to the delegate.
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    QObject* delegate() const { return m_delegate; }
    bool stopButtonPressed() const { return m_stopButtonPressed; }

    // Sends the current mode's action.
    void sendAction();
    // Shows the mode menu below the field's left end.
    void popupsearchMenuForEvent();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void textChanged(const QString& text);
    void updateMargins();
    bool overStopButton(double x) const { return x > width() - 18; }

    CCSearchFieldCell* m_cell;
    QPointer<QObject> m_stopTarget;
    QString m_stopAction;
    QPointer<QObject> m_target;
    QPointer<QObject> m_delegate;
    bool m_stopButtonPressed = false;
};

} // namespace sw
