#pragma once
// One design element: a printable face (a disc label, a front cover ...) made
// of sides, each holding a background and a foreground component list and its
// layout guidelines. Components and guidelines taken out of a side stay alive
// in the element's pools so that an undo can put the very same object back;
// the element owns everything in its sides and pools. Abstract: the disc
// design element supplies the snapping edges and the card's own outlines.
// Main thread only.

#include "base/CFTComponentsInterface.h"
#include "base/CFTSnapObject.h"
#include "base/KernelTypes.h"
#include "foundation/CDDColor.h"
#include "foundation/CDDRenderableDocument.h"
#include "foundation/CDDString.h"
#include "kernel/components/CFTDefComponentBox.h"
#include "kernel/components/CFTDefComponentText.h"

#include <QDateTime>
#include <QRectF>

#include <functional>
#include <memory>
#include <vector>

class CDDArchive;
class CDDDrawer;
class CDDWrappingPath;
class CFTComponent;
class CFTLayoutGuideline;

class CFTACoreDoc : public CFTSnapObject, public CFTComponentsInterface, public CDDRenderableDocument
{
public:
    class ftSide
    {
    public:
        ftSide() = default;
        // Deletes what is still in its lists: a side inside an element has
        // handed everything to the element's pools first (clean).
        ~ftSide();
        ftSide(const ftSide&) = delete;
        ftSide& operator=(const ftSide&) = delete;

        int getPageOrientation() const { return pageOrientation; }
        void setPageOrientation(int value) { pageOrientation = value; }
        CDDString getNote() const { return note; }
        void setNote(const CDDString& value) { note = value; }
        CDDString getComment() const { return comment; }
        void setComment(const CDDString& value) { comment = value; }
        bool isTurned() const { return pageOrientation & 1; }

        // Moves both component lists and the guidelines into the owner's
        // pools; nothing for a null owner.
        void clean(CFTACoreDoc* owner);
        // A deep copy: new components and guidelines equal to these, read back
        // from their archives.
        ftSide* clone() const;

        std::vector<CFTComponent*> backList;
        std::vector<CFTComponent*> frontList;
        std::vector<CFTLayoutGuideline*> guidelines;

    private:
        int pageOrientation = 0;
        CDDString note;
        CDDString comment;
    };

    CFTACoreDoc();
    ~CFTACoreDoc() override;
    CFTACoreDoc(const CFTACoreDoc&) = delete;
    CFTACoreDoc& operator=(const CFTACoreDoc&) = delete;

    // ---- overridable defaults
    virtual CFTComponent* textExtHavingTextBlock(const CFTComponent* frame, bool back, int& side);
    virtual void lockLayoutGuidelines() {}
    virtual void unlockLayoutGuidelines() {}
    virtual bool isLockLayoutGuidelines() const { return false; }
    // Width and height, exchanged on a turned side.
    virtual double getDocumentSizeX(int side) const;
    virtual double getDocumentSizeY(int side) const;
    // Nothing sets a printable size: the whole element is printable.
    virtual double getPrintableSizeX() const { return mdSizeX; }
    virtual double getPrintableSizeY() const { return mdSizeY; }
    virtual void DrawComponents(const std::vector<CFTComponent*>& list, CDDDrawer* drawer, bool selected,
                                const CFTComponentsInterface* components);
    virtual void DrawBackground(CDDDrawer*) {}
    // New outlines owned by the element.
    virtual std::vector<CDDWrappingPath*> GetPathsForTextWrap(CDDDrawer* drawer, const QRectF& rect,
                                                              bool flag, textWrap wrap) const;
    virtual bool HasInnerHole() const { return false; }
    virtual void setMarginTop(double) {}
    virtual void setMarginBottom(double) {}
    virtual void setMarginLeft(double) {}
    virtual void setMarginRight(double) {}
    virtual double getMarginTop(int) const { return 0.0; }
    virtual double getMarginBottom(int) const { return 0.0; }
    virtual double getMarginLeft(int) const { return 0.0; }
    virtual double getMarginRight(int) const { return 0.0; }
    virtual void setDocumentName(CDDString*) {}
    virtual void setDocumentAuthor(CDDString*) {}
    virtual void setDocumentDescription(CDDString*) {}

    // ---- sides
    int getSideCount() const { return int(m_sides.size()); }
    // Null for an index outside the sides.
    ftSide* getSide(int side) const;
    // Appends a side the element then owns; answers its index.
    int addSide(std::unique_ptr<ftSide> side);

    // ---- side lists and pools. A side outside the element gives an empty
    // list (GetComponentsPtr: null) and every change to it does nothing.
    const std::vector<CFTComponent*>& GetComponents(int side, bool back) const;
    std::vector<CFTComponent*>* GetComponentsPtr(int side, bool back) const;
    const std::vector<CFTLayoutGuideline*>& GetLayoutGuidelines(int side) const;
    void AddObject(CFTComponent* component, int side, bool back);
    bool DeleteObject(const CFTComponent* component, int side, bool back);
    // DeleteObject that hands the component to the caller instead of the pool.
    bool EreaseObject(const CFTComponent* component, int side, bool back);
    void autorelease(const CFTComponent* component);
    void autoretain(const CFTComponent* component);
    void autorelease(const CFTLayoutGuideline* guideline);
    void autoretain(const CFTLayoutGuideline* guideline);
    bool isInPool(const CFTComponent* component) const;
    bool isInPool(const CFTLayoutGuideline* guideline) const;
    bool AddLayoutGuideline(CFTLayoutGuideline* guideline, int side);
    bool DeleteLayoutGuideline(const CFTLayoutGuideline* guideline, int side);
    // Empties the side's guidelines into the pool: the element still owns them.
    void DeleteLayoutGuidelines(int side);

