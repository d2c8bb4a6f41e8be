#pragma once
// The editing controller of one open document: it holds the selection, the
// active tool and the interactive operation in progress, turns the canvas's
// mouse events into operations on the components of the current side of the
// current design element, and answers each event with result bits that tell
// the canvas what to repaint, what to register for undo and what to open next.
// It owns no components. Coordinates are design-element points, y down.
// Main thread only; the canvas is its only caller and reads and sets the
// public fields directly.

#include "base/CFTComponentsInterface.h"
#include "base/ComponentTypes.h"
#include "base/KernelTypes.h"
#include "kernel/components/CFTViewContext.h"
#include "kernel/document/CFTLayoutGuideline.h"
#include "kernel/view/SnapTables.h"

#include <QRectF>

#include <memory>
#include <vector>

class CDDArchive;
class CDDDrawer;
class CDDPicture;
class CDDWrappingPath;
class CFTACoreDoc;
class CFTComponent;
class CFTDocumentController;
class CFTExtPicture;
class CFTPicture;
class CFTSnapObject;
class CFTTextExt;
struct SRect;

namespace sw {
class TextView;
}

// The active tool.
enum toolMode : int {
    kToolSelect = 0,
    kToolTextBox = 1,
    kToolRectangle = 2,
    kToolLine = 3,
    kToolNone = 4,
    kToolPick = 5,
    kToolLinkedText = 6,
    kToolCircleText = 7,
    kToolAddNextFrame = 8,
    kToolAddPreviousFrame = 9,
    kToolHorizontalGuideline = 10,
    kToolVerticalGuideline = 11,
    kToolRotation = 12,
    kToolSmartField = 13,
    kToolHandedBack = 14,
    kToolEllipse = 15,
};

// The interactive operation in progress (the operMode values of the view).
namespace ViewOper {
constexpr int kIdle = 0;
constexpr int kCreatePress = 1;    // press with a creating tool, nothing created yet
constexpr int kComponentPress = 2; // press on a component, select tool
constexpr int kRotationPress = 3;  // press on a component, rotation tool
constexpr int kHandlePress = 4;    // press on a resize handle
constexpr int kEmptyPress = 5;     // press on empty space
constexpr int kSizing = 6;         // sizing a component just created
constexpr int kRubberBand = 7;
constexpr int kMoving = 8;
constexpr int kRotating = 9;
constexpr int kResizing = 10;
constexpr int kEditingText = 11;
constexpr int kIncomingLinkPress = 12; // dot 29
constexpr int kOutgoingLinkPress = 13; // dot 31
constexpr int kGuidelineCreated = 16;
constexpr int kGuidelineCreating = 17;
constexpr int kGuidelinePress = 18;
constexpr int kGuidelineMoving = 19;
// Table operations: a press on a cell selects cells by rectangle; a press on
// an inner guide tracks that guide.
constexpr int kTableCellPress = 20;
constexpr int kTableCellTracking = 21;
constexpr int kTableGuidePress = 22;
constexpr int kTableGuideTracking = 23;
} // namespace ViewOper

// Handles: 4 x column + row, column and row 1..3 from the smaller coordinate.
namespace ViewDot {
constexpr int kNone = 0;
constexpr int kTopLeft = 5;
constexpr int kLeftMiddle = 6;
constexpr int kBottomLeft = 7;
constexpr int kTopMiddle = 9;
constexpr int kBottomMiddle = 11;
constexpr int kTopRight = 13;
constexpr int kRightMiddle = 14;
constexpr int kBottomRight = 15;
constexpr int kIncomingLink = 29;
constexpr int kOutgoingLink = 31;
constexpr int kMovesVerticalEdge = 4;   // set when the column is 1 or 3
constexpr int kMovesHorizontalEdge = 1; // set when the row is 1 or 3
} // namespace ViewDot

