// Audio tag reader on arbitrary bytes: ID3v1/v2 tags, MPEG and Xing headers, MP4
// box trees, and the picture headers of whatever covers they name; and the
// length reader's FLAC, Ogg, WAV, MP4 and MPEG headers and its count of MPEG
// frames, within its byte budgets.
#include "import/AudioTagReader.h"
#include "import/MemoryByteSource.h"
#include "import/TagPicture.h"

#include <QByteArray>
#include <QtGlobal>
#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Picture decoders complain about every broken header; keep the output readable.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

namespace {

// Counts what a reader asks of it, so a read past the budget shows.
struct CountingSource : sw::MemoryByteSource
{
    using MemoryByteSource::MemoryByteSource;
    qint64 readAt(qint64 offset, char* out, qint64 length) override
    {
        asked += std::max<qint64>(length, 0);
        return MemoryByteSource::readAt(offset, out, length);
    }
    qint64 asked = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    sw::MemoryByteSource source(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QVariantMap record = sw::readAudioTags(source, QStringLiteral("fuzz.mp3"));
    for (const QVariant& value : record.value(QStringLiteral("Images")).toList()) {
        const sw::TagPicture picture = value.value<sw::TagPicture>();
        if (picture.data().size() != picture.byteCount())
            __builtin_trap();
    }

    constexpr qint64 kBudget = 64 * 1024;
    constexpr qint64 kCountedBudget = 256 * 1024;
    CountingSource lengthSource(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const std::optional<qint64> length = sw::readAudioMilliseconds(lengthSource, kBudget, kCountedBudget);
    if ((length && *length <= 0) || lengthSource.asked > kBudget + kCountedBudget)
        __builtin_trap();
    return 0;
}
