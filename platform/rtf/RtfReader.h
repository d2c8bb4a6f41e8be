#pragma once
// Reads RTF into attributed text: the subset the platform's writer uses for
// texts (font and colour tables, font, size, bold and italic, colours,
// underline, strike-through, kerning, baseline shift, paragraph alignment,
// indents, spacings and tab stops, Unicode and code-page escapes). Destinations
// it does not know (and every "\*" group) are skipped, attachments left out.
//
// Outside input: the data, the nesting of groups, the tables, the text and the
// tab stops are bounded; a document beyond a bound, or one that is no RTF,
// reads as none.

#include "platform/text/Font.h"

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace sw {

class AttributedString;

class RtfReader
{
public:
    static constexpr qsizetype kMaxInputBytes = 64 * 1024 * 1024;
    static constexpr int kMaxGroupDepth = 256;
    static constexpr qsizetype kMaxTableEntries = 4096;
    static constexpr qsizetype kMaxTextLength = 16 * 1024 * 1024;
    static constexpr qsizetype kMaxTabStops = 4096;

    // Runs whose font the document does not name take fallbackFont's face (at
    // their own size when they give one, else at its size), bold and italic
    // applied; without it they have no font.
    static std::optional<AttributedString> read(QByteArrayView rtf,
                                                const std::optional<Font>& fallbackFont = std::nullopt);

    // Rich text the user drops or pastes, taken in whole: as read(), but refused once it
    // would hold more than kMaxPastedRuns runs of characters and paragraphs (each costs
    // kilobytes in the text and its layout) or more characters than plain text may
    // (PastedText::kMaxCharacters), *refusal then saying so ("it has ...").
    static constexpr qsizetype kMaxPastedRuns = 20000;
    static std::optional<AttributedString>
    readPasted(QByteArrayView rtf, const std::optional<Font>& fallbackFont, QString* refusal);
};

} // namespace sw
