#pragma once
// The thumbnail grid's vertical scroll bar: tells its delegate when the user
// lets go of the knob, so that the cells scrolled into view load then.

#include <QPointer>
#include <QScrollBar>

namespace sw {

class CCCatalogScroller : public QScrollBar
{
    Q_OBJECT

public:
    explicit CCCatalogScroller(QWidget* parent = nullptr);

    // Asked for `stopTrackingScrollerKnob(QObject* scroller)` when it answers it.
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    QObject* delegate() const { return m_delegate; }

private:
    void knobReleased();

    QPointer<QObject> m_delegate;
};

} // namespace sw
