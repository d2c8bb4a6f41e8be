/*
 * Reads the built-in formats from XML into a catalogue, and keeps the user's formats as a separate
 * list that is loaded from and written back to the settings. Both the shared catalogue and the
 * user's list live in function-local slots that are filled on first use and emptied by
 * resetShared. Reading goes from getShared through parseXmlFile and parsePaperFormats to one call
 * per paper and one per label. The environment reaches the same data through a small forwarding
 * object, once installInEnvironment has registered it.
 */
#include "kernel/catalogues/CCDPaperFormats.h"

#include "base/KernelTypes.h"
#include "foundation/CAEnvironment.h"
#include "foundation/ConversionUtilities.h"
#include "foundation/PaperFormatCatalogue.h"
#include "kernel/catalogues/CatalogueXml.h"
#include "kernel/catalogues/DesignElementTypeKeys.h"
#include "platform/Defaults.h"
#include "platform/Log.h"
#include "platform/Resources.h"

#include <QVariantList>

#include <algorithm>
#include <iterator>
#include <optional>

const QString CCDPaperFormats::kDefaultsKey = QStringLiteral("FTCustomPaperFormats");

namespace {

// Points per millimetre, in the single precision the resource is read with.
constexpr float kPointsPerMillimetre = 2.8346457f;

// The environment chooses paper formats through this view of the shared catalogue.
class EnvironmentCatalogue final : public sw::PaperFormatCatalogue
{
public:
    // This view holds no data and asks for the shared catalogue at each call, so it stays usable
    // after resetShared.
    Format paperFormatById(const QString& id) const override
    {
        return CCDPaperFormats::getShared().paperFormatById(id);
    }
    Format customFormatByID(const QString& id) const override
    {
        return CCDPaperFormats::customFormatByID(id);
    }
    bool hasLabelOfType(const CCDPaperFormat& format, int type) const override
    {
        return format.labelIndexWithType(type) >= 0;
    }
    bool hasLabelFormatWithType(const CCDPaperFormat& format, int type) const override
    {
        return format.labelFormatWithType(type) != nullptr;
    }
    Format paperFormatByDesignElementType(int type) const override
    {
        return CCDPaperFormats::getShared().paperFormatByDesignElementType(type);
    }
    Format firstFormat() const override
    {
        // The first format in resource order, or null when the resource gave none.
        const auto& formats = CCDPaperFormats::getShared().formatArray();
        return formats.empty() ? nullptr : formats.front();
    }
    QVariantMap dictionaryFromPaperFormat(const CCDPaperFormat& format) const override
    {
        return CCDPaperFormat::dictionaryFromPaperFormat(format);
    }
};

// A function-local static, so the pointer given to the environment stays valid until the program's
// static objects are destroyed.
EnvironmentCatalogue& environmentCatalogue()
{
    static EnvironmentCatalogue catalogue;
    return catalogue;
}

std::unique_ptr<CCDPaperFormats>& sharedSlot()
{
    static std::unique_ptr<CCDPaperFormats> shared;
    return shared;
}

// An empty optional means the settings have not been read yet; an empty vector means they were
// read and held no formats.
std::optional<std::vector<CCDPaperFormats::Custom>>& customSlot()
{
    static std::optional<std::vector<CCDPaperFormats::Custom>> custom;
    return custom;
}

struct PageSizeKey
{
    const char* key;
    int kind;
};

// The resource's page-size names ("Custom" is not among them).
constexpr PageSizeKey kResourcePageSizes[] = {
    {"Letter", 1}, {"A3", 2},          {"A4", 3},         {"A4-Long", 4},         {"NA-Letter", 5},
    {"A5", 6},     {"CD-R Tray C", 7}, {"HP CD Tray", 8}, {"Primera CD Tray", 9},
};
// Kind 5 has the same 612 x 792 size as kind 1.
constexpr int kUnknownResourcePageSize = 5;

// The user default's page-size keys, index = kind.
constexpr const char* kDefaultsPageSizes[] = {
    "Custom", "Letter", "A3", "A4", "A4-Long", "Letter", "A5", "CD-R Tray C", "HP CD Tray", "Primera CD Tray",
};

// Ignores case, unlike getPaperSizeTypeForXmlString, which reads the user's settings. "Custom"
// counts as unknown here and gives 5.
int resourcePageSize(const QString& text)
{
    for (const PageSizeKey& entry : kResourcePageSizes)
        if (text.compare(QLatin1String(entry.key), Qt::CaseInsensitive) == 0)
            return entry.kind;
    SW_LOG() << QStringLiteral("Unknown paper size '%1'").arg(text);
    return kUnknownResourcePageSize;
}

// A length of 210 mm gives about 595.28 points.
float millimetres(const QString& text)
{
    return GetFloatFromCFString(text) * kPointsPerMillimetre;
}

// Fields may come in any order, and a repeated field overrides the earlier one. The Avery rule
// runs after the loop because the type is certain only once all fields are read; it goes through
// setLabelType so that the name changes with the type.
CCDLabelFormat readLabel(const sw::CatalogueXml::Element& element, const QString& manufacturer)
{
    CCDLabelFormat label;
    for (const auto& field : element.children) {
        // A field without text leaves its value at the default, without a log line.
        if (!field.hasText)
            continue;
        const QString& text = field.text;
        if (field.isTag("LabelType")) {
            label.setLabelType(CCDPaperFormats::getLabelTypeForXmlString(text));
        } else if (field.isTag("X")) {
            label.setX(millimetres(text));
        } else if (field.isTag("Y")) {
            label.setY(millimetres(text));
        } else if (field.isTag("Width")) {
            label.setWidth(millimetres(text));
        } else if (field.isTag("Height")) {
            label.setHeight(millimetres(text));
        } else if (field.isTag("Diameter")) {
            label.setWidth(millimetres(text));
            // Taken from the converted width, so both sides are exactly equal.
            label.setHeight(label.width());
        } else if (field.isTag("HoleDiameter")) {
            label.setHoleDiameter(millimetres(text));
        } else if (field.isTag("CornerRadius")) {
            label.setCornerRadius(millimetres(text));
        } else {
            SW_LOG() << QStringLiteral("Invalid xml parameter - %1").arg(field.name);
        }
    }
    // Avery's DVD double inserts are single inserts in our vocabulary.
    if (label.labelType() == kDocumentDVDDoubleInsert && manufacturer == QLatin1String("Avery"))
        label.setLabelType(kDocumentDVDInsert);
    return label;
}

// Built as a changeable object and returned as const, so holders of a built-in format can only
// read it. A paper without a PageSize element keeps kind 0 and a size of 0 x 0.
std::shared_ptr<const CCDPaperFormat> readPaper(const sw::CatalogueXml::Element& element)
{
    auto format = std::make_shared<CCDPaperFormat>();
    for (const auto& field : element.children) {
        if (field.isTag("DirectToDisc")) {
            // Tested before the text check further down, because an element with no text also
            // counts.
            format->setDirectToDisc(true);
        } else if (field.isTag("Labels")) {
            // Every child is read as a label, whatever its tag. The manufacturer passed on is the
            // one known at this point.
            for (const auto& label : field.children)
                format->addLabel(readLabel(label, format->manufacturer()));
        } else if (field.isTag("PageSize")) {
            format->setPaperSize(resourcePageSize(field.text));
        } else if (!field.hasText) {
            continue;
        } else if (field.isTag("Manufacturer")) {
            format->setManufacturer(field.text);
        } else if (field.isTag("ID")) {
            format->setId(field.text);
        }
    }
    return format;
}

} // namespace

