/*
 * Holds the fill and outline style that new shapes start from and carries it to and from an
 * archive. The fill colour sits in the inherited mColor, the rest in fields of its own. Setting a
 * colour, width or line style also switches that part on, so a caller who wants it off must call
 * SetFilled or SetStroked afterwards.
 */
#include "kernel/components/CFTDefComponentBox.h"

#include "foundation/ArchiveKeys.h"
#include "foundation/CDDArchive.h"

void CFTDefComponentBox::Init()
{
    m_outlineColor.setRGBA(0, 0, 0, 1);
    mColor.setRGBA(0, 0, 0, 0.5f);
}

void CFTDefComponentBox::SetFillColor(const CDDColor* color)
{
    // Null keeps the stored colour, yet the fill is still switched on.
    if (color)
        mColor.copy(color);
    m_bIsFilled = true;
}

void CFTDefComponentBox::SetStrokeColor(const CDDColor* color)
{
    if (color)
        m_outlineColor.copy(color);
    m_bIsOutlined = true;
}

void CFTDefComponentBox::SetLineWidth(double width)
{
    m_outlinePen.mWidth = width;
    m_bIsOutlined = true;
}

void CFTDefComponentBox::SetLineStyle(lineStyle style)
{
    m_outlinePen.mStyle = style;
    m_bIsOutlined = true;
}

// The base class is not called, so inherited values other than mColor stay out of the archive.
bool CFTDefComponentBox::Serialize(const CDDArchive& archive, std::vector<CFTComponent*>*)
{
    using namespace ArchiveKey;
    if (archive.m_bStoring) {
        archive.SetData(FillBackground, m_bIsFilled);
        archive.SetData(Stroke, m_bIsOutlined);
        archive.SetData(OutlineColor, m_outlineColor);
        archive.SetData(PenWidth, m_outlinePen);
        archive.SetData(Color, mColor);
    } else {
        archive.GetData(FillBackground, &m_bIsFilled);
        archive.GetData(Stroke, &m_bIsOutlined);
        archive.GetData(OutlineColor, m_outlineColor);
        archive.GetData(PenWidth, m_outlinePen);
        archive.GetData(Color, mColor);
    }
    return true;
}
