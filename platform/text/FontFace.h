#pragma once
// One installed font face as the font database knows it.

#include <QString>

namespace sw {

struct FontFace
{
    QString family;         // "DejaVu Sans"
    QString styleName;      // "Bold Oblique"
    QString postScriptName; // "DejaVuSans-BoldOblique"
    int weight = 400;       // 100 (thin) to 900 (black), 400 regular, 700 bold (as QFont::Weight)
    bool italic = false;    // italic or oblique
    int width = 100;        // 100 normal, below condensed, above expanded (fontconfig's scale)

    bool isValid() const { return !postScriptName.isEmpty(); }
    friend bool operator==(const FontFace&, const FontFace&) = default;
};

} // namespace sw
