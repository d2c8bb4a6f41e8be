#pragma once
// A component written into a fresh flat archive, and a reading archive on a
// dictionary.
#include "foundation/CDDArchive.h"
#include "kernel/components/CFTComponent.h"

#include <QVariantMap>

namespace componenttest {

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

} // namespace componenttest
