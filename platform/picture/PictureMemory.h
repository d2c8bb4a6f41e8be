#pragma once
// What pictures from outside keep in memory for the next zoom, output or
// play that asks again, beside what is in use: their drawings and their
// decoded recordings, within one bound for all pictures whatever their number,
// the least recently used going first. What goes is found again where it is
// kept with the answers (PictureCache.h), or asked for anew. Thread-safe.

#include <QImage>
#include <QSize>

#include <memory>

namespace sw {

class Recording;

namespace PictureMemory {

// A document's worth of drawings at a print's resolution.
constexpr qint64 kBytes = 96LL * 1024 * 1024;

// A new picture's number, which its drawings and recording are kept under.
quint64 newPicture();

// Null when it is not kept.
QImage drawing(quint64 picture, const QSize& pixels);
void keepDrawing(quint64 picture, const QImage& drawing);
std::shared_ptr<const Recording> recording(quint64 picture);
void keepRecording(quint64 picture, const std::shared_ptr<const Recording>& recording);
// The picture is gone: so is what it kept.
void forget(quint64 picture);
// Lets everything go, as a full bound would (tests).
void clear();
// Bytes kept (tests).
qint64 bytes();

} // namespace PictureMemory
} // namespace sw
