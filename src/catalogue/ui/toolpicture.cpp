/*
 * Builds a 24 x 24 tool bar picture. It is a rounded tile in the colour of the table entry picked
 * by index, with that entry's sign drawn bold and white in the middle.
 */
#include "catalogue/ui/toolpicture.h"

#include <QPainter>

#include <iterator>

QPixmap toolPicture(int index)
{
    struct Sign {
        QColor color;
        const char *text;
    };
    static const Sign signs[] = {
        {QColor(0x30, 0x60, 0xa0), "?"}, {QColor(0x30, 0x60, 0xa0), "?"},
        {QColor(0x80, 0x00, 0x00), "■"}, {QColor(0x00, 0x00, 0x80), "▪"},
        {QColor(0x40, 0x40, 0xa0), "·"}, {QColor(0x00, 0x80, 0x00), "▸"},
        {QColor(0x80, 0x00, 0x80), "B"}, {QColor(0xc0, 0x20, 0x20), "Ü"},
        {QColor(0x00, 0x70, 0x90), "H"}, {QColor(0x60, 0x60, 0x20), "P"},
        {QColor(0x20, 0x80, 0x20), "◀"}, {QColor(0x20, 0x80, 0x20), "≡"},
        {QColor(0x20, 0x80, 0x20), "▶"}, {QColor(0x00, 0x50, 0xa0), "O"},
        {QColor(0x80, 0x00, 0x00), "G"}, {QColor(0x00, 0x60, 0xc0), "W"},
        {QColor(0x00, 0x60, 0xc0), "@"}, {QColor(0x50, 0x50, 0x50), "i"},
        {QColor(0x90, 0x30, 0x30), "×"}, {QColor(0x30, 0x60, 0xa0), "?"},
        {QColor(0xa0, 0x00, 0x00), "Ç"}, {QColor(0x50, 0x50, 0x50), "A"},
        {QColor(0x70, 0x50, 0x20), "F"}, {QColor(0x00, 0x00, 0xff), "Y"},
    };
    // The index is clamped to the table, so -3 gives the first entry and any index past the end
    // gives the last.
    const Sign &s = signs[qBound(0, index, int(std::size(signs)) - 1)];
    QPixmap pm(24, 24);
    // The transparent fill leaves the corners outside the rounded tile see-through.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(s.color);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1, 1, 22, 22), 4, 4);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(14);
    p.setFont(f);
    // The signs are stored as UTF-8 byte strings, which is why fromUtf8 is used to turn them into
    // text.
    p.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, QString::fromUtf8(s.text));
    return pm;
}
