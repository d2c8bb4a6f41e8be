#pragma once
// A text that flows through an ordered list of frames (CFTTextBlock): one shared
// text, laid out into the frames' containers in frame order. The component keeps
// which frames are selected and which is current, undo records of removed frames,
// a data holder's format and delimiter strings, and the links of a chain of
// linked texts, which share one flow: the text runs from the last frame of one
// text into the first frame of the next. Almost every operation is forwarded to
// all frames, the selected ones, the first one (the shared text) or the current one.

#include "kernel/components/CFTComponent.h"

#include <QList>

#include <cstdint>
#include <memory>
#include <vector>

class CCLayoutManager;
class CFTTextBlock;
namespace sw {
class TextContainer;
class TextStorage;
} // namespace sw

class CFTTextExt : public CFTComponent
{
public:
    // Modes of pushTextBlock and its kin.
    static constexpr int kAfterLast = 0;
    static constexpr int kBeforeFirst = 1;
    static constexpr double kFrameGap = 50.0;
    static constexpr int kShiftKey = 0x20000;
    static constexpr int kMaxCursorRects = 64;

    // ---- lifecycle
    CFTTextExt();
    ~CFTTextExt() override;

    compType getType() const override { return kCompLinkedText; }
    int getClassID() const override { return ComponentClass::kLinkedText; }
    std::int32_t textExtID() const { return mTextExtID; }

    // ---- snapping: the arrays give two values a frame, "From" of the selected
    // frames, "To" of the others; the extremes are the unturned frames' edges,
    // "From" over the selected frames, "To" over all, from ±150000
    int getXSnapArrayFrom(float* values) const override;
    int getYSnapArrayFrom(float* values) const override;
    int getXSnapArrayTo(float* values) const override;
    int getYSnapArrayTo(float* values) const override;
    float getMinSnapYTo() const override;
    float getMaxSnapYTo() const override;
    float getMinSnapXTo() const override;
    float getMaxSnapXTo() const override;
    float getMinSnapYFrom() const override;
    float getMaxSnapYFrom() const override;
    float getMinSnapXFrom() const override;
    float getMaxSnapXFrom() const override;
    float getMinOriginX() const;
    float getMinOriginY() const;

    // ---- frames and their order
    struct FrameRequest
    {
        double x = 0, y = 0, width = CDDTextBlockDefaultWidth, height = CDDTextBlockDefaultHeight;
        double angle = 0;
        bool fill = false;
        const CDDColor* fillColor = nullptr;
        bool shadow = false;
        double shadowOffsetX = 0, shadowOffsetY = 0, shadowBlur = 0;
        const CDDColor* shadowColor = nullptr;
        double inset = 0;
    };
    static constexpr double CDDTextBlockDefaultWidth = 240.0;
    static constexpr double CDDTextBlockDefaultHeight = 180.0;
    void InitWithOneTextBlockHavingOrigin(const FrameRequest& request);
    // The look an empty text starts with: what is typed into it first carries these attributes.
    void setStartingLook(const sw::TextAttributes& look);
    // −1 for a mode other than kAfterLast and kBeforeFirst (out gets null). The
    // new frame's container stands beside this text's first or last in the flow.
    int pushTextBlock(int mode, double x, double y, double width, double height,
                      CFTTextBlock** out = nullptr);
    // At a place worked out from the first or last frame, 240 × 180.
    int pushTextBlock(int mode);
    int InitWithOneTextBlock() { return pushTextBlock(kAfterLast); }
    // Re-creates a frame from the newest undo record; −1 without one or for a bad mode.
    int pushTextBlockWithUndo(int mode);
    // −1 without frames.
    int removeBlockWithMode(int mode);
    bool removeBlock(CFTComponent* frame) override;
    bool restoreBlock(CFTComponent* frame) override;
    // −1 for a frame not in the flow.
    int removeBlockFromLayoutManager(CFTComponent* frame);
    int blockCount() const { return int(mBlocks.size()); }
    CFTTextBlock* getBlockAtPos(int index) const;
    // Appends every frame, in frame order.
    void getTextBlocks(std::vector<CFTComponent*>& list) const;
    CCLayoutManager* getLayoutManager() const;
    std::vector<CFTComponent*> deleteSubComponents() override;

