/*
 * Keeps a wrap outline and its flattened form in step: each method that changes the path rebuilds
 * the polygons. transformPath works on the stored path, so calling it twice mirrors, grows and
 * turns the outline twice.
 */
#include "foundation/CDDWrappingPath.h"

#include <QTransform>

CDDWrappingPath::CDDWrappingPath(const QPainterPath& source, textWrap type, double insetValue,
                                 double angleValue, bool flipX, bool flipY)
    : path(source), wrapType(type), inset(insetValue), angle(angleValue)
{
    transformPath(flipX, flipY);
}

void CDDWrappingPath::setPath(const QPainterPath& newPath)
{
    path = newPath;
    flattened = FlattenedOutline(path);
}

void CDDWrappingPath::attachPath(const CDDWrappingPath* other)
{
    if (!other)
        return;
    path.addPath(other->path);
    flattened = FlattenedOutline(path);
}

void CDDWrappingPath::transformPath(bool flipX, bool flipY)
{
    const QRectF bounds = path.boundingRect();
    const QPointF c = bounds.center();
    const QTransform mirror(flipX ? -1 : 1, 0, 0, flipY ? -1 : 1, flipX ? 2 * bounds.x() + bounds.width() : 0,
                            flipY ? 2 * bounds.y() + bounds.height() : 0);
    // The inset counts on both sides: a width of 100 with an inset of 10 gives 1.2, so the outline
    // becomes 120 wide.
    const double sx = bounds.width() != 0 ? 2 * inset / bounds.width() + 1 : 1.0;
    const double sy = bounds.height() != 0 ? 2 * inset / bounds.height() + 1 : 1.0;
    const QTransform toCentre = QTransform::fromTranslate(-c.x(), -c.y());
    const QTransform back = QTransform::fromTranslate(c.x(), c.y());
    // Qt applies the left factor first, so the path is mirrored, moved to the origin, scaled,
    // turned and moved back.
    QTransform t = mirror * toCentre * QTransform::fromScale(sx, sy);
    if (angle != 0)
        t *= QTransform().rotateRadians(angle);
    t *= back;
    const Qt::FillRule rule = path.fillRule();
    path = t.map(path);
    path.setFillRule(rule);
    flattened = FlattenedOutline(path);
}
