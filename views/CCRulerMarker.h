#pragma once
// A marker on a ruler (a tab stop): its location in the client's points, its
// picture and the picture's origin (the point of the picture that sits on the
// location), and what it stands for.

#include <QObject>
#include <QPointF>
#include <QString>
#include <QVariant>

class CCRulerView;

class CCRulerMarker : public QObject
{
    Q_OBJECT
public:
    CCRulerMarker(CCRulerView* ruler, double location, const QString& imageName, const QPointF& imageOrigin);

    CCRulerView* ruler() const { return m_ruler; }
    double markerLocation() const { return m_location; }
    void setMarkerLocation(double location) { m_location = location; }
    QString imageName() const { return m_imageName; }
    void setImageName(const QString& name) { m_imageName = name; }
    QPointF imageOrigin() const { return m_imageOrigin; }
    void setImageOrigin(const QPointF& origin) { m_imageOrigin = origin; }
    QVariant representedObject() const { return m_representedObject; }
    void setRepresentedObject(const QVariant& object) { m_representedObject = object; }
    bool isMovable() const { return m_movable; }
    void setMovable(bool movable) { m_movable = movable; }
    bool isRemovable() const { return m_removable; }
    void setRemovable(bool removable) { m_removable = removable; }

private:
    CCRulerView* m_ruler;
    double m_location;
    QString m_imageName;
    QPointF m_imageOrigin;
    QVariant m_representedObject;
    bool m_movable = true;
    bool m_removable = true;
};
