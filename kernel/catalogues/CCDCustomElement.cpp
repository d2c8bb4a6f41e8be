/*
 * Reads and writes one element's settings through a string-keyed dictionary, so a value that was
 * never set reads as zero or empty instead of failing. The shape flag steers most of the geometry
 * accessors: each call looks it up afresh and picks the rectangular or the circular key. Values of
 * both shapes can therefore sit side by side, and switching the shape back brings the earlier ones
 * into view again.
 */
#include "kernel/catalogues/CCDCustomElement.h"

#include <algorithm>

namespace {

const QString kName = QStringLiteral("Name");
const QString kRectangular = QStringLiteral("Rectangular");
const QString kWidth = QStringLiteral("Width");
const QString kHeight = QStringLiteral("Height");
const QString kRectOuterDiameter = QStringLiteral("RectOuterDiameter");
const QString kCircOuterDiameter = QStringLiteral("CircOuterDiameter");
const QString kInnerDiameter = QStringLiteral("InnerDiameter");
const QString kRectHoleDiameter = QStringLiteral("RectHoleDiameter");
const QString kCircHoleDiameter = QStringLiteral("CircHoleDiameter");
const QString kCornerRadius = QStringLiteral("CornerRadius");
const QString kUnits = QStringLiteral("Units");

} // namespace

CCDCustomElement CCDCustomElement::elementWithName(const QString& name)
{
    CCDCustomElement element;
    element.setName(name);
    return element;
}

QString CCDCustomElement::name() const
{
    return m_dictionary.value(kName).toString();
}

bool CCDCustomElement::isRectangular() const
{
    return m_dictionary.contains(kRectangular);
}

double CCDCustomElement::width() const
{
    // A disc has no width of its own: width() and height() both answer with its outer diameter, so
    // a disc of 340 reads as 340 by 340.
    return doubleValueForKey(isRectangular() ? kWidth : kCircOuterDiameter);
}

double CCDCustomElement::height() const
{
    return doubleValueForKey(isRectangular() ? kHeight : kCircOuterDiameter);
}

double CCDCustomElement::outerDiameter() const
{
    return doubleValueForKey(isRectangular() ? kRectOuterDiameter : kCircOuterDiameter);
}

double CCDCustomElement::innerDiameter() const
{
    return doubleValueForKey(kInnerDiameter);
}

double CCDCustomElement::holeDiameter() const
{
    return doubleValueForKey(isRectangular() ? kRectHoleDiameter : kCircHoleDiameter);
}

double CCDCustomElement::cornerRadius() const
{
    // A disc reports 0 even while a radius from an earlier rectangular shape is still stored.
    return isRectangular() ? doubleValueForKey(kCornerRadius) : 0.0;
}

int CCDCustomElement::units() const
{
    return m_dictionary.value(kUnits).toInt();
}

bool CCDCustomElement::hasValidOuterDiameter() const
{
    const double outer = outerDiameter();
    if (!isRectangular())
        return outer > holeDiameter();
    const double w = width();
    const double h = height();
    // Both bounds are strict: a card of 240 by 155 accepts 200 but neither 155 nor 240, and a
    // square card accepts no diameter.
    return std::min(w, h) < outer && outer < std::max(w, h);
}

double CCDCustomElement::doubleValueForKey(const QString& key) const
{
    bool ok = false;
    const double value = m_dictionary.value(key).toDouble(&ok);
    return ok ? value : 0.0;
}

void CCDCustomElement::setName(const QString& name)
{
    m_dictionary.insert(kName, name);
}

void CCDCustomElement::setRectangular(bool rectangular)
{
    // The key's presence is the flag, so false has to remove it; a stored "0" would still read as
    // rectangular.
    if (rectangular)
        m_dictionary.insert(kRectangular, QStringLiteral("1"));
    else
        m_dictionary.remove(kRectangular);
}

void CCDCustomElement::setWidth(double width)
{
    // Stored whatever the shape; while the element is a disc, width() does not show it.
    m_dictionary.insert(kWidth, width);
}

void CCDCustomElement::setHeight(double height)
{
    m_dictionary.insert(kHeight, height);
}

void CCDCustomElement::setOuterDiameter(double diameter)
{
    m_dictionary.insert(isRectangular() ? kRectOuterDiameter : kCircOuterDiameter, diameter);
}

void CCDCustomElement::setInnerDiameter(double diameter)
{
    m_dictionary.insert(kInnerDiameter, diameter);
}

void CCDCustomElement::setHoleDiameter(double diameter)
{
    m_dictionary.insert(isRectangular() ? kRectHoleDiameter : kCircHoleDiameter, diameter);
}

void CCDCustomElement::setCornerRadius(double radius)
{
    m_dictionary.insert(kCornerRadius, radius);
}

void CCDCustomElement::setUnits(int units)
{
    m_dictionary.insert(kUnits, units);
}
