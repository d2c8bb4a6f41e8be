#pragma once
// What a reader module offers the picture helper: one kind of picture (its row
// in PictureKinds names the module) read and drawn by the library the module
// wraps (librsvg, poppler). The helper loads the module the first time it reads
// a picture of its kind, or with all the others when it is started ahead of its
// first picture (Module.h); the program itself never does. A module is
// one source file that fills this table and exports it as the modules' entry.

#include <QImage>
#include <QSizeF>

class QByteArray;
class QPainter;
class QString;

namespace sw::ReaderModule {

// A readable picture; opaque outside its module. Used by one thread at a time.
struct Document;

// What one drawing as pixels may spend before the reader is stopped, where
// its library can be stopped inside a drawing.
struct Allowance
{
    double cpuSeconds = 0; // of the drawing thread
};

// What it spent.
struct Spent
{
    // How often the reader asked whether to stop (0 for one that never asks).
    qint64 checks = 0;
    bool stopped = false; // the allowance ran out; no picture then
};

struct Functions
{
    int version;
    // Null with a reason for bytes that are no readable picture of the kind with
    // a size. Nothing the picture names outside itself is read.
    Document* (*open)(const QByteArray& data, QString* error);
    void (*close)(Document* document);
    // Points.
    QSizeF (*size)(const Document* document);
    // The whole picture stretched over exactly these pixels, premultiplied ARGB32
    // on transparent, within the allowance; null on failure or when stopped.
    QImage (*rasterize)(Document* document, const QSize& pixels, const Allowance& allowance, Spent* spent);
    // Its drawing commands in points, as vectors; false where they cannot be
    // made safely (nothing drawn then). Null where the module has none.
    bool (*record)(Document* document, QPainter& painter);
    // The picture as a one-page PDF of its size in points, its look kept in
    // vectors; null where the module makes none, empty on failure.
    QByteArray (*pdf)(Document* document);
    // Where the library's complaints about damaged files go; null where it makes none.
    void (*setMessageHandler)(void (*handler)(const QString& message));
};

constexpr int kVersion = 3;

} // namespace sw::ReaderModule
