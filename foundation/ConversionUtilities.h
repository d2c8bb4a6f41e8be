#pragma once
// Number reading from catalogue text, measurement units, unique names and URL
// encoding. Lengths are points (1/72 inch); units are cardUnits values:
// 0 millimetres, 1 inches, 2 points.

#include "foundation/CDDString.h"

#include <QStringList>

// The C library's integer reading of the text's first 255 characters (white
// space, sign, digits; 0 when none), in the C locale.
int GetIntFromCFString(const QString& text);
// The C library's floating reading of the same bytes, as a float.
float GetFloatFromCFString(const QString& text);
// A length in points: the leading run of digits and points times 72 (inches),
// or 72/25.4 when an "m" stands anywhere in the text ("10 mm", and "cm" too).
// *units receives 0 for millimetres, else 1.
float GetFloatFromCFStringWithUnits(const QString& text, int* units = nullptr);

// Factor from points to the unit: 25.4/72 for 0, 1/72 for 1, 1 for any other.
double convertDotToMeasurementUnits(int units);
// "mm", "in", or "pt" for any other unit.
CDDString stringForMeasurementUnit(int units);
// The decimals a length in the unit is shown with: hundredths of a millimetre
// or a point, thousandths of an inch.
int decimalsOfMeasurementUnit(int units);

// The base when no name in the list begins with it; otherwise the base, a
// space and one more than the highest number following the base in the list
// (the base alone counting as 0).
QString uniqueName(const QString& base, const QStringList& names);
// Every byte of the UTF-8 text as "%" and two lower-case hexadecimal digits.
QString urlEncode(const QString& text);
