#include "canvas/CCDDocView.h"

#include "canvas/CanvasRulerHost.h"
#include "document/CCDDocument.h"
#include "foundation/CDDDrawer.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "kernel/view/CFTCDView.h"
#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"
#include "platform/picture/PictureWork.h"
#include "platform/text/FontManager.h"
#include "platform/ui/ActionRouter.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QtDebug>

#include <algorithm>
#include <cmath>

namespace {

const QString kImageHasLoaded = QStringLiteral("ImageHasLoadedFromInternet");

// An integer plus one half: a pixel centre, where one-pixel lines are sharp.
double pixelCentre(double value)
{
    return std::floor(value + 0.5) + 0.5;
}

// The leading integer of a title ("110%" gives 110), 0 without one.
int intValue(const QString& title)
{
    const QString text = title.trimmed();
    int end = 0;
    if (end < text.size() && (text[end] == QLatin1Char('-') || text[end] == QLatin1Char('+')))
        ++end;
    while (end < text.size() && text[end].isDigit())
        ++end;
    return text.left(end).toInt();
}

// The canvas never grows past what a widget may be; a component millions of
// points away then lies beyond its edge while the element stays reachable.
constexpr double kMaxFrame = QWIDGETSIZE_MAX / 2;

} // namespace

// ---- creation and binding

CCDDocView::CCDDocView(QWidget* parent) : QWidget(parent), m_editor(std::make_unique<ElementEditor>(*this))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // How assistive tools (and the tests that drive the real binary) find the canvas.
    setAccessibleName(QStringLiteral("Design Canvas"));
    setAcceptDrops(true);
    setMouseTracking(true);
    m_selectColor = CDDDrawer::knobColor();
    m_selectColor.setAlphaF(0.2f);
    sw::NotificationCenter::defaultCenter().addObserver(
        this, kImageHasLoaded, nullptr,
        [this](const sw::Notification& note) { updateImage(note.objectValue.toString()); });
    // A picture from outside decided, or drawn at a new size, beside the window.
    sw::NotificationCenter::defaultCenter().addObserver(
        this, QString::fromLatin1(sw::PictureWork::kPictureArrived), nullptr,
        [this](const sw::Notification&) {
            // The other side's drawing, shown over the background being edited, is made again.
            if (m_ftView && m_ftView->mEditBackgroundMode && !_cacheDesignView.isNull())
                cacheDesignView(m_ftView->mSide);
            update();
        });
    m_superview = parent;
    if (parent)
        parent->installEventFilter(this);
}

CCDDocView::~CCDDocView()
{
    sw::NotificationCenter::defaultCenter().removeObserver(this);
    // Undo steps call the canvas's primitives: none may outlive it.
    if (sw::UndoManager* undo = undoManager())
        undo->removeAllActionsWithTarget(this);
    releaseKernelView(m_Document != nullptr);
}

void CCDDocView::setDocument(CCDDocument* document)
{
    if (!document) {
        qWarning("m_Document is nil");
        return;
    }
    if (m_Document)
        disconnect(m_Document, nullptr, this, nullptr);
    releaseKernelView(m_Document != nullptr);
    m_Document = document;
    m_editor->setDocument(document);
    connect(document, &CCDDocument::listReplaced, this, &CCDDocView::followReplacedList);
    connect(document, &CCDDocument::updateDocView, this, qOverload<>(&QWidget::update));
    connect(document, &CCDDocument::invalidateObject, this,
            [this](CFTComponent* component) { invalidateObject(component); });
    // The list goes with the document: the kernel view must not outlive it.
    connect(document, &QObject::destroyed, this, [this] { releaseKernelView(false); });
    setupView();
    sw::NotificationCenter::defaultCenter().post(kPageCountChangedNotification, document);
}

