#pragma once
// Everything placed on a side of a design element is a component: a rectangle
// (origin, size, in points, y downwards) turned by an angle about its centre,
// with a fill colour, an outline, a shadow and a cached outline that text wraps
// around. The base class answers every operation the way a component without
// that property should, so callers may ask any component anything; subclasses
// override what their kind needs. Components live on the main thread.

#include "base/CFTSnapObject.h"
#include "base/ComponentTypes.h"
#include "base/KernelTypes.h"
#include "foundation/CDDColor.h"
#include "foundation/CDDDrawableComponent.h"
#include "foundation/CDDPen.h"
#include "foundation/CDDShadow.h"
#include "foundation/CDDString.h"
#include "platform/text/Font.h"
#include "platform/text/TextAttributes.h"

#include <QPainterPath>
#include <QRectF>
#include <QUrl>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

class CAddressFormat;
class CDDArchive;
class CDDPicture;
class CDDText;
class CDDTextBlock;
class CDDVariant;
class CDDWrappingPath;
class CFTPicture;
class CFTViewContext;
class QObject;

namespace sw {
class FontManager;
class Image;
class TextEditingHost;
class TextEditor;
class TextStorage;
class TextView;
} // namespace sw

class CFTComponent : public CFTSnapObject, public CDDDrawableComponent
{
public:
    CFTComponent();
    CFTComponent(double x, double y, double width, double height);
    ~CFTComponent() override;
    CFTComponent(const CFTComponent&) = delete;
    CFTComponent& operator=(const CFTComponent&) = delete;

    // ---- snapping: the (turned) rectangle's extremes; "To" answers as "From"
    int getXSnapArrayFrom(float* values) const override;
    int getYSnapArrayFrom(float* values) const override;
    int getXSnapArrayTo(float* values) const override;
    int getYSnapArrayTo(float* values) const override { return getYSnapArrayFrom(values); }
    float getMinSnapYTo() const override { return getMinSnapYFrom(); }
    float getMaxSnapYTo() const override { return getMaxSnapYFrom(); }
    float getMinSnapXTo() const override { return getMinSnapXFrom(); }
    float getMaxSnapXTo() const override { return getMaxSnapXFrom(); }
    float getMinSnapYFrom() const override { return float(mdOriginY); }
    float getMaxSnapYFrom() const override { return float(mdOriginY + mdSizeY); }
    float getMinSnapXFrom() const override { return float(mdOriginX); }
    float getMaxSnapXFrom() const override { return float(mdOriginX + mdSizeX); }

    // ---- kind and data
    compType getType() const override { return compType(0); }
    int getClassID() const override { return ComponentClass::kComponent; }
    virtual void setType(compType) {}
    virtual void setDataRef(const CDDString&) {}
    virtual CDDString getDataRef() const { return CDDString(); }
    virtual QObject* getContextMenu() const { return nullptr; }

    // ---- picking; t is the tolerance
    virtual CFTComponent* PickMe(double x, double y, bool& selected, double t, actionType& action,
                                 int modifiers);
    virtual CFTComponent* TestMe(double x, double y, bool& selected, double t);
    virtual CFTComponent* PickMyRect(double x1, double y1, double x2, double y2, bool& selected, double t,
                                     actionType& action, int modifiers);
    virtual int PickMyDot(double x, double y, double t);
    virtual CFTComponent* PickText(double, double, double) { return nullptr; }
    // The handle rectangles of a type, each a square of side 2·halfSize; 0 when
    // not selected.
    virtual int getCursorRectsByType(cursorType type, SRect* rects, bool selected, double halfSize);
    virtual bool GetToFrom() const { return true; }
    virtual void SetToFrom(bool) {}

    // ---- interactive operations
    virtual void StartOperation(operMode mode, const CFTViewContext* view, int modifiers, int dot);
    virtual void EndOperation(operMode mode);
    virtual void Move(double dx, double dy, const CFTViewContext* view);
    virtual void MoveDot(int& dot, double dx, double dy, const CFTViewContext* view);
    virtual void ResizeWithGroupSize(double ox, double oy, double ow, double oh, double nx, double ny,
                                     double nw, double nh, bool flag1, bool flag2);
    virtual void ModifyVectorForConstrain(int, double*, double*, int) {}

