#pragma once
// The geometry of one kind of design element (a disc label, a cover, a tray
// insert ...) and, on the class side, the catalogue of all of them: the built-in
// formats read once from the resource "DesignElements.xml" and the custom formats
// made from the user's custom design elements (CCDCustomElementList).
//
// Lengths are points. Every lookup hands out a copy that the caller owns, so a
// document that sets its own size on a format never changes the catalogue.
//
// The resource: the root element holds one element per format (any tag); each of
// its child elements is a field, tags compared ignoring case:
//   ID or Name          the type key ("CDDisc" ...): ID and design type
//   Description         free text
//   Width, EnvelopeWidth a length; also records the unit it was written in
//   Height, EnvelopeHeight, CornerRadius, InnerDiameterSmall, InnerDiameterLarge,
//   OuterDiameter, LeftIndent, LeftHeightIndent, RightIndent, RightHeightIndent,
//   SkewHeight, SkewLength  lengths
//   FoldLines           one child per fold line with Size, Type, SizeType, Position
//   Comment             ignored
// A length is inches unless its text holds the letter "m" anywhere, then
// millimetres ("120mm", "12cm" = 12 mm); the number is its leading digits and
// points, read without regard to the locale.

#include "base/KernelTypes.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class CCDLabelFormat;
class QByteArray;
class QImage;
class QPainterPath;
class QRectF;
class QSize;
class QSizeF;

// One fold line of a format.
struct _foldLine
{
    // Millimetres, or with sizeType 1 a fraction of the face's width or height.
    double size = 0;
    // 1: vertical (x positions along the width); any other value: horizontal.
    int32_t type = 0;
    // 1: one fold line at fraction size of the width (from the left) or height
    // (from the smaller y); any other value: size is in millimetres.
    int32_t sizeType = 0;
    // Ignored with sizeType 1. -1: a pair centred on the face, size apart;
    // -2: a pair at distance size from both opposite edges; otherwise millimetres
    // from the right edge (vertical) or from the edge at the larger y (horizontal)
    // to the first fold line, the second lying size further towards that edge.
    double position = 0;

    friend bool operator==(const _foldLine&, const _foldLine&) = default;
};

// What a format gives a face beyond its type and size, in points: the corner,
// disc and hole diameters, the fold lines, the notches and tapers of a card,
// and the unit its width was written in. A design element holds the same value.
struct DesignElementShape
{
    double cornerRadius = 0;
    double outerDiameter = 0;
    double innerDiameterSmall = 0;
    double innerDiameterLarge = 0;
    std::vector<_foldLine> foldLines;
    double leftIndent = 0;
    double leftHeightIndent = 0;
    double rightIndent = 0;
    double rightHeightIndent = 0;
    double skewHeight = 0;
    double skewLength = 0;
    // cardUnits of the written width: 0 millimetres, 1 inches, 2 points.
    int32_t units = 0;

    friend bool operator==(const DesignElementShape&, const DesignElementShape&) = default;
};

// The geometry record of a format, in points.
struct _SDesignElementFormat : DesignElementShape
{
    int32_t designType = kDocumentDiscLabel;
    double width = 0;
    double height = 0;

    friend bool operator==(const _SDesignElementFormat&, const _SDesignElementFormat&) = default;
};

// The design type of a built-in format's key (exact, case-sensitive); 3 for any
// other string, the empty and null strings included.
int documentTypeById(const QString& key);

class CCDDesignElementFormat
{
public:
    // ---- lifecycle: empty strings, designType 3, every length 0, no fold lines.
    CCDDesignElementFormat() = default;

    // ---- the catalogue
    // The built-in formats in resource order; null while the resource cannot be
    // read (each call tries again).
    static const std::vector<CCDDesignElementFormat>* sharedDesignElementFormats();
    // The custom formats, in the order of the custom design-element list.
    static const std::vector<CCDDesignElementFormat>& customDesignElementFormats();
    // Reads the resource and replaces the built-in formats; false (formats left
    // as they were) when it cannot be read.
    static bool loadDesignElementFormats();
    // Rebuilds the custom formats from the shared custom design-element list.
    static void loadCustomDesignElementFormats();
    // Forgets both arrays (tests).
    static void resetCatalogue();
    // Type 36: a copy of the custom format whose ID equals id; any other type: a
    // copy of the first built-in format of that type (id not consulted). Null
    // when there is none.
    static std::unique_ptr<CCDDesignElementFormat> designElementFormat(int type, const QString& id);
    // The user-visible name of a type from the strings table; type 36 gives id.
    static QString designElementUserName(int type, const QString& id);
    // A format for a label position of a paper format, in the template's
    // orientation, with the template's units, fold lines, indents and taper.
    // Null when either argument is null.
    static std::unique_ptr<CCDDesignElementFormat>
    designElementFormatWithLabelFormat(const CCDLabelFormat* label, const CCDDesignElementFormat* templ);
    // The formats a resource holds; *ok false when it is not well-formed XML.
    static std::vector<CCDDesignElementFormat> parseDesignElementFormats(const QByteArray& xml,
                                                                         bool* ok = nullptr);

