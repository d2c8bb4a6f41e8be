#pragma once
// A text that flows through an ordered list of frames (CFTTextBlock): one shared
// text, laid out into the frames' containers in frame order. The component keeps
// which frames are selected and which is current, undo records of removed frames,
// a data holder's format and delimiter strings, and the links of a chain of
// linked texts, which share one flow: the text runs from the last frame of one
// text into the first frame of the next. Almost every operation is forwarded to
// all frames, the selected ones, the first one (the shared text) or the current one.

#include "kernel/components/CFTComponent.h"

#include <cstdint>
#include <memory>
#include <vector>

class CCLayoutManager;
class CFTTextBlock;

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
    int getClassID() const override { return 16; }
    std::int32_t textExtID() const { return mTextExtID; }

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
    // −1 for a mode other than kAfterLast and kBeforeFirst (out gets null).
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
    CCLayoutManager* getLayoutManager() const;
    std::vector<CFTComponent*> deleteSubComponents() override;

    // ---- selection
    int selectTextBlock(CFTTextBlock* frame);
    bool deselectBlock(CFTComponent* frame) override;
    void selectAll() override;
    void deselectAll() override;
    bool isSelected(const CFTTextBlock* frame) const;
    const std::vector<CFTTextBlock*>& getSelectedBlocks() const { return mSelectedBlocks; }
    std::vector<CFTComponent*> getSelectedItems() override;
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
    void DrawSelection(CDDDrawer* drawer, const CFTViewContext* view) override;

    // ---- text: the shared text once, whatever frames are selected
    bool canFill() const override { return true; }
    bool canStrok() const override { return true; }
    bool canSetText() override { return true; }
    bool canChangeTextStyle() const override { return true; }
    void SetHyphenation(bool on) override;
    bool IsHyphenation() const override;
    void underline() override;
    void raiseBaseline() override;
    void lowerBaseline() override;
    void SetAlignment(textAlignment alignment) override;
    textAlignment GetAlignment() const override;
    void SetFont(const sw::FontManager* converter) override;
    std::optional<sw::Font> GetFont(bool* mixed) const override;
    std::optional<sw::TextAttributes> GetFontAttr(bool* mixed) const override;
    void SetTextColor(const CDDColor* color) override;
    void SetInsetOffset(double inset) override;
    double GetInsetOffset() const override;
    void SetString(const CDDString& string) override;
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
    void removeAt(int index);
    template <class F> void forSelected(F f) const;
    // Moves every frame of this text into flow, after what it holds.
    void joinFlow(const std::shared_ptr<CCLayoutManager>& flow);

    std::vector<CFTTextBlock*> mSelectedBlocks;
    std::vector<std::unique_ptr<CFTTextBlock>> mBlocks;
    bool mIsEditing = false;
    CFTTextExt* mPrevTextExt = nullptr;
    CFTTextExt* mNextTextExt = nullptr;
    std::int32_t mTextExtID;
    std::int32_t mPrevTextExtID = 0;
    std::int32_t mNextTextExtID = 0;
    bool mHasTextStorage = false;
    std::vector<DeletedBlock> mDeletedBlocks;
    CFTTextBlock* mCurrentBlock = nullptr;
    CFTTextBlock* mOperationBlock = nullptr;
    textAlignment mAlignment = kTextAlignLeft;
    CDDString mFormatString;
    CDDString mDelimiterString;
    bool mNeedAutoAdjustTabstops = false;
};