    // ---- the flow: joining another text's, and the container list kept for
    // the undo of a delete inside a chain
    std::shared_ptr<CCLayoutManager> sharedLayoutManager() const { return sharedFlow(); }
    bool isTextBlockHavingTextContainerFirst(const void* container) const;
    bool isTextBlockHavingTextContainerLast(const void* container) const;
    // The first frame joins lm (its container at the front or the back).
    void setLayoutManager(const std::shared_ptr<CCLayoutManager>& lm, bool atFront);
    // Every frame joins lm, appended in frame order.
    void addToLayoutManager(const std::shared_ptr<CCLayoutManager>& lm);
    // Every frame keeps lm instead of its flow; no container moves. Null keeps the flow.
    void replaceLayoutManager(const std::shared_ptr<CCLayoutManager>& lm);
    // Keeps a copy of the flow's container list, for replaceContainersSet.
    void onDelete() override;
    const QList<sw::TextContainer*>& savedContainers() const { return mSavedContainers; }
    // The flow's containers become these, in this order, and the whole text is laid out again.
    void replaceContainersSet(const QList<sw::TextContainer*>& containers);

    // ---- selection
    int selectTextBlock(CFTTextBlock* frame);
    bool deselectBlock(CFTComponent* frame) override;
    void selectAll() override;
    void deselectAll() override;
    bool isSelected(const CFTTextBlock* frame) const;
    const std::vector<CFTTextBlock*>& getSelectedBlocks() const { return mSelectedBlocks; }
    std::vector<CFTComponent*> getSelectedItems() override;
    // Appends the selected frames, in selection order.
    void getSelectedTextBlocks(std::vector<CFTComponent*>& list) const;
    CFTTextBlock* currentBlock() const { return mCurrentBlock; }
    // Every frame not selected, in frame order.
    std::vector<CFTTextBlock*> getDeselectedBlocks() const;
    // The frame added last or whose handle is being dragged; may be null.
    CFTTextBlock* operationBlock() const { return mOperationBlock; }
    // Whether the container is laid out in this text's flow and belongs to one of its frames.
    bool hasTextContainer(const void* container) const;

    // ---- picking
    CFTComponent* PickMe(double x, double y, bool& selected, double t, actionType& action,
                         int modifiers) override;
    CFTComponent* TestMe(double x, double y, bool& selected, double t) override;
    int PickMyDot(double x, double y, double t) override;
    CFTTextBlock* PickTextBlock(double x, double y);
    int getCursorRectsByType(cursorType type, SRect* rects, bool selected, double t) override;
    bool isIntersectRect(double x1, double y1, double x2, double y2) override;
    // The frames, last first, whose own isIntersectRect is true (false) for the rectangle.
    std::vector<CFTTextBlock*> getIntersectBlocks(double x1, double y1, double x2, double y2) const;
    std::vector<CFTTextBlock*> getNonIntersectBlocks(double x1, double y1, double x2, double y2) const;
    // Where a drag from a link handle goes: the frame after the first frame whose
    // outgoing handle is at the point, else the first frame of the next text
    // (crossed true), else null (crossed false).
    CFTTextBlock* getNextTextBlockByDot(double x, double y, double t, bool& crossed) const;
    // The frame before the first frame whose incoming handle is at the point; from
    // the first frame, the previous text's last (crossed true) or null (crossed
    // false); with no incoming handle there, this text's last frame.
    CFTTextBlock* getPrevTextBlockByDot(double x, double y, double t, bool& crossed) const;

    // ---- links of a chain
    CFTTextExt* getPrevTextExt() const { return mPrevTextExt; }
    CFTTextExt* getNextTextExt() const { return mNextTextExt; }
    void setPrevTextExt(CFTTextExt* text) { mPrevTextExt = text; }
    void setNextTextExt(CFTTextExt* text) { mNextTextExt = text; }
    bool hasPrevTextExt() const { return mPrevTextExt != nullptr; }
    bool hasNextTextExt() const { return mNextTextExt != nullptr; }
    // After a document's components are read: links the texts whose archived ids
    // name each other, each tail's frames joining its head's flow after the
    // head's frames. A tail with text of its own, an unknown or repeated id or a
    // cycle stays unlinked (logged).
    static void restoreLinks(const std::vector<CFTComponent*>& components);

    // ---- geometry
    void Move(double dx, double dy, const CFTViewContext* view) override;
    void MoveDot(int& dot, double dx, double dy, const CFTViewContext* view) override;
    void ResizeWithGroupSize(double ox, double oy, double ow, double oh, double nx, double ny, double nw,
                             double nh, bool flag1, bool flag2) override;
    // The current frame's handle; nothing without a current frame.
    void GetDotCoord(int dot, double* x, double* y) override;
    void StartOperation(operMode mode, const CFTViewContext* view, int modifiers, int dot) override;
    void EndOperation(operMode mode) override;
    void SetOrigin(double x, double y) override;
    void SetSize(double width, double height) override;
    void SetAngle(double angle) override;
    double GetOriginX() const override;
    double GetOriginY() const override;
    double GetSizeX() const override;
    double GetSizeY() const override;
    double GetAngle() const override;
    void GetDrawRect(double* left, double* top, double* right, double* bottom, bool selectedOnly,
                     bool unturned) const override;
    void GetSelectedDrawRect(double* left, double* top, double* right, double* bottom) const override;
    QPainterPath GetPath(CDDDrawer* drawer) override;
    void changePageOrientation(int direction, double pageWidth, double pageHeight);

