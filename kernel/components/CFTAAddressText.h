#pragma once
// A data-field text: a text frame standing for one datum of an address or
// record (its text category). While its own text is empty it shows a grey hint
// label on screen, sized and picked by that label, and prints nothing.

#include "kernel/components/CFTAText.h"

class CFTAAddressText : public CFTAText
{
public:
    static constexpr int kDefaultCategory = 128;

    explicit CFTAAddressText(const CFTComponent* defaults = nullptr);
    CFTAAddressText(double x, double y, textCategory category, const CDDString* label,
                    const CFTComponent* defaults);
    CFTAAddressText(bool toFrom, textCategory category, addressType type, const CDDString* label,
                    const CFTComponent* defaults);

    // ---- kind
    compType getType() const override { return kCompAddressText; }
    int getClassID() const override { return ComponentClass::kAddressText; }

    // ---- picking and drawing
    CFTComponent* PickMe(double x, double y, bool& selected, double t, actionType& action,
                         int modifiers) override;
    bool GetToFrom() const override { return m_bToFrom; }
    void SetToFrom(bool toFrom) override { m_bToFrom = toFrom; }
    // An empty field draws its label, framed when border is set; nothing when rendering.
    void Draw(CDDDrawer* drawer, bool border, const CFTComponentsInterface* components, bool current,
              bool rendering) override;
    void updateFontSizeWithKoeff(double factor) override;

    // ---- editing and fitting
protected:
    void startEditingAt(sw::TextEditingHost* host, const QPointF* click) override;

public:
    CFTComponent* endEditText(sw::TextView* editor) override;
    // Fits to the label while the field is empty and not edited.
    void ExpandByText() override;
    bool setFormat(const CAddressFormat* format, int n) override;
    void SetAlignment(textAlignment alignment) override;

    // ---- fonts: every change of look reaches the label, then the text,
    // through restyle; these two treat the label apart
    void SetFontAttr(const sw::TextAttributes* attributes) override;
    void SetFontSize(const sw::FontManager* converter, double size) override;

    // ---- data field
    textCategory GetTextCategory() const override { return textCategory(m_textCategory); }
    void SetTextCategory(textCategory category, const CDDString* label) override;
    CFTComponent* GetObjectForTextCategory(textCategory category) override;
    const CFTComponent* GetObjectForTextCategory(textCategory category) const override;
    int GetContainTextCategories(textCategory* out, int n) override;
    addressType GetAddressType() const override { return addressType(m_addressType); }
    void SetAddressType(addressType type) override { m_addressType = type; }
    bool IsPreferredAddress() const override { return m_bPreferred; }
    void SetPreferredAddress(bool preferred) override { m_bPreferred = preferred; }
    void setMode(fieldMode mode) override { m_fieldMode = mode; }
    fieldMode getMode() override { return fieldMode(m_fieldMode); }
    bool canGroup() override { return true; }
    void SetString(const CDDString& string) override { CFTAText::SetString(string); }
    // Only when side, category and address type are the field's own.
    void SetString(bool toFrom, textCategory category, addressType type, const CDDString& string,
                   textCategory, bool) override;
    void setLabel(const CDDString& label) override;
    bool isFieldEditor() override { return true; }
    int addressCountry() const { return m_addressCountry; }

    // ---- archive, snapshot, copy
    bool Serialize(const CDDArchive& archive, std::vector<CFTComponent*>* list) override;
    void snapshotObject() override;
    void restoreObject() override;
    void Copy(const CFTComponent* other) override;
    void SetMinMax(int dot) override;

    // ---- operations added by data fields
    virtual CDDText* getLabel() { return &mLabel; }
    virtual const CDDText* getLabel() const { return &mLabel; }
    virtual double GetPaddedLeftSizeX() { return 0.0; }
    virtual double GetPaddedRightSizeX();
    virtual double GetPaddedTopSizeY() { return 0.0; }
    virtual double GetPaddedBottomSizeY() { return 0.0; }
    virtual void setLabelColor(const CDDColor*) {}
    virtual bool isEnabled(bool asked);
    virtual void setTouched(bool touched) { m_bDontAutoResize = touched; }
    virtual void SetLocation(int) {}

protected:
    void init(const CFTComponent* defaults);
    void restyle(const std::function<void(CDDText&)>& change) override;
    bool showsLabel() const { return mpText.isEmpty() && !m_bIsEditing; }

    CDDText mLabel{false};
    int m_fieldMode = 2;
    int m_textCategory = kDefaultCategory;
    bool m_bToFrom = true;
    int m_addressType = 1;
    bool m_bPreferred = true;
    int m_addressCountry = 1;
};
