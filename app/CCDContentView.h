#pragma once
// The document window's content view. The tool bar is shown inside the
// editing pane rather than across the window: arrangeToolBar() puts it at the
// top of the right-hand pane, the 24-point strip (page strip, add-page
// pull-down, remove-page button) under it and the canvas area below. The
// tool bar asks again after each display or size mode change; the pane's own
// resizing re-places them too.

#include <QPointer>
#include <QWidget>

class CCDToolbar;

class CCDContentView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kStripHeight = 24;

    explicit CCDContentView(QWidget* parent = nullptr);
    ~CCDContentView() override;

    // The pieces, made by the window; none is owned here.
    void setRightView(QWidget* view);
    void setStatusBarView(QWidget* view) { m_statusBarView = view; }
    void setCanvasView(QWidget* view) { m_canvasView = view; }
    // The tool bar to host; its mode changes re-place it.
    void setToolbar(CCDToolbar* toolbar);

    // Moves the tool bar into the right-hand pane (unless it is there and not
    // forced) and lays out tool bar, strip and canvas area.
    void arrangeToolBar(bool force);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_rightView;
    QPointer<QWidget> m_statusBarView;
    QPointer<QWidget> m_canvasView;
    QPointer<CCDToolbar> m_toolbar;
};
