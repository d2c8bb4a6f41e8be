#pragma once
// Measuring text outside a layout manager, in points: the size a text takes
// laid out on unlimited lines (one per paragraph, no padding), as columns and
// frames are sized from, and the metrics of a font.

#include <QSizeF>
#include <QString>

namespace sw {

class AttributedString;
class Font;
class TextAttributes;

class TextMeasurement
{
public:
    // The widest line's natural width (tabs run to their stops, kern included)
    // and the height of all its lines (the line after a final line end
    // included); (0, 0) for an empty text.
    static QSizeF size(const AttributedString& text);
    static QSizeF size(const QString& text, const TextAttributes& attributes);

    struct FontMetrics
    {
        qreal ascent = 0;
        qreal descent = 0; // below the baseline, positive
        qreal leading = 0;
        qreal lineHeight() const { return ascent + descent + leading; }
    };
    static FontMetrics fontMetrics(const Font& font);
};

} // namespace sw
