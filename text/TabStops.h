#pragma once
// Tab stops that line up the columns of poured records: each column's stop
// lies past the widest cell of that column in any line.

namespace sw {
class AttributedString;
}

// Gives the whole text the paragraph style of its first character (the default
// style when it has none) with one left stop per column, each one point past
// the widest cell (the text up to and including the column's tab, measured with
// its own attributes). As many stops as the line with most columns needs; the
// default stops beyond the last column stay. A text without tabs is left as it
// was, paragraph styles included. At most kMaxTabColumns columns per line.
void adjustTabstopsForString(sw::AttributedString& text);

// Gives the whole text the paragraph style of its first character (the default
// style when it has none) with the default style's tab stops.
void defaultTabstopsForString(sw::AttributedString& text);

inline constexpr int kMaxTabColumns = 100;
