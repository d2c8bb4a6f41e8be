#pragma once
// A horizontal or vertical ruler painted in code along a client view: marks
// and labels in the measurement unit ("Millimeters", "Centimeters", "Inches", "Points"),
// following the client's origin, zoom and scroll; tab-stop markers with
// pictures that the user drags along the ruler or off it, the client asked at
// each step; a press away from the markers lets the client add one there (the
// edited text adds a left tab stop). A right click (or control-click) pops up
// the context menu whose items each carry {"NSRulerView", "NSRulerMarker" (a
// fresh marker at the click), "FTAddNewMarker": true}; the chosen item's
// routed action (the canvas's changeRulerFromMenu:) adds the marker.

#include <QList>
#include <QPointer>
#include <QWidget>

class CCRulerClient;
class CCRulerMarker;
class QMenu;

class CCRulerView : public QWidget
{
    Q_OBJECT
public:
    // The thickness is the marks' band plus room for the markers above them.
    static constexpr int kMarkerThickness = 12;
    static constexpr int kRuleThickness = 16;

    explicit CCRulerView(Qt::Orientation orientation, QWidget* parent = nullptr);
    ~CCRulerView() override;

    Qt::Orientation orientation() const { return m_orientation; }

    // Not owned; null: none. The ruler repaints when told (clientChanged()).
    void setClient(CCRulerClient* client);
    CCRulerClient* client() const { return m_client; }
    // The client's origin, zoom or scroll changed.
    void clientChanged() { update(); }

    // "Millimeters", "Centimeters", "Inches" or "Points"; any other name is refused (false).
    bool setMeasurementUnits(const QString& unitName);
    QString measurementUnits() const { return m_units; }
    static double pointsPerUnit(const QString& unitName); // 0 for an unknown unit
    // The unit of the preference's value (0 "Millimeters", 1 "Inches", 2 "Points"); empty for another.
    static QString unitNameForMeasurementUnits(int measurementUnits);

    // The window's tab-stop menu: "Left Tab", "Right Tab", "Center Tab",
    // "Decimal Tab" tagged 0 to 3, each sending "changeRulerFromMenu:" along the chain.
    static QMenu* makeTabStopMenu(QWidget* parent);
    // Kept, not owned; null: no context menu.
    void setContextMenu(QMenu* menu);
    QMenu* contextMenu() const;
    // The ruler never shows an accessory view.
    QWidget* accessoryView() const { return nullptr; }
    void setAccessoryView(QWidget*) {}

    // The picture of a tab type (0 left "tab3", 1 right "tab4", 2 centre "tab5", 3 decimal "tab2"); empty
    // otherwise.
    static QString imageForTab(int type);
    // A new marker of the type at the location, added to the ruler.
    CCRulerMarker* addMarkerWithTab(int type, double location);
    void setTextTab(int type, CCRulerMarker* marker);
    // Adds a marker made for this ruler (ownership stays with the ruler).
    void addMarker(CCRulerMarker* marker);
    void removeMarker(CCRulerMarker* marker);
    void setMarkers(const QList<CCRulerMarker*>& markers);
    const QList<CCRulerMarker*>& markers() const { return m_markers; }

    // Takes a new marker for this ruler (not on it yet) into the press under way: it follows the
    // pointer and, released on the ruler, is added and the client told; let go off the ruler, it
    // is discarded. Only while the left button is down on the ruler (false otherwise).
    bool trackMarker(CCRulerMarker* marker);

    // The first marker, in ruler order, whose picture contains the point (ruler pixels).
    CCRulerMarker* markerAtMousePosition(const QPointF& point) const;
    // The point, given in the view's pixels, lies within the ruler.
    bool tryHandleMouseUpAtPoint(const QPointF& point, const QWidget* fromView) const;

    // Ruler pixel along the axis of a client location, and back.
    double positionForLocation(double location) const;
    double locationForPosition(double position) const;
    // The edge the marks and markers stand on (the bottom, or the right edge of a vertical ruler).
    double baselineLocation() const { return kMarkerThickness + kRuleThickness; }
    // The picture rectangle of a marker in ruler pixels.
    QRectF imageRectForMarker(const CCRulerMarker& marker) const;

    // Sets up the context menu for a click at the ruler point: a fresh marker
    // (not on the ruler) and each item's represented object. Null without a menu.
    QMenu* prepareContextMenu(const QPointF& point);
    // The marker the last prepared menu carries.
    CCRulerMarker* pendingMarker() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    double along(const QPointF& point) const;
    void drawMarks(QPainter& painter, const QRect& dirty);
    struct MarkerPicture
    {
        QPixmap pixmap; // at the device pixel ratio it was made for
        QSizeF size;    // points; empty when there is no picture
        qreal ratio = 0;
    };
    // Marker pictures by name, made once: a ruler may carry many markers.
    const MarkerPicture& markerPicture(const QString& name) const;

    Qt::Orientation m_orientation;
    CCRulerClient* m_client = nullptr;
    QString m_units = QStringLiteral("Centimeters");
    QPointer<QMenu> m_popupMenu;
    QList<CCRulerMarker*> m_markers;
    QPointer<CCRulerMarker> m_pendingMarker;
    // Dragging a marker (one being added is not on the ruler until released there).
    CCRulerMarker* m_dragged = nullptr;
    bool m_adding = false;
    bool m_pressed = false;
    double m_dragStartLocation = 0;
    bool m_draggedOff = false;
    mutable QHash<QString, MarkerPicture> m_pictures;
};
