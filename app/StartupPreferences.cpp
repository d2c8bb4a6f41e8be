#include "app/StartupPreferences.h"

#include "platform/Defaults.h"
#include "platform/WindowFrame.h"

#include <algorithm>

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

// The screen the wide set was laid out for, and the margins it keeps.
constexpr int kWideSetWidth = 1280;
constexpr int kWideSetHeight = 1002;
constexpr int kLeft = 57;
constexpr int kTop = 30;
constexpr int kBottom = 40;
constexpr int kRight = 20;
constexpr int kGap = 6;
// The properties panel as its pages lay it out (its stored frame gives only its place), with its border.
constexpr int kPanelWidth = 410;
constexpr int kPanelHeight = 546;

// The document window as large as the screen allows beside the properties panel, on its right
// (bottom-up frames: y is the bottom edge's distance from the screen's bottom).
void fillAbsentForLargeScreen(Defaults& defaults, int width, int height)
{
    const int documentWidth = width - kLeft - kGap - kPanelWidth - kRight;
    const int documentHeight = height - kTop - kBottom;
    const QRect screen(0, 0, width, height);
    const WindowFrame document{QRect(kLeft, kBottom, documentWidth, documentHeight), screen};
    const WindowFrame panel{
        QRect(kLeft + documentWidth + kGap, height - kTop - kPanelHeight, kPanelWidth, kPanelHeight), screen};
    for (const auto& [key, frame] : {std::pair{"NSWindow Frame Document", document},
                                     std::pair{"NSWindow Frame PropertiesPanel", panel}}) {
        if (!defaults.hasStoredValue(QString::fromLatin1(key)))
            defaults.setString(frame.toString(), QString::fromLatin1(key));
    }
}

} // namespace

void writeStartupPreferences(Defaults& defaults, int screenWidth, int screenHeight)
{
    // A string, written at every start over whatever was stored.
    defaults.setString(QStringLiteral("5"), QStringLiteral("AppleAntiAliasingThreshold"));
    const int height = screenHeight > 0 ? screenHeight : kWideSetHeight;
    if (screenWidth >= kWideScreenWidth && (screenWidth > kWideSetWidth || height > kWideSetHeight))
        fillAbsentForLargeScreen(defaults, screenWidth, height);
    if (screenWidth >= kWideScreenWidth)
        fillAbsent(defaults, kWideFrames);
    else
        fillAbsent(defaults, kNarrowFrames);
    defaults.synchronize();
}

} // namespace sw
