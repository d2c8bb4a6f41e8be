/*
 * Keeps a label position's type and name in step, makes a label from a design-element format, and
 * carries labels to and from dictionaries. The type and name setters each overwrite the other's
 * field by way of CCDPaperFormats, so the order in which they are called decides the result.
 * Writer and reader both ask isCircularType which keys a label uses, and must go on agreeing on
 * it.
 */
#include "kernel/catalogues/CCDLabelFormat.h"

#include "kernel/catalogues/CCDDesignElementFormat.h"
#include "kernel/catalogues/CCDPaperFormats.h"

#include <QPainterPath>

namespace {

const QString kLabelType = QStringLiteral("LabelType");
const QString kX = QStringLiteral("X");
const QString kY = QStringLiteral("Y");
const QString kWidth = QStringLiteral("Width");
const QString kHeight = QStringLiteral("Height");
const QString kDiameter = QStringLiteral("Diameter");
const QString kHoleDiameter = QStringLiteral("HoleDiameter");
const QString kCornerRadius = QStringLiteral("CornerRadius");

// A missing key or a value that does not convert to a number gives 0, so an incomplete dictionary
// still yields a label.
float number(const QVariantMap& dictionary, const QString& key)
{
    bool ok = false;
    const double value = dictionary.value(key).toDouble(&ok);
    return ok ? float(value) : 0.0f;
}

} // namespace

CCDLabelFormat CCDLabelFormat::labelFormatWithDesignElementFormat(const CCDDesignElementFormat& format,
                                                                  bool isSmallDiameter)
{
    CCDLabelFormat label;
    label.setLabelType(format.getDesignType());
    label.setWidth(float(format.getWidth()));
    label.setHeight(float(format.getHeight()));
    label.setHoleDiameter(
        float(isSmallDiameter ? format.getInnerDiameterSmall() : format.getInnerDiameterLarge()));
    label.setCornerRadius(float(format.getCornerRadius()));
    // Replaces the name that setLabelType stored with the format's ID, and derives the type again
    // from that ID. The custom type is then restored by writing the field directly, because
    // setLabelType would overwrite the ID.
    label.setName(format.getID());
    // A custom element stored before such names were refused may be named like a
    // type key; it still is a custom element.
    if (format.getDesignType() == kDocumentCustomElement)
        label.m_labelType = kDocumentCustomElement;
    return label;
}

void CCDLabelFormat::setLabelType(int type)
{
    m_labelType = type;
    m_name = CCDPaperFormats::getXmlStringForLabelType(type);
}

void CCDLabelFormat::setName(const QString& name)
{
    m_name = name;
    m_labelType = CCDPaperFormats::getLabelTypeForXmlString(name);
}

bool CCDLabelFormat::isCircularType(int type)
{
    switch (type) {
    case kDocumentDiscLabel:
    case kDocumentCore:
    case kDocumentMiniDisc:
    case kDocumentLightScribeFull:
    case kDocumentLightScribeContent:
    case kDocumentLightScribeTitle:
    case kDocumentLabelFlashFull:
        return true;
    default:
        return false;
    }
}

// Swaps the sides about a fixed centre: a label at (10, 20) of 100 by 60 moves to (30, 0) as 60 by
// 100, and its centre stays at (60, 50). The old sides are copied first because each is needed
// after its field has changed.
void CCDLabelFormat::rotate()
{
    const double w = m_width;
    const double h = m_height;
    m_x = float(m_x + (w - h) / 2);
    m_y = float(m_y + (h - w) / 2);
    m_width = float(h);
    m_height = float(w);
}

QPainterPath CCDLabelFormat::labelSurfacePathForRect(const QRectF& rect, double innerBleed) const
{
    return labelSurfacePathForRect(rect, *this, 1.0, innerBleed);
}

QVariantMap CCDLabelFormat::dictionaryFromLabel(const CCDLabelFormat& label)
{
    QVariantMap dictionary;
    // A custom element is written under its own name, which the reader needs to tell one custom
    // element from another.
    dictionary.insert(kLabelType, label.labelType() == kDocumentCustomElement
                                      ? label.name()
                                      : CCDPaperFormats::getXmlStringForLabelType(label.labelType()));
    dictionary.insert(kX, double(label.x()));
    dictionary.insert(kY, double(label.y()));
    // Circular labels store neither height nor corner radius; the reader sets the height to the
    // diameter and the radius to 0.
    if (isCircularType(label.labelType())) {
        dictionary.insert(kDiameter, double(label.width()));
    } else {
        dictionary.insert(kWidth, double(label.width()));
        dictionary.insert(kHeight, double(label.height()));
        dictionary.insert(kCornerRadius, double(label.cornerRadius()));
    }
    dictionary.insert(kHoleDiameter, double(label.holeDiameter()));
    return dictionary;
}

CCDLabelFormat CCDLabelFormat::labelFromDictionary(const QVariantMap& dictionary)
{
    CCDLabelFormat label;
    const QString typeKey = dictionary.value(kLabelType).toString();
    // The type must be known before the lengths are read, since it selects the keys. For a
    // built-in type this call also sets the name.
    label.setLabelType(CCDPaperFormats::getLabelTypeForXmlString(typeKey));
    if (label.labelType() == kDocumentCustomElement)
        label.setName(typeKey);
    label.setX(number(dictionary, kX));
    label.setY(number(dictionary, kY));
    if (isCircularType(label.labelType())) {
        label.setWidth(number(dictionary, kDiameter));
        label.setHeight(label.width());
        label.setCornerRadius(0);
    } else {
        label.setWidth(number(dictionary, kWidth));
        label.setHeight(number(dictionary, kHeight));
        label.setCornerRadius(number(dictionary, kCornerRadius));
    }
    label.setHoleDiameter(number(dictionary, kHoleDiameter));
    return label;
}