void CCDDocView::followReplacedList()
{
    // A reverted file brings a new list: the kernel view follows it, with nothing selected. The
    // window keeps its zoom and place; only a fit mode fits the new element again.
    const double zoom = m_zoom;
    QScrollArea* area = scrollArea();
    const QPoint place =
        area ? QPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value()) : QPoint();
    releaseKernelView(false);
    setupView();
    if (_fitSizeMode != -1)
        adobtZoomToDocumentSize(_fitSizeMode);
    else
        setScale(zoom);
    if (area) {
        area->horizontalScrollBar()->setValue(place.x());
        area->verticalScrollBar()->setValue(place.y());
    }
    selectionChanged();
}

CCDDocument* CCDDocView::document() const
{
    return m_Document;
}

CFTCDDocument* CCDDocView::ftDocument() const
{
    return m_Document ? m_Document->ftDocument() : nullptr;
}

CFTCDDocumentController* CCDDocView::ftDocumentController() const
{
    return m_Document ? m_Document->ftDocumentController() : nullptr;
}

void CCDDocView::setupRulerView()
{
    if (CanvasRulerHost* host = rulerHost())
        host->setVerticalRulerClient(this);
}

CFTComponent* CCDDocView::getDefComponent() const
{
    CFTACoreDoc* element = m_ftView ? m_ftView->currentElement() : nullptr;
    return element ? element->getDefaultBox() : nullptr;
}

void CCDDocView::releaseKernelView(bool componentsAlive)
{
    if (m_ftView && componentsAlive) {
        m_ftView->endEditText(nullptr);
        if (_pObjectEnteredIn)
            _pObjectEnteredIn->MarkAsDropDestination(false);
        if (m_ftView->mEditBackgroundMode)
            m_ftView->setEditBackgroundMode(false);
    }
    _pObjectEnteredIn = nullptr;
    _cacheDesignView = QImage();
    // Editors of components that are gone are gone with them.
    m_editors.clear();
    makeFirstResponder(nullptr);
    m_editor->setView(nullptr);
    m_ftView.reset();
}

// ---- the superview

bool CCDDocView::event(QEvent* event)
{
    // Whatever changes selection, geometry, zoom or tool repaints: the cursor rectangles follow.
    if (event->type() == QEvent::Paint)
        m_cursorRectsValid = false;
    if (event->type() == QEvent::ParentChange) {
        if (m_superview)
            m_superview->removeEventFilter(this);
        m_superview = parentWidget();
        if (m_superview)
            m_superview->installEventFilter(this);
    }
    return QWidget::event(event);
}

bool CCDDocView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_superview && event->type() == QEvent::Resize)
        resizeWithOldSuperviewSize(static_cast<QResizeEvent*>(event)->oldSize());
    return QWidget::eventFilter(watched, event);
}

QSizeF CCDDocView::superviewSize() const
{
    return m_superview ? QSizeF(m_superview->size()) : QSizeF(size());
}

QScrollArea* CCDDocView::scrollArea() const
{
    return m_superview ? qobject_cast<QScrollArea*>(m_superview->parentWidget()) : nullptr;
}

CanvasRulerHost* CCDDocView::rulerHost() const
{
    return dynamic_cast<CanvasRulerHost*>(scrollArea());
}

// ---- geometry

QTransform CCDDocView::pointToWidget() const
{
    return QTransform(m_zoom, 0, 0, m_zoom, m_DocOriginX, m_DocOriginY);
}

void CCDDocView::setupView()
{
    CFTCDDocumentController* controller = ftDocumentController();
    if (!controller)
        return;
    m_ftView = std::make_unique<CFTCDView>(controller);
    m_ftView->remakePicturesLater();
    m_editor->setView(m_ftView.get());
    m_zoom = resolution() / 72.0;
    m_ftView->mZoom = m_zoom;
    m_DocOriginX = m_DocOriginY = 0;
    if (const CFTCDDocument* element = ftDocument()) {
        const QSizeF bounds = size();
        if (bounds.width() > element->getDocumentSizeX())
            m_DocOriginX = (bounds.width() - element->getDocumentSizeX()) * 0.5;
        if (bounds.height() > element->getDocumentSizeY())
            m_DocOriginY = (bounds.height() - element->getDocumentSizeY()) * 0.5;
    }
    const QSizeF visible = superviewSize();
    setFrameSize(visible.width(), visible.height());
    update();
    adobtPositionToViewSize(visible);
    adobtSizeToDocumentSize(visible);
}

