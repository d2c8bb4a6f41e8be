#pragma once
// Byte text of RTF documents ("\'hh" escapes and 8-bit characters) in the code
// page the document or its font names (decoded by CodePages).

#include <QByteArray>
#include <QString>

namespace sw::RtfCodePage {

// The code page of an "\fcharset" value; 0 when it keeps the document's own
// (1, the default, and values the character-set table does not name).
int codePageOfCharset(int charset);
// Decodes bytes of the code page (1252 when it is 0) as CodePages::decode.
QString decode(const QByteArray& bytes, int codePage);

} // namespace sw::RtfCodePage
