#pragma once
// Writes a photo library's album database (XML property list) shaped like the
// ones the photo application keeps: "Master Image List" with the usual per-image
// keys, "List of Albums" with nested albums and their key lists, rolls and
// other top-level keys the reader skips. Deterministic.

#include <QString>

namespace sw::test {

struct PhotoLibraryShape
{
    int images = 50000;
    int albums = 500;
    int keysPerAlbum = 200;
};

// Writes the database to path; false when the file cannot be written.
bool writePhotoLibrary(const QString& path, const PhotoLibraryShape& shape = {});

} // namespace sw::test
