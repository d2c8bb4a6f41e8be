/*
 * Shows a document's design elements as a row of icon cells between two arrows, scrolled to bring
 * the selected one into view. Notifications from the bound object drive the display: a changed
 * count rebuilds the items and the layout, a changed active element moves the mark. Input runs the
 * other way: an arrow or a cell stores the wanted index and sends a command, and the marks follow
 * with the next notification. The cells are a window onto the items starting at m_firstPageOrigin,
 * so layout has to come before marking.
 */
#include "app/CCDPagesRadioMode.h"

#include "app/CCDPageItem.h"
#include "app/CCDPageToolbarCell.h"
#include "document/CCDocumentChanging.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/Strings.h"
#include "platform/picture/Image.h"
#include "platform/ui/ActionRouter.h"
#include "views/InterfaceImages.h"

#include <QPainter>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

QToolButton* makeArrow(QWidget* parent, const QString& image)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(sw::InterfaceImages::icon(image));
    button->setIconSize(QSize(CCDPagesRadioMode::kCell, CCDPagesRadioMode::kCell));
    button->setGeometry(0, 0, CCDPagesRadioMode::kCell, CCDPagesRadioMode::kCell);
    return button;
}
} // namespace

CCDPagesRadioMode::CCDPagesRadioMode(QWidget* parent) : QWidget(parent)
{
    m_pageMatrix = new QWidget(this);
    m_prevScrollButton = makeArrow(this, QStringLiteral("left_scr_arrow"));
    m_nextScrollButton = makeArrow(this, QStringLiteral("right_scr_arrow"));
    m_prevScrollButton->setAccessibleName(swTr("Previous Design Element"));
    m_nextScrollButton->setAccessibleName(swTr("Next Design Element"));
    connect(m_prevScrollButton, &QToolButton::clicked, this, &CCDPagesRadioMode::selectPrevPage);
    connect(m_nextScrollButton, &QToolButton::clicked, this, &CCDPagesRadioMode::selectNextPage);
    // Until the first page list: one empty cell.
    setColumns(1);
    m_nextScrollButton->move(2 * kCell, 0);
}

// The observer callbacks capture this, so they must be unregistered before the strip goes away.
CCDPagesRadioMode::~CCDPagesRadioMode()
{
    sw::NotificationCenter::defaultCenter().removeObserver(static_cast<const QObject*>(this));
}

QSize CCDPagesRadioMode::sizeHint() const
{
    return {m_pageMatrix->width() + 2 * kCell, kCell};
}

// Binds the strip to one object at a time: earlier registrations go first, and null only unbinds,
// leaving the icons as they are. Nothing is read from the object here; the icons change with its
// next notification. The callbacks keep the raw pointer they were registered with.
void CCDPagesRadioMode::setDocument(CCDocumentChanging* object)
{
    sw::NotificationCenter& center = sw::NotificationCenter::defaultCenter();
    center.removeObserver(static_cast<const QObject*>(this));
    if (!object)
        return;
    center.addObserver(this, kPageCountChangedNotification, object,
                       [this, object](const sw::Notification&) { pageCountChanged(*object); });
    center.addObserver(this, kActivePageChangedNotification, object,
                       [this, object](const sw::Notification&) { activePageChanged(*object); });
}

void CCDPagesRadioMode::pageCountChanged(const CCDocumentChanging& object)
{
    // Taken before the layout, which scrolls by this index.
    m_selectedPageIndex = object.activeDocument();
    const QVariantList types = object.availableDocumentTypes();
    std::vector<std::unique_ptr<CCDPageItem>> items;
    items.reserve(types.size());
    for (qsizetype i = 0; i < types.size(); ++i) {
        auto item = std::make_unique<CCDPageItem>();
        item->setImage(imageByDocumentType(types.at(i).toInt()));
        const QString toolTip = object.descriptionByDocIndex(unsigned(i));
        if (!toolTip.isEmpty())
            item->setToolTip(toolTip);
        items.push_back(std::move(item));
    }
    m_pageCells = std::move(items);
    // Must be set before updateActivePage, which returns early without a list. An empty list
    // counts as one: it leaves no cells and both arrows disabled.
    m_hasPageList = true;
    updateMatrixWithWidth(width());
    updateActivePage();
}

void CCDPagesRadioMode::activePageChanged(const CCDocumentChanging& object)
{
    m_selectedPageIndex = object.activeDocument();
    updateActivePage();
}

void CCDPagesRadioMode::selectPrevPage()
{
    // An empty list would give std::clamp the bounds 0 and -1, which it does not allow.
    if (m_pageCells.empty())
        return;
    m_selectedPageIndex = std::clamp(m_selectedPageIndex - 1, 0, pageCount() - 1);
    changePage();
}

void CCDPagesRadioMode::selectNextPage()
{
    if (m_pageCells.empty())
        return;
    m_selectedPageIndex = std::clamp(m_selectedPageIndex + 1, 0, pageCount() - 1);
    changePage();
}

void CCDPagesRadioMode::clickToCell(int pageIndex)
{
    m_selectedPageIndex = pageIndex;
    changePage();
}

// The strip goes along as the sender, so the index must be stored before this call. No cell is
// marked here.
void CCDPagesRadioMode::changePage()
{
    sw::ActionRouter::sendAction(QStringLiteral("changeDesignElement:"), nullptr, this);
}

