/*
 * Reads and writes the offer files' binary form: little-endian 32-bit integers, 8-byte doubles and
 * count-prefixed strings in code page 1254, after a header of a 4-byte count and a text that names
 * the version. BinaryWriter appends to a byte buffer. BinaryReader walks a byte array through
 * take(), which throws FileReadError with an offset on any overrun, and its checked readers throw
 * on values out of range. Old fixed-size equipment records are decoded by offset, and line items
 * are written and read field by field in one order.
 */
#include "offers/binaryio.h"

#include "foundation/cp1254.h"

#include <QFile>
#include <QtEndian>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

using namespace Qt::StringLiterals;

namespace offers
{

// --------------------------------------------------------------------------
// Writing

void BinaryWriter::writeInt32(qint32 value)
{
    char bytes[4];
    // Bytes always go out least significant first, whatever the host's byte order.
    qToLittleEndian(value, bytes);
    m_buf.append(bytes, 4);
}

void BinaryWriter::writeTruncated(double value)
{
    // Truncates toward zero and clamps to qint32, so 2.9 writes 2, -2.9 writes -2 and 3e9 writes
    // 2147483647; NaN and infinities write 0.
    qint32 v = 0;
    if (std::isfinite(value)) {
        const double t = std::trunc(value);
        if (t >= double(std::numeric_limits<qint32>::max()))
            v = std::numeric_limits<qint32>::max();
        else if (t <= double(std::numeric_limits<qint32>::min()))
            v = std::numeric_limits<qint32>::min();
        else
            v = qint32(t);
    }
    writeInt32(v);
}

void BinaryWriter::writeDouble(double value)
{
    quint64 bits;
    // The IEEE bit pattern is copied into a 64-bit integer so it can be stored little-endian.
    std::memcpy(&bits, &value, sizeof bits);
    char bytes[8];
    qToLittleEndian(bits, bytes);
    m_buf.append(bytes, 8);
}

namespace
{

// The code page's bytes by character, built once from the codec's table
// (the codec searches its table for every character outside ASCII).
const std::array<qint16, 65536> &byteOfCharacter()
{
    // Bytes are visited from 255 down, so where two bytes decode to the same character, the lower
    // byte is kept. ASCII is then forced to map to itself, and characters that no byte decodes to
    // stay -1.
    static const std::array<qint16, 65536> table = [] {
        std::array<qint16, 65536> t;
        t.fill(-1);
        for (int b = 255; b >= 0; --b)
            t[cp1254::toUnicode(uchar(b)).unicode()] = qint16(b);
        for (int b = 0; b < 0x80; ++b)
            t[size_t(b)] = qint16(b);
        return t;
    }();
    return table;
}

} // namespace

void BinaryWriter::writeString(const QString &text)
{
    const std::array<qint16, 65536> &table = byteOfCharacter();
    // The count is in UTF-16 units, with one output byte for each unit; a unit that has no byte
    // becomes '?'.
    writeInt32(qint32(text.size()));
    const qsizetype start = m_buf.size();
    // The buffer is grown once and filled in place.
    m_buf.resize(start + text.size());
    char *out = m_buf.data() + start;
    for (const QChar ch : text) {
        const qint16 b = table[ch.unicode()];
        *out++ = b < 0 ? '?' : char(b);
    }
}

// --------------------------------------------------------------------------
// Reading

const char *BinaryReader::take(qint64 size)
{
    // A negative size or one past the end throws with the current position and leaves the position
    // unchanged; the returned pointer points into m_data.
    if (size < 0 || size > remaining())
        throw FileReadError{m_pos};
    const char *p = m_data.constData() + m_pos;
    m_pos += size;
    return p;
}

quint8 BinaryReader::readByte()
{
    return quint8(*take(1));
}

qint32 BinaryReader::readInt32()
{
    return qFromLittleEndian<qint32>(take(4));
}

double BinaryReader::readDouble()
{
    const quint64 bits = qFromLittleEndian<quint64>(take(8));
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double BinaryReader::readAmount()
{
    // The error names where the value began, even though the position has already moved past it.
    const qint64 at = m_pos;
    const double value = readDouble();
    if (!isAmount(value))
        throw FileReadError{at};
    return value;
}

double BinaryReader::readFinite()
{
    const qint64 at = m_pos;
    const double value = readDouble();
    if (!std::isfinite(value))
        throw FileReadError{at};
    return value;
}

bool isAmount(double value)
{
    // An amount must be finite and lie between 0 and kLargestAmount, so negative values fail.
    return std::isfinite(value) && value >= 0 && value <= kLargestAmount;
}

void checkSlotAmounts(const EquipmentSlot &s, qint64 offset)
{
    // All six amount fields must pass isAmount, while the parameter only has to be finite and may
    // be negative; any failure reports the offset given.
    for (const double v : {s.quantity, s.unitPrice, s.discount, s.vatRate, s.volume, s.weight}) {
        if (!isAmount(v))
            throw FileReadError{offset};
    }
    if (!std::isfinite(s.parameter))
        throw FileReadError{offset};
}

float BinaryReader::readFloat()
{
    const quint32 bits = qFromLittleEndian<quint32>(take(4));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

QString BinaryReader::readString()
{
    const qint64 start = m_pos;
    const qint32 n = readInt32();
    // A count of zero or less reads as an empty string, with only the 4-byte count consumed.
    if (n <= 0)
        return QString();
    // On a count that is too long, the position goes back to the count, so the error points at it.
    if (n > remaining()) {
        m_pos = start;
        throw FileReadError{start};
    }
    return cp1254::decode(take(n), n);
}

QByteArray BinaryReader::readBlock(qint64 size)
{
    const char *p = take(size);
    return QByteArray(p, size);
}

void BinaryReader::skip(qint64 size)
{
    take(size);
}

qint32 BinaryReader::readCount()
{
    const qint64 start = m_pos;
    const qint32 n = readInt32();
    // The same reset as in readString applies; a count above kMaxListCount is refused as well as a
    // negative one.
    if (n < 0 || n > kMaxListCount) {
        m_pos = start;
        throw FileReadError{start};
    }
    return n;
}

void BinaryReader::expectEnd() const
{
    // Bytes left after a full read are an error at the first unread byte.
    if (!atEnd())
        throw FileReadError{m_pos};
}

// --------------------------------------------------------------------------
// Header

QByteArray headerText(FileVersion version)
{
    // The text ends with the version name and then a single 0x1A byte.
    QByteArray text("ORVAK, Riroz Ezevuvoziza File Format ");
    text += versionName(version).toLatin1();
    text += char(0x1A);
    return text;
}

QString versionName(FileVersion version)
{
    // V15 and any value not listed fall through to "15.0".
    switch (version) {
    case FileVersion::V11:
        return u"11.0"_s;
    case FileVersion::V10:
        return u"10.0"_s;
    case FileVersion::V15:
        break;
    }
    return u"15.0"_s;
}

QByteArray headerBytes(FileVersion version)
{
    QByteArray out;
    BinaryWriter w(out);
    const QByteArray text = headerText(version);
    // The text is preceded by its byte count.
    w.writeInt32(qint32(text.size()));
    w.writeBlock(text);
    return out;
}

std::optional<FileVersion> checkHeader(const QByteArray &fileStart)
{
    // Each version's header text is 42 bytes, since every version name shown has four characters,
    // so a file starts with the count 42 and then those bytes. Candidates are tried from V15 down.
    constexpr int kTextSize = 42;
    if (fileStart.size() < 4 + kTextSize)
        return std::nullopt;
    if (qFromLittleEndian<qint32>(fileStart.constData()) != kTextSize)
        return std::nullopt;
    const QByteArray text = fileStart.mid(4, kTextSize);
    for (FileVersion v : {FileVersion::V15, FileVersion::V11, FileVersion::V10}) {
        if (text == headerText(v))
            return v;
    }
    return std::nullopt;
}

std::optional<FileVersion> checkHeaderFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // 4 + 42 bytes are read, and a shorter or unreadable file gives no version.
    return checkHeader(file.read(46));
}

// --------------------------------------------------------------------------
// Old equipment record

quint8 renumberedKind(quint8 k)
{
    // Kinds 53, 54, 55, 57 and 59 move to 54, 55, 57, 58 and 53. Kinds of 60 and above move up by
    // three, capped at 255, so 60 becomes 63 and 254 becomes 255; all others stay.
    switch (k) {
    case 53:
        return 54;
    case 54:
        return 55;
    case 55:
        return 57;
    case 57:
        return 58;
    case 59:
        return 53;
    default:
        break;
    }
    if (k >= 60)
        return quint8(qMin(255, k + 3));
    return k;
}

EquipmentSlot slotFromOldRecord(const char *d, bool renumberKinds)
{
    // Fields are read at fixed offsets with no bounds check, so `d` must hold at least 581 bytes;
    // floats are 4-byte little-endian and widened to double.
    const auto f32 = [d](int offset) {
        const quint32 bits = qFromLittleEndian<quint32>(d + offset);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return double(value);
    };
    EquipmentSlot s;
    s.kind = quint8(d[0]);
    // Kinds are renumbered only when the caller asks for it.
    if (renumberKinds)
        s.kind = renumberedKind(s.kind);
    s.groupCode = cp1254::decodeShortString(d + 1, 10);
    s.groupName = cp1254::decodeShortString(d + 12, 120);
    s.subgroupName = cp1254::decodeShortString(d + 133, 120);
    s.productCode = cp1254::decodeShortString(d + 254, 20);
    s.parameter = f32(276);
    s.quantity = f32(280);
    s.unit = cp1254::decodeShortString(d + 284, 10);
    s.description = cp1254::decodeShortString(d + 295, 255);
    s.unitPrice = f32(552);
    s.discount = f32(556);
    s.vatRate = f32(560);
    s.discountKind = quint8(d[564]);
    s.volume = f32(568);
    s.weight = f32(572);
    s.minimumQuantity = qFromLittleEndian<qint32>(d + 576);
    s.pageBreak = quint8(d[580]);
    return s;
}

// --------------------------------------------------------------------------
// Line items

void writeLineItem(BinaryWriter &out, const QVariantMap &line)
{
    // The field order must match readLineItem: two strings, six doubles, then the discount kind.
    out.writeString(line.value(u"TANIM"_s).toString());
    out.writeString(line.value(u"BIRIM"_s).toString());
    for (const char *f : {"MIKTAR", "FIYAT", "KDV", "INDIRIM", "AGIRLIK", "HACIM"})
        out.writeDouble(line.value(QLatin1String(f)).toDouble());
    out.writeInt32(line.value(u"INDTUR"_s).toInt());
}

QVariantMap readLineItem(BinaryReader &in)
{
    QVariantMap line;
    line.insert(u"TANIM"_s, in.readString());
    line.insert(u"BIRIM"_s, in.readString());
    // Each double is read through readAmount, so a negative, non-finite or too large value stops
    // the read with FileReadError.
    for (const char *f : {"MIKTAR", "FIYAT", "KDV", "INDIRIM", "AGIRLIK", "HACIM"})
        line.insert(QLatin1String(f), in.readAmount());
    line.insert(u"INDTUR"_s, in.readInt32());
    return line;
}

} // namespace offers
