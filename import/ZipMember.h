#pragma once
// One member of a ZIP archive, read without trusting the archive: found
// through the central directory, stored or deflated, and never inflated past
// a limit, so a small archive cannot expand into gigabytes.

#include <QByteArray>
#include <QString>

#include <optional>

namespace sw {

// The bytes of the member named `name` in the archive `archive`; none when
// there is no such member, it is larger than maxSize once unpacked, it is
// compressed in another way or the archive is broken (*error says which).
std::optional<QByteArray> readZipMember(const QByteArray& archive, const QString& name, qint64 maxSize,
                                        QString* error = nullptr);

} // namespace sw
