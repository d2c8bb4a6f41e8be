// K3b audio projects: any "maindata.xml", put in a ZIP archive as K3b stores
// it, gives records within the bounds or a refusal that names the file.
#include "DiscProjectCheck.h"
#include "import/DiscBurningProject.h"

#include <zlib.h>

#include <cstdint>

namespace {

// `bytes` little-endian bytes of `value` (zeros past its eight).
void put(QByteArray& out, quint64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char(i < 8 ? value >> (8 * i) & 0xff : 0));
}

// A one-member archive, stored, as K3b's writer leaves "mimetype".
QByteArray storedZip(const QByteArray& name, const QByteArray& data)
{
    const quint32 crc = crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()));
    QByteArray out;
    QByteArray entry;
    for (QByteArray* header : {&out, &entry}) {
        const bool local = header == &out;
        put(*header, local ? 0x04034b50 : 0x02014b50, 4);
        if (!local)
            put(*header, 20, 2);
        put(*header, 20, 2);
        put(*header, 0, 2 + 2 + 4);
        put(*header, crc, 4);
        put(*header, quint32(data.size()), 4);
        put(*header, quint32(data.size()), 4);
        put(*header, quint32(name.size()), 2);
        put(*header, 0, local ? 2 : 2 + 2 + 2 + 2 + 4 + 4);
        *header += name;
    }
    out += data;
    const quint32 directory = quint32(out.size());
    out += entry;
    put(out, 0x06054b50, 4);
    put(out, 0, 4);
    put(out, 1, 2);
    put(out, 1, 2);
    put(out, quint32(entry.size()), 4);
    put(out, directory, 4);
    put(out, 0, 2);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray xml(reinterpret_cast<const char*>(data), qsizetype(size));
    checkDiscProject(storedZip("maindata.xml", xml), QStringLiteral("p.k3b"));
    return 0;
}
