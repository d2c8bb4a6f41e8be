#pragma once
// The archive's picture form. In a package (package type 1) a picture becomes a
// package item {"data", "dataRef"}: the bytes of its file and a single file
// name, unique within the package because every item is named after its own
// file in the private temporary folder. Templates ("FTSaveAsTemplate") refer to
// library pictures by name. Flat archives embed the picture's data under the
// key.
//
// Writing never drops a picture silently: one whose image was never loaded is
// stored from its file (or loaded first); one that cannot be stored is logged
// and answered false.

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class CDDArchive;
class CDDPicture;

namespace sw {

class Image;

namespace PictureArchiveForm {

// The archive's form coders call these (CDDArchive::SetData/GetData of a picture).
bool write(const CDDArchive& archive, const char* key, CDDPicture& picture);
bool read(const CDDArchive& archive, const char* key, CDDPicture& picture);

// The bytes a picture is stored as and their file extension: the original
// bytes of PNG, JPEG, GIF, TIFF, PDF and SVG pictures, TIFF for pixels made in
// memory. Empty for an invalid image.
struct EncodedImage
{
    QByteArray data;
    QString extension;
};
EncodedImage encode(const Image& image);

} // namespace PictureArchiveForm
} // namespace sw
