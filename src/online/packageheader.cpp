/*
 * Writes and checks the text header at the start of an update package. The header is a
 * little-endian length prefix (4 bytes for Full, 2 for the other kind) followed by cp1254 text:
 * the kind's fixed prefix, then a date. encode and read share expectedPrefix and prefixSize, so a
 * header that encode writes for a ten-character date reads back with the expected length. read
 * returns a default, invalid header on any failed open, short read or length mismatch. m_ofKind
 * and m_valid are set only once the whole text is in hand.
 */
#include "online/packageheader.h"

#include "foundation/cp1254.h"
#include "foundation/text.h"

#include <QFile>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace online
{

namespace
{
// Ends the fixed prefix and starts the date; read, cutAtDateMark and dateTextOf all split at its
// first occurrence.
constexpr QChar kDateMark = QChar(1);
// "dd.mm.yyyy" has ten characters, and read adds them to the prefix to get the only text length it
// accepts.
constexpr int kDateLength = 10;

// With no mark the whole text comes back, so two texts without marks are compared in full.
QString cutAtDateMark(const QString &text)
{
    const qsizetype at = text.indexOf(kDateMark);
    return at < 0 ? text : text.left(at);
}
} // namespace

QString PackageHeader::expectedPrefix(PackageKind kind)
{
    const QString base = kind == PackageKind::Full ? u"ORVAK, Backup File Header - OZU KARPE"_s
                                                   : u"ORVAK, Riroz Ezevuvoziza Remote File Format 1.0"_s;
    // The mark comes last, so in an encoded header the date follows it directly.
    return base + QChar(26) + kDateMark;
}

int PackageHeader::prefixSize(PackageKind kind)
{
    return kind == PackageKind::Full ? 4 : 2;
}

QByteArray PackageHeader::encode(PackageKind kind, const QString &date)
{
    // cp1254 uses one byte per character, so text.size() equals the character count that read
    // checks against.
    const QByteArray text = cp1254::encode(expectedPrefix(kind) + date);
    QByteArray out(prefixSize(kind), '\0');
    // The width written here has to match prefixSize, or read would take the wrong number of bytes
    // as the length.
    if (kind == PackageKind::Full)
        qToLittleEndian<qint32>(qint32(text.size()), out.data());
    else
        qToLittleEndian<qint16>(qint16(text.size()), out.data());
    return out + text;
}

PackageHeader PackageHeader::read(const QString &path, PackageKind kind)
{
    PackageHeader header;
    const QString expected = expectedPrefix(kind);
    // For a prefix of P characters the text must be exactly P + 10 long, so dates of any other
    // length are rejected.
    const qint64 expectedLength = expected.size() + kDateLength;
    const int prefix = prefixSize(kind);
    QFile file(path);
    // The file must be longer than the text alone; this check ignores the prefix bytes.
    if (!file.open(QIODevice::ReadOnly) || file.size() <= expectedLength)
        return header;
    const QByteArray lengthBytes = file.read(prefix);
    if (lengthBytes.size() != prefix)
        return header;
    const qint64 length = prefix == 4 ? qint64(qFromLittleEndian<qint32>(lengthBytes.constData()))
                                      : qint64(qFromLittleEndian<qint16>(lengthBytes.constData()));
    if (length != expectedLength)
        return header;
    const QByteArray textBytes = file.read(length);
    if (textBytes.size() != length)
        return header;
    header.m_text = cp1254::decode(textBytes);
    // Prefix bytes plus text bytes: the offset in the file just past the header.
    header.m_size = prefix + length;
    header.m_ofKind = cutAtDateMark(header.m_text) == cutAtDateMark(expected);
    // A header of the right kind can still be invalid when its ten date characters are no real
    // date.
    header.m_valid = header.m_ofKind && header.date().isValid();
    return header;
}

QString PackageHeader::dateTextOf(const QString &headerText)
{
    const qsizetype at = headerText.indexOf(kDateMark);
    // Takes at most ten characters after the first mark; empty when there is no mark.
    return at < 0 ? QString() : headerText.mid(at + 1, kDateLength);
}

QString PackageHeader::dateText() const
{
    return dateTextOf(m_text);
}

QDate PackageHeader::date() const
{
    return dateFromDigits(dateText());
}

bool isLaterDate(const QString &date, const QString &reference)
{
    const QDate d = dateFromDigits(date);
    if (!d.isValid())
        return false;
    const QDate r = dateFromDigits(reference);
    // A reference that is no real date counts as earlier than any real date.
    return !r.isValid() || d > r;
}

} // namespace online