    // ---- drawing
    void Draw(CDDDrawer*, bool, const CFTComponentsInterface*, bool, bool) override {}
    virtual void DrawSelected(CDDDrawer* drawer, bool selected, const CFTComponentsInterface* components,
                              bool current, bool flag);
    virtual void DrawInPlace(double, double, double, double, CDDDrawer*, bool, const CFTViewContext*) {}
    // Eight dots of side 4.5 / zoom at the corners and side middles, turned with the component.
    virtual void DrawSelection(CDDDrawer* drawer, const CFTViewContext* view);
    virtual std::vector<CFTComponent*> getSelectedItems() { return {}; }
    virtual bool IsConvex() { return true; }
    // Draw at angle 0, unmirrored, without changing the component.
    void DrawUnturned(CDDDrawer* drawer, const CFTComponentsInterface* components) override;

    // ---- outline and bounds
    virtual QPainterPath GetPath(CDDDrawer* drawer);
    // The cached outline text wraps around; owned by the component.
    virtual const CDDWrappingPath* GetPathForTextWrap(CDDDrawer* drawer);
    // How text flows around the component, and at what distance in points:
    // from its wrapping path, or the values it keeps when it has none.
    int textWrapType() const;
    double textWrapInset() const;
    void GetDrawRect(double* left, double* top, double* right, double* bottom, bool flag,
                     bool unturned) const override;
    virtual void GetSelectedDrawRect(double* left, double* top, double* right, double* bottom) const;
    virtual void GetLastDrawRect(double* left, double* top, double* right, double* bottom) const;
    virtual QRectF GetNSDrawRect(bool grow, double margin) const;
    // Where drawing may paint: the drawing rectangle with half the outline and the shadow.
    QRectF GetPaintedRect() const;
    // Whether a rubber band from (x1, y1) to (x2, y2) selects the component.
    virtual bool isIntersectRect(double x1, double y1, double x2, double y2);

    // ---- scaling
    virtual void updateCoordWithKoeff(double kx, double ky, double newWidth, double newHeight);
    virtual void updateCoordWithVector(double dx, double dy);
    virtual void updateFontSizeWithKoeff(double) {}
    virtual bool updatePositionToFitSize(double, double, bool) { return false; }
    virtual void SetGroupKXY(double kx, double ky);
    virtual void SetGroupCenterKXY(double kx, double ky);

    // ---- geometry
    virtual void SetOrigin(double x, double y);
    double GetOriginX() const override { return mdOriginX; }
    double GetOriginY() const override { return mdOriginY; }
    virtual double GetEditingOriginX() const { return GetOriginX(); }
    virtual double GetEditingOriginY() const { return GetOriginY(); }
    virtual void SetSize(double width, double height);
    double GetSizeX() const override { return mdSizeX; }
    double GetSizeY() const override { return mdSizeY; }
    virtual double GetEditingSizeX() const { return GetSizeX(); }
    virtual double GetEditingSizeY() const { return GetSizeY(); }
    double GetAngle() const override { return mdAngle; }
    virtual void SetAngle(double angle);
    // Turns by the angle swept from (x1, y1) to (x2, y2) about (cx, cy).
    virtual void Rotate(double x1, double x2, double y1, double y2, double cx, double cy);
    virtual void Rotate(double angle, double cx, double cy);
    virtual bool canRotate() const { return true; }
    virtual void ChangeObjectRadius(double x1, double x2, double y1, double y2, double cx, double cy);
    virtual void ChangeObjectRadius(double delta, double cx, double cy);
    // A corner handle's position, turned with the component; either output may be null.
    virtual void GetDotCoord(int dot, double* x, double* y);

