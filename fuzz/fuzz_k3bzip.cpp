// The ZIP reader behind K3b projects: any bytes are read or refused with a
// reason, and nothing larger than the limit is ever unpacked.
#include "import/ZipMember.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    constexpr qint64 kLimit = 1024 * 1024;
    for (const QString& name : {QStringLiteral("maindata.xml"), QStringLiteral("mimetype")}) {
        QString error;
        const std::optional<QByteArray> member = sw::readZipMember(bytes, name, kLimit, &error);
        if (member ? member->size() > kLimit : error.isEmpty())
            std::abort();
    }
    return 0;
}
