#pragma once
// The style new text frames of a design element start with: background,
// alignment, shadow, text colour and a sample text carrying the font and text
// attributes. A component so the inspector's style operations reach it, but
// never placed on a side nor drawn.

#include "foundation/CDDText.h"
#include "kernel/components/CFTComponent.h"

class CFTDefComponentText : public CFTComponent
{
public:
    CFTDefComponentText();
    // The element's starting style: black text and colour, the default font.
    void Init();

    void updateFontSizeWithKoeff(double factor) override { mpText.updateFontSizeWithKoeff(factor); }
    const CDDColor* GetFillColor() const override { return &mBackColor; }
    // Also switches the background on.
    void SetFillColor(const CDDColor* color) override;
    const CDDColor* GetTextColor() const override { return &mTextColor; }
    void SetTextColor(const CDDColor* color) override;
    bool canFill() const override { return true; }
    bool canStrok() const override { return true; }
    // The template's own flag for new frames; HasShadow keeps the component's.
    bool IsShadowed() const override { return m_bShadowed; }
    void SetShadow(bool on) override { m_bShadowed = on; }
    void SetHaveBackColor(bool on) override { m_bFillBack = on; }
    bool GetHaveBackColor() const override { return m_bFillBack; }
    void SetAlignment(textAlignment alignment) override { m_alignment = alignment; }
    textAlignment GetAlignment() const override { return textAlignment(m_alignment); }

    // The sample text's font operations.
    void SetFont(const sw::FontManager* converter) override { mpText.SetFont(converter); }
    void SetFontAttr(const sw::TextAttributes* attributes) override { mpText.SetFontAttr(attributes, false); }
    std::optional<sw::Font> GetFont(bool* mixed) const override { return mpText.GetFont(mixed); }
    std::optional<sw::TextAttributes> GetFontAttr(bool* mixed) const override
    {
        return mpText.GetFontAttr(mixed);
    }
    void IncreaseFontSize(const sw::FontManager* converter) override { mpText.IncreaseFontSize(converter); }
    void DecreaseFontSize(const sw::FontManager* converter) override { mpText.DecreaseFontSize(converter); }
    void raiseBaseline() override { mpText.raiseBaseline(); }
    void lowerBaseline() override { mpText.lowerBaseline(); }
    void loosenKerning() override { mpText.loosenKerning(); }
    void tightenKerning() override { mpText.tightenKerning(); }
    void setBaseline(float offset) override { mpText.setBaseline(offset); }
    void setKerning(float kern) override { mpText.setKerning(kern); }
    void ChangeFontSize(const sw::FontManager* converter, double delta) override
    {
        mpText.ChangeFontSize(converter, delta);
    }
    void SetFontSize(const sw::FontManager* converter, double size) override
    {
        mpText.SetFontSize(converter, size);
    }
    bool IsEqualFont(const sw::Font& font) override { return mpText.IsEqualFont(font); }
    bool IsEqualFontAttr(const sw::TextAttributes& attributes) override
    {
        return mpText.IsEqualFontAttr(attributes);
    }

    addressType GetAddressType() const override { return addressType(m_addressType); }
    void SetAddressType(addressType type) override { m_addressType = type; }
    CDDText* GetText() override { return &mpText; }
    bool isFieldEditor() override { return false; }
    bool Serialize(const CDDArchive& archive, std::vector<CFTComponent*>* list) override;

private:
    bool m_bFillBack = false;
    CDDColor mBackColor;
    int m_alignment = kTextAlignLeft;
    bool m_bShadowed = false;
    CDDText mpText{false};
    CDDColor mTextColor;
    int m_addressType = 1;
};
