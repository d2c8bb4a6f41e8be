#pragma once
// Cleared bitmaps for drawings that leave most of their pixels empty (print
// previews). Each comes on fresh memory, which the system hands out cleared, so
// the bitmap is never filled; small ones share spans on huge pages, where one
// fault brings 2 MiB instead of 4 KiB (a fault costs tens of microseconds on a
// virtual machine, and a row of labels' previews touched page by page cost
// hundreds of them). Space in a span is not handed out twice: a span is given
// back when the last bitmap carved from it is gone.

#include <QImage>

namespace sw::ClearedBitmaps {

// An ARGB32 premultiplied bitmap, every pixel transparent; null when the size is
// empty or there is no memory. Any thread.
QImage transparent(const QSize& size);

} // namespace sw::ClearedBitmaps
