#include "platform/text/LayoutFontCache.h"

#include "platform/text/Font.h"
#include "platform/text/LayoutUnits.h"

#include <vector>

namespace sw {

namespace {

// A text uses a handful of fonts; a document that keeps adding new ones starts over.
constexpr size_t kMaxEntries = 64;

struct Entry
{
    FontFace face;
    FontFace drawnFace; // follows from the font database when the font was made
    double pointSize;
    qreal dpi;
    QFont layoutFont;

    bool matches(const Font& font, qreal currentDpi) const
    {
        return pointSize == font.pointSize() && dpi == currentDpi && face == font.face() &&
               drawnFace == font.drawnFace();
    }
};

} // namespace

QFont LayoutFontCache::layoutFont(const Font& font)
{
    thread_local std::vector<Entry> entries;
    thread_local size_t last = 0;
    const qreal dpi = LayoutUnits::logicalDpi();
    if (last < entries.size() && entries[last].matches(font, dpi))
        return entries[last].layoutFont;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].matches(font, dpi)) {
            last = i;
            return entries[i].layoutFont;
        }
    }
    if (entries.size() == kMaxEntries)
        entries.clear();
    entries.push_back({font.face(), font.drawnFace(), font.pointSize(), dpi, LayoutUnits::layoutFont(font)});
    last = entries.size() - 1;
    return entries[last].layoutFont;
}

} // namespace sw
