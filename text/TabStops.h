#pragma once
// Tab stops that line up the columns of poured records: each column's stop
// lies past the widest cell of that column in any line.

namespace sw {
class AttributedString;
}

// Columns measured per line at the most.
inline constexpr int kMaxTabColumns = 100;

// Gives the whole text the paragraph style of its first character (the default
// style when it has none) with one left stop per column. A cell is the text
// after the previous tab (or from the line start) up to and including its own
// tab, measured alone with its own attributes under the default stops; each
// stop lies the widest cell of its column plus one point past the stop before
// it. As many stops as the line with most columns needs. The style's own stops
// are merged after: those between the columns' stops go, those past the last
// one stay. A text without tabs is left as it was, paragraph styles included.
void adjustTabstopsForString(sw::AttributedString& text);

// Gives the whole text the paragraph style of its first character (the default
// style when it has none) with the default style's tab stops.
void defaultTabstopsForString(sw::AttributedString& text);
