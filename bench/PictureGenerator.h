#pragma once
// SVG pictures the picture benchmarks make for themselves, the same bytes on every run.

#include <QByteArray>

namespace bench {

// A city map as a GIS export writes one: about 4.8 MB of 5,000 land-use
// polygons, 52,000 buildings and 6,000 street labels, each with its own id.
// An honest drawing of many small parts: much work, steady progress.
QByteArray mapSvg();

// A small picture (about 1.2 KB) whose filters (turbulence, chained blurs, a
// displacement) cost little at 128 pixels and seconds at its own 1,000; the
// index varies their parameters, so that every one is a picture of its own.
QByteArray costlySvg(int index);

// A picture of about 47 KB, 800 x 600: overlapping translucent polygons under a
// blur, which goes into a PDF as pixels; the index makes each one of its own.
QByteArray blurredSvg(int index);

// A picture of about 300 bytes: three shapes under a group's opacity, which goes
// into a PDF as pixels, as many as the picture covers there; the index gives
// each its own colours.
QByteArray translucentSvg(int index);

// A picture of about 48 KB embedding a 2,800 x 2,800 photo-like PNG (a
// landscape of smooth skies and hills, which compresses to little): it goes
// into a PDF as vectors, its recording holding the photo decoded (31 MB). The
// index moves the hills and tints the sky.
QByteArray photoSvg(int index);

} // namespace bench
