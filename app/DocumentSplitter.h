#pragma once
// The document window's split between the side panel (left) and the editing
// pane (right). The editing pane keeps at least 315 points while the divider is
// dragged, takes every change of the window's width unless it is already
// narrower than that and the window shrinks (then the side panel gives), and
// keeps its right edge when the side panel's width is set.
#include <QSplitter>

#include <optional>
#include <utility>

namespace sw {

class DocumentSplitter : public QSplitter
{
public:
    static constexpr int kMinimumEditingWidth = 315;

    explicit DocumentSplitter(QWidget* parent = nullptr);

    // The divider's farthest position for the proposed one in a split view that wide.
    static double constrainMaxCoordinate(double splitWidth, double proposedMax);
    // The panes' widths after the split view's width changed by dw.
    static std::pair<int, int> resizedPanes(int left, int right, int dw);

    int sidePanelWidth() const;
    // The side panel that wide (never negative nor leaving the editing pane
    // under 315 points); before the first layout it is applied then.
    void setSidePanelWidth(int width);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    QSplitterHandle* createHandle() override;

private:
    void applySidePanelWidth(int width);
    void applyPendingWidth();

    std::optional<int> m_pendingWidth;
};

} // namespace sw
