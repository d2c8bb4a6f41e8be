#pragma once
// The keys of an artwork record: the picture dictionary an import source hands
// the canvas for its picture holders and a media pane shows in its picture
// grid. A record holds the picture's file or the picture itself; a grid also
// reads its name and caption.

#include <QString>

namespace sw::ArtworkRecord {

// The path of a picture file; the canvas prefers it to the picture.
inline const QString ImagePath = QStringLiteral("Image Path");
// A picture in memory.
inline const QString Image = QStringLiteral("image");
// The grid's name of the picture, and its caption (the name without its extension when empty).
inline const QString Name = QStringLiteral("name");
inline const QString Hint = QStringLiteral("hint");

} // namespace sw::ArtworkRecord
