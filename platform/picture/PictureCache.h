#pragma once
// What the picture helper answered about a picture, kept by the picture's
// bytes: its size and first look (or its refusal), the recording of vectors
// that look as its pixels do, and the drawings exports and prints took of it.
// A picture read again (a document reopened, its preview and then its export,
// the same picture in many places) asks the helper nothing it has answered,
// and is decided once, also in the next process: the application keeps the
// answers in the user's cache folder too (QStandardPaths::CacheLocation/pictures,
// a file for each of these parts, so that a size is read without a recording;
// the build's generators and the tools keep them in memory only). Bounded
// (64 MB in memory, 256 MB in the folder), the least recently used going
// first. A part in the folder carries a check of its contents: a damaged one
// is dropped, and the picture decided again. Only parts of the cache's own are
// ever deleted, and nothing through a link: a folder that is a link is not
// used. Thread-safe.

#include "platform/picture/PictureProtocol.h"

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>

#include <optional>

namespace sw::PictureCache {

struct Look
{
    QSizeF size;
    QImage firstLook;
    QString refusal;     // the picture was refused, and why; the rest is empty then
    bool costly = false; // refused for the work it takes, not as unreadable
    // A drawing of as many pixels or more overran its own bound of work: a
    // screen does not ask for one again, an output tries (RemoteDrawings.h).
    qint64 overranAt = 0;
};

struct Vectors
{
    QByteArray recording; // a Recording; empty: none look as its pixels do
};

// The picture's drawings that went into exports and prints, at their pixel
// sizes: an export with the answers kept asks the helper nothing.
constexpr qint64 kMostDrawingPixels = 4LL * 1024 * 1024;

// A picture's bytes as it came (an SVG drawing's before its markup is cleaned).
QByteArray key(ImageKind kind, const QByteArray& bytes);

std::optional<Look> look(const QByteArray& key);
void keepLook(const QByteArray& key, const Look& look);
std::optional<Vectors> vectors(const QByteArray& key);
void keepVectors(const QByteArray& key, const Vectors& vectors);
std::optional<QImage> drawing(const QByteArray& key, const QSize& pixels);
// Kept when it has no more than kMostDrawingPixels.
void keepDrawing(const QByteArray& key, const QImage& drawing);

// Forgets everything, in memory and in the folder (tests, benchmarks).
void clear();
// Forgets what is in memory only, as a new process finds the folder (tests).
void clearMemory();
// Tests: keeps the answers in this folder from now on (empty: in memory only),
// forgetting those in memory; trimmed past boundBytes rather than the application's bound.
void useFolder(const QString& folder);
void useFolder(const QString& folder, qint64 boundBytes);
// Parts this process found damaged in the folder (tests, benchmarks).
int damagedFound();

} // namespace sw::PictureCache
