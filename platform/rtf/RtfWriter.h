#pragma once
// Writes attributed text as RTF in the platform's dialect ("\cocoartf"): a font
// table of PostScript names, a colour table, per paragraph "\pard" with its tab
// stops, indents, spacings and alignment, per run the font, size, bold/italic,
// colours, underline, strike-through, kerning and baseline shift; characters
// outside ASCII as Unicode escapes.
//
// RTF cannot hold everything a text carries: colours lose their alpha, sizes and
// baseline shifts are rounded to half points, other lengths to twips (1/20 pt);
// a tail indent from the leading edge (the platform's positive one), shadows,
// links, line-break modes and the system's own attributes are left out.

#include <QByteArray>

namespace sw {

class AttributedString;

class RtfWriter
{
public:
    static QByteArray write(const AttributedString& text);
};

} // namespace sw