    // ---- colours and capabilities
    const CDDColor* GetFillColor() const override { return &mColor; }
    const CDDColor* GetStrokeColor() const override { return &mOutlineColor; }
    virtual const CDDColor* GetTextColor() const { return &mColor; }
    virtual void SetTextColor(const CDDColor*) {}
    float GetStrokeWidth() const override { return float(mOutlinePen.mWidth); }
    virtual void MarkAsDropDestination(bool) {}
    virtual void MarkAsDropDestination(bool, double, double) {}
    virtual bool IsDropDestination() { return false; }
    virtual bool IsFilled() { return false; }
    virtual bool canFill() const { return false; }
    virtual bool IsStroked() const { return mbHasOutline; }
    // The outline switch as SetStroked, SetStrokeColor and SetLineWidth leave it: the lines
    // answer IsStroked true whatever it says, yet keep (and archive) it.
    virtual bool IsOutlineSwitchedOn() const { return mbHasOutline; }
    virtual bool canStrok() const { return true; }
    virtual bool canSetImage() { return false; }
    virtual bool canHighlighted() { return false; }
    virtual bool canSetText() { return false; }
    virtual bool canCurved() { return false; }
    virtual bool canChangeSideCount() { return false; }
    virtual double GetCurveRadius() { return 0.0; }
    virtual void SetCurveRadius(double) {}
    virtual double GetSideCount() { return 0.0; }
    virtual void SetSideCount(double) {}
    virtual bool canSetShape() { return false; }
    bool IsFlipX() const override { return false; }
    virtual void setFlipX(bool) {}
    bool IsFlipY() const override { return false; }
    virtual void setFlipY(bool) {}
    virtual void SetFilled(bool) {}
    virtual void SetStroked(bool stroked);
    virtual void SetFillColor(const CDDColor* color);
    virtual void SetStrokeColor(const CDDColor* color);
    virtual double getSrcRectX() { return 0.0; }
    virtual double getSrcRectY() { return 0.0; }
    virtual double getSrcRectWidth() { return 0.0; }
    virtual double getSrcRectHeight() { return 0.0; }

    // ---- shadow
    virtual bool CanHaveShadow() const { return true; }
    virtual bool HasShadow() const { return mbHasShadow; }
    virtual bool IsShadowed() const { return mbHasShadow; }
    virtual void SetHasShadow(bool on) { mbHasShadow = on; }
    virtual void SetShadow(bool on) { mbHasShadow = on; }
    virtual const CDDShadow* GetShadow() const { return &mShadow; }
    // Offset (10, −10), black at alpha 0.8, blur 10, through the virtual setters.
    virtual void SetDefaultShadow(bool on);
    virtual void SetShadowOffset(double dx, double dy) { mShadow.setShadowOffset(dx, dy); }
    virtual void SetShadowBlurRadius(double blur) { mShadow.setShadowBlurRadius(blur); }
    virtual void SetShadowColor(const CDDColor* color) { mShadow.setShadowColor(color); }
    virtual double GetShadowOffsetX() const { return mShadow.getShadowOffsetX(); }
    virtual double GetShadowOffsetY() const { return mShadow.getShadowOffsetY(); }
    virtual double GetShadowBlurRadius() const { return mShadow.getShadowBlurRadius(); }
    virtual const CDDColor* GetShadowColor() const { return mShadow.getShadowColor(); }

    // ---- line, mask and opacity
    virtual bool IsHidden() const { return false; }
    virtual void SetHaveBackColor(bool) {}
    virtual bool GetHaveBackColor() const { return false; }
    virtual void SetLineWidth(double width);
    virtual void SetLineStyle(lineStyle style);
    virtual lineStyle GetLineStyle() const { return lineStyle(mOutlinePen.mStyle); }
    virtual void SetMasked(bool) {}
    virtual bool IsMasked() { return false; }
    virtual bool canMasked() { return false; }
    virtual void setMask(const CDDPicture&) {}
    virtual const CDDPicture* getMask() const { return nullptr; }
    float GetOpacity() const override { return mColor.alpha(); }
    virtual void SetOpacity(float opacity) { mColor.setOpacity(opacity); }
    virtual QUrl getURL() const { return {}; }
    virtual QUrl getWebSiteURL() const { return {}; }
    virtual void onDelete() {}

    // ---- sub-components
    virtual std::vector<CFTComponent*> deleteSubComponents() { return {}; }
    virtual void selectAll() {}
    virtual void deselectAll() {}
    virtual bool deselectBlock(CFTComponent*) { return false; }
    virtual bool removeBlock(CFTComponent*) { return false; }
    virtual bool restoreBlock(CFTComponent*) { return false; }

