#include "views/CCRulerMarker.h"

#include "views/CCRulerView.h"

CCRulerMarker::CCRulerMarker(CCRulerView* ruler, double location, const QString& imageName,
                             const QPointF& imageOrigin)
    : QObject(ruler), m_ruler(ruler), m_location(location), m_imageName(imageName), m_imageOrigin(imageOrigin)
{
}
