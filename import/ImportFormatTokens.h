#pragma once
// A data-format string as the format editor shows it: literal text and tokens,
// each token the blue label of a text tag carrying "FTTextTag" (a new
// CCTextTagAttribute per token, so two equal tokens side by side stay two), and
// the token-aware editing that treats a token as one unit.

#include "platform/text/AttributedString.h"
#include "platform/text/TextRange.h"

#include <QString>

namespace ImportFormatTokens {

// Literal text stays plain; each "#" code becomes its token. "#GP" has no
// label and vanishes (the editor shows it as its group switch). A "#" with
// fewer than two characters after it stays literal text.
sw::AttributedString tokensFromFormatString(const QString& format);
// The data-format string: "#GP" first when grouping, then each token's code
// and every other run's characters; a run that is one U+0000 is skipped.
QString formatStringFromTokens(const sw::AttributedString& text, bool group);
// Whether the format groups its records.
bool isGrouping(const QString& format);

// The token holding the character at index; an empty range at index when the
// character belongs to none.
sw::TextRange tokenRangeAt(const sw::AttributedString& text, int index);

// What a backspace deletes with the caret or selection given: the selection;
// else from the start of the token before the caret to the caret, or the one
// character before it; nothing at the start.
sw::TextRange deleteBackwardRange(const sw::AttributedString& text, const sw::TextRange& selection);
// What a forward delete deletes: the selection; else from the caret to the end
// of the token after it, or the one character after it; nothing at the end.
sw::TextRange deleteForwardRange(const sw::AttributedString& text, const sw::TextRange& selection);
// A selection that never cuts a token: a start inside a token moves to the
// token's start (a caret in a token selects it whole); an end inside a token,
// or a non-empty selection ending just before one, takes the token in.
sw::TextRange adjustedSelection(const sw::AttributedString& text, const sw::TextRange& selection);

} // namespace ImportFormatTokens
