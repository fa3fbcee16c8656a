/*
 * Reads and writes doubles, 32-bit integers and raw bytes at byte offsets of a buffer, always in
 * little-endian order whatever the host order. No function checks bounds: the caller keeps offset
 * plus field size inside the buffer.
 */
#pragma once

#include <QByteArray>
#include <QtEndian>

#include <cstring>

// Little-endian field access for the fixed binary records of the calculation.
namespace poolrec
{

inline void putDouble(QByteArray &buf, int offset, double value)
{
    quint64 bits;
    // memcpy moves the double's bit pattern into an integer for the byte-order conversion without
    // breaking aliasing rules.
    std::memcpy(&bits, &value, sizeof bits);
    qToLittleEndian(bits, buf.data() + offset);
}

inline double getDouble(const char *data, int offset)
{
    const quint64 bits = qFromLittleEndian<quint64>(data + offset);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline void putInt32(QByteArray &buf, int offset, qint32 value)
{
    qToLittleEndian(value, buf.data() + offset);
}

inline qint32 getInt32(const char *data, int offset)
{
    return qFromLittleEndian<qint32>(data + offset);
}

inline void putBytes(QByteArray &buf, int offset, const QByteArray &bytes)
{
    std::memcpy(buf.data() + offset, bytes.constData(), size_t(bytes.size()));
}

} // namespace poolrec
