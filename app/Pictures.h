// The program's own pictures, drawn when they are first needed: the 13 pictures of the command
// image list, the two status glyphs, the About logo and the window icon.
#pragma once

#include <QIcon>
#include <QImage>

namespace brevitor {

inline constexpr int kImageListCount = 13;

// Picture Index (0..12) of the command image list, 16 x 16 pixels. The indices keep their
// meaning: 0 open backup, 1 minimize, 2 delete all, 3 exit, 4 restore, 5 open, 6 save log,
// 7 free log, 8 delete, 9 mail, 10 help, 11 info, 12 web page.
QImage ImageListPicture(int Index);
QIcon ImageListIcon(int Index);

// Green and red balls, 16 x 16, on a background colour that fills the lower-left pixel.
QImage GreenGlyph();
QImage RedGlyph();

// The About logo, 400 x 290.
QImage LogoPicture();

// The window icon, 32 x 32.
QIcon WindowIcon();

} // namespace brevitor
