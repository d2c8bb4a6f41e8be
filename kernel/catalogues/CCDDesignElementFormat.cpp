/*
 * Builds a catalogue of design element formats from two sources: an XML resource for the built-in
 * types and the shared custom element list for the user's own. Each half is loaded on first
 * request and cached in its own slot until it is reloaded or the catalogue is reset. Lookups scan
 * the cache and hand out independent copies. The custom half is a snapshot, so it has to be loaded
 * again after the element list changes. A label format can also be turned into a format, taking
 * folds and indents from a template.
 */
#include "kernel/catalogues/CCDDesignElementFormat.h"

#include "foundation/ConversionUtilities.h"
#include "kernel/catalogues/CCDCustomElementList.h"
#include "kernel/catalogues/CCDLabelFormat.h"
#include "kernel/catalogues/CatalogueXml.h"
#include "kernel/catalogues/DesignElementTypeKeys.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Strings.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace {

// An empty optional means "not loaded", which differs from a loaded catalogue without formats. A
// failed first load leaves it empty, so the next request tries again.
std::optional<std::vector<CCDDesignElementFormat>>& builtInSlot()
{
    static std::optional<std::vector<CCDDesignElementFormat>> formats;
    return formats;
}

// Separate from the built-in slot, so the custom formats can be rebuilt after an edit without
// parsing the XML again.
std::optional<std::vector<CCDDesignElementFormat>>& customSlot()
{
    static std::optional<std::vector<CCDDesignElementFormat>> formats;
    return formats;
}

// Index = type - 3; the strings-table keys of the types' names.
constexpr const char* kUserNames[] = {
    "CD/DVD Label or Disc",             // 3
    "CD Cover",                         // 4
    "CD Tray Insert",                   // 5
    "CD Folding Booklet",               // 6
    "CD Slim Case Insert",              // 7
    "CD Spine",                         // 8
    "CD Core",                          // 9
    "DVD Cover",                        // 10
    "DVD Folding Booklet",              // 11
    "DVD Insert",                       // 12
    "DVD Slim Cover",                   // 13
    "Mini CD Label/Disc",               // 14
    "Business Card Label/Disc",         // 15
    "Super Jewel Box CD Booklet",       // 16
    "Super Jewel Box CD Insert Front",  // 17
    "Super Jewel Box CD Insert Rear",   // 18
    "Super Jewel Box DVD Booklet",      // 19
    "Super Jewel Box DVD Insert Front", // 20
    "Super Jewel Box DVD Insert Rear",  // 21
    "LightScribe Full Label",           // 22
    "LightScribe Content Label",        // 23
    "LightScribe Title Label",          // 24
    "Labelflash\u2122 Full Label",      // 25
    "VHS Wrap",                         // 26
    "VHS Face",                         // 27
    "VHS Spine",                        // 28
    "Ruzid Vinyl CD",                   // 29
    "Ruzid Super Coverage",             // 30
    "Ruzid Partial Label short",        // 31
    "Ruzid Partial Label medium",       // 32
    "Ruzid Partial Label long",         // 33
    "Ruzid Full Label short",           // 34
    "Ruzid Full Label long",            // 35
};
// Stops the build when a type is added without a name. It compares the counts only (types 3 to 35
// need 33 names), so the order of the table must be kept by hand.
static_assert(std::size(kUserNames) == sw::kLastKeyedType - sw::kFirstKeyedType + 1);

using Element = sw::CatalogueXml::Element;

