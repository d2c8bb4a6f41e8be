#pragma once
// What the drawing layer asks of a component: the shadow renderer, the
// off-screen renderer and the drag and PDF images reach components only
// through this interface. The kernel's CFTComponent implements it; the names
// and arguments are the component's own operations, so its overrides fill it.

#include "base/ComponentTypes.h"
#include "base/KernelTypes.h"

#include <QtGlobal>

class CDDColor;
class CDDDrawer;
class CFTComponentsInterface;

class CDDDrawableComponent
{
public:
    virtual ~CDDDrawableComponent() = default;

    // ---- geometry: origin and size in points, angle in radians about the centre
    virtual double GetOriginX() const = 0;
    virtual double GetOriginY() const = 0;
    virtual double GetSizeX() const = 0;
    virtual double GetSizeY() const = 0;
    virtual double GetAngle() const = 0;
    virtual bool IsFlipX() const = 0;
    virtual bool IsFlipY() const = 0;
    // Bounds of what the component paints: left, top, right, bottom; unturned asks
    // for the rectangle without the component's turn.
    virtual void GetDrawRect(double* left, double* top, double* right, double* bottom, bool flag,
                             bool unturned) const = 0;

    // ---- look
    virtual float GetStrokeWidth() const = 0;
    virtual const CDDColor* GetFillColor() const = 0;
    virtual const CDDColor* GetStrokeColor() const = 0;
    virtual float GetOpacity() const = 0;
    // kPictureFill when the shape is filled with a picture.
    virtual int GetFillingType() const = 0;
    virtual int getClassID() const = 0;
    virtual compType getType() const = 0;
    // A picture, or a shape filled with one: what shows a picture of its own (the
    // picture commands' and the image page's subject, its shadow tinted by its opacity).
    bool holdsPicture() const
    {
        return getType() == kCompPicture ||
               (getClassID() == ComponentClass::kFilledBasicShape && GetFillingType() == kPictureFill);
    }

    // How often better drawings of the pictures from outside it shows (its own,
    // its mask, its fill) have come: what was made of them before (its shadow,
    // its wrap outline) is made again when this changes.
    virtual quint64 pictureArrivals() const { return 0; }

    // ---- drawing
    virtual void Draw(CDDDrawer* drawer, bool selected, const CFTComponentsInterface* components,
                      bool current, bool flag) = 0;
    // Draws as Draw(drawer, false, components, false, false) would with angle 0
    // and no mirroring, without changing the component: the shadow renderer
    // takes the silhouette from it and turns and mirrors the result itself.
    virtual void DrawUnturned(CDDDrawer* drawer, const CFTComponentsInterface* components) = 0;
};
