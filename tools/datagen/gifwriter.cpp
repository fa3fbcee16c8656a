/*
 * Encodes a QImage as a GIF89a byte stream. encodeGif reduces the picture to an 8-bit palette and
 * pads the colour table to a power of two. It then writes the header, the global colour table and
 * one image descriptor, and hands the pixel indices to lzw. lzw emits variable-width codes through
 * BitWriter, which packs them into bytes. encodeGif cuts that byte stream into sub-blocks and
 * closes it with the trailer.
 */
#include "gifwriter.h"

#include <QHash>

namespace
{

class BitWriter
{
public:
    void put(int code, int width)
    {
        // Codes are packed lowest bit first. The accumulator holds fewer than 8 leftover bits plus
        // at most 12 new ones, so 32 bits are enough.
        m_acc |= quint32(code) << m_bits;
        m_bits += width;
        while (m_bits >= 8) {
            m_data.append(char(m_acc & 0xFF));
            m_acc >>= 8;
            m_bits -= 8;
        }
    }
    QByteArray finish()
    {
        // The last partial byte is written with its unused high bits left as zero.
        if (m_bits > 0)
            m_data.append(char(m_acc & 0xFF));
        m_acc = 0;
        m_bits = 0;
        return m_data;
    }

private:
    QByteArray m_data;
    quint32 m_acc = 0;
    int m_bits = 0;
};

void putWord(QByteArray &out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

QByteArray lzw(const QImage &img, int minCodeSize)
{
    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    BitWriter bits;
    QHash<quint32, int> table; // (prefix code << 8 | byte) -> code
    int nextCode = endCode + 1;
    int width = minCodeSize + 1;
    bits.put(clearCode, width);

    int prefix = -1;
    for (int y = 0; y < img.height(); ++y) {
        const uchar *line = img.constScanLine(y);
        for (int x = 0; x < img.width(); ++x) {
            const int k = line[x];
            if (prefix < 0) {
                prefix = k;
                continue;
            }
            const quint32 key = (quint32(prefix) << 8) | quint32(k);
            const auto it = table.constFind(key);
            if (it != table.constEnd()) {
                prefix = it.value();
                continue;
            }
            bits.put(prefix, width);
            // With minCodeSize 2 the width starts at 3 and grows to 4 when code 8 is assigned. It
            // stops growing at 12 bits.
            if (nextCode < 4096) {
                table.insert(key, nextCode);
                if (nextCode == (1 << width) && width < 12)
                    ++width;
                ++nextCode;
            } else {
                // Once 4096 codes are in use, a clear code is sent and the dictionary and width
                // start over.
                bits.put(clearCode, width);
                table.clear();
                nextCode = endCode + 1;
                width = minCodeSize + 1;
            }
            prefix = k;
        }
    }
    if (prefix >= 0)
        bits.put(prefix, width);
    bits.put(endCode, width);
    return bits.finish();
}

} // namespace

QByteArray encodeGif(const QImage &image)
{
    QImage img = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    QList<QRgb> colours = img.colorTable();
    int depth = 1; // the colour table holds 2^depth entries
    // For example, 5 colours give depth 3, so three black entries pad the table to 8.
    while ((1 << depth) < colours.size())
        ++depth;
    while (colours.size() < (1 << depth))
        colours.append(qRgb(0, 0, 0));
    // The LZW minimum code size is at least 2, so a two-colour picture still starts at 2.
    const int minCodeSize = depth < 2 ? 2 : depth;

    QByteArray out("GIF89a");
    putWord(out, img.width());
    putWord(out, img.height());
    // Both the colour resolution and the table size fields store depth minus one.
    out.append(char(0x80 | ((depth - 1) << 4) | (depth - 1))); // global table, its size
    out.append(char(0));                                       // background colour
    out.append(char(0));                                       // aspect ratio
    for (QRgb c : colours) {
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    out.append(',');
    putWord(out, 0);
    putWord(out, 0);
    putWord(out, img.width());
    putWord(out, img.height());
    out.append(char(0)); // no local table, not interlaced
    out.append(char(minCodeSize));
    const QByteArray data = lzw(img, minCodeSize);
    // The compressed data goes out in blocks of at most 255 bytes, each preceded by its length; a
    // zero length ends them.
    for (qsizetype i = 0; i < data.size(); i += 255) {
        const qsizetype n = qMin<qsizetype>(255, data.size() - i);
        out.append(char(n));
        out.append(data.mid(i, n));
    }
    out.append(char(0));
    out.append(';');
    return out;
}
