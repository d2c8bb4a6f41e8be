/*
 * Translates between the kernel's enums and their outside names or numbers, with constant tables
 * and switches. Document types are found by index one way and by scanning the same table the
 * other, so both directions use the same strings. A shape file's path is first cut down to a bare
 * name, which is then searched in the shape table. No lookup reports an error: unknown input gives
 * a fixed fallback value.
 */
#include "base/DocumentTypes.h"

#include <QString>
#include <iterator>

namespace {

// Index = documentType.
constexpr const char* kDocumentTypeKeys[] = {
    "Label",
    "Envelope",
    "Letterhead",
    "QuiverboxDisc",
    "QuiverboxCover",
    "QuiverboxTrayInsert",
    "QuiverboxDoubleCover",
    "QuiverboxSlimCaseInsert",
    "QuiverboxSpine",
    "QuiverboxCore",
    "QuiverboxDVDCover",
    "QuiverboxDVDDoubleInsert",
    "QuiverboxDVDInsert",
    "QuiverboxDVDSlimCover",
    "QuiverboxMiniDisc",
    "QuiverboxBusinessCard",
    "QuiverboxSJBooklet",
    "QuiverboxSJBoxInsideInsert",
    "QuiverboxSJBoxOutsideInsert",
    "QuiverboxDVDSJBoxBookletInsert",
    "QuiverboxDVDSJBoxInsideInsert",
    "QuiverboxDVDSJBoxOutsideInsert",
    "LightScribeFull",
    "LightScribeContent",
    "LightScribeTitle",
    "LabelFlashFull",
    "QuiverboxVHSWrap",
    "QuiverboxVHSFace",
    "QuiverboxVHSSpine",
    "RuzidVinylCD",
    "RuzidSuperCD",
    "RuzidPartialShort",
    "RuzidPartialMedium",
    "RuzidPartialLong",
    "RuzidFullShort",
    "RuzidFullLong",
    "CustomElement",
    "Postcard",
    "Reserved1",
    "Reserved2",
};
// Checks the count only: a missing key stops the build, but two swapped keys would pass and
// exchange the archive names of their types.
static_assert(std::size(kDocumentTypeKeys) == kDocumentInvalid);

struct ShapeName
{
    const char* name;
    compType type;
};

// The names are compared whole and case-sensitively, and basicShapeNames() returns them in this
// order.
constexpr ShapeName kShapeNames[] = {
    {"Rectangle", kCompRectangle},
    {"Rectangular Triangle Left", kCompRectangularTriangleLeft},
    {"Rectangular Triangle Right", kCompRectangularTriangleRight},
    {"Rectangular Triangle Up", kCompRectangularTriangleUp},
    {"Rectangular Triangle Down", kCompRectangularTriangleDown},
    {"Triangle Left", kCompTriangleLeft},
    {"Triangle Right", kCompTriangleRight},
    {"Triangle Up", kCompTriangleUp},
    {"Triangle Down", kCompTriangleDown},
    {"Polygon", kCompPolygon},
    {"Circle", kCompCircle},
    {"Diamond", kCompDiamond},
    {"Pentagon", kCompPentagon},
    {"Hexagon", kCompHexagon},
    {"Octagon", kCompOctagon},
    {"Rounded Rectangle", kCompRoundedRectangle},
    {"Squashed Rectangle", kCompSquashedRectangle},
    {"Cross", kCompCross},
    {"Arrow", kCompArrow},
    {"Two-way Arrow", kCompTwoWayArrow},
    {"Donut", kCompDonut},
    {"Trapezoid", kCompTrapezoid},
    {"Moon", kCompMoon},
    {"5-Point Star", kCompFivePointStar},
    {"8-Point Star", kCompEightPointStar},
    {"32-Point Star", kCompThirtyTwoPointStar},
    {"Cloud", kCompCloud},
    {"Callout", kCompCallout},
    {"Wave", kCompWave},
    {"Horizontal Line", kCompHorizontalLine},
    {"Vertical Line", kCompVerticalLine},
    {"Left Diagonal Line", kCompLeftDiagonalLine},
    {"Right Diagonal Line", kCompRightDiagonalLine},
};

// The last path component, trailing separators ignored, less its last
// extension; a leading dot does not start an extension.
QString shapeNameOfPath(const QString& path)
{
    // For "/x/Moon.pdf/" the end drops from 12 to 11, the last separator before it is at 2, and
    // the 8 characters from 3 are "Moon.pdf"; the dot at 4 then leaves "Moon". The path "/" gives
    // an empty name.
    qsizetype end = path.size();
    while (end > 1 && path.at(end - 1) == u'/')
        --end;
    const qsizetype start = path.lastIndexOf(u'/', end - 1) + 1;
    QString name = path.mid(start, end - start);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot > 0)
        name.truncate(dot);
    return name;
}

} // namespace

QString documentSerializationKeyBydocumentType(documentType type)
{
    // The check must come before the table access: kDocumentInvalid is one past the last key.
    if (type < 0 || type >= kDocumentInvalid)
        return QString();
    return QString::fromLatin1(kDocumentTypeKeys[type]);
}

documentType documentTypeBydocumentSerializationKey(const QString& key)
{
    for (int i = 0; i < kDocumentInvalid; ++i) {
        if (key == QLatin1String(kDocumentTypeKeys[i]))
            return static_cast<documentType>(i);
    }
    return kDocumentInvalid;
}

compType componentTypeByFileName(const QString& path)
{
    const QString name = shapeNameOfPath(path);
    for (const ShapeName& shape : kShapeNames) {
        if (name == QLatin1String(shape.name))
            return shape.type;
    }
    // A miss looks the same as a real "Rectangle": "moon.pdf" ends here because of its small m.
    return kCompRectangle;
}

QStringList basicShapeNames()
{
    QStringList names;
    for (const ShapeName& shape : kShapeNames)
        names.append(QLatin1String(shape.name));
    // Each of these names, passed to componentTypeByFileName(), gives back its own shape kind.
    return names;
}

PlatformTextAlignment getNSTextAlignment(textAlignment alignment)
{
    switch (alignment) {
    case kTextAlignLeft:
        return PlatformTextAlignment::Left;
    case kTextAlignCenter:
        return PlatformTextAlignment::Center;
    case kTextAlignRight:
        return PlatformTextAlignment::Right;
    case kTextAlignJustified:
        return PlatformTextAlignment::Justified;
    }
    // With no default case, any other number ends here. Passing the result on to
    // getTextAlignment() gives left, not the original value.
    return PlatformTextAlignment::Natural;
}

textAlignment getTextAlignment(PlatformTextAlignment alignment)
{
    switch (alignment) {
    case PlatformTextAlignment::Right:
        return kTextAlignRight;
    case PlatformTextAlignment::Center:
        return kTextAlignCenter;
    case PlatformTextAlignment::Justified:
        return kTextAlignJustified;
    case PlatformTextAlignment::Left:
    case PlatformTextAlignment::Natural:
        break;
    }
    return kTextAlignLeft;
}
