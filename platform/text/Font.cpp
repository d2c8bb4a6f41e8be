/*
 * Turns a PostScript name or a face into a font and then into a QFont, asking FontDatabase what is
 * installed. The constructors settle the face, and for a missing one its substitute, so that
 * drawnFace() and toQFont() need no further lookup.
 */
#include "platform/text/Font.h"

#include "platform/text/FontDatabase.h"

#include <QFont>

namespace sw {

namespace {

// A face that is not installed: its traits guessed from its name.
FontFace guessedFace(const QString& postScriptName)
{
    FontFace face;
    face.postScriptName = postScriptName;
    // Takes what follows the first hyphen: "Foo-BoldItalic" gives "BoldItalic", and a name without
    // a hyphen gives an empty style.
    face.styleName = postScriptName.section(QLatin1Char('-'), 1);
    FontDatabase::traitsFromName(face.styleName, &face.weight, &face.italic);
    return face;
}

} // namespace

Font::Font(const QString& postScriptName, double pointSize) : m_pointSize(pointSize)
{
    if (postScriptName.isEmpty())
        return;
    if (auto face = FontDatabase::faceForPostScriptName(postScriptName)) {
        m_face = *face;
        m_installed = true;
    } else {
        m_face = guessedFace(postScriptName);
        // With no substitute either, an empty face is stored, and toQFont() then keeps the default
        // family.
        m_substitute = FontDatabase::substituteFace(postScriptName).value_or(FontFace());
    }
}

Font::Font(const FontFace& face, double pointSize) : m_face(face), m_pointSize(pointSize)
{
    m_installed = face.isValid() && FontDatabase::faceForPostScriptName(face.postScriptName).has_value();
    if (!m_installed && face.isValid())
        m_substitute = FontDatabase::substituteFace(face.postScriptName).value_or(FontFace());
}

Font Font::fromFamily(const QString& family, double pointSize, int weight, bool italic)
{
    if (auto face = FontDatabase::bestFace(family, weight, italic))
        return Font(*face, pointSize);
    return Font();
}

Font Font::withPointSize(double pointSize) const
{
    Font copy(*this);
    // The face and substitute do not depend on the size, so copying them saves a new lookup.
    copy.m_pointSize = pointSize;
    return copy;
}

QFont Font::toQFont() const
{
    QFont font;
    const FontFace& drawn = drawnFace();
    if (!drawn.family.isEmpty())
        font.setFamily(drawn.family);
    if (drawn.isValid() && !drawn.styleName.isEmpty())
        font.setStyleName(drawn.styleName);
    // Weight and slant come from the requested face, not the substitute; Qt accepts weights from 1
    // to 1000.
    font.setWeight(QFont::Weight(qBound(1, m_face.weight, 1000)));
    font.setItalic(m_face.italic);
    if (m_pointSize > 0)
        font.setPointSizeF(m_pointSize);
    return font;
}

} // namespace sw
