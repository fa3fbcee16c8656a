#include "online/ui/onlinepicture.h"

#include <QFont>
#include <QPainter>

using namespace Qt::StringLiterals;

QPixmap onlinePicture(int image)
{
    struct Sign {
        int image;
        QColor color;
        QString text;
    };
    static const Sign signs[] = {
        {0, QColor(0x90, 0x60, 0x10), u"Z"_s}, // archive
        {1, QColor(0x00, 0x00, 0x80), u"≡"_s}, // menu
        {2, QColor(0x00, 0x60, 0xc0), u"→"_s}, // page, or a ticker text with a link
        {3, QColor(0x20, 0x80, 0x20), u"▶"_s}, // program
        {5, QColor(0x80, 0x80, 0x80), u"·"_s}, // ticker text without a link
        {8, QColor(0xc0, 0x20, 0x20), u"G"_s}, // update package ("güncelleme")
    };
    const Sign *sign = &signs[2];
    for (const Sign &s : signs) {
        if (s.image == image)
            sign = &s;
    }
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(sign->color);
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(11);
    p.setFont(f);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, sign->text);
    return pm;
}
