#pragma once
// Which files the folder browser and the photo pane list as pictures: those
// whose extension, in any case, is "eps", "ps" or "hpi" (clip art), or one of
// the kinds the picture readers read (Image::readableFileTypes). PostScript is
// listed though nothing here draws it: its cell shows the grid's placeholder,
// as any picture that cannot be read does.
#include <QString>

namespace sw {

bool isPictureFile(const QString& path);

} // namespace sw
