/*
 * Keeps one sheet's page kind, page size and labels consistent, and converts the sheet to and from
 * the dictionary held in the user's settings. The two size setters change kind and size together,
 * and the later call wins, so reading a dictionary applies the kind first and a custom size after
 * it. Each label is a separate heap object owned by the sheet. Pointers handed out therefore
 * survive additions to the list, but not removal of that label or assignment to the sheet.
 */
#include "kernel/catalogues/CCDPaperFormat.h"

#include "kernel/catalogues/CCDPaperFormats.h"
#include "platform/Log.h"
#include "platform/Strings.h"

#include <QVariantList>
#include <cmath>
#include <iterator>

namespace {

const QString kManufacturer = QStringLiteral("Manufacturer");
const QString kID = QStringLiteral("ID");
const QString kPageSize = QStringLiteral("PageSize");
const QString kCustomPageSize = QStringLiteral("CustomPageSize");
const QString kWidth = QStringLiteral("Width");
const QString kHeight = QStringLiteral("Height");
const QString kDirectToDisc = QStringLiteral("DirectToDisc");
const QString kLabels = QStringLiteral("Labels");

struct PaperKind
{
    float width;
    float height;
    const char* userName;
};

// Index = paperSizeType. A5 stands upright like every other page here.
constexpr PaperKind kPaperKinds[] = {
    {612.0f, 792.0f, "Custom"},       {612.0f, 792.0f, "US"},
    {842.4f, 1190.88f, "A3"},         {594.72f, 840.96f, "A4"},
    {558.72f, 1190.88f, "A4-Long"},   {612.0f, 792.0f, "US"},
    {419.04f, 594.72f, "A5"},         {390.24f, 676.8f, "CD-R Tray C"},
    {368.64f, 368.64f, "HP CD Tray"}, {340.164f, 340.164f, "Primera CD Tray"},
};
// Lookups by kind are checked against this count. A new row also needs its key at the same index
// of kDefaultsPageSizes, or the kind cannot be stored.
constexpr int kPaperKindCount = int(std::size(kPaperKinds));

// Rounds each side to float, the precision of the table above: 0.1 becomes about 0.1000000015.
QSizeF singlePrecision(const QSizeF& size)
{
    return QSizeF(float(size.width()), float(size.height()));
}

} // namespace

// Written by hand because the owned labels cannot be copied by default; a new member must be added
// here too. A copy of an A4 sheet gets 594.72 x 840.96 as its custom size, whatever the source's
// member held.
CCDPaperFormat::CCDPaperFormat(const CCDPaperFormat& other)
    : m_manufacturer(other.m_manufacturer), m_id(other.m_id), m_description(other.m_description),
      m_paperSize(other.m_paperSize), m_customPaperSize(paperSizeForPaperFormat(other)),
      m_directToDisc(other.m_directToDisc)
{
    m_labels.reserve(other.m_labels.size());
    for (const auto& label : other.m_labels)
        m_labels.push_back(std::make_unique<CCDLabelFormat>(*label));
}

CCDPaperFormat& CCDPaperFormat::operator=(const CCDPaperFormat& other)
{
    // Copies first and then moves the copy in, which destroys the old labels. The self test keeps
    // pointers to the labels valid when a sheet is assigned to itself.
    if (this != &other)
        *this = CCDPaperFormat(other);
    return *this;
}

void CCDPaperFormat::setPaperSize(int kind)
{
    // An unknown kind is kept as given, with a size of 0 x 0. Kind 0 resets the size to 612 x 792,
    // so a custom size has to be set afterwards.
    m_paperSize = kind;
    m_customPaperSize = paperSizeBySizeType(kind);
}

void CCDPaperFormat::setCustomPaperSize(const QSizeF& size)
{
    m_paperSize = 0;
    m_customPaperSize = singlePrecision(size);
}

QString CCDPaperFormat::paperSizeString() const
{
    if (m_paperSize < 0 || m_paperSize >= kPaperKindCount)
        return swTr("Unknown Paper Size");
    return swTr(kPaperKinds[m_paperSize].userName);
}

bool CCDPaperFormat::isLightScribe() const
{
    return m_manufacturer == QLatin1String("LightScribe");
}

bool CCDPaperFormat::isLabelFlash() const
{
    return m_manufacturer.contains(QLatin1String("Labelflash"), Qt::CaseInsensitive);
}

CCDLabelFormat* CCDPaperFormat::addLabel(const CCDLabelFormat& label)
{
    m_labels.push_back(std::make_unique<CCDLabelFormat>(label));
    return m_labels.back().get();
}

void CCDPaperFormat::removeLabelAtIndex(int index)
{
    if (index < 0 || index >= labelCount())
        return;
    // Destroys the label and moves the later ones down by one index.
    m_labels.erase(m_labels.begin() + index);
}

