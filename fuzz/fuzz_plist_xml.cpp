// XML property lists: the tree reader and the event reader with skipped subtrees must
// handle any input without fault, and whatever is read must survive writing and reading
// again unchanged. The arena tree accepts and refuses the same inputs and holds the same tree.
#include "platform/PlistTree.h"
#include "platform/PlistTreeBuilder.h"
#include "platform/PlistXmlReader.h"
#include "platform/PropertyList.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Skips every other container and stops at the thousandth value.
class Skipper : public sw::PlistXmlHandler
{
public:
    bool beginDict() override { return (++m_containers & 1) != 0; }
    bool beginArray() override { return (++m_containers & 1) != 0; }
    void string(QByteArrayView) override { count(); }
    void integer(qint64) override { count(); }

private:
    void count()
    {
        if (++m_values == 1000)
            abort(QStringLiteral("enough"));
    }
    int m_containers = 0;
    int m_values = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    Skipper skipper;
    sw::PlistXmlReader::read(input, skipper);

    sw::PlistTreeBuilder builder;
    sw::PropertyList::Error error;
    // Binary inputs are the other fuzzer's; an empty one the arena tree refuses before reading.
    const bool xmlInput = size > 0 && !input.startsWith("bplist");
    sw::PropertyList::Error flatError;
    const std::optional<sw::PlistTree> flat =
        xmlInput ? sw::PlistTree::read(input, &flatError) : std::nullopt;
    if (!sw::PlistXmlReader::read(input, builder, &error)) {
        if (error.offset < 0 || error.offset > qint64(size) || error.message.isEmpty())
            std::abort();
        if (xmlInput && (flat || flatError.offset != error.offset || flatError.message != error.message))
            std::abort();
        return 0;
    }
    const QVariant tree = builder.takeResult();
    const QByteArray xml = sw::PropertyList::writeXml(tree);
    if (xmlInput && (!flat || sw::PropertyList::writeXml(flat->root().toVariant()) != xml))
        std::abort();
    const std::optional<QVariant> again = sw::PropertyList::read(xml);
    if (xml.isEmpty() || !again || sw::PropertyList::writeXml(*again) != xml)
        std::abort();
    const std::optional<QByteArray> binary = sw::PropertyList::writeBinary(tree);
    const std::optional<QVariant> fromBinary = binary ? sw::PropertyList::read(*binary) : std::nullopt;
    if (!fromBinary || sw::PropertyList::writeXml(*fromBinary) != xml)
        std::abort();
    return 0;
}
