#include "app/StartupPreferences.h"

#include "platform/Defaults.h"

namespace sw {

namespace {

struct DefaultFrame
{
    const char* key;
    const char* frame; // the closing blank belongs to the value
};

constexpr DefaultFrame kWideFrames[] = {
    {"NSWindow Frame NSColorPanel", "924 80 201 309 0 0 1280 1002 "},
    {"NSWindow Frame NSFontPanel", "324 23 445 270 0 0 1280 1002 "},
    {"NSWindow Frame Document", "57 336 854 636 0 0 1280 1002 "},
    {"NSWindow Frame PropertiesPanel", "923 440 214 546 0 0 1280 1002 "},
};

constexpr DefaultFrame kNarrowFrames[] = {
    {"NSWindow Frame Document", "2 123 760 621 0 0 1024 746 "},
    {"NSWindow Frame PropertiesPanel", "766 196 214 546 0 0 1024 746 "},
};

template <std::size_t N> void fillAbsent(Defaults& defaults, const DefaultFrame (&frames)[N])
{
    for (const DefaultFrame& frame : frames) {
        const QString key = QString::fromLatin1(frame.key);
        if (!defaults.hasStoredValue(key))
            defaults.setString(QString::fromLatin1(frame.frame), key);
    }
}

} // namespace

void writeStartupPreferences(Defaults& defaults, int screenWidth)
{
    // A string, written at every start over whatever was stored.
    defaults.setString(QStringLiteral("5"), QStringLiteral("AppleAntiAliasingThreshold"));
    if (screenWidth >= kWideScreenWidth)
        fillAbsent(defaults, kWideFrames);
    else
        fillAbsent(defaults, kNarrowFrames);
    defaults.synchronize();
}

} // namespace sw