CCDLabelFormat* CCDPaperFormat::labelAtIndex(int index) const
{
    if (index < 0 || index >= labelCount()) {
        SW_LOG() << QStringLiteral("Invalid label index =%1").arg(index);
        return nullptr;
    }
    return m_labels[size_t(index)].get();
}

int CCDPaperFormat::labelIndexWithType(int type) const
{
    for (int i = 0; i < labelCount(); ++i)
        if (m_labels[size_t(i)]->labelType() == type)
            return i;
    return -1;
}

CCDLabelFormat* CCDPaperFormat::labelFormatWithType(int type) const
{
    const int index = labelIndexWithType(type);
    return index < 0 ? nullptr : m_labels[size_t(index)].get();
}

// Comparing centres finds a label again after rotate: 100 x 50 at (0, 0) becomes 50 x 100 at (25,
// -25), and the centre stays at (50, 25).
int CCDPaperFormat::labelIndexWithLabel(const CCDLabelFormat& label) const
{
    // Widened to double first, so the sums add no single-precision rounding of their own.
    const double cx = double(label.x()) + double(label.width()) / 2;
    const double cy = double(label.y()) + double(label.height()) / 2;
    for (int i = 0; i < labelCount(); ++i) {
        const CCDLabelFormat& candidate = *m_labels[size_t(i)];
        if (candidate.labelType() != label.labelType())
            continue;
        const double dx = double(candidate.x()) + double(candidate.width()) / 2 - cx;
        const double dy = double(candidate.y()) + double(candidate.height()) / 2 - cy;
        if (std::hypot(dx, dy) < 0.001)
            return i;
    }
    return -1;
}

QSizeF CCDPaperFormat::paperSizeBySizeType(int kind)
{
    if (kind < 0 || kind >= kPaperKindCount)
        return QSizeF(0, 0);
    return QSizeF(kPaperKinds[kind].width, kPaperKinds[kind].height);
}

QSizeF CCDPaperFormat::paperSizeForPaperFormat(const CCDPaperFormat& format)
{
    return format.m_paperSize == 0 ? format.m_customPaperSize : paperSizeBySizeType(format.m_paperSize);
}

QVariantMap CCDPaperFormat::dictionaryFromPaperFormat(const CCDPaperFormat& format)
{
    QVariantMap dictionary;
    dictionary.insert(kManufacturer,
                      format.m_manufacturer.isNull() ? QStringLiteral("") : format.m_manufacturer);
    dictionary.insert(kID, format.m_id.isNull() ? QStringLiteral("") : format.m_id);
    // Kind 5 is written as "Letter" and comes back as kind 1, which has the same page size.
    dictionary.insert(kPageSize, CCDPaperFormats::getXmlStringForPaperSizeType(format.m_paperSize));
    // Written for kind 0 only, because the reader turns any entry with this key into a custom
    // size.
    if (format.m_paperSize == 0) {
        dictionary.insert(kCustomPageSize, QVariantMap{{kWidth, format.m_customPaperSize.width()},
                                                       {kHeight, format.m_customPaperSize.height()}});
    }
    if (format.m_directToDisc)
        dictionary.insert(kDirectToDisc, true);
    QVariantList labels;
    for (const auto& label : format.m_labels)
        labels.append(CCDLabelFormat::dictionaryFromLabel(*label));
    dictionary.insert(kLabels, labels);
    return dictionary;
}

std::unique_ptr<CCDPaperFormat> CCDPaperFormat::paperFormatFromDictionary(const QVariantMap& dictionary)
{
    auto format = std::make_unique<CCDPaperFormat>();
    if (dictionary.contains(kManufacturer))
        format->setManufacturer(dictionary.value(kManufacturer).toString());
    if (dictionary.contains(kID))
        format->setId(dictionary.value(kID).toString());
    // A missing or unknown key gives kind 0 at 612 x 792.
    format->setPaperSize(
        CCDPaperFormats::getPaperSizeTypeForXmlString(dictionary.value(kPageSize).toString()));
    // Must follow setPaperSize, which would overwrite the size. An entry with both "A4" and a
    // custom size ends as kind 0 with the custom size.
    if (dictionary.contains(kCustomPageSize)) {
        const QVariantMap size = dictionary.value(kCustomPageSize).toMap();
        format->setCustomPaperSize(QSizeF(size.value(kWidth).toDouble(), size.value(kHeight).toDouble()));
    }
    // Presence alone marks a disc tray, as the platform wrote it.
    format->setDirectToDisc(dictionary.contains(kDirectToDisc));
    for (const QVariant& label : dictionary.value(kLabels).toList())
        format->addLabel(CCDLabelFormat::labelFromDictionary(label.toMap()));
    return format;
}
