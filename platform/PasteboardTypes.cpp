/*
 * Translates between pasteboard type names and MIME names. The way back cannot be computed, since
 * the removed spaces are lost, so pasteboardType() runs each listed name through mimeType() and
 * compares.
 */
#include "platform/PasteboardTypes.h"

#include <array>

namespace sw::PasteboardTypes {

namespace {
const QString kPrefix = QStringLiteral("application/x-sleevewright.");
} // namespace

QString mimeType(const QString& type)
{
    // For example "Collage PasteBoard Type" becomes
    // "application/x-sleevewright.CollagePasteBoardType".
    QString name = type;
    name.remove(u' ');
    return kPrefix + name;
}

QString pasteboardType(const QString& mime)
{
    // A type added to the header must be added here too, or its MIME name is not recognised. Names
    // must differ by more than spaces: the first match wins.
    const std::array<const QString*, 16> listed{&DesignElement,
                                                &DesignElementIndex,
                                                &DesignContainerIndex,
                                                &LabelType,
                                                &LabelName,
                                                &NamedImage,
                                                &Collage,
                                                &ProductDocument,
                                                &SleevewrightDocument,
                                                &QuiverboxAttributedText,
                                                &DragAndDropStartX,
                                                &DragAndDropStartY,
                                                &DragImageGeometry,
                                                &TextTagAttributesList,
                                                &DataReference,
                                                &SongsList};
    for (const QString* type : listed)
        if (mimeType(*type) == mime)
            return *type;
    return QString();
}

} // namespace sw::PasteboardTypes
