/*
 * Splits a width between two panes under rules of its own in place of QSplitter's sharing.
 * DividerHandle limits dragging through constrainMaxCoordinate, resizeEvent shares out a change of
 * width through resizedPanes, and setSidePanelWidth sets the left pane directly. A width set
 * before the splitter is visible with both panes waits in m_pendingWidth until a resize or show
 * event can apply it.
 */
#include "app/DocumentSplitter.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <QSplitterHandle>

#include <algorithm>
#include <cmath>

namespace sw {

namespace {

// Dragging stops where the editing pane would get narrower than its minimum.
class DividerHandle : public QSplitterHandle
{
public:
    using QSplitterHandle::QSplitterHandle;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Where in the handle the press fell; taking it off during the drag keeps that point under
        // the mouse.
        if (event->button() == Qt::LeftButton)
            m_offset = int(event->position().x());
        QSplitterHandle::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!(event->buttons() & Qt::LeftButton))
            return;
        QWidget* split = splitter();
        // Global coordinates are used because the handle itself moves during the drag.
        const int proposed = split->mapFromGlobal(event->globalPosition().toPoint()).x() - m_offset;
        const double farthest =
            DocumentSplitter::constrainMaxCoordinate(split->width(), split->width() - width());
        moveSplitter(std::clamp(proposed, 0, int(farthest)));
    }

private:
    int m_offset = 0;
};

} // namespace

DocumentSplitter::DocumentSplitter(QWidget* parent) : QSplitter(Qt::Horizontal, parent)
{
    setChildrenCollapsible(true);
    setOpaqueResize(true);
}

// At a split width of 1000 a proposed 995 becomes 685.
double DocumentSplitter::constrainMaxCoordinate(double splitWidth, double proposedMax)
{
    if (proposedMax <= kMinimumEditingWidth)
        return proposedMax;
    // A split view narrower than the editing minimum leaves the side panel nothing, not less.
    return std::max(0.0, std::trunc(splitWidth) - kMinimumEditingWidth);
}

// A change of -40 on panes of 100 and 300 gives 60 and 300; with only 30 on the left it gives 0
// and 290.
std::pair<int, int> DocumentSplitter::resizedPanes(int left, int right, int dw)
{
    if (right < kMinimumEditingWidth && dw < 0) {
        // The side panel gives what it has; the rest comes from the editing pane.
        const int taken = std::max(dw, -left);
        return {left + taken, std::max(0, right + dw - taken)};
    }
    return {left, std::max(0, right + dw)};
}

int DocumentSplitter::sidePanelWidth() const
{
    if (m_pendingWidth)
        return *m_pendingWidth;
    const QList<int> widths = sizes();
    return widths.isEmpty() ? 0 : widths.first();
}

void DocumentSplitter::setSidePanelWidth(int width)
{
    width = std::max(width, 0);
    if (count() < 2 || !isVisible() || this->width() <= 0) {
        m_pendingWidth = width;
        return;
    }
    applySidePanelWidth(width);
}

void DocumentSplitter::applySidePanelWidth(int width)
{
    const QList<int> widths = sizes();
    // The handle's width is not in this sum: with 1000 for both panes a wanted 800 is cut to 685.
    const int total = widths.value(0) + widths.value(1);
    width = std::clamp(width, 0, std::max(0, total - kMinimumEditingWidth));
    // The editing pane keeps its right edge: it takes what the side panel gives.
    setSizes({width, total - width});
}

void DocumentSplitter::resizeEvent(QResizeEvent* event)
{
    // Read before the base class runs, since that shares the new width out in its own way.
    const QList<int> before = sizes();
    QSplitter::resizeEvent(event);
    if (count() < 2)
        return;
    if (m_pendingWidth) {
        applyPendingWidth();
        return;
    }
    const int dw = event->size().width() - event->oldSize().width();
    // The first resize has no valid old size, so there is no change to share out.
    if (event->oldSize().width() <= 0 || dw == 0)
        return;
    const auto [left, right] = resizedPanes(before.value(0), before.value(1), dw);
    setSizes({left, right});
}

void DocumentSplitter::showEvent(QShowEvent* event)
{
    QSplitter::showEvent(event);
    applyPendingWidth();
}

void DocumentSplitter::applyPendingWidth()
{
    if (!m_pendingWidth || width() <= 0 || count() < 2)
        return;
    const int width = *m_pendingWidth;
    m_pendingWidth.reset();
    applySidePanelWidth(width);
}

QSplitterHandle* DocumentSplitter::createHandle()
{
    return new DividerHandle(orientation(), this);
}

} // namespace sw
