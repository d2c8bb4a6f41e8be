#pragma once
// One rectangular frame of a linked text (CFTTextExt): its own geometry,
// background, outline, shadow and inset, and the text engine through which the
// shared text flows. It draws itself, its handles and its two link handles
// (incoming at the left edge, outgoing at the right), answers picks, and forwards
// the text operations to its engine. Frames are made, archived and destroyed
// only by their linked text.

#include "foundation/CDDTextBlock.h"
#include "kernel/components/CFTComponent.h"

#include <memory>

class CCLayoutManager;

class CFTTextBlock : public CFTComponent
{
public:
    // Handle numbers of the two link handles.
    static constexpr int kIncomingLinkDot = 29;
    static constexpr int kOutgoingLinkDot = 31;

    // ---- lifecycle: lm is the flow's (null starts a new flow); atFront puts
    // the frame's container first in the flow
    CFTTextBlock(std::shared_ptr<CCLayoutManager> lm, bool atFront);
    CFTTextBlock(double x, double y, std::shared_ptr<CCLayoutManager> lm, bool atFront);
    CFTTextBlock(double x, double y, double width, double height, std::shared_ptr<CCLayoutManager> lm,
                 bool atFront);
    ~CFTTextBlock() override;

    // ---- kind
    compType getType() const override { return kCompLinkedText; }
    int getClassID() const override { return ComponentClass::kTextFrame; }

    // ---- picking
    CFTComponent* PickMe(double x, double y, bool& selected, double t, actionType& action,
                         int modifiers) override;
    int PickMyDot(double x, double y, double t) override;
    int getCursorRectsByType(cursorType type, SRect* rects, bool selected, double t) override;

    // ---- operations
    void StartOperation(operMode mode, const CFTViewContext* view, int modifiers, int dot) override;
    void EndOperation(operMode mode) override;
    void Move(double dx, double dy, const CFTViewContext* view) override;
    void MoveDot(int& dot, double dx, double dy, const CFTViewContext* view) override;
    void updateCoordWithKoeff(double kx, double ky, double newWidth, double newHeight) override;
    void SetSize(double width, double height) override;

    // ---- drawing
    void Draw(CDDDrawer* drawer, bool showFrame, const CFTComponentsInterface* components, bool,
              bool) override;
    using CFTComponent::DrawSelection;
    // What drawing does first: the frame's geometry handed to the flow's layout.
    void updateLayout(const CFTComponentsInterface* components);
    void DrawSelection(CDDDrawer* drawer, const CFTViewContext* view, bool hasPrevious, bool hasNext);
    // The outgoing handle's kind: 2 linked, 1 overflow, 0 plain.
    int outgoingLinkKind(bool hasNext) const;

    // ---- colours and capabilities
    const CDDColor* GetFillColor() const override { return &mBackColor; }
    const CDDColor* GetTextColor() const override { return &mTextColor; }
    void SetTextColor(const CDDColor* color) override;
    void SetFillColor(const CDDColor* color) override;
    void MarkAsDropDestination(bool on) override { mbIsDropDestination = on; }
    bool IsFilled() override { return mbFillBackground; }
    bool canFill() const override { return true; }
    bool canStrok() const override { return true; }
    bool canSetText() override { return true; }
    void SetFilled(bool on) override { mbFillBackground = on; }
    void SetHaveBackColor(bool on) override { mbFillBackground = on; }
    bool GetHaveBackColor() const override { return mbFillBackground; }
    int horizontalAlignment() const { return mHAlignment; }
    void setHorizontalAlignment(int alignment) { mHAlignment = alignment; }