// Modifier bits handed in with every event.
namespace ViewModifier {
constexpr int kShift = 0x20000;
constexpr int kCommand = 0x100000;
} // namespace ViewModifier

// Result bits of the mouse operations.
namespace ViewResult {
constexpr int kGeometryChanged = 0x1;
constexpr int kCreated = 0x2;
constexpr int kSelectionChanged = 0x4;
constexpr int kRubberBand = 0x8;
constexpr int kStartEditing = 0x20;
constexpr int kSnapLinesChanged = 0x40;
constexpr int kOpenPictureEditor = 0x80;
constexpr int kAddressPanelFirst = 0x100;
constexpr int kAddressPanelSecond = 0x200;
constexpr int kOutgoingLinkReleased = 0x400;
constexpr int kIncomingLinkReleased = 0x800;
constexpr int kFrameAddedAfter = 0x2000;
constexpr int kFrameAddedBefore = 0x8000;
constexpr int kOpenSmartFieldEditor = 0x10000;
constexpr int kHandedBack = 0x20000;
constexpr int kTableTrackingEnded = 0x40000;
constexpr int kNothingToCreate = -1;
} // namespace ViewResult

class CFTACoreView : public CFTComponentsInterface, public CFTViewContext
{
public:
    // Every pick and snap tolerance: 4.5 screen pixels.
    static constexpr double kPickPixels = 4.5;

    explicit CFTACoreView(CFTDocumentController* controller);
    ~CFTACoreView() override;
    CFTACoreView(const CFTACoreView&) = delete;
    CFTACoreView& operator=(const CFTACoreView&) = delete;

    // ---- what a component asks of the view
    // The canvas's zoom when it is a positive number, else 1: a zoom of 0 would
    // put every point within reach of every pick and snap.
    double zoom() const override;
    bool isGroupMode() const override { return isSmartSelectionMode(); }
    QRectF groupRect() const override { return QRectF(mGroupX, mGroupY, mGroupW, mGroupH); }

    // ---- mouse events: x, y in points; answer result bits
    int MouseLDown(double x, double y, int modifiers);
    int MouseMove(double x, double y, int modifiers);
    int MouseUp(double x, double y, int modifiers);
    int MouseLDoubleClick(double x, double y, int modifiers);
    int MouseRDown(double x, double y, int modifiers);

    // ---- picking, with the tolerance 4.5 / zoom
    CFTComponent* PickDot(double x, double y, int* dot);
    CFTComponent* PickObject(double x, double y, bool& selected, actionType& action, int modifiers);
    CFTLayoutGuideline* PickLayoutGuideline(double x, double y, bool& selected, actionType& action,
                                            int modifiers);
    CFTComponent* TestObject(double x, double y, bool& hit);
    CFTComponent* TestTextHolderObject(double x, double y, bool& hit);
    CFTComponent* HighlightedObject(double x, double y, bool& selected);
    bool UpdateHighlightedObject(double x, double y);

    // ---- selection
    bool isSmartSelectionMode() const;
    virtual bool isSelected(const CFTComponent* component) const;
    void select(CFTComponent* component);
    void deselect(const CFTComponent* component);
    void addInvalObject(CFTComponent* component);
    void selectAll();
    void getSelObjectsRect(double* x, double* y, double* w, double* h) const;
    void GetObjectsBound(double* left, double* top, double* right, double* bottom) const;
    void getSelObjectsCenter(double* x, double* y) const;
    void getSelObjectsMedianCenter(double* x, double* y) const;

    // ---- the current design element and its lists
    CFTACoreDoc* currentElement() const;
    // The list being edited: the current side's back list in edit-background
    // mode, else its front list; an empty list without a current element.
    const std::vector<CFTComponent*>& GetCurrentComponents() const;
    const std::vector<CFTLayoutGuideline*>& GetLayoutGuidelines() const;
    bool LayoutGuidelinesVisible() const;
    void SetLayoutGuidelinesVisible(bool visible);

