#pragma once
// Where the model's pictures come from: picture files of every supported kind
// (clip-art ".hpi" files through the clip-art reader), and the full-size
// pictures of library names.

#include <QString>

#include <functional>
#include <memory>

class QByteArray;

namespace sw {

class Image;

namespace PictureLoader {

// A picture from bytes of any supported kind; null with a reason otherwise.
std::shared_ptr<Image> imageFromData(const QByteArray& data, QString* error = nullptr);
// A picture file; ".hpi" (any case) through the clip-art reader.
std::shared_ptr<Image> imageFromFile(const QString& path, QString* error = nullptr);
// The same for an item of a package: the entry of its folder, refused when it
// is a symbolic link (a received package may link to any file of the user).
// Answered as Image::fromData answers, or Soon as Image::fromDataSoon does:
// a document's items read together are decided together.
enum class Answer { Decided, Soon };
std::shared_ptr<Image> imageFromItem(const QString& path, QString* error = nullptr,
                                     Answer answer = Answer::Decided);
// Whether bytes are a picture the readers take (by their content; clip-art by
// the name's ".hpi"): only such bytes go into a package.
bool isPictureData(const QByteArray& data, const QString& name);

// The full-size picture of a library name ("FULLSIZE_" + name in the registry,
// else the clip-art file, else the photo library's picture), registered under
// the "FULLSIZE_" name. Null when nothing is found.
std::shared_ptr<Image> loadFullSizedImage(const QString& name);
// The photo library's file of a picture key; the catalogue installs it.
using PhotoLibraryPathSource = std::function<QString(const QString& key)>;
void setPhotoLibraryPathSource(PhotoLibraryPathSource source);

} // namespace PictureLoader
} // namespace sw
