#pragma once
// Pictures read from files by reference, shared while anyone holds them: the
// components of a document that show one file (a photo placed on every page)
// read and decode it once. A file that changed since it was read (another
// size, time or file) is read again.

#include <QString>

#include <functional>
#include <memory>

namespace sw {

class Image;

namespace SharedPictureFiles {

// The living picture read from path, else read(), remembered when not null.
std::shared_ptr<Image> image(const QString& path, const std::function<std::shared_ptr<Image>()>& read);

} // namespace SharedPictureFiles
} // namespace sw
