#pragma once
// Which files the folder browser and the photo pane list as pictures: those
// whose extension, in any case, names a kind of the picture kinds' table
// (PictureKinds): the kinds the picture readers read, and EPS and PostScript
// ("eps", "ps"), which nothing here draws: their cells show the grid's
// placeholder, as any picture that cannot be read does; and clip art ("hpi").
#include <QString>

namespace sw {

bool isPictureFile(const QString& path);

} // namespace sw
