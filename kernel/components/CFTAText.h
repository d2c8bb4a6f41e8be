#pragma once
// The plain text frame: one CDDText shown in the component's rectangle, with an
// optional background, a text colour and an alignment word whose low four bits
// align the text horizontally and whose 0x10 / 0x20 bits anchor it to the middle
// or the bottom. The alignment also says how the frame grows with its text:
// right-aligned frames keep their right edge, centred ones their centre. Two
// edge handles (6 left, 14 right) size it; a drag never makes the frame
// narrower than its text. Base of the address texts, the value fields and the
// circle text.

#include "foundation/CDDText.h"
#include "kernel/components/CFTComponent.h"

#include <functional>

class CFTAText : public CFTComponent
{
public:
    // defaults is the element's text template (or any component answering the
    // template getters); null for none.
    explicit CFTAText(const CFTComponent* defaults = nullptr, bool circle = false);
    // A new frame at (x, y): 3 wide and one empty line high.
    CFTAText(double x, double y, const CFTComponent* defaults, bool circle = false);
    CFTAText(double x, double y, double width, double height, const CFTComponent* defaults,
             bool circle = false);
    ~CFTAText() override;

    // ---- kind
    compType getType() const override { return kCompText; }
    int getClassID() const override { return ComponentClass::kText; }

    // ---- picking and handles
    CFTComponent* PickMe(double x, double y, bool& selected, double t, actionType& action,
                         int modifiers) override;
    int PickMyDot(double x, double y, double t) override;
    int getCursorRectsByType(cursorType type, SRect* rects, bool selected, double t) override;

    // ---- interactive operations
    void StartOperation(operMode mode, const CFTViewContext* view, int modifiers, int dot) override;
    void MoveDot(int& dot, double dx, double dy, const CFTViewContext* view) override;

    // ---- drawing
    void Draw(CDDDrawer* drawer, bool selected, const CFTComponentsInterface* components, bool current,
              bool rendering) override;
    void DrawSelection(CDDDrawer* drawer, const CFTViewContext* view) override;

    // ---- geometry
    void updateCoordWithKoeff(double kx, double ky, double newWidth, double newHeight) override;
    void SetAngle(double angle) override;
    // An open editor follows.
    void SetOrigin(double x, double y) override;

    // ---- colours and capabilities
    const CDDColor* GetFillColor() const override { return &mBackColor; }
    void SetFillColor(const CDDColor* color) override;
    const CDDColor* GetTextColor() const override { return &mTextColor; }
    void SetTextColor(const CDDColor* color) override;
    bool IsFilled() override { return m_bFillBack; }
    void SetFilled(bool filled) override;
    bool canFill() const override { return true; }
    bool canSetText() override { return true; }
    void SetHaveBackColor(bool on) override { m_bFillBack = on; }
    bool GetHaveBackColor() const override { return m_bFillBack; }

    // ---- editing and fitting
    void startEditText(sw::TextView* editor, sw::TextEditingHost* host) override;
    void startEditText(sw::TextView* editor, sw::TextEditingHost* host, double x, double y) override;
    CFTComponent* endEditText(sw::TextView* editor) override;
    void selectAll() override;
    // Places the open editor over the frame again.
    void AlignEditorFrame();
    bool isEditing() const override { return m_bIsEditing; }
    bool isFieldEditor() override { return false; }
    void ExpandByText() override;
    void NeedAutoExpand() override { m_bNeedExpand = true; }
    void SetAlignment(textAlignment alignment) override;
    textAlignment GetAlignment() const override { return textAlignment(m_alignment); }
    bool isDontAutoResize() const { return m_bDontAutoResize; }

