#pragma once
// The archive's colour, font and rich-text forms in the platform's
// keyed-archive formats. Encoders answer empty data when they cannot encode;
// decoders false (target untouched) for data they cannot read.

#include <QByteArray>

class CDDColor;
namespace sw {
class AttributedString;
class Font;
} // namespace sw

namespace ArchiveFormCoders {

// A value without colour archives the empty object.
QByteArray encodeColor(const CDDColor& color);
bool decodeColor(const QByteArray& data, CDDColor& color);
QByteArray encodeFont(const sw::Font& font);
bool decodeFont(const QByteArray& data, sw::Font& font);
// Rich text carries data-field tags and list markers.
QByteArray encodeAttributedString(const sw::AttributedString& text);
bool decodeAttributedString(const QByteArray& data, sw::AttributedString& text);

} // namespace ArchiveFormCoders
