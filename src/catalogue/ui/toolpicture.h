#pragma once

#include <QPixmap>

// The tool bar pictures of the catalogue (24 x 24) by index: a coloured tile
// with a short sign, one per command. Out-of-range indexes give the nearest.
QPixmap toolPicture(int index);
