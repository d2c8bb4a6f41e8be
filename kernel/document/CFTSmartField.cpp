/*
 * Keeps a category, a data format and the last value, and turns value and format into the frame's
 * text. Choosing a category replaces the format, but neither a new category nor a new format
 * touches the text: only SetValue formats it.
 */
#include "kernel/document/CFTSmartField.h"

#include "foundation/CDDArchive.h"
#include "kernel/document/FormatValue.h"

namespace {
constexpr char kTextCategory[] = "Text Category";
constexpr char kDataFormat[] = "Data Format";
} // namespace

CFTSmartField::CFTSmartField(const CFTComponent* defaults) : CFTAText(defaults) {}

CFTSmartField::CFTSmartField(double x, double y, const CFTComponent* defaults, textCategory category)
    : CFTAText(x, y, defaults)
{
    SetTextCategory(category, nullptr);
}

CFTSmartField::~CFTSmartField() = default;

void CFTSmartField::SetTextCategory(textCategory category, const CDDString*)
{
    m_category = category;
    // A page number shows its number: "#n" is no code and would print nothing.
    if (category == kPageCount)
        SetDataFormat(QStringLiteral("#c"));
    else if (category == kPageNumber)
        SetDataFormat(QStringLiteral("#P"));
    else
        SetDataFormat(CDDString());
}

void CFTSmartField::SetValue(const CDDVariant& value)
{
    m_value = value;
    SetString(FormatValue(value, m_dataFormat));
}

bool CFTSmartField::Serialize(const CDDArchive& archive, std::vector<CFTComponent*>* list)
{
    CFTAText::Serialize(archive, list);
    // m_value is left out of the archive, so loading does not change it.
    if (archive.m_bStoring) {
        archive.SetData(kTextCategory, m_category);
        archive.SetData(kDataFormat, m_dataFormat);
    } else {
        // Read straight into the member: going through SetTextCategory would replace a stored
        // format by the category's default.
        archive.GetData(kTextCategory, &m_category);
        archive.GetData(kDataFormat, m_dataFormat);
    }
    return true;
}
