/*
 * Wraps the delivery of each paint event in a PictureWait::Painting that lives until the
 * receiver's handler has returned.
 */
#include "app/Application.h"

#include "platform/ui/PictureWait.h"

namespace sw {

bool Application::notify(QObject* receiver, QEvent* event)
{
    if (event->type() != QEvent::Paint)
        return QApplication::notify(receiver, event);
    const PictureWait::Painting painting;
    return QApplication::notify(receiver, event);
}

} // namespace sw
