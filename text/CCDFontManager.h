#pragma once
// The application's font manager: the platform's, plus a size conversion that
// can be armed for one font change. The inspector and the canvas's larger and
// smaller commands arm it with an absolute size or a step, send the font-change
// action, and disarm it; every font converted meanwhile changes its size only.
// It also tells a listener (the inspector's size controls) the selected font's size.

#include "platform/text/FontManager.h"

#include <functional>

class CCDFontManager : public sw::FontManager
{
public:
    // Sizes a step never goes below (a smaller font stays as it is).
    static constexpr double MinimumSteppedSize = 3.0;

    // Lifecycle ------------------------------------------------------------------
    CCDFontManager() = default;
    // Installs this class as the factory of the shared font manager and drops a
    // shared instance made before; every instance made sends its font-change
    // action through the handler.
    static void install(ActionHandler handler = {});
    // The shared font manager when it is one of these, else null.
    static CCDFontManager* shared();

    // Converting -----------------------------------------------------------------
    // Armed: the font at the absolute size, or at its own size plus the step
    // (see steppedSize); nothing else changes. Disarmed: the platform's conversion.
    sw::Font convertFont(const sw::Font& font) const override;
    // A size changed by a step: never below MinimumSteppedSize, and a font
    // already smaller than that keeps its size when stepped down.
    static double steppedSize(double size, double step);

    // Selection ------------------------------------------------------------------
    // The platform's behaviour, then the listener is told the font's size.
    void setSelectedFont(const sw::Font& font, bool isMultiple) override;
    using FontSizeListener = std::function<void(double pointSize)>;
    void setFontSizeListener(FontSizeListener listener) { m_fontSizeListener = std::move(listener); }

    // The armed conversion -----------------------------------------------------------
    void setConvertSize(bool arm, bool isAbsoluteSize);
    void setFontSize(float size) { m_dSize = size; }
    bool getConvertSize() const { return m_bConvertSize; }
    bool getIsAbsoluteSize() const { return m_isAbsoluteSize; }
    float getFontSize() const { return m_dSize; }

private:
    bool m_bConvertSize = false;
    float m_dSize = 0;
    bool m_isAbsoluteSize = false;
    FontSizeListener m_fontSizeListener;
};
