#pragma once
// Reader of clip-art files (extension "hpi"): a bitmap picture and a separate
// grey mask, each a complete image file inside the clip-art file, combined into
// one picture whose transparency is the mask's grey level (white opaque).
//
// Layout, integers little-endian:
//   0  8  signature 0x89 'H' 'P' 'I' '\r' '\n' 0x1A '\n'
//   8  4  (unused)
//  12  4  offset of the picture     16  4  its length
//  20  4  offset of the mask        24  4  its length
//
// Parts are bitmaps of at most 16384 pixels a side and 256 MB at 32 bits. While
// a file is decoded the image readers' process-wide allocation limit is held at
// 256 MB or below, so call from one thread at a time (the main thread).

class QByteArray;
class QImage;
class QString;

// The combined picture, the size of the mask; the picture alone when the mask
// part is missing, empty or unreadable; a null image when the file cannot be
// read, is no clip-art file, or its picture part is unusable.
QImage loadHemeraImage(const QString& path);
// The same for the file's bytes.
QImage loadHemeraImageFromData(const QByteArray& data);
