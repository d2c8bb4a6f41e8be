/*
 * Measures text by really laying it out in a layout manager and container that live for one call,
 * so the sizes follow the same line rules as laid-out text. Plain strings are made attributed and
 * take that path too, while font metrics are read from the layout's form of the font.
 */
#include "platform/text/TextMeasurement.h"

#include "platform/text/LayoutManager.h"
#include "platform/text/LayoutUnits.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

#include <QFontMetricsF>

namespace sw {

QSizeF TextMeasurement::size(const AttributedString& text)
{
    if (text.isEmpty())
        return QSizeF(0, 0);
    LayoutManager layout;
    TextContainer container;
    container.setLineFragmentPadding(0);
    layout.setTextStorage(std::make_shared<TextStorage>(text));
    layout.addTextContainer(&container);
    qreal width = 0;
    qreal height = 0;
    for (const LineFragment& line : layout.lineFragments()) {
        width = qMax(width, line.usedRect.width());
        // Bottoms are compared, not added: lines ending at 14 and 28 give 28.
        height = qMax(height, line.rect.bottom());
    }
    return QSizeF(width, height);
}

QSizeF TextMeasurement::size(const QString& text, const TextAttributes& attributes)
{
    return size(AttributedString(text, attributes));
}

TextMeasurement::FontMetrics TextMeasurement::fontMetrics(const Font& font)
{
    const QFontMetricsF metrics(LayoutUnits::layoutFont(font));
    return FontMetrics{metrics.ascent(), metrics.descent(), metrics.leading()};
}

} // namespace sw