    // ---- drawing
    void Draw(CDDDrawer* drawer, bool showFrame, const CFTComponentsInterface* components, bool,
              bool) override;
    // Every frame's geometry handed to the layout, as drawing would: a text whose
    // frames are not drawn still flows through them.
    void updateLayout(const CFTComponentsInterface* components);
    void DrawSelection(CDDDrawer* drawer, const CFTViewContext* view) override;
    using CFTComponent::DrawSelected;
    // The selected frames alone, without wrapping outlines.
    void DrawSelected(CDDDrawer* drawer, bool showFrame, const CFTViewContext* view, bool, bool flag);

    // ---- colours, fill, outline and shadow: setters reach the selected frames
    // (stroke colour and line style the current frame when there is one);
    // getters read the current frame, else the first, else the component
    const CDDColor* GetFillColor() const override;
    const CDDColor* GetStrokeColor() const override;
    const CDDColor* GetTextColor() const override;
    float GetStrokeWidth() const override;
    lineStyle GetLineStyle() const override;
    bool GetHaveBackColor() const override;
    void SetFillColor(const CDDColor* color) override;
    void SetFilled(bool on) override;
    void SetHaveBackColor(bool on) override;
    bool IsFilled() override;
    void SetStroked(bool on) override;
    bool IsStroked() const override;
    // Its selected frames' switches, as IsStroked reads them.
    bool IsOutlineSwitchedOn() const override { return IsStroked(); }
    void SetLineWidth(double width) override;
    void SetStrokeColor(const CDDColor* color) override;
    void SetLineStyle(lineStyle style) override;
    // Shadow getters: true when any selected frame has one; the value all selected
    // frames share, 0 when they differ; the component's own without a selection.
    bool HasShadow() const override;
    bool IsShadowed() const override { return HasShadow(); }
    void SetHasShadow(bool on) override;
    void SetShadow(bool on) override { SetHasShadow(on); }
    void SetDefaultShadow(bool on) override;
    void SetShadowOffset(double dx, double dy) override;
    void SetShadowBlurRadius(double blur) override;
    void SetShadowColor(const CDDColor* color) override;
    double GetShadowOffsetX() const override;
    double GetShadowOffsetY() const override;
    double GetShadowBlurRadius() const override;
    const CDDColor* GetShadowColor() const override;

    // ---- text: the shared text once, whatever frames are selected
    bool canFill() const override { return true; }
    bool canStrok() const override { return true; }
    bool canSetText() override { return true; }
    bool canChangeTextStyle() const override { return true; }
    bool isEditing() const override { return mIsEditing; }
    // ---- in-place editing: every frame shows an editor of the one shared
    // selection; the frame under the click (host coordinates) takes the keys.
    void startEditText(sw::TextView* editor, sw::TextEditingHost* host) override;
    void startEditText(sw::TextView* editor, sw::TextEditingHost* host, double x, double y) override;
    CFTComponent* endEditText(sw::TextView* editor) override;
    // Every frame's editor stands over its frame again.
    void ExpandByText() override;
    void textDidChange(sw::TextEditor* editor) override;
    void textDidProcessEditing(sw::TextStorage* storage) override;
    void AnchorText(sw::TextView* view) override;
    // After a link handle is released on frame: the caret to its first character.
    void placeCaretInFrame(CFTTextBlock* frame);
    void SetHyphenation(bool on) override;
    bool IsHyphenation() const override;
    void underline() override;
    void outline() override;
    void raiseBaseline() override;
    void lowerBaseline() override;
    void SetListType(listType type) override;
    listType GetListType() const override;
    void SetSpacingCharacter(float kern) override;
    float GetSpacingCharacter() const override;
    void SetSpacingLine(float value) override;
    float GetSpacingLine() const override;
    void SetSpacingBeforeParagraph(float value) override;
    float GetSpacingBeforeParagraph() const override;
    void SetSpacingAfterParagraph(float value) override;
    float GetSpacingAfterParagraph() const override;
    void SetFontAttr(const sw::TextAttributes* attributes) override;
    void IncreaseFontSize(const sw::FontManager* converter) override;
    void DecreaseFontSize(const sw::FontManager* converter) override;
    void ChangeFontSize(const sw::FontManager* converter, double delta) override;
    void SetFontSize(const sw::FontManager* converter, double size) override;
    // Data fields: asked of the first selected frame (the highlight lives in the flow).
    int numberOfDataFields() const override;
    std::vector<int> dataFieldTags() const override;
    bool containDataFields() const override;
    void setHighlightedDataField(textTagAttribute tag) override;
    textTagAttribute getHighlightedDataField() const override;
    void SetAlignment(textAlignment alignment) override;
    textAlignment GetAlignment() const override;
    void SetFont(const sw::FontManager* converter) override;
    std::optional<sw::Font> GetFont(bool* mixed) const override;
    std::optional<sw::TextAttributes> GetFontAttr(bool* mixed) const override;
    void SetTextColor(const CDDColor* color) override;
    void SetInsetOffset(double inset) override;
    double GetInsetOffset() const override;
    void SetString(const CDDString& string) override;
    void SetObjectData(const QVariant& text) override;
    // A copy of the shared text, through the last frame.
    CDDText* GetTextData() override;
    // Whether some selected frame handed out that copy.
    bool isTextEqual(const CDDText* text) const override;
    // Whether storage is the shared text of some selected frame.
    bool isTextEqual(const sw::TextStorage* storage) const;
    CDDTextBlock* GetTextBlock() override;
    // Restyles target with the shared text's look (through the first frame).
    void copyAttributesToString(sw::AttributedString* target) const;
    // The end of the characters laid into the last frame.
    int containTextLength() const;