// ---- the shared catalogue ------------------------------------------------------------

CCDPaperFormats& CCDPaperFormats::getShared()
{
    // The slot is filled whether or not the resource could be read. After a failed read the
    // catalogue is empty, and later calls return it without another attempt until resetShared.
    auto& shared = sharedSlot();
    if (!shared) {
        shared = std::make_unique<CCDPaperFormats>();
        shared->parseXmlFile();
    }
    return *shared;
}

void CCDPaperFormats::installInEnvironment()
{
    CAEnvironment::setPaperFormatCatalogue(&environmentCatalogue());
}

void CCDPaperFormats::resetShared()
{
    // References obtained from getShared or sharedCustomFormats end here, while single formats
    // live on as long as someone holds their shared pointer. Changes to the user's formats that
    // were not stored are lost, since the next use loads the settings again.
    sharedSlot().reset();
    customSlot().reset();
}

// ---- vocabularies --------------------------------------------------------------------

int CCDPaperFormats::getLabelTypeForXmlString(const QString& key)
{
    return sw::designElementTypeForKey(key, kDocumentCustomElement);
}

QString CCDPaperFormats::getXmlStringForLabelType(int type)
{
    const QString key = sw::designElementTypeKey(type);
    return key.isNull() ? QStringLiteral("") : key;
}

