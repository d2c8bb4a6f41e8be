#pragma once
// Text set along the ellipse inscribed in the frame. The anchor angle says
// where on the ellipse a line starts (left aligned), is centred or ends (right
// aligned); the direction runs clockwise along the top (bit 64 of the alignment
// word) or counter-clockwise along the bottom (bit 32). A circle text never
// grows with its text; its handles resize it about its centre, corners keeping
// the aspect ratio. After a drawing pass it is picked by its glyph boxes.
//
// The format and delimiter strings make it a holder of imported records only
// when both are set; unset is kept apart from empty, and an unset string is
// not written, so a plain circle text never reads back as a data holder.

#include "foundation/FTAGlyphLocation.h"
#include "kernel/components/CFTAText.h"

#include <functional>
#include <optional>
#include <vector>

class CFTACircleText : public CFTAText
{
public:
    static constexpr float kTopAnchor = 1.5707964f;
    static constexpr int kDirectionRight = 64;
    static constexpr int kDirectionInverted = 32;

    // The archive factory's constructor.
    explicit CFTACircleText(const CFTComponent* defaults = nullptr);
    // The tool's: the sample text "Simple Circle Text" at (x, y).
    CFTACircleText(double x, double y, const CFTComponent* defaults);
    CFTACircleText(double x, double y, double width, double height, const CFTComponent* defaults);
    // The text a new circle text starts with, in the user's language.
    static QString sampleText();

    int getClassID() const override { return ComponentClass::kCircleText; }

    // ---- picking
    CFTComponent* PickMe(double x, double y, bool& selected, double t, actionType& action,
                         int modifiers) override;
    CFTComponent* TestMe(double x, double y, bool& selected, double t) override;
    int PickMyDot(double x, double y, double t) override;
    int getCursorRectsByType(cursorType type, SRect* rects, bool selected, double t) override
    {
        return CFTComponent::getCursorRectsByType(type, rects, selected, t);
    }
    bool isIntersectRect(double x1, double y1, double x2, double y2) override;

    // ---- resizing
    void MoveDot(int& dot, double dx, double dy, const CFTViewContext* view) override;
    void ModifyVectorForConstrain(int dot, double* dx, double* dy, int flags) override;

    // ---- drawing
    void Draw(CDDDrawer* drawer, bool selected, const CFTComponentsInterface* components, bool current,
              bool rendering) override;
    // The silhouette pass leaves the glyph boxes of the last real drawing alone.
    void DrawUnturned(CDDDrawer* drawer, const CFTComponentsInterface* components) override;
    void DrawSelection(CDDDrawer* drawer, const CFTViewContext* view) override
    {
        CFTComponent::DrawSelection(drawer, view);
    }

    // ---- text
    void ExpandByText() override {}
    void SetObjectData(const QVariant& data) override;
    void MarkAsDropDestination(bool on) override { mbIsDropDestination = on; }
    bool IsDropDestination() override { return mbIsDropDestination; }
    void SetStrokeColor(const CDDColor* color) override;
    bool SerializeText(const CDDArchive& archive) override;
    // Restyles target with this text's look, data fields by their tag's look.
    void copyAttributesToString(sw::AttributedString* target) const;

    // ---- direction and data holding
    virtual void SetRightTextDirection(bool right);
    virtual bool GetRightTextDirection() const { return (m_alignment & kDirectionRight) != 0; }
    virtual void SetFormatString(const std::optional<CDDString>& format) { mFormatString = format; }
    virtual std::optional<CDDString> GetFormatString() const { return mFormatString; }
    virtual void SetDelimeterString(const std::optional<CDDString>& delimiter)
    {
        mDelimiterString = delimiter;
    }
    virtual std::optional<CDDString> GetDelimiterString() const { return mDelimiterString; }
    bool isDataHolder() const { return mFormatString && mDelimiterString; }

    float textRotationAngle() const { return mfTextRotationAngle; }
    bool isInverted() const { return mbIsInverted; }
    const std::vector<FTAGlyphLocation>& glyphLocations() const { return mGlyphLocations; }

    // The editing sheet: a circle text is edited in a window of its own, not in
    // place. The user interface installs what opens it (nothing opens without).
    using EditorSheet = std::function<void(CFTACircleText& text, sw::TextEditingHost* host)>;
    static void setEditorSheet(EditorSheet sheet);

protected:
    void startEditingAt(sw::TextEditingHost* host, const QPointF* click) override;

private:
    void initDirection();
    // Whether (x, y) lies strictly inside the bounds of some glyph box.
    bool hitsGlyph(double x, double y) const;

    float mfTextRotationAngle = kTopAnchor;
    bool mbIsInverted = false;
    bool mbIsDropDestination = false;
    std::optional<CDDString> mFormatString;
    std::optional<CDDString> mDelimiterString;
    std::vector<FTAGlyphLocation> mGlyphLocations;
};