    // ---- spacing and fonts (the text's; font changes fit the frame at once)
    void SetSpacingCharacter(float kern) override { mpText.SetSpacingCharacter(kern); }
    float GetSpacingCharacter() const override { return float(mpText.GetSpacingCharacter()); }
    void SetSpacingLine(float value) override { mpText.SetSpacingLine(value); }
    float GetSpacingLine() const override { return float(mpText.GetSpacingLine()); }
    void SetSpacingBeforeParagraph(float value) override { mpText.SetSpacingBeforeParagraph(value); }
    float GetSpacingBeforeParagraph() const override { return float(mpText.GetSpacingBeforeParagraph()); }
    void SetSpacingAfterParagraph(float value) override { mpText.SetSpacingAfterParagraph(value); }
    float GetSpacingAfterParagraph() const override { return float(mpText.GetSpacingAfterParagraph()); }
    void SetFont(const sw::FontManager* converter) override;
    void SetFontAttr(const sw::TextAttributes* attributes) override;
    std::optional<sw::Font> GetFont(bool* mixed) const override { return mpText.GetFont(mixed); }
    std::optional<sw::TextAttributes> GetFontAttr(bool* mixed) const override
    {
        return mpText.GetFontAttr(mixed);
    }
    void IncreaseFontSize(const sw::FontManager* converter) override;
    void DecreaseFontSize(const sw::FontManager* converter) override;
    void raiseBaseline() override;
    void lowerBaseline() override;
    void underline() override;
    void outline() override;
    void loosenKerning() override;
    void tightenKerning() override;
    void setBaseline(float offset) override;
    void setKerning(float kern) override;
    void ChangeFontSize(const sw::FontManager* converter, double delta) override;
    void SetFontSize(const sw::FontManager* converter, double size) override;
    bool IsEqualFont(const sw::Font& font) override { return mpText.IsEqualFont(font); }
    bool IsEqualFontAttr(const sw::TextAttributes& attributes) override
    {
        return mpText.IsEqualFontAttr(attributes);
    }
    bool canChangeTextStyle() const override { return true; }
    void updateFontSizeWithKoeff(double factor) override { mpText.updateFontSizeWithKoeff(factor); }

    // ---- text content
    // Stores the representation; with apply, a non-empty text becomes its
    // upper-case (bit 0x10) or capitalised form.
    void setRepresentationType(objectRepType type, bool apply) override;
    void SetString(const CDDString& string) override;
    CDDText* GetText() override { return &mpText; }
    void releaseLayouts() override { mpText.releaseLayout(); }
    CDDText* GetTextData() override { return &mpText; }
    CDDString GetString() const { return mpText.getString(); }
    bool isTextEqual(const CDDText* text) const override { return text && text == &mpText; }

    // ---- archive
    // Also reads a frame archived inside this one under "Linked Text": it goes
    // into the list before this frame.
    bool Serialize(const CDDArchive& archive, std::vector<CFTComponent*>* list) override;

    // ---- copy
    void Copy(const CFTComponent* other) override;

    // ---- operations added by text frames
    virtual void SetAttributedString(const CDDString& string);
    virtual void SetMinMax(int dot);
    virtual void TextStartMoveDot(int dot);
    virtual double TextMoveDotX(int dot, double dx);
    virtual double TextMoveDotY(int dot, double dy);
    virtual bool onRightSide() { return true; }
    virtual bool SerializeText(const CDDArchive& archive);

    // Limits of the dragged edge so the frame keeps room for text's content.
    void SetMinMaxSize(int dot, CDDText& text);
    // Fits the frame to a content of width × height, growing as the alignment says.
    void ExpandBySize(double width, double height);
    // The clamped change a move of d would give, without moving.
    double CorrectVectorX(double d) const;
    double CorrectVectorY(double d) const;
    double GetBaseLineOffset() { return mdOriginY + mpText.GetBaseLineOffset(); }
    void setDefText(const CDDString& string);

protected:
    void init(const CFTComponent* defaults);
    // Starts in-place editing; click (host coordinates) places the caret.
    virtual void startEditingAt(sw::TextEditingHost* host, const QPointF* click);
    // Colours stay while the editor has a selection.
    bool editorHasSelection() const;
    // A change of look for the text, then the frame fits it; the address
    // texts give their label the same change first.
    virtual void restyle(const std::function<void(CDDText&)>& change);
    // Sets the origin so the frame's centre lies at the old centre turned by
    // the angle: the unmoved edge keeps its place on the page.
    void keepTurnedCentre(double oldCenterX, double oldCenterY);

    CDDText mpText;
    bool m_bFillBack = false;
    CDDColor mBackColor;
    CDDColor mTextColor;
    bool m_bIsEditing = false;
    int m_alignment = kTextAlignLeft;
    double mdDotPosX = 0;
    double mdDotPosY = 0;
    double mdMinX = 0;
    double mdMinY = 0;
    double mdMaxX = 0;
    double mdMaxY = 0;
    bool m_bDontAutoResize = false;
    bool m_bNeedExpand = false;
};
