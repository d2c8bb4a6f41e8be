#pragma once
// One custom design element of the user: a plain dictionary (as stored under
// "CustomDesignElementList") with typed readers and writers. Lengths are points.
//
//   "Name"               the element's name; its ID in the format catalogue
//   "Rectangular"        present ("1"): a rectangular card; absent: a circular disc
//   "Width", "Height"    size of a rectangular element
//   "RectOuterDiameter"  outer diameter of a rectangular element (a card cut to a disc)
//   "CircOuterDiameter"  outer diameter of a circular element
//   "InnerDiameter"      inner diameter (both shapes)
//   "RectHoleDiameter"   centre-hole diameter of a rectangular element
//   "CircHoleDiameter"   centre-hole diameter of a circular element
//   "CornerRadius"       corner radius of a rectangular element
//   "Units"              unit the dialog shows: 0 millimetres, 1 inches
//
// Keys of the other shape may remain after the shape changes; the readers ignore
// them. The shape-dependent writers look at the current "Rectangular" key, so
// set the shape first.

#include <QString>
#include <QVariantMap>

class CCDCustomElement
{
public:
    CCDCustomElement() = default;
    explicit CCDCustomElement(const QVariantMap& dictionary) : m_dictionary(dictionary) {}
    // A new element holding only "Name".
    static CCDCustomElement elementWithName(const QString& name);

    const QVariantMap& dictionary() const { return m_dictionary; }

    // ---- readers
    QString name() const;
    // True when "Rectangular" is present, whatever its value.
    bool isRectangular() const;
    double width() const;
    double height() const;
    double outerDiameter() const;
    double innerDiameter() const;
    double holeDiameter() const;
    double cornerRadius() const;
    int units() const;
    // Rectangular: min(width, height) < outer diameter < max(width, height);
    // circular: outer diameter > hole diameter.
    bool hasValidOuterDiameter() const;
    // The key's value as a double; 0 when absent or not a number.
    double doubleValueForKey(const QString& key) const;

    // ---- writers
    void setName(const QString& name);
    void setRectangular(bool rectangular);
    void setWidth(double width);
    void setHeight(double height);
    void setOuterDiameter(double diameter);
    void setInnerDiameter(double diameter);
    void setHoleDiameter(double diameter);
    void setCornerRadius(double radius);
    void setUnits(int units);

    friend bool operator==(const CCDCustomElement& a, const CCDCustomElement& b)
    {
        return a.m_dictionary == b.m_dictionary;
    }

private:
    QVariantMap m_dictionary;
};
