#pragma once
// Tables of contents read with libcdio: from the machine's CD drives, or from
// CUE sheets (whose driver reads the BIN file named like the sheet). A disc is
// given as one session; a track that is not audio is marked "Data".

#include "import/TocSource.h"

#include <QStringList>

namespace sw {

class CdioTocSource : public TocSource
{
public:
    // The machine's drives.
    CdioTocSource();
    static CdioTocSource cueSheets(const QStringList& paths);

    QVariantList tablesOfContents() override;
    QStringList drives() override;

private:
    bool m_cueSheets = false;
    QStringList m_paths;
};

} // namespace sw