    // ---- z-order, forwarded to the element at index
    void SendToFront(int side, bool back, CFTComponent* component, unsigned index);
    void SendToBack(int side, bool back, CFTComponent* component, unsigned index);
    void StepToFront(int side, bool back, CFTComponent* component, unsigned index);
    void StepToBack(int side, bool back, CFTComponent* component, unsigned index);

    // ---- creation; the new component is added to the current list unless said
    CFTComponent* CreateTextBoxWithMouse();
    CFTComponent* CreateFilledFieldWithMouse(compType type);
    CFTComponent* CreateFieldWithMouse(compType type);
    CFTComponent* CreateSeparatorWithMouse();
    virtual CFTComponent* CreateTextExtBoxWithMouse();
    virtual CFTComponent* CreateTextExtBoxWithMousePos();
    virtual CFTComponent* AddPrevTextExtBoxWithMouse(int side, int* result);
    virtual CFTComponent* AddNextTextExtBoxWithMouse(int side, int* result);
    virtual CFTComponent* AddPrevTextExtBoxWithMousePos(int side, int* result);
    virtual CFTComponent* AddNextTextExtBoxWithMousePos(int side, int* result);
    virtual CFTComponent* CreateTextBoxWithMousePos();
    // Not added to any list: the caller places and adds it.
    CFTPicture* CreatePicture(const CDDPicture& picture);
    CFTExtPicture* CreateBackground(const CDDPicture& picture);
    CFTComponent* CreateBarcodeWithMousePos() { return nullptr; }
    // The circle text a press with the circle-text tool makes at once.
    CFTComponent* CreateCircleTextAtPress(double x, double y);

    // ---- layout guidelines
    CFTLayoutGuideline* CreateLayoutGuidelineWithMouse(guidelineType type);
    CFTLayoutGuideline* CreateLayoutGuidelineWithOrigin(guidelineType type, double position, int side);
    bool AddLayoutGuideline(CFTLayoutGuideline* guideline, int side);
    bool DeleteLayoutGuideline(CFTLayoutGuideline* guideline, int side);
    void DeleteCurrentLayoutGuidelines();

    // ---- drawing and editing
    virtual void Draw(double x, double y, double w, double h) const = 0;
    virtual void DrawBack() const = 0;
    virtual void DrawSelection() const;
    virtual CFTComponent* endEditText(sw::TextView* editor);
    virtual int getCursorRectsByType(cursorType type, SRect* rects, CFTComponent& component);
    int TryChangeDot(int dot) const { return dot; }
    bool SerializeComponents(CDDArchive& archive, std::vector<CFTComponent*>* list);

    // ---- text wrap
    std::vector<CDDWrappingPath*> GetIntersectPathForRect(const QRectF& rect, double dx, double dy, double cx,
                                                          double cy, double angle, const void* container,
                                                          textWrap wrap) const override;

    // ---- drag geometry and snapping
    // The signed correction bringing value onto the nearest entry of the table
    // within the tolerance (strictly; the earliest entry among equals). *hit
    // (when given) names the entry's object, null when none qualifies: a value
    // already on an entry answers 0 with that entry's object.
    static float getSnap(float value, const SnapTable& table, float tolerance, const CFTSnapObject** hit);
    int MoveSelected(double dx, double dy, int modifiers, double* correctionX, double* correctionY);
    int MoveOperObjectDot(double dx, double dy, int modifiers, double totalX, double totalY,
                          double* correctionX, double* correctionY);
    virtual void FillSnapArrays(bool targetsOnly) = 0;

