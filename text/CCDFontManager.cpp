/*
 * Makes the shared font manager one of this class and switches convertFont between the platform's
 * conversion and a size-only one, by the flags and size its setters leave behind.
 */
#include "text/CCDFontManager.h"

#include <algorithm>

void CCDFontManager::install(ActionHandler handler)
{
    sw::FontManager::setFontManagerFactory([handler] {
        auto manager = std::make_unique<CCDFontManager>();
        manager->setActionHandler(handler);
        return manager;
    });
    // This must follow the factory call, so that the next shared instance comes from the new
    // factory.
    sw::FontManager::resetSharedFontManager();
}

CCDFontManager* CCDFontManager::shared()
{
    return dynamic_cast<CCDFontManager*>(&sw::FontManager::sharedFontManager());
}

double CCDFontManager::steppedSize(double size, double step)
{
    // The lower bound is the smaller of the old size and 3: 3.5 stepped by -1 gives 3, while 2
    // stepped by -1 stays 2.
    return std::max(size + step, std::min(size, MinimumSteppedSize));
}

sw::Font CCDFontManager::convertFont(const sw::Font& font) const
{
    if (!m_bConvertSize)
        return sw::FontManager::convertFont(font);
    if (!font.isValid())
        return font;
    // convertFontToSize refuses sizes of 0 or less: such an absolute size keeps the font.
    const double size = m_isAbsoluteSize ? double(m_dSize) : steppedSize(font.pointSize(), m_dSize);
    return convertFontToSize(font, size);
}

void CCDFontManager::setSelectedFont(const sw::Font& font, bool isMultiple)
{
    sw::FontManager::setSelectedFont(font, isMultiple);
    if (m_fontSizeListener)
        m_fontSizeListener(font.pointSize());
}

void CCDFontManager::setConvertSize(bool arm, bool isAbsoluteSize)
{
    m_bConvertSize = arm;
    m_isAbsoluteSize = isAbsoluteSize;
}
