#pragma once

#include <QChar>
#include <QDate>
#include <QSize>
#include <QString>

// Shared text and file helpers. Texts are Windows-1254 at the file boundary;
// here they are QString, and the byte rules below apply to the characters those
// bytes stand for (any other character is left as it is).

// A text written in the source (UTF-8): captions, field names, messages.
inline QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Every occurrence of `pattern` (case-sensitive) replaced by `replacement`,
// scanning again from the start after each replacement. When the replacement
// itself contains the pattern nothing is replaced at all; an empty replacement
// deletes. An empty pattern changes nothing.
QString replaceAll(const QString &text, const QString &pattern, const QString &replacement);

// Returns the part of `text` before the first `separator` and removes that
// part and the separator from `text`. Without a separator returns the whole
// text and leaves `text` empty.
QString splitFirst(QString &text, const QString &separator);

// Appends `separator` only when the trimmed `text` is not empty, then `item`.
void appendWithSeparator(QString &text, const QString &separator, const QString &item);

// True when `text` is at least as long as `prefix` and begins with it; with
// `caseSensitive` off the ASCII letters compare without case.
bool startsWithText(const QString &prefix, const QString &text, bool caseSensitive);

// True when any item of `list` (split at `separator`) is a case-sensitive
// prefix of `text`.
bool anyPrefixOf(const QString &list, const QString &text, const QString &separator);

// True when one of the items of `list` (split at `separator`) equals `item`.
bool listContains(const QString &item, const QString &list, QChar separator);

// `ch` repeated `count` times; empty for a count of zero or less.
QString repeatChar(int count, QChar ch);

// The integer value of `text`; 0 for empty or invalid text.
int safeToInt(const QString &text);

// `text` with every character that is not 0 to 9 removed.
QString digitsOnly(const QString &text);

// Eight digits (after trimming and dropping every non-digit) read as DDMMYYYY.
// A wrong length, a zero part or an impossible date gives an invalid QDate.
QDate dateFromDigits(const QString &text);

// Tolerant decimal parse: the non-digit characters other than "-" form a
// pattern that stands for the decimal separator. 0 for empty or invalid text.
double parseNumber(const QString &text);

// Turkish case mapping of the Windows-1254 letters: ı/I, i/İ, ç/Ç, ğ/Ğ, ö/Ö,
// ü/Ü, ş/Ş and ASCII a-z/A-Z; every other character is unchanged.
QString toTurkishUpper(const QString &text);
QString toTurkishLower(const QString &text);
// The first character and every character after a space or a full stop upper
// case, all others lower case.
QString toTurkishTitle(const QString &text);

// Unit abbreviations in upper-cased texts back to their usual spelling
// (" MM " -> " mm ", " KG/GÜN" -> " kg/gün", ...).
QString normaliseUnits(const QString &text);

// HTML escaping of catalogue texts: & " < > escaped, "\r\n" becomes "<BR>",
// and square brackets become tag brackets.
QString htmlText(const QString &text);
// The same with a line break turned into one space.
QString htmlTextFlat(const QString &text);
// normaliseUnits followed by htmlText.
QString htmlName(const QString &text);

// The part after the last "/" (the file name of a web address); the whole text
// when it has none.
QString afterLastSlash(const QString &text);

// Width and height of a BMP picture; 0 x 0 when the file is not one.
QSize bmpSize(const QString &file);

// True when the folder exists or could be created with all missing levels.
bool ensureFolder(const QString &folder);