    // ---- text
    // In-place editing on host; the editor argument is not used (each text
    // brings its own). The second form places the caret at the click (x, y in
    // host coordinates).
    virtual void startEditText(sw::TextView*, sw::TextEditingHost*) {}
    virtual void startEditText(sw::TextView* editor, sw::TextEditingHost* host, double, double)
    {
        startEditText(editor, host);
    }
    virtual CFTComponent* endEditText(sw::TextView*) { return this; }
    virtual void SyncLinkedHeight() {}
    virtual void ExpandByText() {}
    virtual void NeedAutoExpand() {}
    virtual bool setFormat(const CAddressFormat*, int) { return false; }
    virtual const CAddressFormat* getFormat() const { return nullptr; }
    virtual void SetAlignment(textAlignment) {}
    virtual textAlignment GetAlignment() const { return textAlignment(0); }
    virtual void SetListType(listType) {}
    virtual listType GetListType() const { return listType(0); }
    virtual void SetSpacingCharacter(float) {}
    virtual float GetSpacingCharacter() const { return 0.0f; }
    virtual void SetSpacingLine(float) {}
    virtual float GetSpacingLine() const { return 0.0f; }
    virtual void SetSpacingBeforeParagraph(float) {}
    virtual float GetSpacingBeforeParagraph() const { return 0.0f; }
    virtual void SetSpacingAfterParagraph(float) {}
    virtual float GetSpacingAfterParagraph() const { return 0.0f; }
    virtual bool IsHyphenation() const { return false; }
    virtual void SetHyphenation(bool) {}
    virtual void SetInsetOffset(double) {}
    virtual double GetInsetOffset() const { return 0.0; }
    // The font operations take the font panel's manager, which converts the
    // current font or attributes; the getters answer nothing for a component
    // without text, and set *mixed (when given) for a text of several looks.
    virtual void SetFont(const sw::FontManager*) {}
    virtual void SetFontAttr(const sw::TextAttributes*) {}
    virtual std::optional<sw::Font> GetFont(bool* mixed) const;
    virtual std::optional<sw::TextAttributes> GetFontAttr(bool* mixed) const;
    virtual void IncreaseFontSize(const sw::FontManager*) {}
    virtual void DecreaseFontSize(const sw::FontManager*) {}
    virtual void raiseBaseline() {}
    virtual void lowerBaseline() {}
    virtual void loosenKerning() {}
    virtual void tightenKerning() {}
    virtual void setBaseline(float) {}
    virtual void setKerning(float) {}
    virtual void outline() {}
    virtual void underline() {}
    virtual bool canChangeTextStyle() const { return false; }
    virtual void ChangeFontSize(const sw::FontManager*, double) {}
    virtual void SetFontSize(const sw::FontManager*, double) {}
    virtual bool IsEqualFont(const sw::Font&) { return false; }
    virtual bool IsEqualFontAttr(const sw::TextAttributes&) { return false; }
    virtual void AnchorText(sw::TextView*) {}
    virtual textCategory GetTextCategory() const { return kTextCategoryNone; }
    virtual void SetTextCategory(textCategory, const CDDString*) {}
    virtual CFTComponent* GetObjectForTextCategory(textCategory) { return nullptr; }
    virtual const CFTComponent* GetObjectForTextCategory(textCategory) const { return nullptr; }
    virtual int GetContainTextCategories(textCategory*, int) { return 0; }

    // ---- data fields and addresses
    virtual int numberOfDataFields() const { return 0; }
    virtual bool containDataFields() const { return false; }
    // The data-field tag ids of the text in order of first appearance.
    virtual std::vector<int> dataFieldTags() const { return {}; }
    virtual void setHighlightedDataField(textTagAttribute) {}
    virtual textTagAttribute getHighlightedDataField() const { return textTagAttribute(0); }
    virtual addressType GetAddressType() const { return addressType(-1); }
    virtual void SetAddressType(addressType) {}
    virtual bool IsPreferredAddress() const { return true; }
    virtual void SetPreferredAddress(bool) {}
    virtual int GetLocation() const { return -1; }
    virtual void setMode(fieldMode) {}
    virtual fieldMode getMode() { return fieldMode(0); }

