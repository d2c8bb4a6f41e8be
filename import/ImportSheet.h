#pragma once
// What an import pane asks the sheet that delivered its records when the sheet
// ends: which source it is, the records (of the chosen rows, or of all rows for
// the text-file sheet), and whether the data holders are to be refilled at once.

#include "import/ImportDataSource.h"

// The code a sheet ends with.
enum ImportSheetResult {
    ImportSheetClosed = 0, // closed without importing
    ImportSheetSelectedRows = 1,
    ImportSheetAllRows = 2, // only the text-file sheet offers it
};

class ImportSheet : public ImportDataSource
{
public:
    // The number by which a pane tells its sources apart.
    virtual int tag() const = 0;
    // The records of all rows or of the chosen ones; sheets without the choice
    // answer getData().
    virtual QVariantList getDataOfRows(bool allRows) const
    {
        Q_UNUSED(allRows);
        return getData();
    }
    // The sheet's "FTAutomaticallyRearrangeDataHolders" check box.
    virtual bool automaticallyRearrangeDataHolders() const = 0;
};
