#pragma once
// Three translation tables of the kernel:
//   documentType <-> its archive name ("Document Type" key, label types);
//   basic-shape catalogue file name -> compType;
//   textAlignment <-> the text kit's paragraph alignment.

#include "base/KernelTypes.h"

#include <QStringList>

class QString;

// Paragraph alignment as the text kit and archived paragraph styles number it.
enum class PlatformTextAlignment : int {
    Left = 0,
    Right = 1,
    Center = 2,
    Justified = 3,
    Natural = 4,
};

// --- document types -------------------------------------------------------

// The archive name of a type ("QuiverboxDisc" for 3); a null string for any
// value outside 0 to 39.
QString documentSerializationKeyBydocumentType(documentType type);
// The type whose archive name equals key exactly (case-sensitive);
// kDocumentInvalid (40) for any other string, the null string included.
documentType documentTypeBydocumentSerializationKey(const QString& key);

// --- basic-shape names ----------------------------------------------------

// The shape kind named by the last component of path without its extension
// ("/x/5-Point Star.pdf" -> kCompFivePointStar); kCompRectangle for any name
// the catalogue does not list.
compType componentTypeByFileName(const QString& path);
// Every name the catalogue lists, in its order.
QStringList basicShapeNames();

// --- alignments -----------------------------------------------------------

// left -> Left, centre -> Center, right -> Right, justified -> Justified;
// any other value -> Natural.
PlatformTextAlignment getNSTextAlignment(textAlignment alignment);
// Right -> right, Center -> centre, Justified -> justified; Left, Natural and
// anything else -> left.
textAlignment getTextAlignment(PlatformTextAlignment alignment);