// Fields of a fold line not given keep the previous fold line's value.
std::vector<_foldLine> readFoldLines(const Element& element)
{
    std::vector<_foldLine> lines;
    _foldLine value;
    for (const Element& line : element.children) {
        if (line.isTag("Comment"))
            continue;
        for (const Element& field : line.children) {
            if (field.isTag("Comment"))
                continue;
            if (field.isTag("Size"))
                value.size = GetFloatFromCFString(field.text);
            else if (field.isTag("Type"))
                value.type = GetIntFromCFString(field.text);
            else if (field.isTag("SizeType"))
                value.sizeType = GetIntFromCFString(field.text);
            else if (field.isTag("Position"))
                value.position = GetFloatFromCFString(field.text);
            else
                SW_LOG() << QStringLiteral("Invalid xml parameter - %1").arg(field.name);
        }
        // Stores a copy and leaves value as it is for the next round: after a line with Size 5 and
        // Type 1, a line giving only Size 7 is stored as size 7, type 1.
        lines.push_back(value);
    }
    return lines;
}

double length(const QString& text, int32_t* units = nullptr)
{
    int unit = 1;
    const double value = GetFloatFromCFStringWithUnits(text, &unit);
    if (units)
        *units = unit;
    return value;
}

// Fields are taken in document order and a later one overwrites an earlier one, so when both
// "Height" and "EnvelopeHeight" occur, the last decides. An unknown field is logged and the rest
// of the format is still read.
CCDDesignElementFormat readFormat(const Element& element)
{
    CCDDesignElementFormat format;
    _SDesignElementFormat& record = *format.getFormat();
    struct LengthField
    {
        const char* tag;
        double _SDesignElementFormat::*field;
    };
    // Maps each plain length tag to the record member it fills; a further length needs only a row
    // here. Width is handled apart because it also sets the units.
    static constexpr LengthField kLengths[] = {
        {"Height", &_SDesignElementFormat::height},
        {"EnvelopeHeight", &_SDesignElementFormat::height},
        {"CornerRadius", &_SDesignElementFormat::cornerRadius},
        {"InnerDiameterSmall", &_SDesignElementFormat::innerDiameterSmall},
        {"InnerDiameterLarge", &_SDesignElementFormat::innerDiameterLarge},
        {"OuterDiameter", &_SDesignElementFormat::outerDiameter},
        {"LeftIndent", &_SDesignElementFormat::leftIndent},
        {"LeftHeightIndent", &_SDesignElementFormat::leftHeightIndent},
        {"RightIndent", &_SDesignElementFormat::rightIndent},
        {"RightHeightIndent", &_SDesignElementFormat::rightHeightIndent},
        {"SkewHeight", &_SDesignElementFormat::skewHeight},
        {"SkewLength", &_SDesignElementFormat::skewLength},
    };
    for (const Element& field : element.children) {
        if (field.isTag("Comment"))
            continue;
        // Tested before the text check below, since the fold data sits in child elements and the
        // field itself may have no text.
        if (field.isTag("FoldLines")) {
            record.foldLines = readFoldLines(field);
            continue;
        }
        // A field without text carries nothing to read; leave the value alone.
        if (!field.hasText)
            continue;
        // Either tag sets both the ID and the type derived from it, so the two stay in step.
        if (field.isTag("ID") || field.isTag("Name")) {
            format.setID(field.text);
            record.designType = documentTypeById(field.text);
        } else if (field.isTag("Description")) {
            format.setDescription(field.text);
        } else if (field.isTag("Width") || field.isTag("EnvelopeWidth")) {
            // Only the width passes its unit on to the record; the units of the other lengths are
            // dropped after reading.
            record.width = length(field.text, &record.units);
        } else {
            const auto* known =
                std::find_if(std::begin(kLengths), std::end(kLengths),
                             [&field](const LengthField& entry) { return field.isTag(entry.tag); });
            if (known != std::end(kLengths))
                record.*(known->field) = length(field.text);
            else
                SW_LOG() << QStringLiteral("invalid DesignElementFormat.xml (%1)").arg(field.name);
        }
    }
    return format;
}

std::unique_ptr<CCDDesignElementFormat> copyOf(const CCDDesignElementFormat& format)
{
    // The caller owns the copy: it may change it without touching the cache, and it outlives a
    // reload or reset of the catalogue.
    return std::make_unique<CCDDesignElementFormat>(format);
}

} // namespace

int documentTypeById(const QString& key)
{
    return sw::designElementTypeForKey(key, kDocumentDiscLabel);
}

