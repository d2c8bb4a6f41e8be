#pragma once
// A text frame whose text the system fills in: the date and time, the page
// number, the page count or a page value, written through a data format of
// "#" codes (FormatValue). The design element pushes the values in; the user
// never types into it.

#include "foundation/CDDVariant.h"
#include "kernel/components/CFTAText.h"

class CFTSmartField : public CFTAText
{
public:
    static constexpr int kDate = 129;
    static constexpr int kPageNumber = 131;
    static constexpr int kPageCount = 132;
    static constexpr int kPageValue = 133;

    // From the element's template, before the field reads itself: no category.
    explicit CFTSmartField(const CFTComponent* defaults);
    CFTSmartField(double x, double y, const CFTComponent* defaults, textCategory category);
    ~CFTSmartField() override;

    compType getType() const override { return compType(41); }
    int getClassID() const override { return ComponentClass::kSmartField; }
    void startEditText(sw::TextView*, sw::TextEditingHost*, double, double) override {}
    void startEditText(sw::TextView*, sw::TextEditingHost*) override {}
    CFTComponent* endEditText(sw::TextView*) override { return this; }

    textCategory GetTextCategory() const override { return textCategory(m_category); }
    // Also replaces the data format by the category's default.
    void SetTextCategory(textCategory category, const CDDString* unused) override;
    // The text follows with the next value.
    void SetDataFormat(const CDDString& format) override { m_dataFormat = format; }
    CDDString GetDataFormat() const override { return m_dataFormat; }
    using CFTAText::SetValue;
    void SetValue(const CDDVariant& value) override;
    const CDDVariant& GetValue() const { return m_value; }

    bool Serialize(const CDDArchive& archive, std::vector<CFTComponent*>* list) override;

private:
    int m_category = -1;
    CDDString m_dataFormat;
    CDDVariant m_value;
};
