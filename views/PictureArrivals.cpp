/*
 * Repaints a widget on each picture arrival; update() only schedules the paint, so several
 * arrivals in a row can end in a single one.
 */
#include "views/PictureArrivals.h"

#include "platform/NotificationCenter.h"
#include "platform/picture/PictureWork.h"

#include <QWidget>

namespace sw {

void updateWhenPicturesArrive(QWidget* widget)
{
    NotificationCenter::defaultCenter().addObserver(widget, QString::fromLatin1(PictureWork::kPictureArrived),
                                                    nullptr,
                                                    [widget](const Notification&) { widget->update(); });
}

} // namespace sw
