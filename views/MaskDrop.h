#pragma once
// What a drop on a mask well carries: the picture that becomes the mask and
// the name the mask takes, read by the rules of each of the two wells.
#include "views/FilesNotPlaced.h"

#include <QString>

#include <memory>
#include <vector>

class QMimeData;
namespace sw {
class Image;
}

struct MaskDrop
{
    // The well whose rules apply: the Image page's (CCMaskImageView) or the other.
    enum class Well { ImagePage, Plain };

    // A picture to use; null when the drop gives none.
    std::shared_ptr<sw::Image> picture;
    // The name the prepared mask takes; empty: none.
    QString maskName;
    // The drop is refused outright: not even the well's own handling runs.
    bool ignored = false;
    // Files dropped of which none was read, each with why: the well tells the user.
    std::vector<sw::FileNotPlaced> notPlaced;

    static MaskDrop read(const QMimeData& data, Well well);
    // Whether the data could carry a picture at all (to accept the drag).
    static bool canRead(const QMimeData& data);
};
