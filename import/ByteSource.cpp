/*
 * Clamps a requested range to the source before allocating, then trims the buffer to what readAt
 * delivered.
 */
#include "import/ByteSource.h"

#include <algorithm>

namespace sw {

ByteSource::~ByteSource() = default;

QByteArray ByteSource::read(qint64 offset, qint64 length)
{
    const qint64 total = size();
    if (offset < 0 || length <= 0 || offset >= total)
        return {};
    // With 10 bytes in all, 5 asked from offset 8 become 2.
    length = std::min(length, total - offset);
    QByteArray out(qsizetype(length), Qt::Uninitialized);
    const qint64 got = readAt(offset, out.data(), length);
    out.truncate(qsizetype(std::max<qint64>(got, 0)));
    return out;
}

} // namespace sw
