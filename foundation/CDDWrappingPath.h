#pragma once
// The outline that text keeps away from: a component's outline grown by an
// inset and turned and mirrored like the component, with the wrap mode. The
// path is a value: transforming it never touches the caller's outline. Its
// flattened form, which text containers walk for every line, is kept with it.

#include "base/KernelTypes.h"
#include "text/FlattenedOutline.h"

#include <QPainterPath>

class CDDWrappingPath
{
public:
    // ---- lifecycle
    CDDWrappingPath() = default;
    // Takes a copy of path and transforms it at once (transformPath).
    CDDWrappingPath(const QPainterPath& path, textWrap wrapType, double inset, double angle, bool flipX,
                    bool flipY);

    // ---- properties; the setters do not transform the path
    const QPainterPath& getPath() const { return path; }
    void setPath(const QPainterPath& newPath);
    // The path flattened into polygons; follows every change of the path.
    const FlattenedOutline& getFlattenedPath() const { return flattened; }
    textWrap getWrapType() const { return wrapType; }
    void setWrapType(textWrap type) { wrapType = type; }
    double getInset() const { return inset; }
    void setInset(double value) { inset = value; }
    double getAngle() const { return angle; }
    void setAngle(double value) { angle = value; }

    // ---- editing
    // Appends the other's outline to this one; nothing for null.
    void attachPath(const CDDWrappingPath* other);
    // Mirrors the path inside its bounds, grows it by the inset on every side and
    // turns it by the angle about the bounds' centre, in that order. A direction
    // in which the bounds have no extent is not grown.
    void transformPath(bool flipX, bool flipY);

private:
    QPainterPath path;
    FlattenedOutline flattened;
    textWrap wrapType = kWrapNone;
    double inset = 0.0;
    double angle = 0.0;
};
