// Brasero projects: any bytes give records within the bounds or a refusal that
// names the file.
#include "DiscProjectCheck.h"
#include "import/DiscBurningProject.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    checkDiscProject(bytes, QStringLiteral("p.brasero"));
    return 0;
}
