#include "app/StartupPreferences.h"

#include "platform/Defaults.h"
#include "platform/WindowFrame.h"

#include <QGuiApplication>
#include <QScreen>

namespace sw {

namespace {

// Stored under "NSWindow Frame <name>".
struct DefaultFrame
{
    const char* name;
    const char* frame; // the closing blank belongs to the value
};

constexpr DefaultFrame kWideFrames[] = {
    {"NSColorPanel", "924 80 201 309 0 0 1280 1002 "},
    {"NSFontPanel", "324 23 445 270 0 0 1280 1002 "},
    {"Document", "57 336 854 636 0 0 1280 1002 "},
    {"PropertiesPanel", "923 440 214 546 0 0 1280 1002 "},
};

constexpr DefaultFrame kNarrowFrames[] = {
    {"Document", "2 123 760 621 0 0 1024 746 "},
    {"PropertiesPanel", "766 196 214 546 0 0 1024 746 "},
};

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
// (bottom-up frames: y is the bottom edge's distance from the screen's bottom); empty for the other windows.
QString largeScreenFrame(const QString& name, int width, int height)
{
    const int documentWidth = width - kLeft - kGap - kPanelWidth - kRight;
    const int documentHeight = height - kTop - kBottom;
    const QRect screen(0, 0, width, height);
    if (name == u"Document")
        return WindowFrame{QRect(kLeft, kBottom, documentWidth, documentHeight), screen}.toString();
    if (name == u"PropertiesPanel")
        return WindowFrame{
            QRect(kLeft + documentWidth + kGap, height - kTop - kPanelHeight, kPanelWidth, kPanelHeight),
            screen}
            .toString();
    return {};
}

template <std::size_t N> QString frameIn(const DefaultFrame (&frames)[N], const QString& name)
{
    for (const DefaultFrame& frame : frames) {
        if (name == QLatin1String(frame.name))
            return QString::fromLatin1(frame.frame);
    }
    return {};
}

} // namespace

void writeStartupPreferences(Defaults& defaults, int screenWidth, int screenHeight)
{
    // A string, written at every start over whatever was stored.
    defaults.setString(QStringLiteral("5"), QStringLiteral("AppleAntiAliasingThreshold"));
    // The wide set names every window the narrow one does.
    for (const DefaultFrame& frame : kWideFrames) {
        const QString name = QString::fromLatin1(frame.name);
        const QString value = newSessionFrame(name, screenWidth, screenHeight);
        if (!value.isEmpty() && !defaults.hasStoredValue(WindowFrame::defaultsKey(name)))
            defaults.setString(value, WindowFrame::defaultsKey(name));
    }
    defaults.synchronize();
}

QString newSessionFrame(const QString& name, int screenWidth, int screenHeight)
{
    const int height = screenHeight > 0 ? screenHeight : kWideSetHeight;
    if (screenWidth < kWideScreenWidth)
        return frameIn(kNarrowFrames, name);
    if (screenWidth > kWideSetWidth || height > kWideSetHeight) {
        if (QString frame = largeScreenFrame(name, screenWidth, height); !frame.isEmpty())
            return frame;
    }
    return frameIn(kWideFrames, name);
}

QString frameForAnotherScreenSize(const QString& name, int screenWidth, int screenHeight)
{
    return screenWidth >= kWideScreenWidth ? newSessionFrame(name, screenWidth, screenHeight) : QString();
}

QSize mainScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? QSize(screen->geometry().width(), screen->availableGeometry().height()) : QSize(0, 0);
}

} // namespace sw
