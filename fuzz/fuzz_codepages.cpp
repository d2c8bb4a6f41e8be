// Byte text in the code pages documents name: any bytes decode in every page
// without fault, and where the strict reading accepts them it gives the same
// text as the forgiving one the RTF reader uses.
#include "platform/CodePages.h"

#include <cstdint>
#include <cstdlib>

namespace {

// The Mac pages (those glibc lacks among them), and the pages decoded by our
// own tables or beside them.
constexpr int kCodePages[] = {10000, 10001, 10002, 10003, 10004, 10005, 10006, 10007, 10008, 10017, 10021,
                              10029, 10079, 10081, 1252,  932,   936,   949,   950,   1361,  28593, 20866};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int codePage = kCodePages[data[0] % std::size(kCodePages)];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QString forgiving = sw::CodePages::decode(bytes, codePage);
    qsizetype badByte = -2;
    const std::optional<QString> strict = sw::CodePages::decodeStrictly(bytes, codePage, &badByte);
    if (strict ? *strict != forgiving : badByte < -1 || badByte >= bytes.size()) // -1: no converter
        std::abort();
    if (!bytes.isEmpty() && forgiving.isEmpty())
        std::abort();
    return 0;
}
