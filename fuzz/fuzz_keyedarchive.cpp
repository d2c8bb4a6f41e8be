// Keyed-archive readers on arbitrary bytes: each decoder (colour, font,
// attributed text, picture, property-list objects of drags) reads the input, and what it read is archived
// again and read back. Data-field tags and list markers are registered.
#include "platform/archive/KeyedArchive.h"
#include "platform/text/AttributedString.h"
#include "platform/text/Font.h"
#include "text/CCTextList.h"
#include "text/CCTextTagAttribute.h"

#include "LibraryCaches.h"

#include <QByteArray>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    sw::fuzz::makeFontCaches();
    // The system's identity classes, as documents carry them.
    CCTextTagAttribute::registerCoder();
    CCTextList::registerCoder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using sw::KeyedArchive;
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto color = KeyedArchive::decodeColor(input))
        (void)KeyedArchive::decodeColor(KeyedArchive::encodeColor(*color));
    if (const auto font = KeyedArchive::decodeFont(input))
        (void)KeyedArchive::decodeFont(KeyedArchive::encodeFont(*font));
    if (const auto text = KeyedArchive::decodeAttributedString(input))
        (void)KeyedArchive::decodeAttributedString(KeyedArchive::encodeAttributedString(*text));
    if (const auto image = KeyedArchive::decodeImage(input))
        (void)KeyedArchive::decodeImage(KeyedArchive::encodeImage(*image));
    if (const auto object = KeyedArchive::decodeObject(input))
        (void)KeyedArchive::decodeObject(KeyedArchive::encodeObject(*object));
    return 0;
}
