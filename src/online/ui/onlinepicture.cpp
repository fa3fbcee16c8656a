#include "online/ui/onlinepicture.h"

#include "widgets/signtile.h"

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
    return signTile({16, 0.5, 3, 11}, sign->color, sign->text);
}
