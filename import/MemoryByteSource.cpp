/*
 * Serves reads from a byte array, cut short at its end.
 */
#include "import/MemoryByteSource.h"

#include <algorithm>
#include <cstring>

namespace sw {

qint64 MemoryByteSource::readAt(qint64 offset, char* out, qint64 length)
{
    if (offset < 0 || length < 0)
        return -1;
    if (offset >= m_bytes.size())
        return 0;
    // With 10 bytes, offset 8 and length 5, only 2 are copied.
    const qint64 count = std::min(length, qint64(m_bytes.size()) - offset);
    std::memcpy(out, m_bytes.constData() + offset, size_t(count));
    return count;
}

} // namespace sw
