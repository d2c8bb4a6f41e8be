#pragma once
// Cleared bitmaps for drawings that leave some of their pixels empty (a print
// sheet's labels). Each comes on fresh memory, which the system hands out
// cleared, so the bitmap is never filled.

#include <QImage>

namespace sw::ClearedBitmaps {

enum class Placement {
    // Small bitmaps share spans on huge pages, where one fault brings 2 MiB
    // instead of 4 KiB (a fault costs tens of microseconds on a virtual machine,
    // and a sheet's previews touched page by page cost hundreds of them). Space
    // in a span is not handed out twice; a span is given back when the last
    // bitmap carved from it is gone. For the bitmaps a window shows.
    Shared,
    // Pages of its own: the pages a drawing leaves empty never take memory. For
    // bitmaps made by the thousand (a long run printed as bitmaps) or large ones.
    OwnPages,
};

// An ARGB32 premultiplied bitmap, every pixel transparent; null when the size is
// empty or there is no memory. Any thread.
QImage transparent(const QSize& size, Placement placement);

} // namespace sw::ClearedBitmaps
