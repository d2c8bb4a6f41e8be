#include "views/CCRulerView.h"

#include "platform/Strings.h"
#include "platform/picture/Image.h"
#include "platform/ui/ActionRouter.h"
#include "views/CCRulerClient.h"
#include "views/CCRulerMarker.h"
#include "views/InterfaceImages.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantMap>

#include <cmath>
#include <utility>

namespace {
constexpr int kThickness = CCRulerView::kMarkerThickness + CCRulerView::kRuleThickness;
// Labelled marks stay this far apart at least.
constexpr double kMinLabelSpacing = 40;
constexpr double kMinTickSpacing = 4;
constexpr double kVerticalLabelHeight = 10;

// What a marker stands for, as its picture shows it.
QString markerTitle(const CCRulerMarker& marker)
{
    static const std::pair<const char*, const char*> titles[] = {{"tab3", "Left Tab"},
                                                                 {"tab4", "Right Tab"},
                                                                 {"tab5", "Center Tab"},
                                                                 {"tab2", "Decimal Tab"},
                                                                 {"firstLineHeadIndent", "First Line Indent"},
                                                                 {"headIndent", "Head Indent"},
                                                                 {"tailIndent", "Tail Indent"}};
    for (const auto& [image, title] : titles)
        if (marker.imageName() == QLatin1String(image))
            return swTr(title);
    return swTr("Marker");
}

// A marker as assistive technology (and the window driver) sees it: a child of
// its ruler, named after its kind, where its picture stands on the screen.
class MarkerAccessible : public QAccessibleInterface
{
public:
    explicit MarkerAccessible(CCRulerMarker* marker) : m_marker(marker) {}

