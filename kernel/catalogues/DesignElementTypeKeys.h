#pragma once
// The type keys of design-element types 3 to 35 ("CDDisc" for 3 ...). One table
// serves two vocabularies with different answers for a string that is not a key:
// the IDs of the built-in design-element formats (documentTypeById: 3) and the
// label types of label-sheet formats (CCDPaperFormats: 36, a custom element).

class QString;

namespace sw {

constexpr int kFirstKeyedType = 3;
constexpr int kLastKeyedType = 35;

// The key of a type 3 to 35; a null string for any other value.
QString designElementTypeKey(int type);
// The type whose key equals key exactly (case-sensitive); fallback for any other
// string, the null string included.
int designElementTypeForKey(const QString& key, int fallback);
bool isDesignElementTypeKey(const QString& key);

} // namespace sw