QString CCDPagesRadioMode::imageNameByDocumentType(int type)
{
    static const char* const names[] = {
        "page_disc",          "page_cover",         "page_tray",           "page_doublecover",
        "page_slim",          "page_spine",         "page_coredisc",       "page_dvdcover",
        "page_dvddinsert",    "page_dvdinsert",     "page_slimcover",      "page_minidisc",
        "page_businesscard",  "page_cover",         "page_sjb_inside",     "page_sjb_outside",
        "page_slimcover",     "page_dvdsjb_inside", "page_dvdsjb_outside", "page_disc",
        "page_disc",          "page_disc",          "page_disc",           "page_vhswrap",
        "page_vhsspacelable", "page_vhsspinelable", "page_minidisc",       "page_disc",
        "page_pappashort",    "page_pappamedium",   "page_pappalong",      "page_pappafullshort",
        "page_pappafulllong", "page_custom",
    };
    // The table's 34 entries stand for types 3 to 36, so type 7 reads entry 4, "page_slim". A new
    // entry needs the upper bound moved with it.
    if (type < 3 || type > 36)
        return QString();
    return QString::fromLatin1(names[type - 3]);
}

// An unknown type gives null, yet its item stays in the list, so cell tags still match element
// indexes; the cell then paints no icon.
std::shared_ptr<sw::Image> CCDPagesRadioMode::imageByDocumentType(int type)
{
    const QString name = imageNameByDocumentType(type);
    if (name.isEmpty()) {
        SW_LOG() << "Unregistered Document Type";
        return nullptr;
    }
    return sw::InterfaceImages::named(name);
}

// Adds or removes cells at the right end only, so the remaining ones keep their positions. New
// cells have neither image nor tag until updateMatrixWithWidth fills them.
void CCDPagesRadioMode::setColumns(int columns)
{
    while (m_cells.size() > columns)
        delete m_cells.takeLast();
    while (m_cells.size() < columns) {
        auto* cell = new CCDPageToolbarCell(m_pageMatrix);
        cell->move(int(m_cells.size()) * kCell, 0);
        // A checkable button has already toggled itself when clicked arrives, so the check is
        // first put back according to the index held before the click.
        connect(cell, &QAbstractButton::clicked, this, [this, cell] {
            // The strip marks the current element only as the holder reports it.
            cell->setChecked(cell->tag() == m_selectedPageIndex && m_hasPageList);
            if (m_hasPageList)
                clickToCell(cell->tag());
        });
        cell->show();
        m_cells.append(cell);
    }
    m_pageMatrix->setGeometry(kCell, 0, columns * kCell, kCell);
}

void CCDPagesRadioMode::updateMatrixWithWidth(double width)
{
    // A strip narrower than its two arrows has room for no icon, not for a negative count.
    const int fit = std::max(0, int(std::trunc((width - 2 * kCell) / kCell)));
    const int count = pageCount();
    const int visible = std::min(count, fit);
    // An index at or past the visible count puts the selected icon in the last column: with 12
    // elements, room for 5 and index 7, the origin becomes 3 and the cells show 3 to 7.
    if (visible <= m_selectedPageIndex)
        m_firstPageOrigin = m_selectedPageIndex - visible + 1;
    if (m_selectedPageIndex < m_firstPageOrigin)
        m_firstPageOrigin = m_selectedPageIndex;
    if (fit >= count)
        m_firstPageOrigin = 0;
    // Keeps the window inside the list even when the index lies beyond it, so the item lookup
    // below stays in range: 3 elements, 2 visible and index 5 give origin 4, clamped to 1.
    m_firstPageOrigin = std::clamp(m_firstPageOrigin, 0, std::max(0, count - visible));

    setColumns(visible);
    for (int c = 0; c < visible; ++c) {
        const CCDPageItem& item = *m_pageCells[size_t(c + m_firstPageOrigin)];
        CCDPageToolbarCell* cell = m_cells[c];
        cell->setImage(item.image());
        cell->setTag(c + m_firstPageOrigin);
        cell->setToolTip(item.toolTip());
        cell->setAccessibleName(item.toolTip());
    }
    m_nextScrollButton->move(visible * kCell + kCell, 0);
    update();
}

void CCDPagesRadioMode::updateActivePage()
{
    if (!m_hasPageList)
        return;
    const int shown = m_pageMatrix->width() / kCell;
    const int d = m_selectedPageIndex - m_firstPageOrigin;
    // Scrolls only when the selected element is out of view; a move among the visible cells leaves
    // the origin alone.
    if (d < 0 || d + 1 > shown)
        updateMatrixWithWidth(width());
    // Computed afresh because the layout above may have moved the origin.
    const int column = m_selectedPageIndex - m_firstPageOrigin;
    for (int c = 0; c < m_cells.size(); ++c)
        m_cells[c]->setChecked(c == column);
    m_prevScrollButton->setEnabled(!m_pageCells.empty() && m_selectedPageIndex > 0);
    m_nextScrollButton->setEnabled(!m_pageCells.empty() && m_selectedPageIndex < pageCount() - 1);
}

void CCDPagesRadioMode::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateMatrixWithWidth(width());
    // Cells are reused with their old check state, so the marks must be set again after a layout.
    updateActivePage();
}

void CCDPagesRadioMode::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Measured from the cells and arrows, not the widget, so the band ends at the right arrow when
    // the strip has spare width. Its top edge, at -1, falls outside the widget and is clipped.
    const double w = std::round(m_pageMatrix->width() + 2.0 * kCell);
    const QRectF band(3.5, -1, w - 6, 26);
    painter.fillRect(band, QColor(0, 0, 0, qRound(0.03 * 255)));
    painter.setPen(QPen(QColor(0, 0, 0, qRound(0.1 * 255)), 1));
    painter.drawRect(band);
}
