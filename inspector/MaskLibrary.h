#pragma once
// The shipped masks: their thumbnails for the mask catalogues and their
// full-size pictures, prepared for masking. Names are paths relative to the
// mask folder. The registry shares these names with clip art, so a picture
// registered under a mask's name is used only when it was registered here
// from the mask folder.
#include <QString>
#include <QStringList>

#include <memory>

namespace sw {
class Image;
}

namespace MaskLibrary {

// Every path below the mask folder (recursively, sorted), relative to it.
QStringList entries();
// Whether the entry's extension is a picture kind the masks may have.
bool isAcceptedEntry(const QString& name);
// The thumbnail of an entry (registered under its name, read when first
// drawn); null when the entry has none.
std::shared_ptr<sw::Image> thumbnail(const QString& name);
// The full-size mask of an entry, converted so its grey level is its opacity
// and registered as "FULLSIZE_" + name; null when the file cannot be read.
std::shared_ptr<sw::Image> fullSizeMask(const QString& name);
// A copy of the picture whose grey level becomes its opacity; null for none.
std::shared_ptr<sw::Image> preparedMask(const std::shared_ptr<sw::Image>& picture);

} // namespace MaskLibrary
