#pragma once
// The archive's form of texts ("Text Storage", "Label", "Text Storage 2", and
// "<key>::DefValue" for empty texts) over a small interface, so that any text
// value — CDDText among them — can be stored through it:
//
//   writing: a non-empty text under "Text Storage" as flattened RTFD, under any
//   other key as keyed-archive data; an empty text writes nothing under the key
//   and its default text (the one-character text carrying its attributes) as
//   flattened RTFD under "<key>::DefValue".
//   reading: "Text Storage" and "Label" are read as RTFD first and as keyed data
//   when that gives no text, other keys as keyed data; a missing key other than
//   "Label" falls back to "Text Storage"; failing that "<key>::DefValue" gives
//   the text its attributes (the attributes at index 0) and leaves its contents.

#include <QString>

class CDDArchive;
namespace sw {
class AttributedString;
class TextAttributes;
} // namespace sw

class TextArchiveForm
{
public:
    // What the form needs of a text.
    class Text
    {
    public:
        virtual ~Text();
        virtual sw::AttributedString contents() const = 0;
        // The one-character text whose attributes are the empty text's look.
        virtual sw::AttributedString defaultText() const = 0;
        virtual void setAttributedString(const sw::AttributedString& contents) = 0;
        // The look of an empty text (the text's SetFontAttr with colour not kept).
        virtual void setFontAttributes(const sw::TextAttributes& attributes) = 0;
    };

    static constexpr char kDefaultValueSuffix[] = "::DefValue";

    static bool write(const CDDArchive& archive, const char* key, const Text& text);
    static bool read(const CDDArchive& archive, const char* key, Text& text);
};