    bool isValid() const override { return m_marker && m_marker->ruler(); }
    QObject* object() const override { return m_marker; }
    QWindow* window() const override { return parent() ? parent()->window() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return isValid() ? QAccessible::queryAccessibleInterface(m_marker->ruler()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return QString();
        if (kind == QAccessible::Name)
            return markerTitle(*m_marker);
        if (kind == QAccessible::Value)
            return QString::number(m_marker->markerLocation(), 'f', 2);
        return QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        const CCRulerView* ruler = m_marker->ruler();
        const QRect local = ruler->imageRectForMarker(*m_marker).toAlignedRect();
        return QRect(ruler->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::Indicator; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !isValid() || !m_marker->ruler()->isVisible();
        state.movable = isValid() && m_marker->isMovable();
        return state;
    }

private:
    QPointer<CCRulerMarker> m_marker;
};

// The ruler offers its markers, in ruler order, as its children.
class RulerAccessible : public QAccessibleWidget
{
public:
    explicit RulerAccessible(CCRulerView* ruler) : QAccessibleWidget(ruler, QAccessible::Pane) {}

    int childCount() const override { return int(ruler()->markers().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<CCRulerMarker*>& markers = ruler()->markers();
        return index >= 0 && index < markers.size() ? QAccessible::queryAccessibleInterface(markers[index])
                                                    : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child ? int(ruler()->markers().indexOf(qobject_cast<CCRulerMarker*>(child->object()))) : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        CCRulerMarker* marker = ruler()->markerAtMousePosition(ruler()->mapFromGlobal(QPoint(x, y)));
        return marker ? QAccessible::queryAccessibleInterface(marker) : nullptr;
    }

private:
    CCRulerView* ruler() const { return static_cast<CCRulerView*>(widget()); }
};

QAccessibleInterface* accessibleRulerParts(const QString& className, QObject* object)
{
    if (className == QLatin1String("CCRulerView"))
        if (auto* ruler = qobject_cast<CCRulerView*>(object))
            return new RulerAccessible(ruler);
    if (className == QLatin1String("CCRulerMarker"))
        if (auto* marker = qobject_cast<CCRulerMarker*>(object))
            return new MarkerAccessible(marker);
    return nullptr;
}

// Tells assistive technology that a marker came or goes.
void announceMarker(CCRulerMarker* marker, QAccessible::Event change)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(marker, change);
    QAccessible::updateAccessibility(&event);
}
} // namespace

CCRulerView::CCRulerView(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), m_orientation(orientation)
{
    static const bool accessible = (QAccessible::installFactory(accessibleRulerParts), true);
    (void)accessible;
    setAccessibleName(swTr(orientation == Qt::Horizontal ? "Horizontal Ruler" : "Vertical Ruler"));
    if (orientation == Qt::Horizontal)
        setFixedHeight(kThickness);
    else
        setFixedWidth(kThickness);
    setAutoFillBackground(false);
}

CCRulerView::~CCRulerView() = default;

QSize CCRulerView::sizeHint() const
{
    return m_orientation == Qt::Horizontal ? QSize(200, kThickness) : QSize(kThickness, 200);
}

void CCRulerView::setClient(CCRulerClient* client)
{
    m_client = client;
    update();
}

QMenu* CCRulerView::makeTabStopMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    const char* const titles[] = {"Left Tab", "Right Tab", "Center Tab", "Decimal Tab"};
    for (int type = 0; type < 4; ++type)
        menu->addAction(sw::ActionRouter::makeAction(swTr(titles[type]),
                                                     QStringLiteral("changeRulerFromMenu:"), type, menu));
    return menu;
}

void CCRulerView::setContextMenu(QMenu* menu)
{
    m_popupMenu = menu;
}

QMenu* CCRulerView::contextMenu() const
{
    return m_popupMenu;
}

double CCRulerView::pointsPerUnit(const QString& unitName)
{
    if (unitName == QLatin1String("Millimeters"))
        return 72 / 25.4;
    if (unitName == QLatin1String("Centimeters"))
        return 28.35;
    if (unitName == QLatin1String("Inches"))
        return 72;
    if (unitName == QLatin1String("Points"))
        return 1;
    return 0;
}

QString CCRulerView::unitNameForMeasurementUnits(int measurementUnits)
{
    switch (measurementUnits) {
    // The preference's lengths are millimetres: the ruler counts in them too.
    case 0:
        return QStringLiteral("Millimeters");
    case 1:
        return QStringLiteral("Inches");
    case 2:
        return QStringLiteral("Points");
    default:
        return QString();
    }
}

bool CCRulerView::setMeasurementUnits(const QString& unitName)
{
    if (pointsPerUnit(unitName) <= 0)
        return false;
    m_units = unitName;
    update();
    return true;
}

QString CCRulerView::imageForTab(int type)
{
    switch (type) {
    case 0:
        return QStringLiteral("tab3");
    case 1:
        return QStringLiteral("tab4");
    case 2:
        return QStringLiteral("tab5");
    case 3:
        return QStringLiteral("tab2");
    default:
        return QString();
    }
}

CCRulerMarker* CCRulerView::addMarkerWithTab(int type, double location)
{
    auto* marker = new CCRulerMarker(this, location, imageForTab(type), QPointF(5, 0));
    setTextTab(type, marker);
    addMarker(marker);
    return marker;
}

void CCRulerView::setTextTab(int type, CCRulerMarker* marker)
{
    if (marker)
        marker->setRepresentedObject(type);
}

void CCRulerView::addMarker(CCRulerMarker* marker)
{
    if (!marker || m_markers.contains(marker))
        return;
    marker->setParent(this);
    m_markers.append(marker);
    announceMarker(marker, QAccessible::ObjectCreated);
    update();
}

void CCRulerView::removeMarker(CCRulerMarker* marker)
{
    if (!m_markers.removeOne(marker))
        return;
    if (m_dragged == marker)
        m_dragged = nullptr;
    announceMarker(marker, QAccessible::ObjectDestroyed);
    marker->deleteLater();
    update();
}

void CCRulerView::setMarkers(const QList<CCRulerMarker*>& markers)
{
    const QList<CCRulerMarker*> old = m_markers;
    m_markers.clear();
    m_dragged = nullptr;
    for (CCRulerMarker* marker : old)
        if (!markers.contains(marker)) {
            announceMarker(marker, QAccessible::ObjectDestroyed);
            marker->deleteLater();
        }
    for (CCRulerMarker* marker : markers)
        addMarker(marker);
    update();
}

double CCRulerView::positionForLocation(double location) const
{
    if (!m_client)
        return location;
    return m_client->rulerZeroPosition(*this) + location * m_client->rulerScale(*this);
}

double CCRulerView::locationForPosition(double position) const
{
    if (!m_client)
        return position;
    const double scale = m_client->rulerScale(*this);
    return scale > 0 ? (position - m_client->rulerZeroPosition(*this)) / scale : 0;
}

double CCRulerView::along(const QPointF& point) const
{
    return m_orientation == Qt::Horizontal ? point.x() : point.y();
}

const CCRulerView::MarkerPicture& CCRulerView::markerPicture(const QString& name) const
{
    const qreal ratio = devicePixelRatioF();
    auto found = m_pictures.find(name);
    if (found == m_pictures.end() || found->ratio != ratio) {
        MarkerPicture picture;
        picture.ratio = ratio;
        if (const auto image = sw::InterfaceImages::named(name)) {
            picture.size = image->size();
            picture.pixmap = QPixmap::fromImage(
                image->rasterized((picture.size * ratio).toSize().expandedTo(QSize(1, 1))));
            picture.pixmap.setDevicePixelRatio(ratio);
        }
        found = m_pictures.insert(name, picture);
    }
    return *found;
}

QRectF CCRulerView::imageRectForMarker(const CCRulerMarker& marker) const
{
    const QSizeF size = markerPicture(marker.imageName()).size;
    if (size.isEmpty())
        return QRectF();
    const double at = positionForLocation(marker.markerLocation()) - marker.imageOrigin().x();
    if (m_orientation == Qt::Horizontal)
        return QRectF(at, kThickness - size.height() + marker.imageOrigin().y(), size.width(), size.height());
    return QRectF(kThickness - size.width() + marker.imageOrigin().y(), at, size.width(), size.height());
}

CCRulerMarker* CCRulerView::markerAtMousePosition(const QPointF& point) const
{
    for (CCRulerMarker* marker : m_markers)
        if (imageRectForMarker(*marker).contains(point))
            return marker;
    return nullptr;
}

bool CCRulerView::tryHandleMouseUpAtPoint(const QPointF& point, const QWidget* fromView) const
{
    const QPointF local = fromView && fromView != this ? mapFromGlobal(fromView->mapToGlobal(point)) : point;
    return QRectF(rect()).contains(local);
}

void CCRulerView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect dirty = event->rect();
    painter.fillRect(dirty, palette().color(QPalette::Window));
    drawMarks(painter, dirty);
    QList<const CCRulerMarker*> shown(m_markers.cbegin(), m_markers.cend());
    if (m_adding && !m_draggedOff)
        shown.append(m_dragged);
    for (const CCRulerMarker* marker : std::as_const(shown)) {
        const QRectF target = imageRectForMarker(*marker);
        if (target.isEmpty() || !target.intersects(dirty))
            continue;
        painter.drawPixmap(target.topLeft(), markerPicture(marker->imageName()).pixmap);
    }
}

