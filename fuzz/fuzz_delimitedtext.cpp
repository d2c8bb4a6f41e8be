// Delimited text: any bytes parse, and the parser's invariants hold through
// the owner's overrides: as many names as row 0 has fields, the header row
// counted once.
#include "import/CCDDelimitedText.h"

#include <cstdint>
#include <cstdlib>

namespace {

int fieldsOfFirstRecord(const sw::CCDDelimitedText& parser)
{
    int count = 0;
    while (parser.dataForLine(0, unsigned(count)))
        ++count;
    return count;
}

void check(sw::CCDDelimitedText& parser)
{
    parser.setHasHeader(false);
    const int rows = parser.recordsCount();
    if (rows > 0 ? parser.fieldsCount() != fieldsOfFirstRecord(parser) : parser.fieldsCount() != 0)
        std::abort();
    parser.setHasHeader(true);
    if (parser.recordsCount() != (rows > 0 ? rows - 1 : 0))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the overrides tried after the guesses.
    const uint8_t choice = data[0];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    sw::CCDDelimitedText parser(bytes);
    check(parser);
    static const char* const delimiters[] = {"\t", ",", ";", "", "\"", "\n", " ", "ab"};
    parser.setDelimiter(QString::fromLatin1(delimiters[choice & 7]));
    check(parser);
    parser.setEncoding((choice & 0x30) == 0      ? 4
                       : (choice & 0x30) == 0x10 ? 5
                       : (choice & 0x30) == 0x20 ? 10
                                                 : 30);
    check(parser);
    parser.setDelimiter(std::nullopt);
    check(parser);
    for (const QString& line : {QString::fromLatin1(bytes.left(200)), QString::fromUtf8(bytes.left(200))})
        sw::CCDDelimitedText::divideString(line, parser.delimiter());
    return 0;
}
