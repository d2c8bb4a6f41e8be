/*
 * Holds the style of new text frames and restores it from archives of several ages. Reading
 * depends on its order: older keys are taken first as fallbacks, and the sample text is read last,
 * over the font and colour already given to it.
 */
#include "kernel/components/CFTDefComponentText.h"

#include "foundation/ArchiveKeys.h"
#include "foundation/CDDArchive.h"
#include "platform/text/Font.h"

CFTDefComponentText::CFTDefComponentText() = default;

void CFTDefComponentText::Init()
{
    m_bFillBack = false;
    mColor.setRGBA(0, 0, 0, 1);
    mTextColor.setRGBA(0, 0, 0, 1);
    mpText.SetDefaultFont();
}

void CFTDefComponentText::SetFillColor(const CDDColor* color)
{
    // Null keeps the stored colour but still shows the background.
    if (color)
        mBackColor.copy(color);
    m_bFillBack = true;
}

void CFTDefComponentText::SetTextColor(const CDDColor* color)
{
    if (color)
        mTextColor.copy(color);
}

bool CFTDefComponentText::Serialize(const CDDArchive& archive, std::vector<CFTComponent*>*)
{
    using namespace ArchiveKey;
    if (archive.m_bStoring) {
        archive.SetData(FillBackground, m_bFillBack);
        archive.SetData(BackgroundColor, mBackColor);
        archive.SetData(Color, mColor);
        archive.SetData(Shadow, m_bShadowed);
        archive.SetData(HorizontalAlignment, m_alignment);
        archive.SetData(TextColor, mTextColor);
        archive.SetData(TextStorage, mpText);
        return true;
    }
    archive.GetData(FillBackground, &m_bFillBack);
    archive.GetData(BackgroundColor, mBackColor);
    // Must be read before TextColor, because mColor is what the text colour falls back to.
    archive.GetData(Color, mColor);
    archive.GetData(Shadow, &m_bShadowed);
    archive.GetData(HorizontalAlignment, &m_alignment);
    // Earlier versions stored the sample's font on its own.
    sw::Font font;
    if (archive.GetData(Font, font))
        mpText.SetFont(font);
    // Older files kept the text colour under "Color".
    if (!archive.GetData(TextColor, mTextColor))
        mTextColor = mColor;
    // The sample gets the colour before TextStorage is read, so a stored text is read over it and
    // not recoloured afterwards.
    mpText.setTextColor(mTextColor);
    archive.GetData(TextStorage, mpText);
    return true;
}
