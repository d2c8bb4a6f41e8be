#pragma once
// What the PDF reader module (libsw_pdfreader.so, over poppler) offers the
// platform. The picture helper loads it the first time it reads a PDF picture
// (PictureServer.h): poppler and the thirty libraries it brings cost a
// process a third of its start-up, and the program itself never needs them.

#include <QImage>
#include <QSizeF>

class QByteArray;
class QPainter;
class QString;

namespace sw::pdfreader {

// A readable first page of a document; opaque outside the module.
struct Page;

// What one drawing as pixels may spend before the renderer is stopped.
struct Allowance
{
    double cpuSeconds = 0; // of the drawing thread
};

// What it spent.
struct Spent
{
    // How often the renderer asked whether to stop: between drawing operators,
    // about once in every ten, and never inside one (an image is drawn whole).
    qint64 checks = 0;
    bool stopped = false; // the allowance ran out; no picture then
};

struct Functions
{
    int version;
    // Null with a reason for bytes that are no readable, unlocked PDF with a page.
    Page* (*open)(const QByteArray& data, QString* error);
    void (*close)(Page* page);
    // Points.
    QSizeF (*size)(const Page* page);
    // The page's drawing commands at 72 dpi, as vectors.
    void (*record)(Page* page, QPainter& painter);
    // The page at these resolutions, clipped to width x height pixels, within the
    // allowance; null on failure or when stopped.
    QImage (*rasterize)(Page* page, double xres, double yres, int width, int height,
                        const Allowance& allowance, Spent* spent);
    // Where the reader's complaints about damaged files go.
    void (*setMessageHandler)(void (*handler)(const QString& message));
};

constexpr int kVersion = 2;
constexpr const char* kLibrary = "libsw_pdfreader.so";
constexpr const char* kEntry = "sw_pdfreader_functions";

} // namespace sw::pdfreader
