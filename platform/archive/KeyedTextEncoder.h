#pragma once
// Writes the text kit's values as the platform's archived classes: NSFont,
// NSParagraphStyle with NSTextTab stops, NSShadow, NSColor, NSURL, attribute
// dictionaries and NSMutableAttributedString with its run table. Values that
// compare by identity (IdentityValue) are written once per instance, as their
// registered class with one unkeyed number ("$0"), so sharing survives the trip.

#include "platform/PropertyList.h"

#include <QHash>
#include <QList>
#include <QVariant>
#include <utility>

namespace sw {

class AttributedString;
class Font;
class IdentityValue;
class KeyedArchiveWriter;
class ParagraphStyle;
class TextAttributes;
class TextShadow;
class TextTab;

class KeyedTextEncoder
{
public:
    explicit KeyedTextEncoder(KeyedArchiveWriter& writer) : m_writer(writer) {}

    PlistUid attributedString(const AttributedString& text);
    PlistUid attributes(const TextAttributes& attributes);
    // An attribute value; nil for values of no archived class.
    PlistUid value(const QVariant& value);
    PlistUid font(const Font& font);
    PlistUid paragraphStyle(const ParagraphStyle& style);
    PlistUid textTab(const TextTab& tab);
    PlistUid shadow(const TextShadow& shadow);

private:
    PlistUid identity(const IdentityValue& value);
    PlistUid plain(const QVariant& value);

    KeyedArchiveWriter& m_writer;
    QHash<const IdentityValue*, PlistUid> m_identities;
    QList<std::pair<TextAttributes, PlistUid>> m_dictionaries;
};

} // namespace sw
