// Binary property lists: any input is read or refused without fault, and whatever is read
// survives writing and reading again unchanged.
#include "platform/PlistBinaryReader.h"
#include "platform/PropertyList.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    sw::PropertyList::Error error;
    const std::optional<QVariant> tree = sw::PlistBinaryReader::read(input, &error);
    if (!tree) {
        if (error.offset < 0 || error.offset > qint64(size) || error.message.isEmpty())
            std::abort();
        return 0;
    }
    const std::optional<QByteArray> binary = sw::PropertyList::writeBinary(*tree);
    const std::optional<QVariant> again = binary ? sw::PropertyList::read(*binary) : std::nullopt;
    if (!again || *sw::PropertyList::writeBinary(*again) != *binary)
        std::abort();
    const QByteArray xml = sw::PropertyList::writeXml(*tree);
    if (xml.isEmpty() || !sw::PropertyList::read(xml))
        std::abort();
    return 0;
}
