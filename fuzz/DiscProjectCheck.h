#pragma once
// What the disc-project targets check: a project gives records within the
// bounds, or a refusal that names the file. The audio files a project names are
// measured (regular files only, a bounded read each).
#include "import/DiscBurningProject.h"

#include <cstdlib>

inline void checkDiscProject(const QByteArray& bytes, const QString& fileName)
{
    QString error;
    const std::optional<QVariantList> records =
        sw::DiscBurningProject::fromBytes(bytes, fileName, &error, {.stop = [] { return false; }});
    if (!records) {
        if (!error.startsWith(fileName + QLatin1String(": ")))
            std::abort();
        return;
    }
    if (records->isEmpty() || records->size() > sw::DiscBurningProject::kMaxTracks)
        std::abort();
    for (const QVariant& record : *records) {
        if (!record.toMap().contains(QStringLiteral("PlayList Name")))
            std::abort();
    }
}
