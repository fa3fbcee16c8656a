#pragma once

#include <QByteArray>
#include <QImage>

// A small GIF89a encoder (Qt reads GIF but does not write it): the picture is
// reduced to at most 256 colours and compressed with LZW.
QByteArray encodeGif(const QImage &image);
