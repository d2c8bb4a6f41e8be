#pragma once
// What the SVG reader module (libsw_svgreader.so, over librsvg and cairo)
// offers the platform: SVG drawn as the desktop's other programs draw it. The
// picture helper loads it the first time it reads an SVG picture
// (ReaderModule.h, PictureServer.h); the program itself never does.

#include <QImage>
#include <QSizeF>

class QByteArray;
class QString;

namespace sw::svgreader {

// A readable drawing; opaque outside the module. One drawing is used by one
// thread at a time.
struct Drawing;

struct Functions
{
    int version;
    // Null with a reason for bytes that are no readable SVG with a size.
    // References to other files are not followed.
    Drawing* (*open)(const QByteArray& data, QString* error);
    void (*close)(Drawing* drawing);
    // One point per SVG unit, absolute units at 90 per inch. The drawing is laid
    // out as rsvg-convert lays it out (96 per inch; without a size, the size
    // of what it draws) and stretched over this size.
    QSizeF (*size)(const Drawing* drawing);
    // The whole drawing stretched over these pixels on transparent; null on failure.
    QImage (*rasterize)(Drawing* drawing, const QSize& pixels);
    // The whole drawing as a one-page PDF of its size in points, vectors kept
    // (fades and blends included); empty on failure.
    QByteArray (*pdf)(Drawing* drawing);
};

constexpr int kVersion = 1;
constexpr const char* kLibrary = "libsw_svgreader.so";
constexpr const char* kEntry = "sw_svgreader_functions";

} // namespace sw::svgreader
