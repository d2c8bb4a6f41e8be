#pragma once
// A picture placed on a design element: an image drawn into the component's
// rectangle with an optional mask, a tint, an opacity, a placing mode (once,
// tiled, covering), a tile scale, mirroring and a crop of the source image.
// Shapes filled with a picture keep one of these for their fill.
//
// The crop is kept in image points counted upwards from the image's bottom,
// as documents store it ("SrcRectY"); the picture value counts from the top,
// and cropForPicture() is the one place that converts.

#include "foundation/CDDPicture.h"
#include "kernel/components/CFTComponent.h"

#include <memory>

class CFTPicture : public CFTComponent
{
public:
    // ---- lifecycle
    CFTPicture();
    explicit CFTPicture(const CDDPicture& picture);

    // ---- kind and data
    compType getType() const override { return kCompPicture; }
    int getClassID() const override { return ComponentClass::kPicture; }
    quint64 pictureArrivals() const override { return mPicture.arrivals() + mMask.arrivals(); }
    void setDataRef(const CDDString& reference) override { mPicture.setDataRef(reference); }
    CDDString getDataRef() const override { return mPicture.getDataRef(); }

    // ---- picking and handles
    CFTComponent* PickMe(double x, double y, bool& selected, double t, actionType& action,
                         int modifiers) override;
    int PickMyDot(double x, double y, double t) override;
    void MoveDot(int& dot, double dx, double dy, const CFTViewContext* view) override;
    void ModifyVectorForConstrain(int dot, double* dx, double* dy, int modifiers) override;

    // ---- drawing and bounds
    void Draw(CDDDrawer* drawer, bool selected, const CFTComponentsInterface* components, bool current,
              bool flag) override;
    // Grown by the shadow unless flag is set.
    void GetDrawRect(double* left, double* top, double* right, double* bottom, bool flag,
                     bool unturned) const override;

    // ---- capabilities and style
    void MarkAsDropDestination(bool on) override { m_bDropDestination = on; }
    bool IsDropDestination() override { return m_bDropDestination; }
    // The tint flag.
    bool IsFilled() override { return m_bTinted; }
    void SetFilled(bool tinted) override;
    bool canFill() const override { return true; }
    bool canSetImage() override { return true; }
    bool IsFlipX() const override { return m_bFlipX; }
    void setFlipX(bool flip) override { m_bFlipX = flip; }
    bool IsFlipY() const override { return m_bFlipY; }
    void setFlipY(bool flip) override { m_bFlipY = flip; }
    // The tint colour; tints the picture.
    void SetFillColor(const CDDColor* color) override;

    // ---- crop, in image points with y upwards
    double getSrcRectX() override { return m_srcRect.x(); }
    double getSrcRectY() override { return m_srcRect.y(); }
    double getSrcRectWidth() override { return m_srcRect.width(); }
    double getSrcRectHeight() override { return m_srcRect.height(); }
    bool hasSrcRect() const { return m_bHasSrcRect; }
    // Crops the image; unless tiled the component moves and resizes so that the
    // part still shown stays where it was on the page, at the same scale.
    void setSrcRect(double x, double y, double w, double h);
    void clearSrcRect();
    // The crop as the picture value counts it (from the image's top).
    static QRectF cropForPicture(const QRectF& crop, double imageHeight);

    // ---- mask and opacity
    void SetMasked(bool masked) override;
    bool IsMasked() override { return m_bMasked; }
    bool canMasked() override { return true; }
    void setMask(const CDDPicture& mask) override;
    const CDDPicture* getMask() const override { return &mMask; }
    float GetOpacity() const override { return mfOpacity; }
    void SetOpacity(float opacity) override;
    QUrl getURL() const override { return QUrl(mPicture.getURL()); }
    QUrl getWebSiteURL() const override { return QUrl(mPicture.getWebSiteURL()); }
    void onDelete() override { mPicture.onDelete(); }

    // ---- the image
    QVariant GetObjectData() override;
    void SetObjectData(const QVariant& image) override;
    // Replaces the image; unless tiled, the component keeps its area and centre
    // and takes the image's proportions.
    virtual void SetObjectData(std::shared_ptr<sw::Image> image);
    // Replaces the image keeping the component's bounds, cropping the new image
    // to their proportions (centred) when crop is set.
    void setDataWithoutChangingBounds(std::shared_ptr<sw::Image> image, bool crop);
    virtual CDDPicture* getData() { return &mPicture; }

    // ---- placing
    void SetDataPlacing(placingMode placing) override;
    placingMode GetDataPlacing() override { return placingMode(m_placing); }
    void SetTileScale(float scale) override;
    float GetTileScale() override { return mfTileScale; }
    // A new picture's tile scale, which a shape without a fill picture answers too.
    static constexpr float kDefaultTileScale = 7621.0f;

    // ---- archive and copy
    bool Serialize(const CDDArchive& archive, std::vector<CFTComponent*>* list) override;
    bool isReplaceable() override { return m_bReplaceable; }
    void setReplaceable(bool replaceable) override { m_bReplaceable = replaceable; }
    void Copy(const CFTComponent* source) override;

    // Hands the crop to the picture value, loading the image it needs.
    void syncCrop();

protected:
    void drawPicture(CDDDrawer* drawer, const QRectF& rect, int placing, bool rotateFrame, float tileScale,
                     bool withOutline);

    float mfOpacity = 1.0f;
    bool m_bFlipX = false;
    bool m_bFlipY = false;
    bool m_bMasked = false;
    bool m_bTinted = false;
    CDDPicture mPicture;
    CDDPicture mMask;
    int m_placing = kPlacingOnce;
    float mfTileScale = kDefaultTileScale;
    bool m_bReplaceable = false;
    bool m_bDropDestination = false;
    bool m_bHasSrcRect = false;
    QRectF m_srcRect;

private:
    bool readPicture(const CDDArchive& archive);
    bool readMask(const CDDArchive& archive);
};