int CCDPaperFormats::getPaperSizeTypeForXmlString(const QString& key)
{
    // Handled apart because the table below has no such key.
    if (key == QLatin1String("NA-Letter"))
        return 1;
    // "Letter" stands at both index 1 and index 5, and the first match wins, so a stored kind 5 is
    // read as 1.
    for (int kind = 0; kind < int(std::size(kDefaultsPageSizes)); ++kind)
        if (key == QLatin1String(kDefaultsPageSizes[kind]))
            return kind;
    return 0;
}

QString CCDPaperFormats::getXmlStringForPaperSizeType(int kind)
{
    if (kind < 0 || kind >= int(std::size(kDefaultsPageSizes)))
        return QStringLiteral("");
    return QString::fromLatin1(kDefaultsPageSizes[kind]);
}

// ---- the user's formats --------------------------------------------------------------

std::vector<CCDPaperFormats::Custom>& CCDPaperFormats::sharedCustomFormats()
{
    // Tests the slot and not the list, so a user without formats does not cause a new load at each
    // call.
    if (!customSlot())
        loadCustomFormats();
    return *customSlot();
}

void CCDPaperFormats::loadCustomFormats()
{
    auto& custom = customSlot();
    // Drops the old list before reading. A format object obtained earlier may live on with its
    // holder, but it is no longer in the list, so removing it by address finds nothing.
    custom.emplace();
    // Entries that are not dictionaries are skipped.
    for (const QVariant& entry : sw::Defaults::standard().arrayForKey(kDefaultsKey))
        if (entry.typeId() == QMetaType::QVariantMap)
            custom->push_back(CCDPaperFormat::paperFormatFromDictionary(entry.toMap()));
}

namespace {

// The user's formats into the settings, not yet written.
sw::Defaults& storeCustomFormats()
{
    QVariantList list;
    // Going through sharedCustomFormats loads the stored formats first if needed. Using the bare
    // slot here could replace them with an empty list when nothing had been loaded yet.
    for (const CCDPaperFormats::Custom& format : CCDPaperFormats::sharedCustomFormats())
        list.append(CCDPaperFormat::dictionaryFromPaperFormat(*format));
    sw::Defaults& defaults = sw::Defaults::standard();
    defaults.setObject(list, CCDPaperFormats::kDefaultsKey);
    return defaults;
}

} // namespace

bool CCDPaperFormats::saveCustomFormats()
{
    return storeCustomFormats().synchronize();
}

// Saving first carries edits made on the list's objects into the settings; loading then replaces
// those objects with new ones. Callers must fetch their format again afterwards, for instance by
// its ID.
void CCDPaperFormats::updateCustomFormats()
{
    saveCustomFormats();
    loadCustomFormats();
}

void CCDPaperFormats::addCustomPaperFormat(const Custom& format)
{
    // Null is refused because the loops over this list use each entry without testing it.
    if (!format)
        return;
    // The list shares the caller's object and makes no copy, so later changes to it appear in the
    // list and are stored with the next save.
    sharedCustomFormats().push_back(format);
    // A sheet of many labels makes a large store: written meanwhile, so the
    // window goes on at once.
    storeCustomFormats().synchronizeInBackground();
}

void CCDPaperFormats::removeCustomPaperFormat(const CCDPaperFormat* format)
{
    // Compares addresses, so another format with the same ID stays. If the list held the last
    // reference, the object is destroyed here and the caller's pointer must not be used again.
    auto& formats = sharedCustomFormats();
    formats.erase(std::remove_if(formats.begin(), formats.end(),
                                 [format](const Custom& candidate) { return candidate.get() == format; }),
                  formats.end());
    storeCustomFormats().synchronizeInBackground();
}

CCDPaperFormats::Custom CCDPaperFormats::customFormatByID(const QString& id)
{
    // Unlike the built-in lookup, there is no search for part of an ID, and an empty ID finds a
    // format whose own ID is empty.
    for (const Custom& format : sharedCustomFormats())
        if (format->idString() == id)
            return format;
    return nullptr;
}

// ---- the built-in formats ------------------------------------------------------------

