/*
 * Finds the picture a document shows for a product and works out how big it is printed.
 * documentPicture() takes the product's own picture, or else the first group picture found by
 * cutting the group code shorter, and gives nothing for a path the document has already used. When
 * a size is asked for, readJpegInfo() walks the JPEG markers to the frame header for the pixel
 * size and reads the JFIF density. The width at printer resolution is then scaled down to a
 * quarter of the page width if it is larger.
 */
#include "catalogue/documentpicture.h"

#include "catalogue/pages.h"

#include <QFile>

#include <cmath>

using namespace Qt::StringLiterals;

namespace catalogue
{

namespace
{

constexpr int kDefaultDensity = 96;

// Big-endian 16-bit value at an offset; the caller makes sure both bytes are there.
int be16(const QByteArray &bytes, qsizetype at)
{
    return (quint8(bytes.at(at)) << 8) | quint8(bytes.at(at + 1));
}

} // namespace

JpegInfo readJpegInfo(const QString &path)
{
    JpegInfo info;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return info;
    auto readAt = [&f](qint64 offset, qint64 size) {
        if (!f.seek(offset))
            return QByteArray();
        return f.read(size);
    };
    // Eighteen bytes cover the start marker and a JFIF block placed right after it, which is
    // checked below.
    const QByteArray start = readAt(0, 18);
    if (start.size() < 2 || quint8(start.at(0)) != 0xFF || quint8(start.at(1)) != 0xD8)
        return info;

    qint64 pos = 2;
    const qint64 size = f.size();
    // Each step reads one marker at pos; a byte other than FF there ends the walk with no size.
    while (pos + 1 < size) {
        QByteArray marker = readAt(pos, 2);
        if (marker.size() < 2 || quint8(marker.at(0)) != 0xFF)
            return info;
        const quint8 code = quint8(marker.at(1));
        if (code == 0xFF) { // fill byte before a marker
            ++pos;
            continue;
        }
        // Markers 01 and D0 to D7 carry no length field, so only their two bytes are skipped.
        if (code == 0x01 || (code >= 0xD0 && code <= 0xD7)) {
            pos += 2;
            continue;
        }
        const QByteArray lengthBytes = readAt(pos + 2, 2);
        if (lengthBytes.size() < 2)
            return info;
        const int length = be16(lengthBytes, 0);
        // The length includes its own two bytes, so anything below 2 cannot be valid.
        if (length < 2)
            return info;
        // Start-of-frame data is precision (1 byte), height (2) and width (2), read after the
        // marker and length.
        if (code == 0xC0 || code == 0xC1 || code == 0xC2) {
            const QByteArray frame = readAt(pos + 4, 5);
            if (frame.size() < 5)
                return info;
            info.height = be16(frame, 1);
            info.width = be16(frame, 3);
            info.valid = true;
            break;
        }
        if (code == 0xD9 || code == 0xDA) // end of image or scan data: no frame header
            return info;
        // Skips the marker (2) plus the segment, whose length already counts its length bytes.
        pos += 2 + length;
    }
    if (!info.valid)
        return info;

    // The JFIF block: "JFIF\0" at offset 6, unit at 13, densities at 14 and 16.
    if (start.size() >= 18 && quint8(start.at(2)) == 0xFF && quint8(start.at(3)) == 0xE0 &&
        start.mid(6, 5) == QByteArray("JFIF\0", 5)) {
        info.unit = quint8(start.at(13));
        info.densityX = be16(start, 14);
        info.densityY = be16(start, 16);
        if (info.unit == 2) {
            // Dots per centimetre to per inch: 118 × 2.54 = 299.72, which rounds to 300.
            info.densityX = int(std::lround(info.densityX * 2.54));
            info.densityY = int(std::lround(info.densityY * 2.54));
        }
        info.hasDensity = info.densityX > 0;
    }
    return info;
}

DocumentPicture documentPicture(CatalogueSource &source, PictureDocument &document,
                                bool computeSize, const QString &productCode,
                                const QString &groupCode, int pageWidth)
{
    DocumentPicture out;
    if (productCode.isEmpty())
        return out;
    const std::optional<Product> product = source.product(productCode);
    // A blank picture name is treated as no picture, so the group is tried next.
    if (product && !product->picture.trimmed().isEmpty()) {
        out.path = imagePath(document.dataFolder, product->picture);
    } else if (!groupCode.isEmpty() && groupCode != u"Z"_s) {
        QString code = groupCode;
        while (!code.isEmpty()) {
            const Group *g = source.groupByCode(code);
            if (g && !g->picture.trimmed().isEmpty()) {
                out.path = imagePath(document.dataFolder, g->picture);
                break;
            }
            // Climbs two characters at a time: "ABCDEF" tries "ABCD" next, then "AB"; an odd
            // leftover character is cut to empty, which ends the loop.
            code.chop(2);
        }
    }
    if (out.path.isEmpty())
        return out;
    // A picture already placed gives an empty path, so it is shown only once per document.
    if (document.usedPictures.contains(out.path)) {
        out.path.clear();
        return out;
    }
    document.usedPictures.append(out.path);
    if (!computeSize)
        return out;

    const JpegInfo info = readJpegInfo(out.path);
    if (!info.valid)
        return out;
    int width = info.width;
    int height = info.height;
    const int density = info.hasDensity ? info.densityX : kDefaultDensity;
    const qint64 a = std::lround(pageWidth * 0.25);
    // Width in printer dots. Example: 800 pixels at 300 dpi on a 600 dpi printer gives 1600; with
    // pageWidth 4800, a is 1200, so the width and height are scaled by 0.75 (800 becomes 600).
    const qint64 s = qint64(width) * document.printerResolution / density;
    if (a < s) {
        const double x = double(a) / double(s);
        width = int(std::lround(width * x));
        height = int(std::lround(height * x));
    }
    out.sizeText = u"width=\"%1\" height=\"%2\" "_s.arg(width).arg(height);
    return out;
}

} // namespace catalogue
