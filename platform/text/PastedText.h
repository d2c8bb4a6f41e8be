#pragma once
// Plain text the user pastes or drops, taken in whole as one piece: bounded as
// rich text is (RtfReader::readPasted), since every character costs tens of
// bytes in the text and its layout, all of it made on the window's thread.

#include <QString>

#include <optional>

class QMimeData;

namespace sw {

class PastedText
{
public:
    static constexpr qsizetype kMaxCharacters = 1'000'000;
    // The data's plain text; none when it offers none, and none with *refusal
    // saying why ("it has ...") beyond kMaxCharacters.
    static std::optional<QString> plain(const QMimeData* data, QString* refusal);
    // The reason for refusing text of this many characters; empty within the bound.
    static QString refusalFor(qsizetype characters);
};

} // namespace sw