bool CCDPaperFormats::parseXmlFile()
{
    const QString path = sw::Resources::path(QStringLiteral("PaperFormats.xml"));
    if (path.isEmpty()) {
        SW_LOG() << "Invalid XML file (0)";
        return false;
    }
    const QByteArray data = sw::CatalogueXml::readFile(path);
    if (data.isEmpty())
        return false;
    bool ok = false;
    QStringList manufacturers;
    // Parsed into local variables, so a failure leaves the formats and manufacturers already in
    // this catalogue unchanged.
    std::vector<BuiltIn> formats = parsePaperFormats(data, &manufacturers, &ok);
    if (!ok)
        return false;
    m_formatArray = std::move(formats);
    m_manufacturerArray = manufacturers;
    return true;
}

std::vector<CCDPaperFormats::BuiltIn> CCDPaperFormats::parsePaperFormats(const QByteArray& xml,
                                                                         QStringList* manufacturers, bool* ok)
{
    std::vector<BuiltIn> formats;
    QString error;
    const std::optional<sw::CatalogueXml::Element> root = sw::CatalogueXml::parse(xml, &error);
    // Set before the early return, so the caller learns of both outcomes. A well-formed root
    // without children gives true and an empty list, which differs from a parse failure.
    if (ok)
        *ok = root.has_value();
    if (!root) {
        SW_LOG() << QStringLiteral("Invalid XML file (1): %1").arg(error);
        return formats;
    }
    formats.reserve(root->children.size());
    for (const auto& paper : root->children) {
        formats.push_back(readPaper(paper));
        const QString manufacturer = formats.back()->manufacturer();
        // Keeps the order of first appearance: papers from A, B and A give the list A, B. The
        // comparison is case-sensitive.
        if (manufacturers && !manufacturer.isEmpty() && !manufacturers->contains(manufacturer))
            manufacturers->append(manufacturer);
    }
    return formats;
}

CCDPaperFormats::BuiltIn CCDPaperFormats::paperFormatAtIndex(int index) const
{
    if (index < 0 || index >= paperCount()) {
        SW_LOG() << "Invalid Paper Index";
        return nullptr;
    }
    // The caller shares ownership, so the format outlives a reset of the catalogue.
    return m_formatArray[size_t(index)];
}

CCDPaperFormats::BuiltIn CCDPaperFormats::paperFormatById(const QString& id) const
{
    return paperFormatByIdOrNil(id);
}

CCDPaperFormats::BuiltIn CCDPaperFormats::paperFormatByIdOrNil(const QString& id) const
{
    // Needed because every string contains the empty string, so the second loop would return the
    // first format.
    if (id.isEmpty())
        return nullptr;
    // A full pass for exact matches comes first. With the IDs "AB12" and "AB1" in that order,
    // asking for "AB1" gives the second; one combined loop would stop at "AB12".
    for (const BuiltIn& format : m_formatArray)
        if (format->idString() == id)
            return format;
    // Here the format's ID must contain the requested one, not the other way round, and case
    // matters.
    for (const BuiltIn& format : m_formatArray)
        if (format->idString().contains(id))
            return format;
    return nullptr;
}

CCDPaperFormats::BuiltIn CCDPaperFormats::paperFormatByDesignElementType(int type) const
{
    const auto fits = [type](const CCDPaperFormat& format) {
        return !format.directToDisc() && format.labelIndexWithType(type) >= 0;
    };
    for (const BuiltIn& format : m_formatArray)
        if (fits(*format))
            return format;
    // Reads the slot directly, because sharedCustomFormats would load the settings as a side
    // effect of a lookup.
    if (const auto& custom = customSlot()) {
        // A match is returned as a shared pointer to const: the same object as in the user's list,
        // but read-only for this caller.
        for (const Custom& format : *custom)
            if (fits(*format))
                return format;
    }
    return nullptr;
}

void CCDPaperFormats::logPageWithName(const QString& id) const
{
    // Does not stop at the first match, so formats sharing an ID are all written. An ID that
    // matches nothing writes nothing.
    for (const BuiltIn& format : m_formatArray) {
        if (format->idString() != id)
            continue;
        SW_LOG() << "";
        SW_LOG() << format->idString();
        SW_LOG() << format->manufacturer();
        SW_LOG() << format->description();
        SW_LOG() << format->paperSizeString();
        for (const auto& label : format->labelArray()) {
            SW_LOG() << QStringLiteral("%1 x=%2 y=%3 w=%4 h=%5 hole=%6 r=%7")
                            .arg(label->labelType())
                            .arg(label->x())
                            .arg(label->y())
                            .arg(label->width())
                            .arg(label->height())
                            .arg(label->holeDiameter())
                            .arg(label->cornerRadius());
        }
    }
}
