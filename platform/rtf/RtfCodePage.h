#pragma once
// Byte text of RTF documents ("\'hh" escapes and 8-bit characters) in the code
// page the document or its font names: Windows-1252 and Mac Greek here, the
// others through the C library's iconv (Mac pages it lacks through the nearest
// page it has).

#include <QByteArray>
#include <QString>

namespace sw::RtfCodePage {

// The code page of an "\fcharset" value; 0 when it keeps the document's own
// (1, the default, and values the character-set table does not name).
int codePageOfCharset(int charset);
// Decodes bytes of the code page (1252 when it is 0). A page with no converter
// here decodes its bytes above ASCII as U+FFFD and says so in the log: never as
// another page's characters.
QString decode(const QByteArray& bytes, int codePage);

} // namespace sw::RtfCodePage
