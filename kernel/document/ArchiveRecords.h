#pragma once
// Arrays of records inside an element's archive: written only when there is
// something to write, read item by item going on past unreadable ones.

#include "foundation/CDDArchive.h"

#include <limits>

namespace archiverecords {

// The array under key, one record per item from write(item) (nothing for an
// empty list).
template <typename List, typename Write>
void write(const CDDArchive& archive, const char* key, const List& list, Write write)
{
    if (list.empty())
        return;
    archive.BeginArrayData();
    for (const auto& item : list)
        write(item);
    archive.EndArrayData(key);
}

// read(record) for every record of the array under key, each carrying the
// archive's path; true when the key is absent or every record was read. An
// array of more than maxItems records is not read at all.
template <typename Read>
bool read(const CDDArchive& archive, const char* key, Read read,
          int maxItems = std::numeric_limits<int>::max())
{
    CDDArchive items(false, archive.GetPackageType());
    if (!archive.GetData(key, items))
        return true;
    if (items.arrayCount() > maxItems)
        return false;
    bool all = true;
    for (int i = 0; i < items.arrayCount(); ++i) {
        CDDArchive item = items.objectAtIndexInArray(i);
        item.SetArchivePath(archive.GetArchivePath());
        if (!item.hasDictionary() || !read(item))
            all = false;
    }
    return all;
}

} // namespace archiverecords
