#pragma once
// A serial number on printed copies: empty while designing (its label says
// "Counter <start> by <step>"), it shows start, start + step, ... when the
// printing code drives its value series: Reset, then Next or SetValue(k) per
// copy, then Clear. A series remembers the designed frame when it starts, fits
// every copy from that frame, and Clear puts it back; outside a series the
// frame is never moved. Never edited in place, never shadowed.

#include "kernel/components/CFTAAddressText.h"

class CFTCounterField : public CFTAAddressText
{
public:
    static constexpr int kCounterCategory = 25;

    explicit CFTCounterField(const CFTComponent* defaults = nullptr);
    // The frame starts at the text frame's new size; width and height are not used.
    CFTCounterField(double x, double y, const CFTComponent* defaults);
    CFTCounterField(double x, double y, double width, double height, const CFTComponent* defaults);

    void Init(int start, int increment, bool leadingZeros, int digits);

    // ---- kind and capabilities
    compType getType() const override { return kCompText; }
    int getClassID() const override { return ComponentClass::kCounterField; }
    bool HasShadow() const override { return false; }
    bool IsShadowed() const override { return false; }
    void SetShadow(bool) override {}
    void startEditText(sw::TextView*, sw::TextEditingHost*) override {}
    void startEditText(sw::TextView*, sw::TextEditingHost*, double, double) override {}
    CFTComponent* endEditText(sw::TextView*) override { return this; }

    // ---- archive
    bool Serialize(const CDDArchive& archive, std::vector<CFTComponent*>* list) override;

    // ---- value series
    void Reset() override;
    void Clear() override;
    void Next() override;
    // Copy n of the series: value (n - 1) × increment + start, fitted from the designed frame.
    void SetValue(int n) override;
    using CFTComponent::SetValue;

    void ChangeLabel();

    // ---- parameters
    int startNumber() const { return m_startNumber; }
    void setStartNumber(int start) { m_startNumber = start; }
    int increment() const { return m_increment; }
    void setIncrement(int increment) { m_increment = increment; }
    int digitsCount() const { return m_digitsCount; }
    void setDigitsCount(int digits) { m_digitsCount = digits; }
    bool leadingZeros() const { return m_bLeadingZeros; }
    void setLeadingZeros(bool on) { m_bLeadingZeros = on; }
    qint64 currentValue() const { return m_currentValue; }
    bool inSeries() const { return m_bInSeries; }

protected:
    // Shows the current value; a subclass shows what that value stands for.
    virtual void UpdateText();
    // The first operation of a series remembers the designed frame and
    // gives the subclass its chance to load what the series shows.
    void beginSeries();
    virtual void seriesBegins() {}
    void rememberFrame();
    void restoreFrame();

    float mfSavedX = 0;
    float mfSavedY = 0;
    float mfSavedWidth = 0;
    float mfSavedHeight = 0;
    int m_startNumber = 1;
    int m_increment = 1;
    int m_digitsCount = 1;
    bool m_bLeadingZeros = false;
    // 64-bit: a long series with a large step does not wrap around.
    qint64 m_currentValue = 1;
    bool m_bInSeries = false;
};
