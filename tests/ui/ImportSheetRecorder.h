#pragma once
// Stands in for the pane an import sheet ends into: keeps the result and the
// records the pane would take.
#include "import/ui/CCDImportDialogController.h"
#include "import/ui/ImportSheetDelegate.h"

#include <QVariantList>

struct ImportSheetRecorder : ImportSheetDelegate
{
    int ends = 0;
    int result = -1;
    QVariantList data;

    void directoryImportSheetDidEnd(QWidget*, int code, CCDImportDialogController* sheet) override
    {
        ++ends;
        result = code;
        data = sheet->getDataOfRows(code == ImportSheetAllRows);
    }
};
