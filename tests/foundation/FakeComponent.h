/*
 * Stands in for a real component by answering the drawing layer's questions from public fields
 * that a test sets directly. Draw notes the drawer's state, has the shadow drawn if there is one,
 * and then paints the figure with its angle and flips. DrawUnturned paints the same figure without
 * them and keeps its own records, so the two kinds of call can be told apart. Both end in paint(),
 * which hands the path to the drawer.
 */
#pragma once
// A small component for drawing-layer tests: a filled rectangle (optionally
// only its left half, to show mirroring) with an optional outline and shadow.
// It records how it was asked to draw.

#include "foundation/CDDColor.h"
#include "foundation/CDDDrawableComponent.h"
#include "foundation/CDDDrawer.h"
#include "foundation/CDDPen.h"
#include "foundation/CDDShadow.h"

#include <QPainter>
#include <QStringList>
#include <QTransform>

class FakeComponent : public CDDDrawableComponent
{
public:
    FakeComponent(double x, double y, double w, double h, const CDDColor& fill = CDDColor(1, 0, 0, 1))
        : x(x), y(y), w(w), h(h), fill(fill)
    {
    }

    double GetOriginX() const override { return x; }
    double GetOriginY() const override { return y; }
    double GetSizeX() const override { return w; }
    double GetSizeY() const override { return h; }
    double GetAngle() const override { return angle; }
    bool IsFlipX() const override { return flipX; }
    bool IsFlipY() const override { return flipY; }
    // Gives the plain box and ignores both flags, the angle, the pen width, the shadow and
    // leftHalfOnly: x = 10 and w = 40 give 10 to 50.
    void GetDrawRect(double* l, double* t, double* r, double* b, bool, bool) const override
    {
        *l = x, *t = y, *r = x + w, *b = y + h;
    }
    float GetStrokeWidth() const override { return float(pen.mWidth); }
    const CDDColor* GetFillColor() const override { return &fill; }
    // Never null, even with no outline, so a caller has to ask hasColor(); paint() turns that case
    // into a null pointer for the drawer.
    const CDDColor* GetStrokeColor() const override { return &outline; }
    float GetOpacity() const override { return fill.alpha(); }
    int GetFillingType() const override { return fillingType; }
    int getClassID() const override { return classID; }
    compType getType() const override { return type; }

    void Draw(CDDDrawer* drawer, bool, const CFTComponentsInterface* components, bool, bool) override
    {
        ++drawCount;
        lastScale = drawer->m_dScale;
        lastOnScreen = drawer->m_bOnScreen;
        lastInterface = components;
        // Without a painter the transform of the previous call is kept.
        if (drawer->painter())
            lastTransform = drawer->painter()->transform();
        if (log)
            *log << name;
        // The shadow goes first so that the figure lies over it. The pass check keeps a Draw made
        // during a shadow pass from starting another shadow.
        if (hasShadow && !drawer->m_bShadowPass)
            shadow.draw(this, drawer, components);
        paint(drawer, angle, flipX, flipY);
    }
    void DrawUnturned(CDDDrawer* drawer, const CFTComponentsInterface*) override
    {
        ++unturnedCount;
        passSeenInSilhouette = drawer->m_bShadowPass;
        silhouetteScale = drawer->m_dScale;
        paint(drawer, 0, false, false);
    }

    double x, y, w, h;
    double angle = 0;
    bool flipX = false, flipY = false;
    bool leftHalfOnly = false;
    CDDColor fill;
    CDDColor outline = CDDColor::noColor();
    CDDPen pen = zeroPen();
    int fillingType = 0;
    int classID = 1;
    compType type = kCompRectangle;
    bool hasShadow = false;
    CDDShadow shadow;

    QString name;
    // Borrowed, and must outlive the drawing. Components sharing one list show the order in which
    // they were drawn.
    QStringList* log = nullptr;
    int drawCount = 0;
    int unturnedCount = 0;
    bool passSeenInSilhouette = false;
    double silhouetteScale = 0;
    double lastScale = 0;
    bool lastOnScreen = true;
    const CFTComponentsInterface* lastInterface = nullptr;
    QTransform lastTransform;

private:
    static CDDPen zeroPen()
    {
        CDDPen p;
        p.mWidth = 0;
        return p;
    }
    void paint(CDDDrawer* drawer, double a, bool fx, bool fy)
    {
        // Only the path is halved; the box passed on stays whole. With x = 0 and w = 100 the path
        // covers 0 to 50, and a flip about the box's centre moves it to 50 to 100.
        const QPainterPath path = CDDDrawer::PathRect(x, y, leftHalfOnly ? w / 2 : w, h);
        drawer->StrokeAndFillFigure(path, x, y, w, h, a, outline.hasColor() ? &outline : nullptr, &pen, &fill,
                                    fx, fy);
    }
};
