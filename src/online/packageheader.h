#pragma once

#include <QDate>
#include <QString>

namespace online
{

// The two kinds of update package and the header text each begins with: a
// length prefix (16 or 32 bits, little-endian) and that many bytes of text,
// ending in the package's date "dd.mm.yyyy" after the character 1.
enum class PackageKind { Full, Price };

class PackageHeader
{
public:
    // The text before the date, the characters 26 and 1 included.
    static QString expectedPrefix(PackageKind kind);
    // Bytes of the length prefix: 4 for a full update, 2 for a price update.
    static int prefixSize(PackageKind kind);
    // The header as a package of the kind carries it, for `date`.
    static QByteArray encode(PackageKind kind, const QString &date);

    // Reads the header of `path` as `kind`: valid when the file is longer than
    // the expected text, its length prefix equals the expected length, the
    // text up to the first character 1 is the expected one and the date after
    // it is a real date. Any read error gives an invalid header.
    static PackageHeader read(const QString &path, PackageKind kind);

    bool isValid() const { return m_valid; }
    // The length prefix and the text before the date are the kind's (the date
    // may still be wrong).
    bool isOfKind() const { return m_ofKind; }
    // The header text as read (also when invalid, as far as it was read).
    QString text() const { return m_text; }
    // The part after the first character 1, at most 10 characters.
    QString dateText() const;
    QDate date() const;
    // Bytes taken by the prefix and the text.
    qint64 size() const { return m_size; }

    // The date part of a header text.
    static QString dateTextOf(const QString &headerText);

private:
    bool m_valid = false;
    bool m_ofKind = false;
    QString m_text;
    qint64 m_size = 0;
};

// Dates of packages are compared by their digits (day, month, year). `date` is
// later than `reference` when it is a real date and `reference` is none or an
// earlier one; a text that is no real date is never later.
bool isLaterDate(const QString &date, const QString &reference);

} // namespace online