    // ---- data holder
    void SetFormatString(const CDDString& s) { mFormatString = s; }
    CDDString GetFormatString() const { return mFormatString; }
    void SetDelimeterString(const CDDString& s) { mDelimiterString = s; }
    CDDString GetDelimiterString() const { return mDelimiterString; }
    // Column arrangement: the tab stops are fitted to the columns of its records.
    bool needAutoAdjustTabstops() const { return mNeedAutoAdjustTabstops; }
    void setNeedAutoAdjustTabstops(bool on) { mNeedAutoAdjustTabstops = on; }

    // ---- archive
    bool Serialize(const CDDArchive& archive, std::vector<CFTComponent*>* list) override;
    // The whole text when every frame is selected, else one single-frame text per
    // selected frame holding what that frame shows.
    bool SerializeSelectedSubcomponents(std::vector<CDDArchive>& archives) override;

private:
    struct DeletedBlock
    {
        std::unique_ptr<CFTTextBlock> block;
        int position = 0;
        int containerIndex = 0;
    };
    std::shared_ptr<CCLayoutManager> sharedFlow() const;
    int indexOf(const CFTComponent* frame) const;
    void becomeOnly(CFTTextBlock* frame);
    // Moves a new frame's container next to neighbour's in the flow, when that one is laid out there.
    void placeBeside(CFTTextBlock* made, const CFTTextBlock* neighbour, bool before);
    void removeAt(int index);
    // Forwarding: f(frame) for each selected frame; for every frame; for the
    // current frame, else each selected one; for the first frame (the shared text).
    template <class F> void forSelected(F f) const
    {
        const std::vector<CFTTextBlock*> selected = mSelectedBlocks;
        for (CFTTextBlock* frame : selected)
            f(frame);
    }
    template <class F> void forAll(F f) const
    {
        for (const auto& block : mBlocks)
            f(block.get());
    }
    template <class F> void forCurrentOrSelected(F f) const
    {
        if (mCurrentBlock)
            f(mCurrentBlock);
        else
            forSelected(f);
    }
    template <class F> void forFirst(F f) const
    {
        if (!mBlocks.empty())
            f(mBlocks.front().get());
    }
    CFTTextBlock* firstSelected() const
    {
        return mSelectedBlocks.empty() ? nullptr : mSelectedBlocks.front();
    }
    CFTTextBlock* firstBlock() const;
    // The frame whose looks the getters read: the current one, else the first.
    const CFTTextBlock* lookBlock() const;

    std::vector<CFTTextBlock*> mSelectedBlocks;
    std::vector<std::unique_ptr<CFTTextBlock>> mBlocks;
    bool mIsEditing = false;
    CFTTextExt* mPrevTextExt = nullptr;
    CFTTextExt* mNextTextExt = nullptr;
    std::int32_t mTextExtID;
    std::int32_t mReadTextExtID = 0; // "Extended Text ID" as read, for restoreLinks
    std::int32_t mPrevTextExtID = 0;
    std::int32_t mNextTextExtID = 0;
    bool mHasTextStorage = false;
    std::vector<DeletedBlock> mDeletedBlocks;
    CFTTextBlock* mCurrentBlock = nullptr;
    CFTTextBlock* mOperationBlock = nullptr;
    textAlignment mAlignment = kTextAlignLeft;
    QList<sw::TextContainer*> mSavedContainers;
    CDDString mFormatString;
    CDDString mDelimiterString;
    bool mNeedAutoAdjustTabstops = false;
};
