#pragma once
// A full-length vertical or horizontal line the user places on a side of a
// design element to align components. It offers its position to snapping,
// can be picked and dragged unless locked, and is archived with its side.

#include "base/CFTSnapObject.h"
#include "base/ComponentTypes.h"

#include <QRectF>

#include <vector>

class CDDArchive;
class CDDDrawer;
class CFTViewContext;
class QObject;

enum guidelineType : int {
    kGuidelineVertical = 0,   // the line x = position
    kGuidelineHorizontal = 1, // the line y = position
};

class CFTLayoutGuideline : public CFTSnapObject
{
public:
    CFTLayoutGuideline() = default;
    // The position is truncated toward zero to whole points.
    CFTLayoutGuideline(guidelineType type, double position);
    ~CFTLayoutGuideline() override = default;

    // ---- snapping: at most one value, its position, on its own axis
    int getXSnapArrayFrom(float* values) const override;
    int getYSnapArrayFrom(float* values) const override;
    int getXSnapArrayTo(float* values) const override { return getXSnapArrayFrom(values); }
    int getYSnapArrayTo(float* values) const override { return getYSnapArrayFrom(values); }
    float getMinSnapYTo() const override { return getMinSnapYFrom(); }
    float getMaxSnapYTo() const override { return -getMinSnapYFrom(); }
    float getMinSnapXTo() const override { return getMinSnapXFrom(); }
    float getMaxSnapXTo() const override { return -getMinSnapXFrom(); }
    float getMinSnapYFrom() const override;
    float getMaxSnapYFrom() const override { return getMinSnapYFrom(); }
    float getMinSnapXFrom() const override;
    float getMaxSnapXFrom() const override { return getMinSnapXFrom(); }

    // ---- kind and locking
    virtual int getClassID() const { return ComponentClass::kLayoutGuideline; }
    virtual void Lock() { locked = true; }
    virtual void Unlock() { locked = false; }
    virtual bool isLocked() const { return locked; }
    virtual QObject* getContextMenu() const { return nullptr; }

    // ---- picking, drawing and dragging
    virtual CFTLayoutGuideline* PickMe(double x, double y, bool& selected, double tolerance,
                                       actionType& action, int modifiers);
    virtual void Draw(CDDDrawer* drawer, double x, double y, double width, double height, bool unused);
    virtual int getCursorRectsByType(cursorType type, SRect* rects, bool selected, double d);
    virtual void StartOperation(operMode mode, const CFTViewContext* view, int, int);
    virtual void EndOperation(operMode) {}
    virtual void Move(double dx, double dy, const CFTViewContext* view);
    // Two corners (not a size); x2 and y2 are at least 1.
    virtual void GetDrawRect(double* x1, double* y1, double* x2, double* y2, bool, bool) const;
    QRectF GetNSDrawRect(const QRectF& visible, double margin) const;

    // ---- archive
    virtual bool Serialize(const CDDArchive& archive, std::vector<CFTLayoutGuideline*>* list);
    // A new guideline read from a loading archive and appended to list (when
    // given); null for a storing archive.
    static CFTLayoutGuideline* SerializeFromArchive(const CDDArchive& archive,
                                                    std::vector<CFTLayoutGuideline*>* list);

    // ---- properties
    guidelineType getType() const { return type; }
    double getPosition() const { return position; }
    void setPosition(double value) { position = value; }
    double getStartPosition() const { return startPosition; }
    double getLineWidth() const { return lineWidth; }

private:
    bool isVertical() const { return type == kGuidelineVertical; }

    guidelineType type = kGuidelineHorizontal;
    double position = 0;
    double startPosition = 0;
    double lineWidth = 1.0;
    bool snapX = true;
    bool snapY = true;
    bool locked = false;
};
