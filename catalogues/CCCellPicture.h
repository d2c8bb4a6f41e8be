#pragma once
// Where a grid cell's picture comes from, by the cell's picture reference, and
// the name it is registered under: a library thumbnail under the reference, a
// library picture without thumbnail under "FULLSIZE_" + reference, a composed
// thumbnail of any other file under reference + "CustomThumnail", a basic shape
// (only from the basic-shape folder) or a clip-art file ("hpi") under the reference.

#include <QImage>
#include <QString>

#include <memory>
#include <optional>

namespace sw {

class Image;

struct CCCellPicture
{
    enum class Registered {
        None,      // not registered (the grid does not load by reference)
        Decoded,   // the cell-sized picture decoded for the cell
        WholeFile, // the file itself, read when first needed (drags carry it whole)
    };

    QString file;         // decoded for the cell
    QString registryName; // empty when nothing is registered
    Registered registered = Registered::None;

    // None when the reference names no file that exists, or a library name
    // that leaves the library.
    static std::optional<CCCellPicture> forReference(const QString& reference, bool byReference);

    // The picture already registered for a reference: by the reference, then
    // reference + "CustomThumnail", then "FULLSIZE_" + reference.
    static std::shared_ptr<Image> registeredPicture(const QString& reference);

    // Main thread: the image the cell keeps for a decoded picture, registered
    // as planned; null for a null bitmap. A name another image holds is left to it.
    std::shared_ptr<Image> makeImage(const QImage& decoded) const;
};

} // namespace sw