// ---- the catalogue --------------------------------------------------------------------

const std::vector<CCDDesignElementFormat>* CCDDesignElementFormat::sharedDesignElementFormats()
{
    if (!builtInSlot())
        loadDesignElementFormats();
    // Null when the resource is missing or unreadable, so callers must check. The pointer lasts
    // only until the catalogue is reset or reloaded.
    return builtInSlot() ? &*builtInSlot() : nullptr;
}

const std::vector<CCDDesignElementFormat>& CCDDesignElementFormat::customDesignElementFormats()
{
    if (!customSlot())
        loadCustomDesignElementFormats();
    // Needs no check, because loading fills the slot even when the user has no custom elements.
    return *customSlot();
}

bool CCDDesignElementFormat::loadDesignElementFormats()
{
    const QString path = sw::Resources::path(QStringLiteral("DesignElements.xml"));
    if (path.isEmpty())
        return false;
    const QByteArray data = sw::CatalogueXml::readFile(path);
    if (data.isEmpty()) {
        SW_LOG() << "Format XML was not found";
        return false;
    }
    bool ok = false;
    // Parsed into a local vector and moved into the slot only on success, so a failed reload keeps
    // the catalogue loaded before.
    std::vector<CCDDesignElementFormat> formats = parseDesignElementFormats(data, &ok);
    if (!ok)
        return false;
    builtInSlot() = std::move(formats);
    return true;
}

std::vector<CCDDesignElementFormat> CCDDesignElementFormat::parseDesignElementFormats(const QByteArray& xml,
                                                                                      bool* ok)
{
    std::vector<CCDDesignElementFormat> formats;
    QString error;
    const std::optional<Element> root = sw::CatalogueXml::parse(xml, &error);
    // Reports only whether the XML could be parsed; a valid document without formats gives true
    // and an empty vector.
    if (ok)
        *ok = root.has_value();
    if (!root) {
        SW_LOG() << QStringLiteral("Invalid XML file: %1").arg(error);
        return formats;
    }
    formats.reserve(root->children.size());
    // Children without elements of their own, such as a comment, carry no fields and would
    // otherwise become blank formats.
    for (const Element& child : root->children)
        if (!child.children.empty())
            formats.push_back(readFormat(child));
    return formats;
}

void CCDDesignElementFormat::loadCustomDesignElementFormats()
{
    auto& custom = customSlot();
    // Discards the previous snapshot and marks the slot as loaded before the first element is
    // read.
    custom.emplace();
    for (const CCDCustomElement& element : CCDCustomElementList::getShared().array()) {
        CCDDesignElementFormat format;
        format.setID(element.name());
        format.setDesignType(kDocumentCustomElement);
        format.setWidth(element.width());
        format.setHeight(element.height());
        // The corner radius counts only when the outer diameter does not cut the card. For a card
        // of 240 by 155 with radius 10, an outer diameter of 200 is valid and the radius is left
        // out; with 0 or 300 the radius is copied.
        if (!element.hasValidOuterDiameter())
            format.setCornerRadius(element.cornerRadius());
        // The centre hole becomes the small inner diameter, and the element's own inner diameter
        // the large one.
        format.setInnerDiameterSmall(element.holeDiameter());
        format.setInnerDiameterLarge(element.innerDiameter());
        format.setOuterDiameter(element.outerDiameter());
        format.setUnits(element.units());
        custom->push_back(format);
    }
}

void CCDDesignElementFormat::resetCatalogue()
{
    // Every pointer or reference into the cached vectors ends here; the next request loads each
    // half afresh.
    builtInSlot().reset();
    customSlot().reset();
}

