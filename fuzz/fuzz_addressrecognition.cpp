// Address recognition on arbitrary text, as it arrives pasted or dropped: the
// record always has all its keys and only words of the input, and the
// delivery code is made from every line.
#include "kernel/AddressRecognition.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const AddressRecognition::PersonRecord record = AddressRecognition::parseServiceText(text);
    if (record.size() != AddressRecognition::emptyPersonRecord().size())
        std::abort();
    for (const QString& value : record)
        if (value.size() > text.size() + 1)
            std::abort();
    for (const QString& line : text.split(u'\n'))
        (void)AddressRecognition::recognizeAddressInfo(long(size), record.value(QStringLiteral("Zip")), line);
    return 0;
}