    // ---- grouping, representation and text content
    virtual bool canGroup() { return false; }
    virtual bool canUngroup() { return false; }
    virtual void setRepresentationType(objectRepType type, bool) { _representation = type; }
    virtual objectRepType representationType() { return objectRepType(_representation); }
    virtual void SetDataFormat(const CDDString&) {}
    virtual CDDString GetDataFormat() const { return CDDString(); }
    virtual bool IsShowNamed() const { return false; }
    virtual void SetShowNamed(bool) {}
    virtual CFTComponent* GetNamed() { return nullptr; }
    virtual CFTComponent* GetLinked() const { return nullptr; }
    virtual void SetString(const CDDString&) {}
    virtual void SetString(bool, textCategory, addressType, const CDDString&, textCategory, bool) {}
    virtual void setLabel(const CDDString&) {}
    virtual CDDText* GetText() { return nullptr; }
    virtual CDDText* GetTextData() { return nullptr; }
    virtual CDDTextBlock* GetTextBlock() { return nullptr; }
    virtual bool isTextEqual(const CDDText*) const { return false; }
    virtual void SetMaxSizeForJapan(double, double, double, double) const {}
    virtual QVariant GetObjectData() { return {}; }
    virtual void SetObjectData(const QVariant&) {}
    virtual bool updateFormatRules() { return false; }
    virtual bool updatePhoneticRules(bool) { return false; }

    // ---- pictures
    virtual void SetDataPlacing(placingMode) {}
    virtual placingMode GetDataPlacing() { return kPlacingCover; }
    virtual void SetFillingStyle(fillingMode) {}
    virtual fillingMode GetFillingStyle() { return fillingMode(0); }
    virtual bool IsImageRotate() const { return true; }
    virtual void SetImageRotate(bool) {}
    virtual void SetTileScale(float) {}
    virtual float GetTileScale() { return 1.0f; }

    // ---- archive
    virtual bool Serialize(const CDDArchive& archive, std::vector<CFTComponent*>* list);
    virtual bool SerializeSelectedSubcomponents(std::vector<CDDArchive>&) { return false; }
    virtual bool isReplaceable() { return false; }
    virtual void setReplaceable(bool) {}
    virtual bool isEditing() const { return false; }

    // ---- grouping of address parts and editing hooks
    virtual CFTComponent* UngroupObjectWithCategory(textCategory) { return nullptr; }
    virtual bool GroupObject(CFTComponent*) { return false; }
    virtual void GetExportKeys(addressExportOptions, std::vector<textCategory>&) {}
    virtual bool isFieldEditor() { return false; }
    // The host passes on what its editors and text storages tell it.
    virtual void textDidChange(sw::TextEditor*) {}
    virtual void textDidProcessEditing(sw::TextStorage*) {}

    // Lets go of what drawing keeps to draw again sooner (a text's layout).
    virtual void releaseLayouts() {}

    // ---- value series (counters and file fields)
    virtual void Reset() {}
    virtual void Clear() {}
    virtual void Next() {}
    virtual void SetValue(int) {}
    virtual void SetValue(const CDDVariant&) {}

    // ---- snapshot and copy
    virtual void snapshotObject();
    virtual void restoreObject();
    // Takes the other's geometry, shadow, outline and fill through its getters.
    virtual void Copy(const CFTComponent* other);

    // ---- filling
    int GetFillingType() const override { return 0; }
    virtual void SetFillingType(fillType) {}
    // The picture component a shape is filled with.
    virtual CFTPicture* GetFTFillingPicture() const { return nullptr; }
    quint64 pictureArrivals() const override;
    virtual void SetFTFillingPicture(const CFTPicture*) {}
    virtual std::shared_ptr<sw::Image> GetFillingPicture() const { return nullptr; }
    virtual void SetFillingPicture(std::shared_ptr<sw::Image>, const CDDString&) {}