void CCDDocView::resizeWithOldSuperviewSize(const QSizeF&)
{
    refreshGeometry();
    if (_fitSizeMode != -1)
        adobtZoomToDocumentSize(_fitSizeMode);
}

void CCDDocView::refreshGeometry()
{
    const QSizeF visible = superviewSize();
    adobtPositionToViewSize(visible);
    adobtSizeToDocumentSize(visible);
}

void CCDDocView::adobtPositionToViewSize(const QSizeF& visible)
{
    const CFTCDDocument* element = ftDocument();
    if (!element)
        return;
    const double s = convertToPoint(1.0);
    const QSizeF d(element->getDocumentSizeX() * s, element->getDocumentSizeY() * s);
    const double x =
        visible.width() > d.width() + kMargin * s ? (visible.width() - d.width()) * 0.5 : kMargin;
    const double y =
        visible.height() > d.height() + kMargin * s ? (visible.height() - d.height()) * 0.5 : kMargin;
    m_DocOriginX = m_currOriginX = pixelCentre(x);
    m_DocOriginY = m_currOriginY = pixelCentre(y);
    emit viewTransformChanged();
}

void CCDDocView::adobtSizeToDocumentSize(const QSizeF& visible)
{
    const CFTCDDocument* element = ftDocument();
    if (!element || !m_ftView)
        return;
    const double s = convertToPoint(1.0);
    const QSizeF d(element->getDocumentSizeX() * s, element->getDocumentSizeY() * s);
    double needW = d.width() + kMargin;
    double needH = d.height() + kMargin;

    double left = 0, top = 0, right = 0, bottom = 0;
    m_ftView->GetObjectsBound(&left, &top, &right, &bottom);
    // An empty side answers an inverted box: only the origin then counts.
    if (!(left <= right) || !(top <= bottom))
        left = top = right = bottom = 0;
    // Components far away are reached only as far as the canvas can grow.
    const double reach = kMaxFrame / (2 * s);
    const double x0 = std::clamp(std::min(left, 0.0), -reach, 0.0);
    const double y0 = std::clamp(std::min(top, 0.0), -reach, 0.0);
    const double x1 = std::clamp(std::max(right, 0.0), 0.0, reach);
    const double y1 = std::clamp(std::max(bottom, 0.0), 0.0, reach);
    // In widget pixels, relative to the element's origin.
    const double leftEdge = x0 * s - kMargin;
    const double topEdge = y0 * s - kMargin;
    needW = std::max(needW, std::max(needW, (x1 - x0) * s + kSlack + leftEdge) - leftEdge);
    needH = std::max(needH, std::max(needH, (y1 - y0) * s + kSlack + topEdge) - topEdge);

    double frameW = visible.width();
    if (visible.width() < (m_currOriginX - kSlack) + needW)
        frameW = m_currOriginX + needW;
    double frameH = visible.height();
    if (visible.height() < (m_currOriginY - kSlack) + needH)
        frameH = m_currOriginY + needH;

    const bool outLeft = x0 < -(m_currOriginX / s);
    const bool outTop = y0 < -(m_currOriginY / s);
    // The fitted origin is on a pixel centre already: snapping it again would move it a pixel.
    m_DocOriginX = outLeft ? pixelCentre(s * -x0 + kMargin) : m_currOriginX;
    m_DocOriginY = outTop ? pixelCentre(s * -y0 + kMargin) : m_currOriginY;
    setFrameSize(frameW, frameH);

    if (outLeft || outTop) {
        if (QScrollArea* area = scrollArea()) {
            const QPoint corner = mapFrom(area, QPoint(1, 1));
            area->horizontalScrollBar()->setValue(corner.x());
            area->verticalScrollBar()->setValue(corner.y());
        }
    }
    if (CanvasRulerHost* host = rulerHost())
        host->setHorizontalRulerOriginOffset(m_DocOriginX / s);
    emit viewTransformChanged();
}

