#pragma once

// Primitives of the program's binary document files (offer, proforma and
// exchange files): little-endian numbers, length-prefixed Windows-1254 texts,
// fixed records, the common file header and the conversion of the older
// equipment record.

#include "poolcalc/equipmentslot.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace offers
{

// Lines, records or entries of one list in a document: no real document comes
// near this many; a file that states or holds more is damaged (and reading it
// would take memory and time without bound).
constexpr qint32 kMaxListCount = 100000;

// A read past the end of the data or a damaged value: the input/output error
// that ends reading a file.
struct FileReadError {
    qint64 offset = 0; // where the failed value starts
};

// Appends values to a byte buffer; the caller writes the buffer out whole.
class BinaryWriter
{
public:
    explicit BinaryWriter(QByteArray &buffer) : m_buf(buffer) {}

    void writeByte(quint8 value) { m_buf.append(char(value)); }
    void writeBool(bool value) { writeByte(value ? 1 : 0); }
    void writeInt32(qint32 value);
    // An integer taken from a numeric box: the value truncated toward zero and
    // kept inside the int32 range (not a number gives 0).
    void writeTruncated(double value);
    void writeDouble(double value);
    // int32 byte count, then the Windows-1254 bytes; 0 for an empty text.
    void writeString(const QString &text);
    void writeBlock(const QByteArray &bytes) { m_buf.append(bytes); }

private:
    QByteArray &m_buf;
};

// Reads values from a byte buffer in order. Every read that does not find its
// bytes throws FileReadError.
//
// The rule for every reader of the program's binary files: a file is read
// whole or it is damaged. A reader takes each count of elements with
// readCount() (a negative count is damage) and ends with expectEnd() (bytes
// left after the last value are damage). Both throw FileReadError like a read
// past the end, so a reader keeps what it read before the damage and reports
// the file as damaged in the one place where it already handles a short file.
// A count larger than the bytes left can hold is damage as well: the reader
// reads its elements one by one until the data ends, keeping those before the
// end, and never reserves memory or loops by a count it has not checked
// against remaining().
class BinaryReader
{
public:
    explicit BinaryReader(const QByteArray &data) : m_data(data) {}

    quint8 readByte();
    bool readBool() { return readByte() != 0; }
    qint32 readInt32();
    double readDouble();
    // A price, quantity, rate, discount, VAT rate, weight or volume: a double
    // that is finite and within [0, kLargestAmount], else FileReadError at its
    // offset.
    double readAmount();
    // Any other double: a value that is not finite throws FileReadError.
    double readFinite();
    float readFloat();
    // A count of 0 or less gives the empty text.
    QString readString();
    QByteArray readBlock(qint64 size);
    void skip(qint64 size);
    // An int32 count of elements: a negative count, or one above
    // kMaxListCount, throws FileReadError at the count's offset.
    qint32 readCount();
    // Throws FileReadError at the current offset when bytes are left.
    void expectEnd() const;

    qint64 position() const { return m_pos; }
    qint64 remaining() const { return m_data.size() - m_pos; }
    bool atEnd() const { return m_pos >= m_data.size(); }

private:
    const char *take(qint64 size);

    const QByteArray &m_data;
    qint64 m_pos = 0;
};

// The largest price, quantity, rate or discount a file may hold; anything
// above it, below zero or not finite is damage.
inline constexpr double kLargestAmount = 1e12;
bool isAmount(double value);
// Throws FileReadError at `offset` when a number of the record that is a
// price, quantity, discount, VAT rate, weight or volume is not an amount.
void checkSlotAmounts(const EquipmentSlot &slot, qint64 offset);

// The versions of the file header, newest first.
enum class FileVersion { V15 = 1, V11 = 2, V10 = 3 };

// "ORVAK, Riroz Ezevuvoziza File Format 15.0" and the byte 0x1A (42 bytes).
QByteArray headerText(FileVersion version = FileVersion::V15);
// "15.0", "11.0", "10.0".
QString versionName(FileVersion version);
// The header as a file starts: int32 42, then the 42 bytes (46 bytes).
QByteArray headerBytes(FileVersion version = FileVersion::V15);
// The version of a file's start: the data must be longer than 42 bytes, begin
// with the int32 42 and the exact text of one of the three versions.
std::optional<FileVersion> checkHeader(const QByteArray &fileStart);
// The same for a file on disk; none when it cannot be read.
std::optional<FileVersion> checkHeaderFile(const QString &path);

// The equipment record of versions 11.0 and 10.0 (584 bytes) converted into
// the current record; with `renumberKinds` (version 10.0) its kind follows the
// later slot numbering.
constexpr int kOldSlotSize = 584;
EquipmentSlot slotFromOldRecord(const char *data, bool renumberKinds);
// The kind of a version 10.0 record in the current numbering.
quint8 renumberedKind(quint8 oldKind);

// One line of a line table (TANIM, BIRIM, MIKTAR, FIYAT, KDV, INDIRIM,
// AGIRLIK, HACIM, INDTUR) as the files write it: two strings, six doubles,
// one int32.
void writeLineItem(BinaryWriter &out, const QVariantMap &line);
QVariantMap readLineItem(BinaryReader &in);

} // namespace offers