    // ---- non-virtual helpers, also used by the editing view on the group rectangle
    // The handle under a point (column 4/8/12 + row 1/2/3), 0 for none.
    static int PickDot(double x, double y, double t, double originX, double originY, double width,
                       double height);
    // Drags one handle; a side dragged past its opposite renumbers the handle.
    static void ChangeBoundWithDot(int& dot, double dx, double dy, double& originX, double& originY,
                                   double& width, double& height);
    static int getCursorRectsByType(cursorType type, SRect* rects, bool selected, double halfSize, double x,
                                    double y, double width, double height);
    static bool comparePositionByX(const CFTComponent* a, const CFTComponent* b);
    static bool comparePositionByY(const CFTComponent* a, const CFTComponent* b);
    QRectF GetNSLastRect() const;
    // The same in double precision, as the component held it.
    QRectF GetLastFrame() const { return QRectF(mdLastOriginX, mdLastOriginY, mdLastSizeX, mdLastSizeY); }
    // The angle when the operation in progress started.
    double GetLastAngle() const { return mdLastAngle; }
    QRectF GetNSBoundRect() const;
    // How text wraps round the component: the cached outline's values when there
    // is one. Setting writes both and has the outline rebuilt.
    textWrap GetTextWrapType() const;
    void SetTextWrapType(textWrap type);
    double GetWrapInset() const;
    void SetWrapInset(double inset);
    // Recreates a component of the archived class, appended to list when given;
    // defaults is the element's template for the classes that take one. Null for
    // a storing archive or a class id that cannot be read.
    static CFTComponent* SerializeFromArchive(const CDDArchive& archive, std::vector<CFTComponent*>* list,
                                              CFTComponent* defaults);

protected:
    // The wrapping outline no longer fits the geometry.
    void invalidateWrapPath() { mbIsLastPathValid = false; }
    // Paints the shadow behind the component, except in the drawer's shadow pass
    // (which is painting this component's silhouette).
    void drawShadow(CDDDrawer* drawer, const CFTComponentsInterface* components);
    // A handle drag of a mirrorable component: the vector turned into the
    // component's axes, a side dragged past its opposite toggles the flip of
    // that axis, and a turned component is re-centred so that its unmoved
    // edges keep their place on the page.
    void moveDotMirroring(int& dot, double dx, double dy, bool& flipX, bool& flipY);
    // Corner handles keep the proportions of the size at the start of the
    // operation; a start of 0 x 0 has none and leaves the vector free.
    void keepCornerProportions(int dot, double* dx, double* dy) const;
    // Hands out the edges of a rectangle to the outputs given (any may be null).
    static void putEdges(double* left, double* top, double* right, double* bottom, double l, double t,
                         double r, double b);
    // A stored real that reads as infinite or not a number counts as missing:
    // false, and the value is left as it was.
    static bool readFinite(const CDDArchive& archive, const char* key, double* value);
    // The rectangle's centre.
    double centerX() const { return mdOriginX + mdSizeX / 2; }
    double centerY() const { return mdOriginY + mdSizeY / 2; }

    double mdOriginX = 0;
    double mdOriginY = 0;
    double mdSizeX = 0;
    double mdSizeY = 0;
    double mdAngle = 0;
    CDDColor mColor;
    bool mbIsOperating = false;
    double mdLastOriginX = 0;
    double mdLastOriginY = 0;
    double mdLastSizeX = 0;
    double mdLastSizeY = 0;
    double mdLastAngle = 0;
    double mdGroupKX = 1.0;
    double mdGroupKY = 1.0;
    double mdGroupCenterKX = 1.0;
    double mdGroupCenterKY = 1.0;
    int mLastOperDot = 0;
    int _representation = 0;
    bool mbHasShadow = false;
    CDDShadow mShadow;
    CDDColor mOutlineColor;
    CDDPen mOutlinePen;
    bool mbHasOutline = false;
    double _dSnapshotOriginX = 0;
    double _dSnapshotOriginY = 0;
    double _dSnapshotSizeX = 0;
    double _dSnapshotSizeY = 0;
    std::unique_ptr<CDDWrappingPath> mLastPath;
    bool mbIsLastPathValid = false;
    quint64 mLastPathArrivals = 0; // of its pictures, when the wrap outline was made
    double mdInset = 0;
    int mTextWrapType = kWrapNone;
};