void CCDDocView::setFrameSize(double width, double height)
{
    resize(int(std::ceil(std::min(width, kMaxFrame))), int(std::ceil(std::min(height, kMaxFrame))));
}

void CCDDocView::adobtZoomToDocumentSize(int mode)
{
    const CFTCDDocument* element = ftDocument();
    if (!element)
        return;
    _fitSizeMode = mode;
    const double w = element->getDocumentSizeX() + kSlack;
    const double h = element->getDocumentSizeY() + kSlack;
    const QSizeF content = superviewSize();
    if (content.isEmpty() || !(w > 0) || !(h > 0))
        return;
    const bool byWidth = mode == 1 || (mode != 2 && w / h > content.width() / content.height());
    const double f = byWidth ? content.width() / w : content.height() / h;
    const double percent = f > kFitMaximum   ? kFitMaximum * 100
                           : f < kFitMinimum ? kFitMinimum * 100
                                             : f * 100;
    setZoomByValue(percent);
}

void CCDDocView::setSizeAccordingToRect(const QRectF& target, const std::vector<CFTComponent*>& components,
                                        const QRectF& group)
{
    if (!m_ftView || !(group.width() > 0) || !(group.height() > 0) || !(target.height() > 0))
        return;
    QRectF fitted = target;
    if (group.width() / group.height() > target.width() / target.height()) {
        fitted.setHeight(target.width() * group.height() / group.width());
        fitted.moveTop(target.y() + (target.height() - fitted.height()) * 0.5);
    } else {
        fitted.setWidth(target.height() * group.width() / group.height());
        fitted.moveLeft(target.x() + (target.width() - fitted.width()) * 0.5);
    }
    for (CFTComponent* component : components) {
        component->Move(fitted.x() - group.x(), fitted.y() - group.y(), m_ftView.get());
        double left = 0, top = 0, right = 0, bottom = 0;
        component->GetDrawRect(&left, &top, &right, &bottom, false, false);
        component->SetGroupKXY((right - left) / group.width(), (bottom - top) / group.height());
        component->SetGroupCenterKXY(((left + right) * 0.5 - fitted.x()) / group.width(),
                                     ((top + bottom) * 0.5 - fitted.y()) / group.height());
    }
    for (CFTComponent* component : components)
        component->ResizeWithGroupSize(group.x(), group.y(), group.width(), group.height(), fitted.x(),
                                       fitted.y(), fitted.width(), fitted.height(), false, false);
}

// ---- zoom

void CCDDocView::setScale(double zoom)
{
    m_zoom = zoom;
    if (m_ftView)
        m_ftView->mZoom = zoom;
    refreshGeometry();
    update();
}

void CCDDocView::setZoomByValue(double percent)
{
    if (!std::isfinite(percent) || !(percent > 0) || !ftDocument())
        return;
    setScale(percent / 100.0);
}

void CCDDocView::zoomIn(QObject*)
{
    // The limits only disable the menu items: a step from elsewhere is never refused.
    if (!ftDocument())
        return;
    _fitSizeMode = -1;
    setScale(m_zoom * 1.4142135);
}

void CCDDocView::zoomOut(QObject*)
{
    if (!ftDocument())
        return;
    _fitSizeMode = -1;
    setScale(m_zoom * 0.70710677);
}

void CCDDocView::setZoom100(QObject*)
{
    _fitSizeMode = -1;
    setZoomByValue(100);
}

