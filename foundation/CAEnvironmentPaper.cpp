// The choice of a paper format for a design element.
#include "foundation/CAEnvironment.h"

#include "foundation/PaperFormatCatalogue.h"

namespace {

using Format = sw::PaperFormatCatalogue::Format;

// Returns a reference to the pointer so that the setter can assign through it. The catalogue is
// not owned: whoever sets it must keep it alive until it is replaced.
const sw::PaperFormatCatalogue*& catalogueSlot()
{
    static const sw::PaperFormatCatalogue* catalogue = nullptr;
    return catalogue;
}

CAEnvironment::RecentPaperFormatsSource& recentSource()
{
    static CAEnvironment::RecentPaperFormatsSource source;
    return source;
}

// When both lookups know an id, paperFormatById wins. An empty id finds nothing, which lets
// callers pass unset ids without checking.
Format lookUp(const sw::PaperFormatCatalogue& catalogue, const QString& id)
{
    if (id.isEmpty())
        return nullptr;
    if (Format format = catalogue.paperFormatById(id))
        return format;
    return catalogue.customFormatByID(id);
}

// Other media types give an empty id, which lookUp answers with null, so that step of the choice
// is skipped.
QString fixedFormatId(int mediaType)
{
    switch (mediaType) {
    case 1:
        return QStringLiteral("Epson R200/R210/R220/R260 (CD Tray)");
    case 2:
        return QStringLiteral("LightScribe Full Label");
    case 3:
        return QStringLiteral("Labelflash");
    default:
        return QString();
    }
}

} // namespace

void CAEnvironment::setPaperFormatCatalogue(const sw::PaperFormatCatalogue* catalogue)
{
    catalogueSlot() = catalogue;
}

const sw::PaperFormatCatalogue* CAEnvironment::paperFormatCatalogue()
{
    return catalogueSlot();
}

void CAEnvironment::setRecentPaperFormatsSource(RecentPaperFormatsSource source)
{
    recentSource() = std::move(source);
}

// Tries its sources from the most specific to the most general and returns the first hit. Without
// a catalogue the result is null.
std::shared_ptr<const CCDPaperFormat>
CAEnvironment::paperFormatWithDesignElementType(int type, const QString& paperFormatID,
                                                const QStringList& otherIDs, const QString& prefferedPaperID,
                                                int mediaType)
{
    const sw::PaperFormatCatalogue* catalogue = catalogueSlot();
    if (!catalogue)
        return nullptr;
    // An explicitly requested format wins even if it has no label of the wanted type; the
    // preferred and recent ones below must have one.
    if (Format format = lookUp(*catalogue, paperFormatID))
        return format;
    if (Format format = lookUp(*catalogue, prefferedPaperID);
        format && catalogue->hasLabelOfType(*format, type))
        return format;
    // The source is optional; an unset std::function tests false.
    if (const auto& recent = recentSource()) {
        for (const QString& id : recent(mediaType))
            if (Format format = lookUp(*catalogue, id); format && catalogue->hasLabelOfType(*format, type))
                return format;
    }
    for (const QString& id : otherIDs)
        if (Format format = lookUp(*catalogue, id);
            format && catalogue->hasLabelFormatWithType(*format, type))
            return format;
    // Taken by media type alone, without checking the element type.
    if (Format format = lookUp(*catalogue, fixedFormatId(mediaType)))
        return format;
    if (Format format = catalogue->paperFormatByDesignElementType(type))
        return format;
    // Last resort: the catalogue's first format, whether or not it suits the type.
    return catalogue->firstFormat();
}
