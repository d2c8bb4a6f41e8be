/*
 * Produces the running numbers of a counter text. Reset, Next and SetValue all enter a series
 * through beginSeries, which saves the frame once; UpdateText then writes the current value and
 * fits the frame to it. Clear leaves the series, empties the text and restores the saved frame.
 * The archive holds the parameters, not the running value.
 */
#include "kernel/components/CFTCounterField.h"

#include "foundation/ArchiveKeys.h"
#include "foundation/CDDArchive.h"
#include "platform/text/TextAttributes.h"

CFTCounterField::CFTCounterField(const CFTComponent* defaults) : CFTAAddressText(defaults)
{
    Init(1, 1, false, 1);
}

CFTCounterField::CFTCounterField(double x, double y, const CFTComponent* defaults)
    : CFTAAddressText(x, y, textCategory(kCounterCategory), nullptr, defaults)
{
    Init(1, 1, false, 1);
}

CFTCounterField::CFTCounterField(double x, double y, double, double, const CFTComponent* defaults)
    : CFTCounterField(x, y, defaults)
{
}

void CFTCounterField::Init(int start, int increment, bool leadingZeros, int digits)
{
    m_startNumber = start;
    m_increment = increment;
    m_bLeadingZeros = leadingZeros;
    m_digitsCount = digits;
    m_currentValue = start;
    // Gives restoreFrame a real frame from construction on.
    rememberFrame();
    m_textCategory = kCounterCategory;
}

void CFTCounterField::rememberFrame()
{
    // Kept as float, so a restored frame is rounded to float precision.
    mfSavedX = float(mdOriginX);
    mfSavedY = float(mdOriginY);
    mfSavedWidth = float(mdSizeX);
    mfSavedHeight = float(mdSizeY);
}

void CFTCounterField::restoreFrame()
{
    mdOriginX = mfSavedX;
    mdOriginY = mfSavedY;
    mdSizeX = mfSavedWidth;
    mdSizeY = mfSavedHeight;
    invalidateWrapPath();
}

void CFTCounterField::beginSeries()
{
    if (m_bInSeries)
        return;
    m_bInSeries = true;
    // Saved before the hook runs, so nothing a subclass does there can alter the remembered frame.
    rememberFrame();
    seriesBegins();
}

// ---- value series

void CFTCounterField::Reset()
{
    // A Reset within a running series keeps the frame remembered at its start.
    beginSeries();
    m_currentValue = m_startNumber;
}

void CFTCounterField::Clear()
{
    // Outside a series there is no designed frame to go back to: the frame stays.
    if (!m_bInSeries)
        return;
    m_bInSeries = false;
    // The look is read before the text is emptied and handed back with the empty string, so the
    // next series starts with the same font.
    const sw::TextAttributes look = mpText.GetFontAttr(nullptr);
    mpText.setString(CDDString(), &look);
    restoreFrame();
    m_bNeedExpand = false;
    SetAlignment(GetAlignment());
}

void CFTCounterField::Next()
{
    beginSeries();
    // Shows first, then steps: with start 5 and increment 2, the first Next shows 5 and leaves 7
    // for the second.
    UpdateText();
    m_currentValue += m_increment;
}

void CFTCounterField::SetValue(int n)
{
    beginSeries();
    // Widened before multiplying, so the product is 64-bit. With start 5 and increment 2, copy 3
    // gives 2 × 2 + 5 = 9.
    m_currentValue = (qint64(n) - 1) * m_increment + m_startNumber;
    // Each copy fits from the designed frame, so its alignment decides where it grows.
    restoreFrame();
    UpdateText();
}

void CFTCounterField::UpdateText()
{
    mpText.setStringIntValue(m_currentValue);
    // Zeros are added before the fit, so the frame allows for them.
    if (m_bLeadingZeros)
        mpText.addLeadingZeros(m_digitsCount);
    ExpandByText();
}

void CFTCounterField::ChangeLabel()
{
    setLabel(CDDString::initStringWithCounterFieldParameters(m_startNumber, m_increment));
}

// ---- archive

bool CFTCounterField::Serialize(const CDDArchive& archive, std::vector<CFTComponent*>* list)
{
    using namespace ArchiveKey;
    CFTAAddressText::Serialize(archive, list);
    if (archive.m_bStoring) {
        archive.SetData(StartNumber, m_startNumber);
        archive.SetData(Increment, m_increment);
        archive.SetData(DigitsCount, m_digitsCount);
        archive.SetData(LeadingZeros, m_bLeadingZeros);
        return true;
    }
    // m_currentValue is not read: Reset or SetValue derives it from the loaded start.
    archive.GetData(StartNumber, &m_startNumber);
    archive.GetData(Increment, &m_increment);
    archive.GetData(DigitsCount, &m_digitsCount);
    archive.GetData(LeadingZeros, &m_bLeadingZeros);
    ExpandByText();
    return true;
}
