#pragma once
// A straight horizontal or vertical rule in the component colour, drawn with a
// pen of its own. It runs from the origin along the longer of width and height
// (horizontal when they are equal); every operation ends with it straightened:
// one of width and height 0, neither negative.

#include "kernel/components/CFTComponent.h"

class CFTSeparator : public CFTComponent
{
public:
    // ---- lifecycle; a template gives the colour and pen width of the rule
    // drawn with the mouse
    explicit CFTSeparator(CFTComponent* defaults);
    CFTSeparator(double x, double y, double width, double height, CFTComponent* defaults);

    compType getType() const override { return kCompLine; }
    int getClassID() const override { return ComponentClass::kSeparator; }
    bool isVertical() const;

    // ---- picking and handles
    CFTComponent* PickMe(double x, double y, bool& selected, double t, actionType& action,
                         int modifiers) override;
    int PickMyDot(double x, double y, double t) override;
    int getCursorRectsByType(cursorType type, SRect* rects, bool selected, double halfSize) override;

    // ---- interactive operations: a creating drag stretches the free end
    void StartOperation(operMode mode, const CFTViewContext* view, int modifiers, int dot) override;
    void EndOperation(operMode mode) override;
    void MoveDot(int& dot, double dx, double dy, const CFTViewContext* view) override;

    // ---- drawing and bounds
    void Draw(CDDDrawer* drawer, bool selected, const CFTComponentsInterface* components, bool current,
              bool flag) override;
    void DrawSelection(CDDDrawer* drawer, const CFTViewContext* view) override;
    void GetDrawRect(double* left, double* top, double* right, double* bottom, bool flag,
                     bool unturned) const override;
    // wide: grown by the tolerance (across the rule by the larger of pen and tolerance).
    QRectF GetNSDrawRect(bool wide, double t) const override;

    // ---- the pen
    float GetStrokeWidth() const override { return float(mPen.mWidth); }
    bool IsStroked() const override { return true; }
    bool canStrok() const override { return true; }
    void SetLineWidth(double width) override { mPen.mWidth = width; }
    void SetLineStyle(lineStyle style) override;
    lineStyle GetLineStyle() const override { return lineStyle(mPen.mStyle); }

    bool Serialize(const CDDArchive& archive, std::vector<CFTComponent*>* list) override;

private:
    QPointF endPoint() const;

    CDDPen mPen;
    bool m_bIsCreating = false;
};
