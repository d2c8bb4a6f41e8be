#pragma once
// The values of a snap table sorted by position, for the search of many moving
// edges among many targets (a group dragged across a crowded side): each
// search then looks only at the targets within reach instead of the whole
// table. Its answers are those of CFTACoreView::getSnap on the same table.
// Rebuilt at every step into storage that is kept.

#include <vector>

class CFTSnapObject;
struct SnapTable;

class SnapIndex
{
public:
    void build(const SnapTable& table);
    // The correction onto the nearest value in reach (strictly), the earliest
    // filled among equals; *hit (when given) its object, null for none.
    float find(float value, float tolerance, const CFTSnapObject** hit) const;

private:
    struct Entry
    {
        float value;
        int order; // place in the table: decides between equal distances
        const CFTSnapObject* object;
    };
    std::vector<Entry> mEntries;
};
