#pragma once
// Address panels of older documents grouped several address texts. They are no
// longer kept as components: reading one puts its non-empty texts into the
// list being read, at the panel's place, and the factory then drops the panel.
// Apart from reading, every operation is inert.

#include "kernel/components/CFTComponent.h"
#include "kernel/components/CFTDefComponentText.h"

class CFTAAddressPanel : public CFTComponent
{
public:
    explicit CFTAAddressPanel(bool toFrom = true);
    ~CFTAAddressPanel() override;

    compType getType() const override { return kCompAddressPanel; }
    int getClassID() const override { return ComponentClass::kAddressPanel; }

    // Reading appends the panel's non-empty texts to list; without a list (a
    // panel inside a panel) nothing is read. Storing writes the base data only.
    bool Serialize(const CDDArchive& archive, std::vector<CFTComponent*>* list) override;

    // ---- inert answers of a panel
    int getXSnapArrayFrom(float*) const override { return 0; }
    int getYSnapArrayFrom(float*) const override { return 0; }
    int PickMyDot(double, double, double) override { return 0; }
    bool canHighlighted() override { return true; }
    bool canUngroup() override { return true; }
    bool canFill() const override { return true; }
    bool canStrok() const override { return true; }
    bool canChangeTextStyle() const override { return true; }
    void DrawSelection(CDDDrawer*, const CFTViewContext*) override {}

    // ---- the panel's own members
    bool GetToFrom() const override { return m_bToFrom; }
    void SetToFrom(bool toFrom) override { m_bToFrom = toFrom; }
    addressType GetAddressType() const override { return addressType(m_addressType); }
    void SetAddressType(addressType type) override { m_addressType = type; }
    bool IsPreferredAddress() const override { return m_bPreferred; }
    void SetPreferredAddress(bool preferred) override { m_bPreferred = preferred; }
    textAlignment GetAlignment() const override { return m_alignment; }
    void SetAlignment(textAlignment alignment) override { m_alignment = alignment; }
    const CDDColor* GetFillColor() const override { return &mBackColor; }
    void SetFillColor(const CDDColor* color) override;
    bool GetHaveBackColor() const override { return m_bFillBack; }
    void SetHaveBackColor(bool on) override { m_bFillBack = on; }
    std::optional<sw::Font> GetFont(bool* mixed) const override { return mTextStyle.GetFont(mixed); }
    std::optional<sw::TextAttributes> GetFontAttr(bool* mixed) const override
    {
        return mTextStyle.GetFontAttr(mixed);
    }
    textCategory GetTextCategory() const override { return kTextCategoryNone; }
    double getXMargin() const { return mdXMargin; }
    double getYMargin() const { return mdYMargin; }

private:
    double mdXMargin = 5.0;
    double mdYMargin = 5.0;
    bool m_bToFrom = true;
    int m_addressType = 1;
    bool m_bPreferred = true;
    CFTDefComponentText mTextStyle;
    textAlignment m_alignment = kTextAlignLeft;
    CDDColor mBackColor;
    bool m_bFillBack = false;
};