void CCRulerView::drawMarks(QPainter& painter, const QRect& dirty)
{
    const bool horizontal = m_orientation == Qt::Horizontal;
    const double length = horizontal ? width() : height();
    const QColor ink = palette().color(QPalette::WindowText);
    painter.setPen(QPen(ink, 0));
    // The baseline between markers and marks.
    if (horizontal)
        painter.drawLine(QPointF(dirty.left(), height() - 0.5), QPointF(dirty.right() + 1, height() - 0.5));
    else
        painter.drawLine(QPointF(width() - 0.5, dirty.top()), QPointF(width() - 0.5, dirty.bottom() + 1));

    const double scale = m_client ? m_client->rulerScale(*this) : 1.0;
    const double unitPixels = pointsPerUnit(m_units) * scale;
    if (!(unitPixels > 0) || !std::isfinite(unitPixels))
        return;
    // Units between labels: 1, 2, 5, 10, 20, 50 ... whichever first leaves room for the label.
    double labelUnits = 1;
    for (int i = 0; labelUnits * unitPixels < kMinLabelSpacing && i < 30; ++i)
        labelUnits *= (i % 3 == 1) ? 2.5 : 2;
    // Ticks between labels: eighths of an inch, tenths otherwise, thinned while they crowd.
    const int divisionsWanted = m_units == QLatin1String("Inches") ? 8 : 10;
    int divisions = divisionsWanted;
    while (divisions > 1 && labelUnits * unitPixels / divisions < kMinTickSpacing)
        divisions = divisions % 2 == 0 ? divisions / 2 : 1;
    const double labelPixels = labelUnits * unitPixels;
    const double tickPixels = labelPixels / divisions;

    const double zero = positionForLocation(0);
    const double from = std::max(0.0, double(horizontal ? dirty.left() : dirty.top()) - kMinLabelSpacing);
    const double to = std::min(length, double(horizontal ? dirty.right() : dirty.bottom()) + 1);
    const qint64 first = qint64(std::floor((from - zero) / tickPixels));
    const qint64 last = qint64(std::ceil((to - zero) / tickPixels));
    if (last - first > 100000)
        return;
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const double base = horizontal ? height() : width();
    for (qint64 i = first; i <= last; ++i) {
        const double at = std::round(zero + double(i) * tickPixels) + 0.5;
        const bool labelled = i % divisions == 0;
        const bool half = !labelled && divisions % 2 == 0 && i % (divisions / 2) == 0;
        const double tick = labelled ? kRuleThickness : half ? kRuleThickness * 0.5 : kRuleThickness * 0.25;
        if (horizontal)
            painter.drawLine(QPointF(at, base - tick), QPointF(at, base));
        else
            painter.drawLine(QPointF(base - tick, at), QPointF(base, at));
        if (!labelled)
            continue;
        const double value = double(i / divisions) * labelUnits;
        const QString label = QString::number(value, 'g', 6);
        // A label cut at an end of the ruler reads as another number ("-20" as "20"): only whole ones show.
        const double labelWidth = metrics.horizontalAdvance(label);
        if (horizontal) {
            if (at + 2 >= 0 && at + 2 + labelWidth <= length)
                painter.drawText(QPointF(at + 2, base - kRuleThickness * 0.5 + 1), label);
        } else if (at + 1 >= 0 && at + 1 + kVerticalLabelHeight <= length && labelWidth <= base - 2) {
            painter.drawText(QRectF(0, at + 1, base - 2, kVerticalLabelHeight), Qt::AlignRight | Qt::AlignTop,
                             label);
        }
    }
}

