#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

// Catalogue pictures drawn by the builder: a product or scene of a kind
// ("pompa", "filtre", "lamba", ...) with a caption under it.
QStringList pictureKinds();
bool isPictureKind(const QString &kind);
// Draws the picture; an unknown kind gives a null image.
QImage drawPicture(const QString &kind, const QSize &size, const QString &caption);
