/*
 * Paints a transparent square pixmap holding a rounded tile of one colour, inset from the edges,
 * with the sign drawn bold and white and centred on the whole square.
 */
#include "widgets/signtile.h"

#include <QFont>
#include <QPainter>

QPixmap signTile(const SignTileShape &shape, const QColor &colour, const QString &sign)
{
    QPixmap pm(shape.side, shape.side);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // For example, side 24 and inset 2 give a 20-pixel tile.
    const qreal tile = shape.side - 2 * shape.inset;
    p.drawRoundedRect(QRectF(shape.inset, shape.inset, tile, tile), shape.radius, shape.radius);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(shape.fontPixels);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, shape.side, shape.side), Qt::AlignCenter, sign);
    return pm;
}
