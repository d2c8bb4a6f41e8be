#pragma once
// A sheet that ends with the records the test gives, noting whether the pane
// asked for all rows.
#include "import/ImportSheet.h"

#include <optional>

class StubSheet : public ImportSheet
{
public:
    int sheetTag = 1;
    QVariantList records;
    bool rearrange = false;
    mutable std::optional<bool> askedAllRows;

    int tag() const override { return sheetTag; }
    QVariantList getData() const override { return records; }
    QVariantList getDataOfRows(bool allRows) const override
    {
        askedAllRows = allRows;
        return records;
    }
    QVariantList getArtWorks() const override { return {}; }
    bool automaticallyRearrangeDataHolders() const override { return rearrange; }
};
