#pragma once
// The editing view of the disc document: draws the current design element's
// components and the snap lines, fills the snap tables, adds frames to linked
// texts with the mouse, asks the design element for text-wrap outlines, ends
// in-place editing, and offers the list operations the canvas's commands use.

#include "kernel/view/CFTACoreView.h"

class CFTACircleText;
class QObject;
class QPainter;
namespace sw {
class TextEditingHost;
}

class CFTCDView : public CFTACoreView
{
public:
    explicit CFTCDView(CFTDocumentController* controller);
    ~CFTCDView() override;

    // ---- overrides
    std::vector<CDDWrappingPath*> GetIntersectPathForRect(const QRectF& rect, double dx, double dy, double cx,
                                                          double cy, double angle, const void* container,
                                                          textWrap wrap) const override;
    CFTComponent* AddPrevTextExtBoxWithMouse(int side, int* result) override;
    CFTComponent* AddNextTextExtBoxWithMouse(int side, int* result) override;
    CFTComponent* AddPrevTextExtBoxWithMousePos(int side, int* result) override;
    CFTComponent* AddNextTextExtBoxWithMousePos(int side, int* result) override;
    // Draws the current side's components that may paint into the rectangle
    // (all of them for an empty one) and the snap lines into the drawer's painter.
    void Draw(double x, double y, double w, double h) const override;
    void DrawBack() const override;
    CFTComponent* endEditText(sw::TextView* editor) override;
    void FillSnapArrays(bool targetsOnly) override;

    // The painter Draw paints into (the canvas's, or a test's image).
    void setPainter(QPainter* painter);
    // The canvas paints again when the last paint left pictures' better drawings for later
    // (CDDDrawer::m_bRemakesLater).
    void remakePicturesLater();
    bool morePainting() const;

    // ---- list operations of the canvas's commands
    QRectF getNSSBRect() const;
    compType getTypeOfSelComponents() const;
    int getDocumentIndexForComponent(const CFTComponent* component) const;
    void DeleteComponent(const CFTComponent* component, int side, bool back, unsigned index, bool deselect);
    void InsertComponent(CFTComponent* component, int side, bool back, unsigned index, bool select);
    // InsertComponent at a place of the list (0 is drawn first), for undo that keeps depth.
    void InsertComponentAt(CFTComponent* component, int side, bool back, unsigned index, int position,
                           bool select);
    // The component's place in its list; -1 when absent.
    int GetComponentPosition(const CFTComponent* component, int side, bool back, unsigned index) const;
    void MoveComponentTo(int side, bool back, CFTComponent* component, unsigned index, int position);
    void EreaseComponent(const CFTComponent* component, bool deselect);
    void setEditBackgroundMode(bool on);
    void startEditText(sw::TextView* editor, sw::TextEditingHost* host, double x, double y);
    void startEditText(sw::TextView* editor, sw::TextEditingHost* host, CFTComponent* component);
    std::vector<CFTComponent*> getSelContainerComponents() const;
    std::vector<CFTComponent*> getSelComponentsWithDocZOrder() const;
    CFTTextExt* CreateTextExtBoxWithBounds(double x, double y, double w, double h);
    CFTACircleText* CreateCircleTextWithBounds(double x, double y, double w, double h);

private:
    // ---- helpers of CFTCDView.cpp
    // The link source when it is a linked text of the list being edited, else null.
    CFTTextExt* linkSourceInCurrentList() const;
    // A frame before or after the link source (CFTTextExt::kBeforeFirst or
    // kAfterLast): spanning the press point and the pointer, or, by click,
    // from the press down to the bottom margin across the printable width.
    CFTComponent* addFrameByDrag(int mode, int* result);
    CFTComponent* addFrameByClick(int mode, int* result);
    // The linked text about to be edited: its frames take the outlines they wrap around.
    void wrapEditedText();
};