void CCDDocView::setZoom(QObject* sender)
{
    QString title;
    int tag = 0;
    if (auto* item = qobject_cast<QAction*>(sender)) {
        title = item->text();
        tag = sw::ActionRouter::tag(item);
    } else if (auto* popUp = qobject_cast<QComboBox*>(sender)) {
        title = popUp->currentText();
        tag = popUp->currentData().toInt();
    } else {
        return;
    }
    if (tag != 0) {
        toggleFit(tag);
        return;
    }
    _fitSizeMode = -1;
    const int n = std::max(intValue(title), 20);
    setZoomByValue(std::abs(n - 100) < 20 ? 100 : n);
}

void CCDDocView::zoomFit(QObject* sender)
{
    auto* item = qobject_cast<QAction*>(sender);
    toggleFit(item ? sw::ActionRouter::tag(item) : 0);
}

void CCDDocView::toggleFit(int tag)
{
    const int mode = tag == 1 || tag == 2 ? tag : 0;
    _fitSizeMode = _fitSizeMode == mode ? -1 : mode;
    if (_fitSizeMode != -1)
        adobtZoomToDocumentSize(_fitSizeMode);
}

// ---- refresh entry points

void CCDDocView::invalidateObject(const CFTComponent* component)
{
    if (component && m_ftView) {
        const QRectF rect = component->GetNSDrawRect(m_ftView->isSelected(component), 4.5 / m_ftView->zoom());
        const QTransform transform = pointToWidget();
        update(transform.mapRect(rect).toAlignedRect().adjusted(-1, -1, 1, 1));
        update(transform.mapRect(prevCompDrawRect).toAlignedRect().adjusted(-1, -1, 1, 1));
        prevCompDrawRect = rect;
    }
    update();
}

void CCDDocView::selectionChanged()
{
    sw::NotificationCenter::defaultCenter().post(QStringLiteral("Change Selection Notification"), this);
    if (!m_ftView || m_ftView->mSelection.empty())
        return;
    const compType type = m_ftView->getTypeOfSelComponents();
    if (type != kCompText && type != kCompLinkedText && type != kCompSmartField)
        return;
    const CFTComponent* first = m_ftView->mSelection.front();
    const bool several = m_ftView->mSelection.size() > 1;
    sw::FontManager& fonts = sw::FontManager::sharedFontManager();
    bool mixed = false;
    if (const auto attributes = first->GetFontAttr(&mixed))
        fonts.setSelectedAttributes(*attributes, several || mixed);
    mixed = false;
    if (const auto font = first->GetFont(&mixed))
        fonts.setSelectedFont(*font, several || mixed);
}

void CCDDocView::updateImage(const QString& url)
{
    if (!m_ftView)
        return;
    std::vector<CFTComponent*> withAddress;
    for (CFTComponent* component : m_ftView->GetCurrentComponents()) {
        const QUrl address = component->getURL();
        if (address.isEmpty())
            continue;
        withAddress.push_back(component);
        if (address.toString() == url)
            invalidateObject(component);
    }
    for (std::size_t i = 0; i < withAddress.size(); ++i)
        selectionChanged();
}

// ---- layer and tool state

bool CCDDocView::editBackgroundMode() const
{
    return m_ftView && m_ftView->mEditBackgroundMode;
}

void CCDDocView::setEditBackgroundMode(bool on)
{
    if (!m_ftView)
        return;
    selectMode(nullptr);
    m_ftView->setEditBackgroundMode(on);
    m_ftView->endEditText(nullptr);
    if (on)
        cacheDesignView(m_ftView->mSide);
    else
        _cacheDesignView = QImage();
    if (CFTCDDocument* element = ftDocument())
        element->rearrangeInnerHolePath();
    adobtSizeToDocumentSize(superviewSize());
    update();
    selectionChanged();
}

void CCDDocView::selectMode(QObject*)
{
    if (!m_ftView)
        return;
    if (m_ftView->mToolMode == kToolNone)
        invalidateBackground();
    m_ftView->mToolMode = kToolSelect;
    unsetCursor();
    m_bText = m_bField = m_bSep = m_bTextExt = false;
}
