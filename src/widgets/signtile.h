#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

// A small picture of the program's own: a tile of one colour with rounded
// corners and a short sign in bold white at its centre (tool bar buttons,
// online news, unit categories). The tile keeps `inset` pixels from the
// picture's edge.
struct SignTileShape {
    int side;       // the square picture's side in pixels
    qreal inset;    // from the edge to the tile
    qreal radius;   // of the tile's corners
    int fontPixels; // of the sign
};

QPixmap signTile(const SignTileShape &shape, const QColor &colour, const QString &sign);
