#pragma once
// The kernel's small numeric vocabularies. The numbers are archived, stored in
// catalogues and compared as plain integers, so the enums are unscoped with an
// int base: they convert to int freely and back with a static_cast.

// Kind of a design element or document; the same numbers are the label types of
// label-sheet formats. Archived by name (see DocumentTypes.h).
enum documentType : int {
    kDocumentLabel = 0,
    kDocumentEnvelope = 1,
    kDocumentLetterhead = 2,
    kDocumentDiscLabel = 3,
    kDocumentCover = 4,
    kDocumentTrayInsert = 5,
    kDocumentDoubleCover = 6,
    kDocumentSlimCaseInsert = 7,
    kDocumentSpine = 8,
    kDocumentCore = 9,
    kDocumentDVDCover = 10,
    kDocumentDVDDoubleInsert = 11,
    kDocumentDVDInsert = 12,
    kDocumentDVDSlimCover = 13,
    kDocumentMiniDisc = 14,
    kDocumentBusinessCard = 15,
    kDocumentSJBooklet = 16,
    kDocumentSJBoxInsideInsert = 17,
    kDocumentSJBoxOutsideInsert = 18,
    kDocumentDVDSJBoxBookletInsert = 19,
    kDocumentDVDSJBoxInsideInsert = 20,
    kDocumentDVDSJBoxOutsideInsert = 21,
    kDocumentLightScribeFull = 22,
    kDocumentLightScribeContent = 23,
    kDocumentLightScribeTitle = 24,
    kDocumentLabelFlashFull = 25,
    kDocumentVHSWrap = 26,
    kDocumentVHSFace = 27,
    kDocumentVHSSpine = 28,
    kDocumentCardSleeveVinylCD = 29,
    kDocumentCardSleeveSuperCD = 30,
    kDocumentCardSleevePartialShort = 31,
    kDocumentCardSleevePartialMedium = 32,
    kDocumentCardSleevePartialLong = 33,
    kDocumentCardSleeveFullShort = 34,
    kDocumentCardSleeveFullLong = 35,
    kDocumentCustomElement = 36,
    kDocumentPostcard = 37,
    kDocumentReserved1 = 38,
    kDocumentReserved2 = 39,
    kDocumentInvalid = 40,
};

// Kind of a component, answered by getType and archived as "Component Type".
// 1 and 8 to 39 are the basic shapes (36 to 39 are lines without interior).
enum compType : int {
    kCompRectangle = 1,
    kCompLine = 2,
    kCompPicture = 3,
    kCompText = 4,
    kCompAddressPanel = 5,
    kCompAddressText = 7,
    kCompRectangularTriangleLeft = 8,
    kCompRectangularTriangleRight = 9,
    kCompRectangularTriangleUp = 10,
    kCompRectangularTriangleDown = 11,
    kCompTriangleLeft = 12,
    kCompTriangleRight = 13,
    kCompTriangleUp = 14,
    kCompTriangleDown = 15,
    kCompPolygon = 16,
    kCompCircle = 17,
    kCompDiamond = 18,
    kCompPentagon = 19,
    kCompHexagon = 20,
    kCompOctagon = 21,
    kCompRoundedRectangle = 22,
    kCompSquashedRectangle = 23,
    kCompCross = 24,
    kCompArrow = 25,
    kCompTwoWayArrow = 26,
    kCompDonut = 27,
    kCompTrapezoid = 28,
    kCompMoon = 29,
    kCompFivePointStar = 30,
    kCompEightPointStar = 31,
    kCompThirtyTwoPointStar = 32,
    kCompCloud = 33,
    kCompCallout = 34,
    kCompWave = 35,
    kCompHorizontalLine = 36,
    kCompVerticalLine = 37,
    kCompLeftDiagonalLine = 38,
    kCompRightDiagonalLine = 39,
    kCompLinkedText = 40,
    kCompSmartField = 41,
    kCompTable = 42,
};

// The kernel's paragraph alignment. A text frame's stored alignment word also
// carries the circle-text direction bits 32 and 64 above these values.
enum textAlignment : int {
    kTextAlignLeft = 0,
    kTextAlignCenter = 1,
    kTextAlignRight = 2,
    kTextAlignJustified = 4,
};

// How text flows around a component's outline.
enum textWrap : int {
    kWrapTextOnLeft = 0,   // text only on the outline's left
    kWrapTextOnRight = 1,  // text only on its right
    kWrapNoTextBeside = 2, // text above and below only
    kWrapNone = 3,         // the outline is ignored
    kWrapLargerSide = 4,   // text on the side with more room
    kWrapAny = 5,          // only asked for: every outline but kWrapNone
};
