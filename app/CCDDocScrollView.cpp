#include "app/CCDDocScrollView.h"

#include "app/CCDTabButton.h"
#include "app/CCDZoomPopUp.h"
#include "canvas/CCDDocView.h"
#include "views/CCRulerClient.h"
#include "views/CCRulerView.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QBoxLayout>
#include <QScrollBar>

#include <algorithm>

namespace {
// Qt's scroll-area interface offers only the viewport and the scroll bars: the
// rulers and the link view beside the viewport must be reachable as well.
QAccessibleInterface* accessibleScrollView(const QString& className, QObject* object)
{
    if (className == QLatin1String("CCDDocScrollView") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Client);
    return nullptr;
}
} // namespace

CCDDocScrollView::CCDDocScrollView(QWidget* parent) : QScrollArea(parent)
{
    static const bool accessible = (QAccessible::installFactory(accessibleScrollView), true);
    (void)accessible;
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The keys stay with the canvas: a click on a ruler (a tab stop added while a text is
    // edited) would give them to the scroll view, and the Tab typed next would only move them back.
    setFocusPolicy(Qt::NoFocus);
    m_layerSwitch = new CCDTabButton(this);
    m_zoomContainer = new QWidget(this);
    m_zoomPopUp = new CCDZoomPopUp(m_zoomContainer);
    // The style decides how much a percentage and the arrow need.
    m_zoomContainer->setFixedWidth(std::max(int(kZoomContainerWidth), m_zoomPopUp->faceWidth()));
    auto* layout = new QHBoxLayout(m_zoomContainer);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_zoomPopUp);
    // The scroller shrinks by the switch at its left end and the zoom container at its right.
    addScrollBarWidget(m_layerSwitch, Qt::AlignLeft);
    addScrollBarWidget(m_zoomContainer, Qt::AlignRight);
    // The rulers follow the canvas's scroll position.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &CCDDocScrollView::rulersClientChanged);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &CCDDocScrollView::rulersClientChanged);
}

CCDDocScrollView::~CCDDocScrollView()
{
    // The link view belongs to the window controller, not to this view.
    if (m_linkView)
        m_linkView->setParent(nullptr);
}

void CCDDocScrollView::showLinkView(QWidget* linkView)
{
    if (!linkView || m_linkView == linkView)
        return;
    hideLinkView();
    m_linkView = linkView;
    linkView->setProperty("tag", kLinkViewTag);
    linkView->setParent(this);
    linkView->show();
    linkView->raise();
    tile();
}

void CCDDocScrollView::hideLinkView()
{
    if (!m_linkView)
        return;
    m_linkView->hide();
    m_linkView->setParent(nullptr);
    m_linkView = nullptr;
    tile();
}

QWidget* CCDDocScrollView::linkView() const
{
    return m_linkView;
}

QWidget* CCDDocScrollView::viewWithTag(int tag) const
{
    switch (tag) {
    case kLinkViewTag:
        return m_linkView;
    case CCDZoomPopUp::kViewTag:
        return m_zoomPopUp;
    case CCDTabButton::kViewTag:
        return m_layerSwitch;
    default:
        return nullptr;
    }
}

void CCDDocScrollView::setHasHorizontalRuler(bool has)
{
    m_hasHorizontalRuler = has;
    if (has)
        horizontalRulerView();
    tile();
}

void CCDDocScrollView::setHasVerticalRuler(bool has)
{
    m_hasVerticalRuler = has;
    if (has)
        verticalRulerView();
    tile();
}

CCRulerView* CCDDocScrollView::horizontalRulerView()
{
    if (!m_horizontalRuler) {
        m_horizontalRuler = new CCRulerView(Qt::Horizontal, this);
        m_horizontalRuler->hide();
    }
    return m_horizontalRuler;
}

CCRulerView* CCDDocScrollView::verticalRulerView()
{
    if (!m_verticalRuler) {
        m_verticalRuler = new CCRulerView(Qt::Vertical, this);
        m_verticalRuler->hide();
    }
    return m_verticalRuler;
}

void CCDDocScrollView::setRulersVisible(bool visible)
{
    m_rulersVisible = visible;
    tile();
}

namespace {
// A view that does not measure for rulers leaves the ruler without a client.
CCRulerClient* rulerClientOf(QWidget* view)
{
    return dynamic_cast<CCRulerClient*>(view);
}
} // namespace

void CCDDocScrollView::setRulerClient(QWidget* view)
{
    horizontalRulerView()->setClient(rulerClientOf(view));
    if (m_verticalRuler)
        m_verticalRuler->setClient(rulerClientOf(view));
}

void CCDDocScrollView::setVerticalRulerClient(CCDDocView* canvas)
{
    verticalRulerView()->setClient(rulerClientOf(canvas));
    m_verticalRuler->clientChanged();
}

void CCDDocScrollView::setHorizontalRulerOriginOffset(double points)
{
    m_horizontalOriginOffset = points;
    if (m_horizontalRuler)
        m_horizontalRuler->clientChanged();
}

void CCDDocScrollView::setRulerTextEditor(sw::TextEditor* editor)
{
    m_rulerTextEditor = editor;
    rulersClientChanged();
}

void CCDDocScrollView::rulersClientChanged()
{
    if (m_horizontalRuler)
        m_horizontalRuler->clientChanged();
    if (m_verticalRuler)
        m_verticalRuler->clientChanged();
}

void CCDDocScrollView::tile()
{
    const bool horizontal = m_rulersVisible && m_hasHorizontalRuler && m_horizontalRuler;
    const bool vertical = m_rulersVisible && m_hasVerticalRuler && m_verticalRuler;
    const int top = horizontal ? m_horizontalRuler->sizeHint().height() : 0;
    const int left = vertical ? m_verticalRuler->sizeHint().width() : 0;
    const int bottom = m_linkView ? m_linkView->sizeHint().height() : 0;
    setViewportMargins(left, top, 0, bottom);
    const QRect content = viewport()->geometry();
    if (m_linkView)
        m_linkView->setGeometry(content.x(), content.bottom() + 1, content.width(), bottom);
    if (m_horizontalRuler) {
        m_horizontalRuler->setVisible(horizontal);
        if (horizontal)
            m_horizontalRuler->setGeometry(content.x(), content.y() - top, content.width(), top);
    }
    if (m_verticalRuler) {
        m_verticalRuler->setVisible(vertical);
        if (vertical)
            m_verticalRuler->setGeometry(content.x() - left, content.y(), left, content.height());
    }
}

void CCDDocScrollView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    tile();
}