    // ---- fields, set and read by the canvas
    std::vector<CFTComponent*> mInvalObjects; // the redraw list; the canvas empties it
    CFTDocumentController* mDocumentController = nullptr;
    int mSide = 0;
    int mLinkSide = -1;
    bool mEditBackgroundMode = false;
    std::vector<CFTComponent*> mSelection; // selection order, each once, not owned
    int mToolMode = kToolSelect;
    CFTComponent* mCurrentComponent = nullptr;
    CFTComponent* mLinkSource = nullptr; // a linked text whose link handle was pressed
    CFTLayoutGuideline* mCurrentGuideline = nullptr;
    int mCurrentDot = ViewDot::kNone;
    CFTComponent* mHighlightedComponent = nullptr;
    int mOperation = ViewOper::kIdle;
    double mPressX = 0, mPressY = 0;
    double mCurrentX = 0, mCurrentY = 0;
    double mLastX = 0, mLastY = 0; // where the previous drag step ended, snap included
    double mGroupX = 0, mGroupY = 0, mGroupW = 0, mGroupH = 0;
    double mZoom = 1.0;
    bool mVerticalSnapShown = false;
    bool mHorizontalSnapShown = false;
    bool mVerticalSnapShownBefore = false;
    bool mHorizontalSnapShownBefore = false;
    float mVerticalSnapX = 0, mVerticalSnapTop = 0, mVerticalSnapBottom = 0;
    float mHorizontalSnapY = 0, mHorizontalSnapLeft = 0, mHorizontalSnapRight = 0;

protected:
    double tolerance() const { return kPickPixels / zoom(); }

    std::unique_ptr<CDDDrawer> mDrawer; // on screen; scaled to the zoom before drawing
    SnapTables mSnap;                   // refilled at every drag step, storage reused

    // ---- helpers of the view's own operations (CFTACoreView.cpp)
    // The element at index in the controller's list; null past its end.
    CFTACoreDoc* elementAt(unsigned index) const;
    // One z-order step of the element at index.
    void reorder(void (CFTACoreDoc::*step)(int, bool, CFTComponent*), int side, bool back,
                 CFTComponent* component, unsigned index);
    // The rectangle spanning the press point and the current point.
    QRectF dragRect() const;
    // Adds to the current list; null (and the component freed) without a
    // current element or when the element lacks the current side.
    CFTComponent* addToCurrentList(std::unique_ptr<CFTComponent> component);
    // A linked text with the one frame, added to the current list.
    CFTTextExt* addLinkedText(const QRectF& frame);

    // ---- helpers of drag geometry and snapping (CFTACoreViewSnap.cpp)
    int resizeGroup(double dx, double dy, int modifiers);
    int resizeCurrentComponent(double dx, double dy, int modifiers, double* correctionX, double* correctionY);
    void showVerticalSnapLine(float x, float top, float bottom);
    void showHorizontalSnapLine(float y, float left, float right);
    void hideVerticalSnapLine();
    void hideHorizontalSnapLine();
    // 0x40 when a line is shown now or one shown before the step has gone.
    int snapLinesResult(bool verticalBefore, bool horizontalBefore) const;

    // ---- helpers of the mouse protocol (CFTACoreViewMouse.cpp)
    void appendSelectionToRedraw();
    void moveSelectionToRedraw(); // append, then empty the selection
    void selectAlone(CFTComponent* component);
    int pressWithTool(double x, double y, actionType action, int modifiers);
    int pressWithSelectTool(double x, double y, actionType action, int modifiers);
    int pressWithTextTool();
    // A drag step with a creating tool: -1 for a tool that creates nothing by
    // dragging, else whether a component now waits to be sized.
    int createByDrag(int& result);
    void placeCreatedAtPress();
    void startResize(int modifiers);
    int resizeStep(double x, double y, int modifiers, double& correctionX, double& correctionY);
    void fitCircleToPoint(CFTComponent* component, double x, double y);
    int startMove(int modifiers, operMode startMode);
    void startGuidelineMove(int modifiers);
    int rotateStep(double x, double y, int modifiers);
    int rubberBandStep(double x, double y, int modifiers);
    void endOperationOfTargets(operMode mode);
};
