#include "text/TabStops.h"

#include "platform/text/AttributeName.h"
#include "platform/text/AttributedString.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextMeasurement.h"

#include <vector>

namespace {

sw::ParagraphStyle firstParagraphStyle(const sw::AttributedString& text)
{
    return text.attributesAt(0).paragraphStyle().value_or(sw::ParagraphStyle::defaultStyle());
}

// Per column index, the widest cell of any line plus one point. Cells are
// measured without the text's paragraph style, so under the default stops: a
// stop of the text's own would move the very widths its stops come from.
std::vector<double> columnWidths(const sw::AttributedString& text)
{
    std::vector<double> widths;
    const QString& characters = text.string();
    int lineStart = 0;
    while (lineStart <= characters.size()) {
        int lineEnd = int(characters.indexOf(u'\n', lineStart));
        if (lineEnd < 0)
            lineEnd = int(characters.size());
        int cellStart = lineStart;
        for (size_t column = 0; column < size_t(kMaxTabColumns); ++column) {
            const int tab = int(characters.indexOf(u'\t', cellStart));
            if (tab < 0 || tab >= lineEnd)
                break;
            const sw::TextRange cell = sw::TextRange::fromTo(cellStart, tab + 1);
            sw::AttributedString cellText = text.substring(cell);
            cellText.removeAttribute(sw::AttributeName::ParagraphStyle, sw::TextRange(0, cellText.length()));
            const double width = sw::TextMeasurement::size(cellText).width() + 1;
            if (column == widths.size())
                widths.push_back(width);
            else if (width > widths[column])
                widths[column] = width;
            cellStart = tab + 1;
        }
        lineStart = lineEnd + 1;
    }
    return widths;
}

} // namespace

void adjustTabstopsForString(sw::AttributedString& text)
{
    const std::vector<double> widths = columnWidths(text);
    if (widths.empty())
        return;
    sw::ParagraphStyle style = firstParagraphStyle(text);
    QList<sw::TextTab> stops = style.tabStops();
    double previous = 0;
    double position = 0;
    for (size_t i = 0; i < widths.size(); ++i) {
        previous = position;
        position += widths[i];
        // Stops between the previous column's stop and this one go; the first
        // stop at or past this position is where the new one is inserted.
        qsizetype at = 0;
        while (at < stops.size() && stops[at].location() < position) {
            if (i > 0 && stops[at].location() <= previous)
                ++at;
            else
                stops.removeAt(at);
        }
        stops.insert(at, sw::TextTab(sw::TextTab::Left, position));
    }
    style.setTabStops(stops);
    text.addAttribute(sw::AttributeName::ParagraphStyle, QVariant::fromValue(style),
                      sw::TextRange(0, text.length()));
}

void defaultTabstopsForString(sw::AttributedString& text)
{
    sw::ParagraphStyle style = firstParagraphStyle(text);
    style.setTabStops(sw::ParagraphStyle::defaultTabStops());
    text.addAttribute(sw::AttributeName::ParagraphStyle, QVariant::fromValue(style),
                      sw::TextRange(0, text.length()));
}
