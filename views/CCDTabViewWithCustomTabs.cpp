/*
 * Shows one page at a time below a row of tab buttons. The entries of m_identifiers, the pages of
 * m_stack and the ids in m_buttons share one index, so they must be added in step. Clicks and
 * calls both end in selectTabViewItemAtIndex, which sets button and page together and then emits
 * didSelectTabViewItem. placeRow positions the row and the page area, and has to run whenever the
 * view's size or the row changes.
 */
#include "views/CCDTabViewWithCustomTabs.h"

#include "views/CCDImageTabCell.h"
#include "views/InterfaceImages.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QPainter>
#include <QStackedWidget>

#include <cmath>

CCDTabViewWithCustomTabs::CCDTabViewWithCustomTabs(QWidget* parent) : QWidget(parent)
{
    m_stack = new QStackedWidget(this);
    m_customTabs = new QWidget(this);
    auto* row = new QHBoxLayout(m_customTabs);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_buttons = new QButtonGroup(this);
    m_buttons->setExclusive(true);
    // idClicked comes from clicks, not from setChecked, so the selection made here does not call
    // itself again.
    connect(m_buttons, &QButtonGroup::idClicked, this,
            [this](int index) { selectTabViewItemAtIndex(index); });
}

void CCDTabViewWithCustomTabs::addTabViewItem(const QString& identifier, const QString& label, QWidget* view)
{
    auto* button = new CCDImageTabCell(label, m_customTabs);
    m_customTabs->layout()->addWidget(button);
    // The id is the number of pages so far, so this must come before the call below appends the
    // identifier: the third page gets 2.
    m_buttons->addButton(button, int(m_identifiers.size()));
    m_customTabs->adjustSize();
    addTabViewItem(identifier, view);
}

void CCDTabViewWithCustomTabs::addTabViewItem(const QString& identifier, QWidget* view)
{
    m_identifiers.append(identifier);
    // An empty widget stands in for a null view, to keep the stack's indices level with the
    // identifiers.
    m_stack->addWidget(view ? view : new QWidget);
    placeRow();
    if (m_identifiers.size() == 1)
        selectTabViewItemAtIndex(0);
}

void CCDTabViewWithCustomTabs::setCustomTabs(QWidget* row)
{
    if (!row || row == m_customTabs)
        return;
    // The buttons made for the old row are its children and go with it; m_buttons then no longer
    // finds them.
    delete m_customTabs;
    m_customTabs = row;
    // setParent hides a widget, hence the show() below.
    row->setParent(this);
    row->adjustSize();
    row->show();
    placeRow();
}

void CCDTabViewWithCustomTabs::selectTabViewItemAtIndex(int index)
{
    if (index < 0 || index >= numberOfTabViewItems())
        return;
    // Null for a page added without a label, or after the row was replaced.
    if (QAbstractButton* button = m_buttons->button(index))
        button->setChecked(true);
    // The stack makes its first page current by itself, so comparing indices would miss that
    // selection. With a single page, each repeated selection is announced too.
    const bool changed = m_stack->currentIndex() != index || m_identifiers.size() == 1;
    m_stack->setCurrentIndex(index);
    if (changed)
        emit didSelectTabViewItem(m_identifiers.at(index));
}

bool CCDTabViewWithCustomTabs::selectTabViewItemWithIdentifier(const QString& identifier)
{
    const int index = int(m_identifiers.indexOf(identifier));
    if (index < 0)
        return false;
    selectTabViewItemAtIndex(index);
    return true;
}

int CCDTabViewWithCustomTabs::indexOfSelectedTabViewItem() const
{
    return m_stack->currentIndex();
}

QString CCDTabViewWithCustomTabs::selectedIdentifier() const
{
    // Without pages the index is -1, and value() answers an empty string.
    return m_identifiers.value(m_stack->currentIndex());
}

QWidget* CCDTabViewWithCustomTabs::tabViewItemAtIndex(int index) const
{
    return m_stack->widget(index);
}

QWidget* CCDTabViewWithCustomTabs::viewForIdentifier(const QString& identifier) const
{
    const int index = int(m_identifiers.indexOf(identifier));
    return index < 0 ? nullptr : m_stack->widget(index);
}

QRect CCDTabViewWithCustomTabs::contentRect() const
{
    const int h = m_customTabs->height();
    // The page starts 5 points above the row's lower edge, so the two overlap; placeRow raises the
    // row to keep it in front.
    const int top = kRowTop + h - 5;
    // It reaches 6 points below the view, as the platform's tab view lays out its pages.
    return QRect(0, top, width(), std::max(0, height() - h - 7));
}

void CCDTabViewWithCustomTabs::placeRow()
{
    const int w = width();
    const int tw = m_customTabs->width();
    // Centred, but ending at least 10 points before the right edge. A row 100 wide in a view of
    // 105 would start at 3 and end at 103, past 95, so it starts at -5.
    int x = int(std::ceil((w - tw) * 0.5));
    if (x + tw > w - 10)
        x = w - tw - 10;
    m_customTabs->move(x, kRowTop);
    m_stack->setGeometry(contentRect());
    m_customTabs->raise();
}

void CCDTabViewWithCustomTabs::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeRow();
}

void CCDTabViewWithCustomTabs::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double w = width();
    // The shading starts halfway down the row. The whole number here and the halves in dy put each
    // line, 1 wide, on one row of points.
    const double y0 = std::trunc(m_customTabs->height() * 0.5 + kRowTop);
    struct Line
    {
        double dy;
        double alpha;
        double rightInset;
    };
    // The right insets shrink from 10 to 4, so lower lines run on into the last 10 points, where
    // the corner picture is drawn afterwards.
    static const Line lines[] = {{0.5, 0.32, 10}, {1.5, 0.15, 10}, {2.5, 0.03, 7},
                                 {3.5, 0.03, 6},  {4.5, 0.03, 5},  {5.5, 0.03, 4},
                                 {6.5, 0.03, 4},  {7.5, 0.03, 4},  {8.5, 0.03, 4}};
    for (const Line& line : lines) {
        painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, line.alpha), 1));
        painter.drawLine(QPointF(0, y0 + line.dy), QPointF(w - line.rightInset, y0 + line.dy));
    }
    const QSizeF corner = sw::InterfaceImages::size(QStringLiteral("ugolok"));
    if (!corner.isEmpty())
        sw::InterfaceImages::draw(painter, QStringLiteral("ugolok"),
                                  QRectF(QPointF(w - 10, y0 + 0.5), corner));
}
