#pragma once
// The layout fonts (LayoutUnits::layoutFont) of the fonts a text uses, made once per thread.
// A QFont made anew for every run of every paragraph resolves its face through Qt's font
// cache each time it is measured or shaped; one shared QFont per font resolves it once.
// Qt still notices fonts added to the process, so a cached QFont never goes stale.

#include <QFont>

namespace sw {

class Font;

class LayoutFontCache
{
public:
    static QFont layoutFont(const Font& font);
};

} // namespace sw
