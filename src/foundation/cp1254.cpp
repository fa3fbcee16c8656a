/*
 * Converts between Windows-1254 bytes and Unicode through one 256-entry table built at compile
 * time. The table starts as identity, then its 0x80..0x9F block and six Turkish letters are
 * overwritten. Decoding looks up each byte in the table, and encoding searches the table back, so
 * each decoded byte encodes to itself and an unmapped character becomes '?'. The short-string
 * helpers handle the length-prefixed record field, and the file readers decode a whole file before
 * splitting it into lines.
 */
#include "foundation/cp1254.h"

#include <QFile>

#include <array>

namespace cp1254 {
namespace {

// 0x80..0x9F; the undefined bytes (0x81, 0x8D, 0x8E, 0x8F, 0x90, 0x9D, 0x9E)
// keep their C1 code point.
constexpr std::array<char16_t, 32> kHigh80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x008E, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178};

// The identity loop must run first: the two later writes replace only their own entries, and every
// other byte keeps its own code point.
constexpr std::array<char16_t, 256> buildTable()
{
    std::array<char16_t, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[i] = char16_t(i);
    for (int i = 0; i < 32; ++i)
        t[0x80 + i] = kHigh80[i];
    t[0xD0] = 0x011E; // Ğ
    t[0xDD] = 0x0130; // İ
    t[0xDE] = 0x015E; // Ş
    t[0xF0] = 0x011F; // ğ
    t[0xFD] = 0x0131; // ı
    t[0xFE] = 0x015F; // ş
    return t;
}

constexpr std::array<char16_t, 256> kTable = buildTable();

} // namespace

QChar toUnicode(unsigned char byte)
{
    return QChar(kTable[byte]);
}

int fromUnicode(QChar ch)
{
    const char16_t u = ch.unicode();
    // The table maps ASCII to itself, so ASCII needs no search.
    if (u < 0x80)
        return u;
    // A Latin-1 character whose byte was not overwritten is its own byte: U+00E7 gives 0xE7.
    // U+00D0 fails this test because byte 0xD0 now holds another letter, and it then falls through
    // to the search, which finds nothing.
    if (u >= 0xA0 && u <= 0xFF && kTable[u] == u)
        return u;
    // A linear search over the upper half covers the 0x80..0x9F block and the Turkish letters.
    for (int i = 0x80; i < 256; ++i)
        if (kTable[i] == u)
            return i;
    return -1;
}

QString decode(const char *data, qsizetype size)
{
    // Each byte gives exactly one character, so the string is sized up front and written in place.
    QString out(size, Qt::Uninitialized);
    QChar *dst = out.data();
    for (qsizetype i = 0; i < size; ++i)
        dst[i] = QChar(kTable[static_cast<unsigned char>(data[i])]);
    return out;
}

QString decode(const QByteArray &bytes)
{
    return decode(bytes.constData(), bytes.size());
}

QByteArray encode(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const int b = fromUnicode(ch);
        // An unrepresentable character still takes one byte, so the output has as many bytes as
        // the text has characters.
        out.append(b < 0 ? '?' : char(b));
    }
    return out;
}

QString decodeShortString(const char *data, int capacity)
{
    // The length byte is clamped: a length of 200 with capacity 30 reads 30 characters. The data
    // must hold the length byte plus that many bytes.
    int len = static_cast<unsigned char>(data[0]);
    if (len > capacity)
        len = capacity;
    return decode(data + 1, len);
}

QByteArray encodeShortString(const QString &text, int capacity)
{
    // Cutting characters before encoding is enough, because each character becomes exactly one
    // byte.
    QByteArray bytes = encode(text.left(capacity));
    QByteArray out(capacity + 1, '\0');
    out[0] = char(bytes.size());
    std::copy(bytes.cbegin(), bytes.cend(), out.begin() + 1);
    return out;
}

std::optional<QString> readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return decode(file.readAll());
}

QStringList splitLines(const QString &text)
{
    QStringList lines = text.split(u'\n');
    for (QString &line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    // Only a trailing empty piece is dropped: "a\n\nb" keeps its empty middle line, "a\nb\n" gives
    // two lines, and empty text gives no lines.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

std::optional<QStringList> readLines(const QString &path)
{
    const std::optional<QString> text = readFile(path);
    if (!text)
        return std::nullopt;
    return splitLines(*text);
}

} // namespace cp1254