std::unique_ptr<CCDDesignElementFormat> CCDDesignElementFormat::designElementFormat(int type,
                                                                                    const QString& id)
{
    // All custom elements share this one type, so the ID picks among them, the first match
    // winning. For built-in types the ID is ignored and the first format of the type is returned.
    if (type == kDocumentCustomElement) {
        for (const CCDDesignElementFormat& format : customDesignElementFormats())
            if (format.getID() == id)
                return copyOf(format);
        return nullptr;
    }
    const auto* formats = sharedDesignElementFormats();
    if (!formats)
        return nullptr;
    for (const CCDDesignElementFormat& format : *formats)
        if (format.getDesignType() == type)
            return copyOf(format);
    return nullptr;
}

QString CCDDesignElementFormat::designElementUserName(int type, const QString& id)
{
    // The ID of a custom element is the name the user gave it, so it is returned untranslated.
    if (type == kDocumentCustomElement)
        return id;
    // Guards the table index below: type 3 maps to index 0 and type 35 to index 32, while 2 and 36
    // end here.
    if (type < sw::kFirstKeyedType || type > sw::kLastKeyedType)
        return swTr("Unknown document type");
    // Decoded as UTF-8 because one of the names contains a trademark sign. The decoded text is the
    // key for the translation.
    return swTr(QString::fromUtf8(kUserNames[type - sw::kFirstKeyedType]));
}

std::unique_ptr<CCDDesignElementFormat>
CCDDesignElementFormat::designElementFormatWithLabelFormat(const CCDLabelFormat* label,
                                                           const CCDDesignElementFormat* templ)
{
    if (!label || !templ)
        return nullptr;
    auto format = std::make_unique<CCDDesignElementFormat>();
    format->setID(designElementUserName(label->labelType(), label->name()));
    format->setDesignType(label->labelType());
    // The label is turned to the template's orientation, because the folds and indents copied
    // below are taken over unturned. A label of 300 by 200 with a template of 200 by 300 becomes
    // 200 by 300. A square counts as not landscape, and swapping its equal sides changes nothing.
    const bool labelLandscape = label->width() > label->height();
    const bool templateLandscape = templ->getWidth() > templ->getHeight();
    if (labelLandscape != templateLandscape) {
        format->setWidth(label->height());
        format->setHeight(label->width());
    } else {
        format->setWidth(label->width());
        format->setHeight(label->height());
    }
    // A hole marks the label as a disc, whose diameter is the longer side: 340 by 340 with a hole
    // of 40 gives 340. Without a hole the outer diameter is 0.
    format->setOuterDiameter(label->holeDiameter() == 0 ? 0.0 : std::max(label->width(), label->height()));
    format->setCornerRadius(label->cornerRadius());
    // A label has a single hole size, so it serves as both inner diameters.
    format->setInnerDiameterSmall(label->holeDiameter());
    format->setInnerDiameterLarge(label->holeDiameter());
    format->setUnits(templ->getUnits());
    format->setFoldLines(templ->getFormat()->foldLines);
    format->setLeftIndent(templ->getLeftIndent());
    format->setLeftHeightIndent(templ->getLeftHeightIndent());
    format->setRightIndent(templ->getRightIndent());
    format->setRightHeightIndent(templ->getRightHeightIndent());
    format->setSkewHeight(templ->getSkewHeight());
    format->setSkewLength(templ->getSkewLength());
    return format;
}

// ---- the record ------------------------------------------------------------------------

void CCDDesignElementFormat::setFormat(const _SDesignElementFormat* format)
{
    // Null is ignored and the present record stays.
    if (format)
        m_format = *format;
}

bool CCDDesignElementFormat::isRectangular() const
{
    // A custom disc may have no hole, which the diameter test below would take for a card, so the
    // element itself is asked first. The lookup goes to the live list by name; if the element was
    // renamed or removed since, the diameters decide.
    if (m_format.designType == kDocumentCustomElement) {
        if (const CCDCustomElement* element = CCDCustomElementList::getShared().elementWithName(m_id))
            return element->isRectangular();
    }
    // An inner diameter above the small threshold means a disc; values that are practically zero
    // count as no hole.
    return !(m_format.innerDiameterSmall > 0.001 || m_format.innerDiameterLarge > 0.001);
}
