// Binary property lists: any input is read or refused without fault, by the QVariant reader
// and by the arena tree alike, the tree refusing beyond them only what would expand past its
// budget; whatever the tree takes survives writing and reading again unchanged (up to a size
// the writers get through quickly).
#include "platform/PlistBinaryReader.h"
#include "platform/PlistExpansion.h"
#include "platform/PlistTree.h"
#include "platform/PropertyList.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    sw::PropertyList::Error error;
    const std::optional<QVariant> tree = sw::PlistBinaryReader::read(input, &error);
    sw::PropertyList::Error arenaError;
    const std::optional<sw::PlistTree> arena = sw::PlistTree::read(input, &arenaError);
    if (!tree) {
        if (error.offset < 0 || error.offset > qint64(size) || error.message.isEmpty() || arena)
            std::abort();
        return 0;
    }
    if (!arena) {
        if (!arenaError.beyondBudget)
            std::abort();
        return 0;
    }
    // Written out, a value named from many places is written at each: a tree of a million
    // values within the budget would spend the fuzzer's seconds on the writers.
    constexpr qint64 kRoundTrip = 1 << 16;
    if (sw::PlistExpansion::count(arena->root(), kRoundTrip) > kRoundTrip)
        return 0;
    const std::optional<QByteArray> binary = sw::PropertyList::writeBinary(*tree);
    const std::optional<QVariant> again = binary ? sw::PropertyList::read(*binary) : std::nullopt;
    if (!again || *sw::PropertyList::writeBinary(*again) != *binary)
        std::abort();
    const QByteArray xml = sw::PropertyList::writeXml(*tree);
    if (xml.isEmpty() || !sw::PropertyList::read(xml))
        std::abort();
    return 0;
}
