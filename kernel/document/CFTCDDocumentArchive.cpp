// The archive of one disc design element.
#include "kernel/document/CFTCDDocument.h"

#include "foundation/ArchiveKeys.h"
#include "foundation/CDDArchive.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/document/ArchiveRecords.h"
#include "kernel/document/CFTLayoutGuideline.h"

#include <cmath>

namespace {

// Writing and reading share these keys, so renaming one makes a value stored under the old name
// count as missing.
constexpr char kCardWidth[] = "Card Width";
constexpr char kCardHeight[] = "Card Height";
constexpr char kUnits[] = "Units";
constexpr char kSmallDiameter[] = "SmallDiameter";
constexpr char kPaperFormatName[] = "Paper Format Name";
constexpr char kID[] = "ID";
constexpr char kDescription[] = "Description";
constexpr char kIsWrap[] = "IsWrap";
constexpr char kFoldLinesArray[] = "key_FoldLinesArray";
constexpr char kFoldLineLeft[] = "FoldLineLeft";
constexpr char kFoldSize[] = "key_PredefFoldSize";
constexpr char kFoldType[] = "key_PredefFoldType";
constexpr char kFoldSizeType[] = "key_PredefFoldSizeType";
constexpr char kFoldPosition[] = "key_PredefFoldPosition";
constexpr char kDefaultSettings[] = "Default Settings";
constexpr char kDefaultSettingsText[] = "Default Settings Text";
constexpr char kFrontSide[] = "Front Side";
constexpr char kComponents[] = "Components";
constexpr char kBackComponents[] = "Back Components";

// A length that reads negative or not finite counts as missing.
bool readLength(const CDDArchive& archive, const char* key, double* value)
{
    double read = 0;
    // On failure the target is left untouched, so whatever the caller put there beforehand serves
    // as the fallback. Zero is accepted.
    if (!archive.GetData(key, &read) || !std::isfinite(read) || read < 0)
        return false;
    *value = read;
    return true;
}

// A real of a fold line: 0 when missing or not finite.
double readReal(const CDDArchive& archive, const char* key)
{
    double read = 0;
    // Negative values pass here, unlike in readLength: a stored -12 stays -12, while an infinite
    // value becomes 0.
    return archive.GetData(key, &read) && std::isfinite(read) ? read : 0;
}

// The child takes its package type and path from the parent; the direction is passed separately
// and must match the parent's.
CDDArchive childLike(const CDDArchive& parent, bool storing)
{
    CDDArchive child(storing, parent.GetPackageType());
    child.SetArchivePath(parent.GetArchivePath());
    return child;
}

void writeList(const CDDArchive& side, const char* key, const std::vector<CFTComponent*>& list)
{
    archiverecords::write(side, key, list, [&](CFTComponent* component) {
        side.SetData(key, CFTACoreDoc::GetArchiveFromObject(component, &side));
    });
}

} // namespace

// One method serves both directions, chosen by the storing flag, so a value added to one half
// needs its counterpart in the other. Reading changes the element in place, with two kinds of
// fallback: type and size keep their present values when missing, while names, format lengths and
// the wrap flag are reset before they are read.
bool CFTCDDocument::Serialize(const CDDArchive& archive)
{
    if (archive.m_bStoring) {
        archive.SetData(ArchiveKey::BundleVersion);
        archive.SetDocumentType(mDocumentType);
        archive.SetData(kCardWidth, mdSizeX);
        archive.SetData(kCardHeight, mdSizeY);
        archive.SetData(kUnits, m_format.units);
        archive.SetData(kSmallDiameter, smallDiameter);
        archive.SetData(kPaperFormatName, m_format.paperFormatName);
        archive.SetData(kID, m_format.formatID);
        archive.SetData(kDescription, m_format.formatDescription);
        for (const auto& [key, value] : archivedLengths())
            archive.SetData(key, *value);
        archive.SetData(kIsWrap, wrap);
        writeFoldLines(archive);
        archive.SetData(kDefaultSettings, GetArchiveFromObject(&mDefaultBox, nullptr));
        archive.SetData(kDefaultSettingsText, GetArchiveFromObject(&mDefaultText, nullptr));
        writeSide(archive);
        return true;
    }

    // A page entry that is no record is not an element with the defaults.
    if (!archive.hasDictionary())
        return false;
    // The type is read into a local, so mDocumentType changes only when the archive yields one.
    documentType type = mDocumentType;
    if (archive.GetDocumentType(&type))
        mDocumentType = type;
    readLength(archive, kCardWidth, &mdSizeX);
    readLength(archive, kCardHeight, &mdSizeY);
    archive.GetData(kUnits, &m_format.units);
    archive.GetData(kSmallDiameter, &smallDiameter);
    // Each name is cleared first, so one missing from the archive ends up empty instead of keeping
    // what the element held before.
    for (auto [key, value] :
         {std::pair{kPaperFormatName, &m_format.paperFormatName}, std::pair{kID, &m_format.formatID},
          std::pair{kDescription, &m_format.formatDescription}}) {
        *value = CDDString();
        archive.GetData(key, *value);
    }
    // A fresh element supplies the default lengths. Both tables come from the same method, so
    // entry i is the same field in each. A stored corner radius of -3, for example, is refused by
    // readLength, and the default assigned just before it remains.
    CFTCDDocument defaults;
    const auto fields = archivedLengths();
    const auto defaultFields = defaults.archivedLengths();
    for (size_t i = 0; i < fields.size(); ++i) {
        *fields[i].second = *defaultFields[i].second;
        readLength(archive, fields[i].first, fields[i].second);
    }
    wrap = true;
    archive.GetData(kIsWrap, &wrap);
    readFoldLines(archive);
    for (auto [key, templ] : {std::pair<const char*, CFTComponent*>{kDefaultSettings, &mDefaultBox},
                              std::pair<const char*, CFTComponent*>{kDefaultSettingsText, &mDefaultText}}) {
        // A template without a usable record is skipped and keeps the settings it already has.
        CDDArchive child(false);
        if (archive.GetData(key, child) && child.hasDictionary())
            templ->Serialize(child, nullptr);
    }
    readSide(archive);
    validateObjectsValue();
    // The lengths were written straight into the format through pointers, bypassing setFormat and
    // setGeometry, so outlines cached for the earlier shape must be dropped here.
    rearrangeInnerHolePath();
    return true;
}

