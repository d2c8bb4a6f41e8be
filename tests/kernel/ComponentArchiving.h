#pragma once
// Writing a component to an archive dictionary and reading one back, and a
// list that owns what the factory read into it.

#include "foundation/CDDArchive.h"
#include "kernel/components/CFTComponent.h"

#include <vector>

namespace sw::test {

inline QVariantMap written(CFTComponent& component)
{
    CDDArchive archive(true);
    component.Serialize(archive, nullptr);
    return archive.Dettach();
}

inline CDDArchive reading(const QVariantMap& dictionary)
{
    CDDArchive archive(false);
    archive.Attach(dictionary);
    return archive;
}

struct OwnedList
{
    OwnedList() = default;
    OwnedList(const OwnedList&) = delete;
    OwnedList& operator=(const OwnedList&) = delete;
    ~OwnedList()
    {
        for (CFTComponent* c : items)
            delete c;
    }
    std::vector<CFTComponent*> items;
};

} // namespace sw::test
