#pragma once
// A font of the text kit: an installed face (or a requested one that is not
// installed) at a point size. A font is named by its PostScript name, which is
// kept exactly as requested and written back unchanged even when the face is not
// installed; family, style, weight and slant come from the installed face, or
// are guessed from the name when there is none.

#include "platform/text/FontFace.h"

#include <QMetaType>
#include <QString>

class QFont;

namespace sw {

class Font
{
public:
    // An invalid font (no name).
    Font() = default;
    // The face with this PostScript name at the size.
    Font(const QString& postScriptName, double pointSize);
    // The given face at the size.
    Font(const FontFace& face, double pointSize);
    // The installed face of the family nearest to weight and slant; an invalid
    // font when the family is not installed.
    static Font fromFamily(const QString& family, double pointSize, int weight = 400, bool italic = false);

    bool isValid() const { return !m_face.postScriptName.isEmpty(); }
    // Whether the face is installed (else the traits are guessed).
    bool isInstalled() const { return m_installed; }

    const QString& postScriptName() const { return m_face.postScriptName; }
    // Empty for a face that is not installed.
    const QString& familyName() const { return m_face.family; }
    const QString& styleName() const { return m_face.styleName; }
    int weight() const { return m_face.weight; }
    bool isItalic() const { return m_face.italic; }
    bool isBold() const { return m_face.weight >= 600; }
    const FontFace& face() const { return m_face; }
    double pointSize() const { return m_pointSize; }

    // The same face at another size.
    Font withPointSize(double pointSize) const;

    // The installed face that draws the font: its own, or for a face that is
    // not installed the substitute of FontDatabase (invalid when there is none).
    const FontFace& drawnFace() const { return m_installed ? m_face : m_substitute; }

    // A QFont of the face: family, style, weight, slant and the point size (a
    // size of 0 or less is left to Qt's default). A face that is not installed
    // is drawn with its substitute, or the default family with the guessed
    // weight and slant when there is none.
    QFont toQFont() const;

    friend bool operator==(const Font& a, const Font& b)
    {
        return a.m_pointSize == b.m_pointSize && a.m_face == b.m_face;
    }
    friend bool operator!=(const Font& a, const Font& b) { return !(a == b); }

private:
    FontFace m_face;
    FontFace m_substitute; // follows from the name, so no part of equality
    double m_pointSize = 0;
    bool m_installed = false;
};

} // namespace sw

Q_DECLARE_METATYPE(sw::Font)