    // ---- outlines (CCDDesignElementFormatOutline.cpp)
    // The printable surface in rect: a disc with its hole, a disc cut flat on two
    // sides, a rounded or plain rectangle, or a polygon with notches and tapers.
    // koeff scales the lengths of format and label (not the rect); innerBleed
    // shrinks the centre hole. Filled with the even-odd rule the hole stays empty.
    // Empty when there is no outline to draw.
    static QPainterPath designSurfacePathForRect(const QRectF& rect, const CCDDesignElementFormat* format,
                                                 const CCDLabelFormat* label, double koeff,
                                                 double innerBleed);
    // The format's outline drawn white with a soft shadow into a transparent image
    // of the frame size (points = pixels), centred.
    static QImage createImageForDesignElementFormat(const CCDDesignElementFormat* format,
                                                    const QSizeF& frameSize);
    // The soft shadow of such a drawing: the outline's silhouette blurred by 4,
    // dark grey at 0.8; drawn one point below the outline.
    static QImage thumbnailShadow(const QPainterPath& path, const QSize& pixels);
    // The scale of that drawing: formats under 335 points both ways share the
    // scale of a 335-point square so they keep their relative sizes; larger ones
    // are fitted; 0.9 of that in either case.
    static double thumbnailScale(double width, double height, const QSizeF& frameSize);

    // ---- the record
    QString getID() const { return m_id; }
    void setID(const QString& id) { m_id = id; }
    QString getDescription() const { return m_description; }
    void setDescription(const QString& description) { m_description = description; }
    int getDesignType() const { return m_format.designType; }
    void setDesignType(int type) { m_format.designType = type; }
    double getWidth() const { return m_format.width; }
    void setWidth(double value) { m_format.width = value; }
    double getHeight() const { return m_format.height; }
    void setHeight(double value) { m_format.height = value; }
    double getCornerRadius() const { return m_format.cornerRadius; }
    void setCornerRadius(double value) { m_format.cornerRadius = value; }
    double getInnerDiameterSmall() const { return m_format.innerDiameterSmall; }
    void setInnerDiameterSmall(double value) { m_format.innerDiameterSmall = value; }
    double getInnerDiameterLarge() const { return m_format.innerDiameterLarge; }
    void setInnerDiameterLarge(double value) { m_format.innerDiameterLarge = value; }
    double getOuterDiameter() const { return m_format.outerDiameter; }
    void setOuterDiameter(double value) { m_format.outerDiameter = value; }
    double getLeftIndent() const { return m_format.leftIndent; }
    void setLeftIndent(double value) { m_format.leftIndent = value; }
    double getLeftHeightIndent() const { return m_format.leftHeightIndent; }
    void setLeftHeightIndent(double value) { m_format.leftHeightIndent = value; }
    double getRightIndent() const { return m_format.rightIndent; }
    void setRightIndent(double value) { m_format.rightIndent = value; }
    double getRightHeightIndent() const { return m_format.rightHeightIndent; }
    void setRightHeightIndent(double value) { m_format.rightHeightIndent = value; }
    double getSkewHeight() const { return m_format.skewHeight; }
    void setSkewHeight(double value) { m_format.skewHeight = value; }
    double getSkewLength() const { return m_format.skewLength; }
    void setSkewLength(double value) { m_format.skewLength = value; }
    int getUnits() const { return m_format.units; }
    void setUnits(int units) { m_format.units = units; }
    std::vector<_foldLine> getFoldLines() const { return m_format.foldLines; }
    void setFoldLines(const std::vector<_foldLine>& foldLines) { m_format.foldLines = foldLines; }
    const DesignElementShape& getShape() const { return m_format; }
    void setShape(const DesignElementShape& shape) { static_cast<DesignElementShape&>(m_format) = shape; }
    const _SDesignElementFormat* getFormat() const { return &m_format; }
    _SDesignElementFormat* getFormat() { return &m_format; }
    // Copies every field of format into this one; null changes nothing.
    void setFormat(const _SDesignElementFormat* format);

    // A custom format (type 36) takes the rectangular flag of the custom element
    // of its ID; any other format is rectangular exactly when it has no centre
    // hole above 0.001 points.
    bool isRectangular() const;

    friend bool operator==(const CCDDesignElementFormat&, const CCDDesignElementFormat&) = default;

private:
    QString m_id;
    QString m_description;
    _SDesignElementFormat m_format;
};
