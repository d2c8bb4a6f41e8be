#pragma once
// The style new shapes and lines of a design element start with. A component
// so the inspector's style operations read and change it like any other, but
// never placed on a side nor drawn. Its archive holds only its five style keys.

#include "kernel/components/CFTComponent.h"

class CFTDefComponentBox : public CFTComponent
{
public:
    CFTDefComponentBox() = default;
    // The element's starting style: black outline, half-transparent black fill.
    void Init();

    const CDDColor* GetStrokeColor() const override { return &m_outlineColor; }
    float GetStrokeWidth() const override { return float(m_outlinePen.mWidth); }
    bool IsFilled() override { return m_bIsFilled; }
    bool canFill() const override { return true; }
    bool IsStroked() const override { return m_bIsOutlined; }
    bool canStrok() const override { return true; }
    void SetFilled(bool filled) override { m_bIsFilled = filled; }
    void SetStroked(bool stroked) override { m_bIsOutlined = stroked; }
    void SetFillColor(const CDDColor* color) override;
    void SetStrokeColor(const CDDColor* color) override;
    void SetLineWidth(double width) override;
    // Turns the template's own outline on, as the other outline setters do.
    void SetLineStyle(lineStyle style) override;
    lineStyle GetLineStyle() const override { return lineStyle(m_outlinePen.mStyle); }
    bool Serialize(const CDDArchive& archive, std::vector<CFTComponent*>* list) override;

private:
    bool m_bIsFilled = true;
    bool m_bIsOutlined = false;
    CDDColor m_outlineColor;
    CDDPen m_outlinePen;
};
