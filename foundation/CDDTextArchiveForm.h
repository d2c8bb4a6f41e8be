#pragma once
// The archive's text form (TextArchiveForm) for CDDText: the contents and the
// metrics text are written; reading sets the contents, or for an empty text
// gives it the stored look (SetFontAttr, colour not kept).

class CDDArchive;
class CDDText;

namespace CDDTextArchiveForm {

bool write(const CDDArchive& archive, const char* key, const CDDText& text);
bool read(const CDDArchive& archive, const char* key, CDDText& text);

} // namespace CDDTextArchiveForm
