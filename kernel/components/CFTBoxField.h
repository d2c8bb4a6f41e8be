#pragma once
// A basic shape: rectangle, triangles, polygons, circle and ring, stars,
// arrows, cloud, callout, wave and four straight lines, outlined from the
// component's rectangle by the drawing layer's generators and filled and
// stroked with the component's colours. Its kind is its component type (1 or
// 8 to 39); the line kinds 36 to 39 have no inside and are always stroked.

#include "kernel/components/CFTComponent.h"

#include <QPointF>

class CFTBoxField : public CFTComponent
{
public:
    // ---- lifecycle; the style comes from the template when one is given
    explicit CFTBoxField(CFTComponent* defaults);
    CFTBoxField(double x, double y, double width, double height, CFTComponent* defaults);

    // ---- snapping: the line kinds snap by their two end points
    int getXSnapArrayFrom(float* values) const override;
    int getYSnapArrayFrom(float* values) const override;
    int getXSnapArrayTo(float* values) const override { return getXSnapArrayFrom(values); }
    int getYSnapArrayTo(float* values) const override { return getYSnapArrayFrom(values); }
    float getMinSnapYFrom() const override;
    float getMaxSnapYFrom() const override;
    float getMinSnapXFrom() const override;
    float getMaxSnapXFrom() const override;

    // ---- kind
    compType getType() const override { return compType(m_type); }
    int getClassID() const override { return ComponentClass::kBasicShape; }
    // The kind with its curve radius and side count defaults.
    void setType(compType type) override;
    bool isLine() const { return isLineKind(m_type); }
    static bool isLineKind(int type) { return type >= 36 && type <= 39; }

    // ---- picking
    CFTComponent* PickMe(double x, double y, bool& selected, double t, actionType& action,
                         int modifiers) override;
    CFTComponent* TestMe(double x, double y, bool& selected, double t) override;
    int PickMyDot(double x, double y, double t) override;
    int getCursorRectsByType(cursorType type, SRect* rects, bool selected, double halfSize) override;

    // ---- interactive operations
    void StartOperation(operMode mode, const CFTViewContext* view, int modifiers, int dot) override;
    void MoveDot(int& dot, double dx, double dy, const CFTViewContext* view) override;
    void ModifyVectorForConstrain(int dot, double* dx, double* dy, int modifiers) override;

    // ---- drawing and outline
    void Draw(CDDDrawer* drawer, bool selected, const CFTComponentsInterface* components, bool current,
              bool flag) override;
    void DrawSelection(CDDDrawer* drawer, const CFTViewContext* view) override;
    QPainterPath GetPath(CDDDrawer* drawer) override;
    bool isIntersectRect(double x1, double y1, double x2, double y2) override;
    // The rubber band of a line kind: whether the rectangle with the corners
    // (x1, y1) and (x2, y2) meets the stroke band.
    bool IsIntersectRect(double x1, double y1, double x2, double y2) const;
    void GetDotCoord(int dot, double* x, double* y) override;

    // ---- style and capabilities
    void SetTextColor(const CDDColor* color) override { SetFillColor(color); }
    bool IsFilled() override { return m_bIsFilled; }
    void SetFilled(bool filled) override;
    bool canFill() const override { return !isLine(); }
    bool IsStroked() const override { return isLine() || mbHasOutline; }
    bool canCurved() override;
    bool canChangeSideCount() override;
    double GetCurveRadius() override { return mdCurveRadius; }
    void SetCurveRadius(double radius) override;
    double GetSideCount() override { return mdSideCount; }
    void SetSideCount(double count) override;
    bool canSetShape() override { return true; }
    bool IsFlipX() const override { return m_bFlipX; }
    void setFlipX(bool flip) override;
    bool IsFlipY() const override { return m_bFlipY; }
    void setFlipY(bool flip) override;
    void SetFillColor(const CDDColor* color) override;

    // ---- archive
    bool Serialize(const CDDArchive& archive, std::vector<CFTComponent*>* list) override;

    // The style of a template, or the built-in one without a template.
    void InitStyles(CFTComponent* defaults);

    // The outline's side count as the generators take it: truncated, and not
    // finite or negative counts give 0, huge ones the largest count drawn.
    static int drawnSideCount(double count);
    static constexpr int kMaxDrawnSides = 100;

protected:
    // The two end points of a line kind, unturned, with their handles.
    struct LineEnds
    {
        QPointF first;
        QPointF second;
        int firstDot = 0;
        int secondDot = 0;
    };
    LineEnds lineEnds() const;
    // The same, turned with the component.
    LineEnds turnedLineEnds() const;
    // The outline for this rectangle; empty for the line kinds' drawing.
    QPainterPath shapePath(double x, double y, double w, double h) const;
    // Paints the outline with the given fill (none for no fill).
    void drawOutlineAndFill(CDDDrawer* drawer, const QPainterPath& path, const CDDColor* fill);
    void drawLine(CDDDrawer* drawer);

    bool m_bIsFilled = false;
    bool m_bFlipX = false;
    bool m_bFlipY = false;
    double mdSideCount = 5.0;
    double mdCurveRadius = 0.5;
    int m_type = 1;
    double mdDotX = 0;
    double mdDotY = 0;

private:
    CFTComponent* pick(double x, double y, bool selected, double t, actionType* action);
    void snapConstrained(int dot, double* dx, double* dy);
};
