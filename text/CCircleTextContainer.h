#pragma once
// The text container of a circle text: every line is as long as the
// circumference of an ellipse, the outermost of radii (xRadius, yRadius) and each
// further line on a concentric one smaller by the line's top. The layout manager
// still breaks the text into lines and measures it; the circle drawing then
// places each cluster on its ellipse.

#include "platform/text/TextContainer.h"

class CCircleTextContainer : public sw::TextContainer
{
public:
    static constexpr double kDefaultRadius = 200.0;
    // The size the container keeps: no line is cut by it.
    static constexpr double kContainerSide = 1000000.0;

    // Lifecycle ------------------------------------------------------------------
    explicit CCircleTextContainer(const QSizeF& size = QSizeF(kContainerSide, kContainerSide));

    // Radii ----------------------------------------------------------------------
    double xRadius() const { return _xRadius; }
    double yRadius() const { return _yRadius; }
    // Stores the radii and sets the container size to kContainerSide square; a
    // change lays the text out again.
    void setRadius(double xRadius, double yRadius);

    // Lines ----------------------------------------------------------------------
    // The proposed rectangle as long as the circumference of the line's ellipse
    // (radii less the rectangle's top); an empty rectangle once either radius
    // reaches 0, which ends the text in this container. remaining gets the
    // proposed rectangle moved down by its height, 1,000,000 high.
    QRectF lineFragmentRectForProposedRect(const QRectF& proposed, QRectF* remaining) override;
    bool isSimpleRectangularTextContainer() const override { return false; }

    // The circumference of the ellipse of radii (rx, ry) in single precision:
    // 2 pi r for a circle, else twice a 3142-step sum over the half perimeter;
    // 0 when either radius is 0 or less (or not a number).
    static float circumference(double rx, double ry);

private:
    double _xRadius = kDefaultRadius;
    double _yRadius = kDefaultRadius;
};
