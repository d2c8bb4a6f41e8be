#pragma once
// Byte text of RTF documents ("\'hh" escapes and 8-bit characters) in the code
// page the document or its font names: Windows-1252 here, the others through
// the C library's iconv.

#include <QByteArray>
#include <QString>

namespace sw::RtfCodePage {

// The code page of an "\fcharset" value; 0 when it keeps the document's own.
int codePageOfCharset(int charset);
// Decodes bytes of the code page (1252 when it is 0 or unknown to the system).
QString decode(const QByteArray& bytes, int codePage);

} // namespace sw::RtfCodePage
