#pragma once
// A small photo library written under the test class's HOME for the album
// sheet and the photo pane: 500 pictures with PNG thumbnails and originals,
// and the albums
//   "Library" (no type, all 500), "Beach" (0..9, "Regular"),
//   "Hills" (5..14, "Special Month"), "Big" (100..399, "Special Roll"),
//   "Trips" ("Folder", holding "Beach" by its parent id).
// Picture i is captioned "Picture i".

#include <QString>

namespace sw::test {

QString photoLibraryFolder();
// A small PNG or JPEG (by the extension) at the path, its folders made.
bool writePicture(const QString& path);
// Writes the library; false when a file cannot be written.
bool writePhotoAlbumFixture();

} // namespace sw::test
