// Audio tag reader on arbitrary bytes: ID3v1/v2 tags, MPEG and Xing headers, MP4
// box trees, and the picture headers of whatever covers they name.
#include "import/AudioTagReader.h"
#include "import/MemoryByteSource.h"
#include "import/TagPicture.h"

#include <QByteArray>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Picture decoders complain about every broken header; keep the output readable.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    sw::MemoryByteSource source(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QVariantMap record = sw::readAudioTags(source, QStringLiteral("fuzz.mp3"));
    for (const QVariant& value : record.value(QStringLiteral("Images")).toList()) {
        const sw::TagPicture picture = value.value<sw::TagPicture>();
        if (picture.data().size() != picture.byteCount())
            __builtin_trap();
    }
    return 0;
}
