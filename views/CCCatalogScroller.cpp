/*
 * Passes the release of the scroll bar's knob on to a delegate whose method is looked up by name.
 */
#include "views/CCCatalogScroller.h"

#include <QMetaObject>

namespace sw {

CCCatalogScroller::CCCatalogScroller(QWidget* parent) : QScrollBar(Qt::Vertical, parent)
{
    setAttribute(Qt::WA_MacSmallSize);
    connect(this, &QAbstractSlider::sliderReleased, this, &CCCatalogScroller::knobReleased);
}

void CCCatalogScroller::knobReleased()
{
    // The QPointer turns null once the delegate is destroyed.
    if (!m_delegate)
        return;
    const QMetaObject* meta = m_delegate->metaObject();
    if (meta->indexOfMethod("stopTrackingScrollerKnob(QObject*)") >= 0)
        QMetaObject::invokeMethod(m_delegate, "stopTrackingScrollerKnob", Q_ARG(QObject*, this));
}

} // namespace sw
