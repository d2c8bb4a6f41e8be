#pragma once
// The canvas's scroll view. Beside the scrolled canvas it holds the
// foreground/background layer switch (tag 87) at the left end of the
// horizontal scroller, the zoom pop-up (tag 32) in a 60-point container at its
// right end, an optional link view (tag 113) right under the canvas's visible
// area, and the rulers (horizontal above, vertical at the left) when shown.
// It is the canvas's ruler host: the canvas finds it as the scroll area around it.

#include "canvas/CanvasRulerHost.h"

#include <QScrollArea>

class CCDTabButton;
class CCDZoomPopUp;
class CCRulerView;

class CCDDocScrollView : public QScrollArea, public CanvasRulerHost
{
    Q_OBJECT
public:
    static constexpr int kLinkViewTag = 113;
    // The zoom container's least width; wider when the style's pop-up needs it.
    static constexpr int kZoomContainerWidth = 60;

    explicit CCDDocScrollView(QWidget* parent = nullptr);
    ~CCDDocScrollView() override;

    CCDTabButton* layerSwitch() const { return m_layerSwitch; }
    CCDZoomPopUp* zoomPopUp() const { return m_zoomPopUp; }
    QWidget* zoomContainer() const { return m_zoomContainer; }

    // The link view (not owned while out): shown under the canvas, or taken away.
    void showLinkView(QWidget* linkView);
    void hideLinkView();
    QWidget* linkView() const;
    // The child with that view tag (113, 32, 87); null when none.
    QWidget* viewWithTag(int tag) const;

    // Rulers: made on first request, shown while the rulers are visible.
    void setHasHorizontalRuler(bool has);
    void setHasVerticalRuler(bool has);
    bool hasHorizontalRuler() const { return m_hasHorizontalRuler; }
    bool hasVerticalRuler() const { return m_hasVerticalRuler; }
    CCRulerView* horizontalRulerView();
    CCRulerView* verticalRulerView();
    void setRulersVisible(bool visible) override;
    // The rulers measure this view (the canvas, when it is a ruler client); null: none.
    void setRulerClient(QWidget* view);

    // CanvasRulerHost
    bool rulersVisible() const override { return m_rulersVisible; }
    void setVerticalRulerClient(CCDDocView* canvas) override;
    void setHorizontalRulerOriginOffset(double points) override;
    void setRulerTextEditor(sw::TextEditor* editor) override;
    CCRulerView* textRuler() override { return m_hasHorizontalRuler ? horizontalRulerView() : nullptr; }
    double horizontalRulerOriginOffset() const { return m_horizontalOriginOffset; }
    sw::TextEditor* rulerTextEditor() const { return m_rulerTextEditor; }
    // The rulers repaint after the client scrolled, zoomed or moved its origin.
    void rulersClientChanged();

    // Places the link view and the rulers around the canvas's visible area.
    void tile();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CCDTabButton* m_layerSwitch = nullptr;
    CCDZoomPopUp* m_zoomPopUp = nullptr;
    QWidget* m_zoomContainer = nullptr;
    QWidget* m_linkView = nullptr;
    CCRulerView* m_horizontalRuler = nullptr;
    CCRulerView* m_verticalRuler = nullptr;
    bool m_hasHorizontalRuler = false;
    bool m_hasVerticalRuler = false;
    bool m_rulersVisible = false;
    double m_horizontalOriginOffset = 0;
    sw::TextEditor* m_rulerTextEditor = nullptr; // borrowed while an edit runs
};
