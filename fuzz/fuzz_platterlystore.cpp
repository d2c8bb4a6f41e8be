// The disc-catalogue reader on arbitrary store files: sqlite3 meets the damaged
// pages, the reader meets whatever column types and sizes a page can claim.
#include "plugin/PlatterlyStore.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QString path =
        QDir::temp().filePath(QStringLiteral("fuzz-platterly-%1.sqlite").arg(::getpid()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    const std::optional<QVariantMap> catalogue =
        cipx::PlatterlyStore::read(path, {.busyTimeoutMs = 0, .maxRows = 10'000});
    if (catalogue &&
        catalogue->value("Discs List").toList().size() != catalogue->value("Files List").toList().size())
        __builtin_trap();
    return 0;
}
