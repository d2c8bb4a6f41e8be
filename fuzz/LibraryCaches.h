#pragma once
// The font libraries keep process-wide caches that are never freed: fontconfig
// loses a few blocks while it parses its configuration, and Qt's per-thread
// FreeType face table outlives the application object. Left alone they end
// every run with a leak report (and an empty reproducer). The fuzz targets make
// them once at start with the leak checker looking away: what is made then is
// not reported, and what those caches take in later stays reachable from it;
// everything the inputs allocate is still checked.

#include "platform/text/FontDatabase.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <sanitizer/lsan_interface.h>

namespace sw::fuzz {

// fontconfig's configuration and our table of installed faces.
inline void makeFontCaches()
{
    __lsan_disable();
    (void)FontDatabase::faceForPostScriptName(QStringLiteral("Helvetica"));
    __lsan_enable();
}

// Also Qt's FreeType faces; needs the application object.
inline void makeTextDrawingCaches()
{
    __lsan_disable();
    (void)FontDatabase::faceForPostScriptName(QStringLiteral("Helvetica"));
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans")));
    painter.drawText(0, 8, QStringLiteral("x"));
    painter.end();
    __lsan_enable();
}

// An application object without a display, messages silenced, and the text
// drawing caches made: what every target that draws or lays out text needs.
inline void startOffscreenApplication(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static QGuiApplication app(*argc, *argv);
    makeTextDrawingCaches();
}

} // namespace sw::fuzz
