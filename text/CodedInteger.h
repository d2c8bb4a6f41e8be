#pragma once
// Integers of the text values' archived forms and keys.

#include <QVariant>
#include <optional>

namespace sw::CodedInteger {

// The integer value of a number (truncated, clamped to the int range) or of a
// string (leading white space and a sign allowed, reading stops at the first
// other character; clamped); 0 for anything else.
int intValue(const QVariant& value);
// The integer of a coded number; none when the value is not a number.
std::optional<int> decode(const QVariant& coded);

} // namespace sw::CodedInteger
