#pragma once
// The installed font faces, read once from fontconfig: PostScript names of
// documents are matched to installed faces here, and the font manager finds the
// face of another family or weight that best keeps a font's traits.

#include "platform/text/FontFace.h"

#include <QList>
#include <QStringList>
#include <optional>

namespace sw {

class FontDatabase
{
public:
    // Every installed face (scalable ones only), sorted by family then style.
    static QList<FontFace> faces();
    static QStringList families();
    static QList<FontFace> facesOfFamily(const QString& family);
    // The face with this PostScript name (exact, case-sensitive).
    static std::optional<FontFace> faceForPostScriptName(const QString& postScriptName);
    // The face of the family (matched ignoring case) nearest to the asked
    // weight, slant and width; none when the family is not installed.
    static std::optional<FontFace> bestFace(const QString& family, int weight, bool italic, int width = 100);
    // The face of the family whose style name equals styleName (ignoring case).
    static std::optional<FontFace> faceWithStyle(const QString& family, const QString& styleName);

    // The installed face that draws a font that is not installed: for the core
    // Mac fonts (Helvetica, Times, Courier, Arial, Lucida Grande, Geneva,
    // Monaco, ...) a metric-compatible family (Liberation, DejaVu), else
    // fontconfig's best match for the name's family; the weight and slant come
    // from the name. None when nothing fits (or the name is installed itself).
    static std::optional<FontFace> substituteFace(const QString& postScriptName);

    // Weight and slant read from a style or PostScript name ("Bold Italic",
    // "Helvetica-BoldOblique"): 400 and upright unless the name says otherwise.
    static void traitsFromName(const QString& name, int* weight, bool* italic);

    // Reads the faces again (after fonts were added to the process).
    static void reload();
};

} // namespace sw
