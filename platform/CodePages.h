#pragma once
// Byte text in a code page, by its Windows number: 1252 and Mac Greek by our
// own tables, the rest through the C library's iconv. The old Mac pages glibc
// lacks (Mac Japanese, the Chinese pages, Korean, Arabic, Hebrew, Thai) read
// through the page nearest them, with Apple's own single bytes added, so that
// real Mac text round-trips; every reader of Mac text decodes through here.

#include <QByteArray>
#include <QString>

#include <optional>

namespace sw::CodePages {

// Every byte gives a character: one not valid in the page reads as U+FFFD, and
// a page with no converter here reads its bytes above ASCII as U+FFFD (said
// once in the log), never as another page's characters.
QString decode(const QByteArray& bytes, int codePage);

// None for a page with no converter or bytes not valid in it; *badByte then
// holds the offset of the first bad byte (-1 for a missing converter).
std::optional<QString> decodeStrictly(const QByteArray& bytes, int codePage, qsizetype* badByte = nullptr);

} // namespace sw::CodePages
