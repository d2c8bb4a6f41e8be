#pragma once
// A picture as keyed archives hold it (NSImage): the bytes of its best
// representation — a bitmap (TIFF as the platform writes it; any bitmap format
// on reading) or a PDF, which stays a vector — and its size in points.

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <optional>

namespace sw {

class KeyedArchiveReader;
class KeyedArchiveWriter;
struct PlistUid;

struct KeyedImage
{
    enum Kind { Bitmap, Pdf };
    Kind kind = Bitmap;
    QByteArray data;
    QSizeF size; // empty: the representation's own size
    // The image's name ("NSName"): a reader registers the picture under it, so
    // that other places of the same document can refer to it by name.
    QString name;

    // Larger representations read as missing.
    static constexpr qsizetype kMaxDataBytes = qsizetype(256) * 1024 * 1024;

    // NSImage with one NSBitmapImageRep ("NSTIFFRepresentation") or one
    // NSPDFImageRep ("NSPDFRepresentation").
    static PlistUid encode(KeyedArchiveWriter& writer, const KeyedImage& image);
    // Reads "NSReps" as a list of representations or of [number, representation]
    // pairs, and the TIFF data some archives keep on the image itself; a PDF
    // representation is preferred over bitmaps.
    static std::optional<KeyedImage> decode(const KeyedArchiveReader& reader, quint64 uid);
};

} // namespace sw
