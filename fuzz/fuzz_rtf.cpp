// RTF and flattened RTFD readers on arbitrary bytes; what they read is written
// as RTFD again and read back.
#include "platform/rtf/Rtfd.h"
#include "platform/text/AttributedString.h"

#include "LibraryCaches.h"

#include <QByteArray>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    sw::fuzz::makeFontCaches();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto text = sw::Rtfd::read(input))
        (void)sw::Rtfd::read(sw::Rtfd::flatten(*text));
    (void)sw::Rtfd::unpack(input);
    return 0;
}
