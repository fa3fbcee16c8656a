#pragma once

#include <QPixmap>

// The pictures of the online window's news tree and ticker list, by the image
// index the index view gives: 0 an archive, 1 a menu, 2 a page (a ticker text
// with a link too), 3 a program, 5 a ticker text without a link, 8 an update
// package. 16 by 16 pixels.
QPixmap onlinePicture(int image);