    // ---- z-order within one list
    void SendToFront(int side, bool back, CFTComponent* component);
    void SendToBack(int side, bool back, CFTComponent* component);
    void StepToFront(int side, bool back, CFTComponent* component);
    void StepToBack(int side, bool back, CFTComponent* component);
    // The component's place in the list (0 is drawn first); -1 when it is not there.
    int IndexOfObject(const CFTComponent* component, int side, bool back) const;
    // Puts a component of the list at the place (clamped to the list): undoing a
    // z-order change brings back the old depth, not an end of the list.
    void MoveObjectTo(int side, bool back, CFTComponent* component, int position);
    // AddObject at the place (clamped); a linked partner follows the component.
    void InsertObjectAt(CFTComponent* component, int side, bool back, int position);

    // ---- bounds of component lists; an empty list answers an inverted box
    static void GetBoundForComponents(double* left, double* top, double* right, double* bottom,
                                      const std::vector<CFTComponent*>& list);
    static void GetSelectionRectForComponents(double* x, double* y, double* w, double* h,
                                              const std::vector<CFTComponent*>& list);

    // ---- archive helpers
    // A new storing archive of the model's package type and path (flat and no
    // path without a model) holding the component.
    static CDDArchive GetArchiveFromObject(CFTComponent* component, const CDDArchive* model);
    static bool GetArchiveArrayFromObject(CFTComponent* component, std::vector<CDDArchive>& archives);
    // The array "Components"; expandLinked writes a linked text's selected
    // frames in its place. Reading appends, going on past unreadable items,
    // and answers whether every item was read.
    static bool SerializeComponents(CDDArchive& archive, std::vector<CFTComponent*>* list, bool expandLinked);
    // The array "Layout Guidelines", one record per guideline; reading appends.
    static bool SerializeGuidelines(CDDArchive& archive, std::vector<CFTLayoutGuideline*>* list);

    // ---- print series (side 0, foreground then background) and smart fields
    void resetObjects();
    void nextStepObjects();
    void setValueObjects(int step);
    void clearObjects();
    void validateObjectsValue() const override;
    // Every side's components let go of their layouts.
    void releaseLayouts();
    void snapshotObjects();
    void restoreObjects();
    // The clock smart fields read "now" from; an empty function restores the
    // system clock.
    static void setClock(std::function<QDateTime()> clock);

    // ---- properties
    documentType getDocumentType() const { return mDocumentType; }
    void setDocumentType(documentType type) { mDocumentType = type; }
    double getWidth() const { return mdSizeX; }
    double getHeight() const { return mdSizeY; }
    void setSize(double width, double height);
    const CDDColor& getPaperColor() const { return mPaperColor; }
    void setPaperColor(const CDDColor& color) { mPaperColor = color; }
    bool LayoutGuidelinesVisible() const { return mbGuidelinesVisible; }
    void SetLayoutGuidelinesVisible(bool visible) { mbGuidelinesVisible = visible; }
    CFTDefComponentBox* getDefaultBox() { return &mDefaultBox; }
    CFTDefComponentText* getDefaultText() { return &mDefaultText; }

    // ---- the renderer's view of the element: its sides are the pages
    int sideCount() const override { return getSideCount(); }
    std::vector<CDDDrawableComponent*> drawableComponents(int side, bool back) const override;
    const CFTComponentsInterface* componentsInterface() const override { return this; }

protected:
    // Appends the components of the array under key, going on past unreadable
    // items; true when every item was read.
    static bool readComponents(const CDDArchive& archive, const char* key, std::vector<CFTComponent*>* list);
    // Counter and file fields: the components a print series steps.
    static bool isSeriesComponent(const CFTComponent* component);
    using RectOf = void (*)(const CFTComponent*, double* left, double* top, double* right, double* bottom);
    // The union of the components' rectangles as rectOf gives them; an empty
    // list answers an inverted box.
    static void unionOfRects(const std::vector<CFTComponent*>& list, RectOf rectOf, double* left, double* top,
                             double* right, double* bottom);

    std::vector<std::unique_ptr<ftSide>> m_sides;
    std::vector<const CFTComponent*> m_removedComponents;
    std::vector<const CFTLayoutGuideline*> m_removedGuidelines;
    documentType mDocumentType = kDocumentDiscLabel;
    double mdSizeX = 0;
    double mdSizeY = 0;
    CDDColor mPaperColor;
    bool mbGuidelinesVisible = true;
    CFTDefComponentBox mDefaultBox;
    CFTDefComponentText mDefaultText;

private:
    // The chosen list, null for a side outside the element.
    std::vector<CFTComponent*>* list(int side, bool back) const;
    // Every counter and file field of side 0, foreground first.
    template <typename Step> void stepSeries(Step step);
};
