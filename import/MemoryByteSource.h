#pragma once
// Bytes held in memory as a ByteSource (tests, the fuzzer, data already read).

#include "import/ByteSource.h"

namespace sw {

class MemoryByteSource : public ByteSource
{
public:
    explicit MemoryByteSource(QByteArray bytes) : m_bytes(std::move(bytes)) {}

    qint64 size() const override { return m_bytes.size(); }
    qint64 readAt(qint64 offset, char* out, qint64 length) override;

private:
    QByteArray m_bytes;
};

} // namespace sw
