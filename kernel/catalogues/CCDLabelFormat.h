#pragma once
// One label position on a paper or label-sheet format: its design-element type,
// origin on the sheet (top-left, y measured downwards), size, centre hole and
// corner radius in points, and its name: the type key of its type, or for a
// custom design element (type 36) that element's name.

#include <QString>
#include <QVariantMap>

class CCDDesignElementFormat;
class QPainterPath;
class QRectF;

class CCDLabelFormat
{
public:
    // ---- lifecycle: type 0, every number 0, no name. Copies are exact.
    CCDLabelFormat() = default;
    // A label at (0, 0) of the format's type, size and corner radius, with its
    // small (flag true) or large inner diameter as hole, named after the format's
    // ID: a type key gives that type, any other ID type 36 (and a custom format
    // stays 36 whatever its ID).
    static CCDLabelFormat labelFormatWithDesignElementFormat(const CCDDesignElementFormat& format,
                                                             bool isSmallDiameter);

    // ---- properties
    int labelType() const { return m_labelType; }
    // Also sets the name to the type's key (empty for types without one).
    void setLabelType(int type);
    QString name() const { return m_name; }
    // Also sets the type from the name: a name that is not a type key gives 36.
    void setName(const QString& name);
    float x() const { return m_x; }
    float y() const { return m_y; }
    float width() const { return m_width; }
    float height() const { return m_height; }
    float holeDiameter() const { return m_holeDiameter; }
    float cornerRadius() const { return m_cornerRadius; }
    void setX(float value) { m_x = value; }
    void setY(float value) { m_y = value; }
    void setWidth(float value) { m_width = value; }
    void setHeight(float value) { m_height = value; }
    void setHoleDiameter(float value) { m_holeDiameter = value; }
    void setCornerRadius(float value) { m_cornerRadius = value; }

    // Types whose labels are stored with one diameter: 3, 9, 14 and 22 to 25.
    static bool isCircularType(int type);

    // ---- editing
    // A quarter turn about the centre: x += (width - height) / 2,
    // y += (height - width) / 2, then width and height swap.
    void rotate();

    // ---- outlines (CCDDesignElementFormatOutline.cpp)
    // The printable surface of the label laid into rect, through the format of
    // its type and name; cards of types 7, 15, 17 and 18 standing upright and
    // DVD super-jewel-box inserts (20, 21) lying down are built turned.
    static QPainterPath labelSurfacePathForRect(const QRectF& rect, const CCDLabelFormat& label, double koeff,
                                                double innerBleed);
    QPainterPath labelSurfacePathForRect(const QRectF& rect, double innerBleed) const;

    // ---- the stored form (a dictionary of "FTCustomPaperFormats")
    // "LabelType" (type key, or the name for type 36), "X", "Y", "HoleDiameter",
    // and "Diameter" for circular types or "Width", "Height", "CornerRadius".
    static QVariantMap dictionaryFromLabel(const CCDLabelFormat& label);
    // Missing numbers read as 0; circular types get a corner radius of 0.
    static CCDLabelFormat labelFromDictionary(const QVariantMap& dictionary);

    friend bool operator==(const CCDLabelFormat&, const CCDLabelFormat&) = default;

private:
    int m_labelType = 0;
    float m_x = 0;
    float m_y = 0;
    float m_width = 0;
    float m_height = 0;
    float m_holeDiameter = 0;
    float m_cornerRadius = 0;
    QString m_name;
};