void CCRulerView::mousePressEvent(QMouseEvent* event)
{
    // A control-click opens the context menu, as a right click does.
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier)) {
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, event->position().toPoint(),
                                    event->globalPosition().toPoint(), event->modifiers());
        contextMenuEvent(&menuEvent);
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    CCRulerMarker* marker = markerAtMousePosition(event->position());
    if (!marker) {
        // Away from the markers the client may add one, which then follows this press.
        m_pressed = true;
        if (m_client)
            m_client->rulerHandleMouseDown(*this, event->position());
        m_pressed = false;
        return;
    }
    if (!marker->isMovable() || (m_client && !m_client->rulerShouldMoveMarker(*this, *marker)))
        return;
    m_dragged = marker;
    m_dragStartLocation = marker->markerLocation();
    m_draggedOff = false;
}

bool CCRulerView::trackMarker(CCRulerMarker* marker)
{
    if (!marker || marker->ruler() != this || !m_pressed || m_dragged) {
        if (marker && !m_markers.contains(marker))
            marker->deleteLater();
        return false;
    }
    m_dragged = marker;
    m_adding = true;
    m_dragStartLocation = marker->markerLocation();
    m_draggedOff = false;
    update();
    return true;
}

void CCRulerView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragged)
        return QWidget::mouseMoveEvent(event);
    const QPointF point = event->position();
    m_draggedOff = !tryHandleMouseUpAtPoint(point, this) && (m_adding || m_dragged->isRemovable());
    if (!m_draggedOff) {
        double location = locationForPosition(along(point));
        if (m_client)
            location = m_client->rulerWillMoveMarker(*this, *m_dragged, location);
        m_dragged->setMarkerLocation(location);
    }
    update();
}

void CCRulerView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragged || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    CCRulerMarker* marker = m_dragged;
    m_dragged = nullptr;
    if (std::exchange(m_adding, false)) {
        if (tryHandleMouseUpAtPoint(event->position(), this)) {
            addMarker(marker);
            if (m_client)
                m_client->rulerDidAddMarker(*this, *marker);
        } else {
            marker->deleteLater();
        }
        update();
        return;
    }
    const bool off = !tryHandleMouseUpAtPoint(event->position(), this) && marker->isRemovable();
    if (off) {
        if (!m_client || m_client->rulerShouldRemoveMarker(*this, *marker)) {
            m_markers.removeOne(marker);
            announceMarker(marker, QAccessible::ObjectDestroyed);
            if (m_client)
                m_client->rulerDidRemoveMarker(*this, *marker);
            marker->deleteLater();
            update();
            return;
        }
        // Refused: the marker goes back where it was.
        marker->setMarkerLocation(m_dragStartLocation);
        update();
        return;
    }
    if (marker->markerLocation() != m_dragStartLocation && m_client)
        m_client->rulerDidMoveMarker(*this, *marker);
    update();
}

QMenu* CCRulerView::prepareContextMenu(const QPointF& point)
{
    if (!m_popupMenu)
        return nullptr;
    // Each menu carries its own marker: one chosen earlier is on the ruler now.
    if (m_pendingMarker && !m_markers.contains(m_pendingMarker))
        m_pendingMarker->deleteLater();
    m_pendingMarker =
        new CCRulerMarker(this, locationForPosition(along(point)), imageForTab(0), QPointF(0, 0));
    const QVariantMap info{
        {QStringLiteral("NSRulerView"), QVariant::fromValue<QObject*>(this)},
        {QStringLiteral("NSRulerMarker"), QVariant::fromValue<QObject*>(m_pendingMarker.data())},
        {QStringLiteral("FTAddNewMarker"), true}};
    const auto actions = m_popupMenu->actions();
    for (QAction* action : actions)
        sw::ActionRouter::setRepresentedObject(action, info);
    return m_popupMenu;
}

CCRulerMarker* CCRulerView::pendingMarker() const
{
    return m_pendingMarker;
}

void CCRulerView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = prepareContextMenu(event->pos());
    if (!menu)
        return QWidget::contextMenuEvent(event);
    // The menu opens just under the baseline at the click.
    const QPoint under = m_orientation == Qt::Horizontal
                             ? QPoint(event->pos().x(), int(baselineLocation()) + 5)
                             : QPoint(int(baselineLocation()) + 5, event->pos().y());
    menu->exec(mapToGlobal(under));
    event->accept();
}
