/*
 * Implements a guideline as a single position whose type decides whether it is an x or a y;
 * snapping, picking, drawing, dragging and bounds all branch on that. A drag begins with
 * StartOperation, which records the starting position, and Move then adds increments to the
 * current one. Locking stops picking, cursor areas and moves, but not snapping or drawing. Loading
 * creates a guideline with its defaults and lets Serialize overwrite what the archive holds.
 */
#include "kernel/document/CFTLayoutGuideline.h"

#include "foundation/CDDArchive.h"
#include "foundation/CDDColor.h"
#include "foundation/CDDDrawer.h"
#include "foundation/CDDPen.h"

#include <cmath>

namespace {
constexpr char kOrigin[] = "Origin";
constexpr char kLocked[] = "Locked";
constexpr char kType[] = "Layout Guideline Type";
// Stands for endless length in bounds and cursor areas, and for the snap position on the axis a
// guideline does not have.
constexpr float kFar = 1000000.0f;
} // namespace

// A position of 12.9 becomes 12 and -3.7 becomes -3. Only this constructor truncates; setting,
// moving and loading keep fractions.
CFTLayoutGuideline::CFTLayoutGuideline(guidelineType type, double position)
    : type(type), position(std::trunc(position))
{
}

int CFTLayoutGuideline::getXSnapArrayFrom(float* values) const
{
    if (!values || !isVertical() || !snapX)
        return 0;
    values[0] = float(position);
    return 1;
}

int CFTLayoutGuideline::getYSnapArrayFrom(float* values) const
{
    if (!values || type != kGuidelineHorizontal || !snapY)
        return 0;
    values[0] = float(position);
    return 1;
}

// A horizontal line has no x to offer, so it answers the far value. The "To" range built from it
// then runs from 1000000 down to -1000000 and is empty.
float CFTLayoutGuideline::getMinSnapXFrom() const
{
    return type == kGuidelineHorizontal ? kFar : float(position);
}

float CFTLayoutGuideline::getMinSnapYFrom() const
{
    return isVertical() ? kFar : float(position);
}

CFTLayoutGuideline* CFTLayoutGuideline::PickMe(double x, double y, bool&, double tolerance, actionType&, int)
{
    if (locked)
        return nullptr;
    // Only the distance across the line counts, as it has no ends. The limit itself is a miss:
    // with a tolerance of 3, a vertical line at 100 is hit at 102.9 but not at 103.
    const double distance = isVertical() ? std::abs(x - position) : std::abs(y - position);
    return distance < tolerance ? this : nullptr;
}

void CFTLayoutGuideline::Draw(CDDDrawer* drawer, double x, double y, double width, double height, bool)
{
    if (!drawer)
        return;
    const CDDColor color = locked ? CDDColor(0.1f, 0.1f, 0.3f, 0.6f) : CDDColor(0, 0, 1, 0.8f);
    CDDPen pen;
    // The line keeps its width on screen at every zoom.
    pen.mWidth = drawer->m_dScale > 0 ? lineWidth / drawer->m_dScale : lineWidth;
    if (isVertical())
        drawer->StrokeVerticalLine(position, y, y + height, &color, &pen);
    else
        drawer->StrokeHorizontalLine(x, x + width, position, &color, &pen);
}

int CFTLayoutGuideline::getCursorRectsByType(cursorType cursor, SRect* rects, bool, double d)
{
    if (locked || !rects)
        return 0;
    // Centres the grab band on the line: position 100, line width 1 and d 4 give a start of 97.5
    // and a thickness of 5, ending at 102.5.
    const double near = position - lineWidth / 2 - d / 2;
    if (cursor == kCursorLeftRight && isVertical()) {
        rects[0] = SRect{near, -kFar, d + lineWidth, 2 * kFar};
        return 1;
    }
    if (cursor == kCursorTopBottom && type == kGuidelineHorizontal) {
        rects[0] = SRect{-kFar, near, 2 * kFar, d + lineWidth};
        return 1;
    }
    return 0;
}

void CFTLayoutGuideline::StartOperation(operMode, const CFTViewContext*, int, int)
{
    startPosition = position;
}

void CFTLayoutGuideline::Move(double dx, double dy, const CFTViewContext*)
{
    if (locked)
        return;
    position += isVertical() ? dx : dy;
}

void CFTLayoutGuideline::GetDrawRect(double* x1, double* y1, double* x2, double* y2, bool, bool) const
{
    const double half = lineWidth / 2;
    double l = -kFar, t = position - half, r = kFar, b = position + half;
    if (isVertical()) {
        l = position - half;
        t = -kFar;
        r = position + half;
        b = kFar;
    }
    // Null outputs are skipped, so a caller can ask for just the edges it needs.
    if (x1)
        *x1 = l;
    if (y1)
        *y1 = t;
    if (x2)
        *x2 = std::max(r, 1.0);
    if (y2)
        *y2 = std::max(b, 1.0);
}

QRectF CFTLayoutGuideline::GetNSDrawRect(const QRectF& visible, double margin) const
{
    // Across the line, the bounds grow by half a line width and half the margin on both sides. At
    // position 100 with a margin of 4, 99.5 to 100.5 becomes 97 to 103.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    GetDrawRect(&x1, &y1, &x2, &y2, false, false);
    if (isVertical())
        return QRectF(float(x1 - lineWidth / 2 - margin / 2), float(visible.y()),
                      float(x2 - x1 + lineWidth + margin), float(visible.y() + visible.height()));
    return QRectF(float(visible.x()), float(y1 - lineWidth / 2 - margin / 2),
                  float(visible.x() + visible.width()), float(y2 - y1 + lineWidth + margin));
}

bool CFTLayoutGuideline::Serialize(const CDDArchive& archive, std::vector<CFTLayoutGuideline*>*)
{
    if (archive.m_bStoring) {
        archive.SetClassID(getClassID());
        archive.SetData(kOrigin, position);
        archive.SetData(kLocked, locked);
        archive.SetData(kType, int(type));
        return true;
    }
    // The origin is read in single precision although position is a double, so a reloaded position
    // can differ slightly from the stored one.
    float origin = 0;
    // A non-finite origin counts as missing.
    if (archive.GetData(kOrigin, &origin) && std::isfinite(origin))
        position = origin;
    archive.GetData(kLocked, &locked);
    int readType = type;
    if (archive.GetData(kType, &readType))
        type = guidelineType(readType);
    return true;
}

CFTLayoutGuideline* CFTLayoutGuideline::SerializeFromArchive(const CDDArchive& archive,
                                                             std::vector<CFTLayoutGuideline*>* list)
{
    if (archive.m_bStoring)
        return nullptr;
    // The caller gets the same pointer that is appended to the list, so it must be deleted only
    // once. Values the archive lacks keep the defaults: horizontal, at 0 and unlocked.
    auto* guideline = new CFTLayoutGuideline;
    guideline->Serialize(archive, nullptr);
    if (list)
        list->push_back(guideline);
    return guideline;
}