// The pointers lead into this element: they must not outlive it, and writing through them changes
// it. Storing, reading and defaulting all walk this table, so a new length needs just one entry
// here. The last two entries belong to the element itself, not to its format.
std::vector<std::pair<const char*, double*>> CFTCDDocument::archivedLengths()
{
    Format& f = m_format;
    return {{"CornerRadius", &f.cornerRadius},
            {"InnerDiameterSmall", &f.innerDiameterSmall},
            {"InnerDiameterLarge", &f.innerDiameterLarge},
            {"OuterDiameter", &f.outerDiameter},
            {"LeftIndent", &f.leftIndent},
            {"LeftHeightIndent", &f.leftHeightIndent},
            {"RightIndent", &f.rightIndent},
            {"RightHeightIndent", &f.rightHeightIndent},
            {"SkewLength", &f.skewLength},
            {"SkewHeight", &f.skewHeight},
            {"PredefMargineInnerDiameter", &innerMargin},
            {"PredefMargineOuterDiameter", &outerMargin}};
}

// The lines are nested two levels deep: a separate archive holds the list under its own key, and
// that archive is then set in the element's record. readFoldLines unwraps the same two levels.
void CFTCDDocument::writeFoldLines(const CDDArchive& archive) const
{
    CDDArchive lines(true);
    archiverecords::write(lines, kFoldLineLeft, m_format.foldLines, [&lines](const _foldLine& line) {
        CDDArchive item(true);
        item.SetData(kFoldSize, line.size);
        item.SetData(kFoldType, int(line.type));
        item.SetData(kFoldSizeType, int(line.sizeType));
        item.SetData(kFoldPosition, line.position);
        lines.SetData(kFoldLineLeft, item);
    });
    archive.SetData(kFoldLinesArray, lines);
}

// Without a fold-line record this returns before the recalculation, leaving both the lines and
// their segments as they were.
void CFTCDDocument::readFoldLines(const CDDArchive& archive)
{
    CDDArchive lines(false);
    if (!archive.GetData(kFoldLinesArray, lines) || !lines.hasDictionary())
        return;
    archiverecords::read(lines, kFoldLineLeft, [this](const CDDArchive& item) {
        _foldLine line;
        line.size = readReal(item, kFoldSize);
        int value = 0;
        // A missing type leaves the field as a new fold line has it; the size type below works the
        // same way.
        if (item.GetData(kFoldType, &value))
            line.type = value;
        value = 0;
        if (item.GetData(kFoldSizeType, &value))
            line.sizeType = value;
        line.position = readReal(item, kFoldPosition);
        m_format.foldLines.push_back(line);
        return true;
    });
    // The segments are derived from the fold lines, so they are worked out once, after the last
    // line has been added.
    CalculateFoldLinesCoordinates();
}

void CFTCDDocument::writeSide(const CDDArchive& archive) const
{
    const CDDArchive side = childLike(archive, true);
    writeList(side, kComponents, GetComponents(0, false));
    writeList(side, kBackComponents, GetComponents(0, true));
    // Without a side 0 the guidelines are left out, but the side record is still stored.
    if (ftSide* first = getSide(0)) {
        CDDArchive lines = side;
        SerializeGuidelines(lines, &first->guidelines);
    }
    archive.SetData(kFrontSide, side);
}

// When side 0 or its record is absent, the lists stay unchanged and Serialize still reports
// success.
void CFTCDDocument::readSide(const CDDArchive& archive)
{
    CDDArchive side = childLike(archive, false);
    ftSide* first = getSide(0);
    if (!first || !archive.GetData(kFrontSide, side) || !side.hasDictionary())
        return;
    // Items that cannot be made are skipped.
    readComponents(side, kComponents, &first->frontList);
    readComponents(side, kBackComponents, &first->backList);
    SerializeGuidelines(side, &first->guidelines);
}