    // ---- the text, forwarded to the engine
    CDDTextBlock& textBlock() { return mTextBlock; }
    const CDDTextBlock& textBlock() const { return mTextBlock; }
    CCLayoutManager* getLayoutManager() const { return mTextBlock.getLayoutManager(); }
    CDDTextBlock* GetTextBlock() override { return &mTextBlock; }
    bool isEditing() const override { return mbIsEditing; }
    // ---- in-place editing: the frame is upright while it is edited
    void startEditText(sw::TextView* editor, sw::TextEditingHost* host) override;
    CFTComponent* endEditText(sw::TextView* editor) override;
    void SetAngle(double angle) override;
    // The click (host coordinates) places the caret in this frame.
    void activateEditor(const QPointF* click, bool rulers) { mTextBlock.activateEditor(click, rulers); }
    void alignEditor() { mTextBlock.alignEditorFrame(mdAngle, mdOriginX, mdOriginY, mdSizeX, mdSizeY); }
    bool needRulers(const sw::TextEditingHost* host) const { return mTextBlock.isViewNeedsRulers(host); }
    void textDidChange(sw::TextEditor* editor) override { mTextBlock.textDidChange(editor); }
    void textDidProcessEditing(sw::TextStorage* storage) override
    {
        mTextBlock.textDidProcessEditing(storage);
    }
    void AnchorText(sw::TextView*) override { mTextBlock.AnchorText(); }
    void SetAlignment(textAlignment alignment) override { mTextBlock.SetAlignment(alignment); }
    void SetListType(listType type) override { mTextBlock.SetListType(type); }
    listType GetListType() const override { return mTextBlock.GetListType(); }
    textAlignment GetAlignment() const override { return mTextBlock.GetAlignment(); }
    void SetSpacingCharacter(float kern) override { mTextBlock.SetSpacingCharacter(kern); }
    float GetSpacingCharacter() const override { return float(mTextBlock.GetSpacingCharacter()); }
    void SetSpacingLine(float v) override { mTextBlock.SetParagraphSpacing(kSpacingLine, v); }
    float GetSpacingLine() const override { return float(mTextBlock.GetParagraphSpacing(kSpacingLine)); }
    void SetSpacingBeforeParagraph(float v) override
    {
        mTextBlock.SetParagraphSpacing(kSpacingBeforeParagraph, v);
    }
    float GetSpacingBeforeParagraph() const override
    {
        return float(mTextBlock.GetParagraphSpacing(kSpacingBeforeParagraph));
    }
    void SetSpacingAfterParagraph(float v) override
    {
        mTextBlock.SetParagraphSpacing(kSpacingAfterParagraph, v);
    }
    float GetSpacingAfterParagraph() const override
    {
        return float(mTextBlock.GetParagraphSpacing(kSpacingAfterParagraph));
    }
    bool IsHyphenation() const override { return mTextBlock.IsHyphenation(); }
    void SetHyphenation(bool on) override { mTextBlock.SetHyphenation(on); }
    void SetInsetOffset(double inset) override { mTextBlock.SetInsetOffset(inset); }
    double GetInsetOffset() const override { return mTextBlock.GetInsetOffset(); }
    void SetFont(const sw::FontManager* converter) override { mTextBlock.SetFont(converter); }
    void SetFontAttr(const sw::TextAttributes* attributes) override
    {
        mTextBlock.SetFontAttr(attributes, false);
    }
    std::optional<sw::Font> GetFont(bool* mixed) const override { return mTextBlock.GetFont(mixed); }
    std::optional<sw::TextAttributes> GetFontAttr(bool* mixed) const override
    {
        return mTextBlock.GetFontAttr(mixed);
    }
    void IncreaseFontSize(const sw::FontManager* converter) override
    {
        mTextBlock.IncreaseFontSize(converter);
    }
    void DecreaseFontSize(const sw::FontManager* converter) override
    {
        mTextBlock.DecreaseFontSize(converter);
    }
    void ChangeFontSize(const sw::FontManager* converter, double delta) override
    {
        mTextBlock.ChangeFontSize(converter, delta);
    }
    void SetFontSize(const sw::FontManager* converter, double size) override
    {
        mTextBlock.SetFontSize(converter, size);
    }
    void raiseBaseline() override { mTextBlock.raiseBaseline(); }
    void lowerBaseline() override { mTextBlock.lowerBaseline(); }
    void outline() override { mTextBlock.outline(); }
    void underline() override { mTextBlock.underline(); }
    bool canChangeTextStyle() const override { return true; }
    int numberOfDataFields() const override { return mTextBlock.numberOfDataFields(); }
    bool containDataFields() const override { return mTextBlock.numberOfDataFields() > 0; }
    std::vector<int> dataFieldTags() const override;
    void setHighlightedDataField(textTagAttribute tag) override { mTextBlock.SetHighlightedDataField(tag); }
    textTagAttribute getHighlightedDataField() const override { return mTextBlock.GetHighlightedDataField(); }
    // A plain string takes the attributes of the frame's first run.
    void SetString(const CDDString& string) override;
    // An attributed text (a CDDString or an sw::AttributedString) or a plain string
    // becomes the whole shared text; anything else changes nothing.
    void SetObjectData(const QVariant& data) override;
    // A copy of the whole shared text, owned by the frame and valid until the
    // next call.
    CDDText* GetTextData() override;
    // Whether text is the copy this frame handed out last.
    bool isTextEqual(const CDDText* text) const override;
    // Whether storage is the frame's shared text.
    bool isTextEqual(const sw::TextStorage* storage) const;

    // ---- archive: the base keys and the frame's own; the text is its linked text's
    bool Serialize(const CDDArchive& archive, std::vector<CFTComponent*>* list) override;

private:
    // The point turned back into the frame's unturned coordinates.
    QPointF unturned(double x, double y) const;

    CDDTextBlock mTextBlock;
    bool mbFillBackground = false;
    CDDColor mBackColor;
    CDDColor mTextColor;
    bool mbIsEditing = false;
    int mHAlignment = kTextAlignLeft;
    bool mbDontAutoResize = false;
    bool mbIsDropDestination = false;
    std::unique_ptr<CDDText> mTextData;
};
