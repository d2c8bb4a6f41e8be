#pragma once
// The shadow attribute of text: offset (y grows downwards, as everywhere in the
// kit), blur radius and colour.

#include <QColor>
#include <QMetaType>
#include <QSizeF>

namespace sw {

class TextShadow
{
public:
    // No offset, no blur, black at one third opacity (the platform's default).
    TextShadow() = default;
    TextShadow(const QSizeF& offset, double blurRadius, const QColor& color)
        : m_offset(offset), m_blurRadius(blurRadius), m_color(color)
    {
    }

    const QSizeF& offset() const { return m_offset; }
    void setOffset(const QSizeF& offset) { m_offset = offset; }
    double blurRadius() const { return m_blurRadius; }
    void setBlurRadius(double radius) { m_blurRadius = radius; }
    const QColor& color() const { return m_color; }
    void setColor(const QColor& color) { m_color = color; }

    friend bool operator==(const TextShadow& a, const TextShadow& b)
    {
        return a.m_offset == b.m_offset && a.m_blurRadius == b.m_blurRadius && a.m_color == b.m_color;
    }
    friend bool operator!=(const TextShadow& a, const TextShadow& b) { return !(a == b); }

private:
    QSizeF m_offset;
    double m_blurRadius = 0;
    QColor m_color = QColor::fromRgbF(0, 0, 0, 1.0f / 3.0f);
};

} // namespace sw

Q_DECLARE_METATYPE(sw::TextShadow)
