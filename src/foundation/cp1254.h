#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The Windows-1254 (Turkish) code page: every file, record and table of the
// system is single-byte text in it. Decoding maps all 256 bytes (the five
// bytes the code page leaves undefined map to the C1 control of the same
// number, as Windows does); encoding writes "?" for a character it cannot
// represent.
namespace cp1254 {

QChar toUnicode(unsigned char byte);
// The byte for a character, or -1 when the code page has none.
int fromUnicode(QChar ch);

QString decode(const QByteArray &bytes);
QString decode(const char *data, qsizetype size);
QByteArray encode(const QString &text);

// The whole text of a Windows-1254 file; nothing when it cannot be read.
std::optional<QString> readFile(const QString &path);
// The text split into lines at "\n", each without a "\r" at its end; the
// line break that ends the text opens no empty last line.
QStringList splitLines(const QString &text);
// readFile split into lines by splitLines.
std::optional<QStringList> readLines(const QString &path);

// Fixed-capacity short string as stored in binary records: a length byte and
// `capacity` bytes of text. `decodeShortString` reads at most `capacity`
// characters whatever the length byte says; `encodeShortString` cuts the text
// to the capacity and fills the unused bytes with zeros.
QString decodeShortString(const char *data, int capacity);
QByteArray encodeShortString(const QString &text, int capacity);

} // namespace cp1254
