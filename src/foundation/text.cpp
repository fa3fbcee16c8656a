#include "foundation/text.h"

#include "foundation/numfmt.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QtEndian>

#include <limits>

using namespace Qt::StringLiterals;

QString replaceAll(const QString &text, const QString &pattern, const QString &replacement)
{
    if (pattern.isEmpty() || replacement.contains(pattern))
        return text;
    QString result = text;
    // A replacement can join with its neighbours into a new occurrence, so the
    // search starts again where such an occurrence could begin: nothing before
    // the replaced spot has changed. Some pattern and replacement pairs would
    // rewrite forever ("ca" by "aacc" in "cca"); the caps on size and steps
    // stop those.
    const qsizetype sizeCap = (text.size() + 1) * qMax<qsizetype>(1, replacement.size()) * 64;
    const qint64 stepCap = qint64(text.size() + 1) * (text.size() + 1) + 1000000;
    qint64 steps = 0;
    qsizetype from = 0;
    qsizetype at;
    while ((at = result.indexOf(pattern, from)) >= 0) {
        result.replace(at, pattern.size(), replacement);
        if (result.size() > sizeCap || ++steps > stepCap)
            break;
        from = qMax<qsizetype>(0, at - pattern.size() + 1);
    }
    return result;
}

QString splitFirst(QString &text, const QString &separator)
{
    const qsizetype at = separator.isEmpty() ? -1 : text.indexOf(separator);
    if (at < 0) {
        QString all = text;
        text.clear();
        return all;
    }
    QString head = text.left(at);
    text.remove(0, at + separator.size());
    return head;
}

void appendWithSeparator(QString &text, const QString &separator, const QString &item)
{
    if (!text.trimmed().isEmpty())
        text += separator;
    text += item;
}

static QChar asciiUpper(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ? QChar(c.unicode() - 32) : c;
}

bool startsWithText(const QString &prefix, const QString &text, bool caseSensitive)
{
    if (text.size() < prefix.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        const QChar a = prefix.at(i);
        const QChar b = text.at(i);
        if (caseSensitive ? a != b : asciiUpper(a) != asciiUpper(b))
            return false;
    }
    return true;
}

bool anyPrefixOf(const QString &list, const QString &text, const QString &separator)
{
    QString rest = list;
    while (!rest.isEmpty()) {
        const QString item = splitFirst(rest, separator);
        // An empty entry (two separators in a row) would match every text.
        if (!item.isEmpty() && text.startsWith(item))
            return true;
    }
    return false;
}

bool listContains(const QString &item, const QString &list, QChar separator)
{
    if (list.isEmpty())
        return false;
    return list.split(separator).contains(item);
}

QString repeatChar(int count, QChar ch)
{
    return count > 0 ? QString(count, ch) : QString();
}

int safeToInt(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    const bool negative = t.startsWith(QLatin1Char('-'));
    if (negative || t.startsWith(QLatin1Char('+')))
        i = 1;
    if (i == t.size())
        return 0;
    qint64 value = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
        value = value * 10 + (c.unicode() - '0');
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return 0;
    }
    value = negative ? -value : value;
    return value > std::numeric_limits<int>::max() ? 0 : int(value);
}

QString digitsOnly(const QString &text)
{
    QString digits;
    digits.reserve(text.size());
    for (QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    }
    return digits;
}

QDate dateFromDigits(const QString &text)
{
    const QString digits = digitsOnly(text.trimmed());
    if (digits.size() != 8)
        return {};
    const int day = digits.left(2).toInt();
    const int month = digits.mid(2, 2).toInt();
    const int year = digits.mid(4, 4).toInt();
    if (day == 0 || month == 0 || year == 0)
        return {};
    return QDate(year, month, day); // invalid when the day does not exist
}

// Reads a text made of digits, at most one leading "-" and at most one decimal
// separator; anything else is a conversion error.
static bool convertDecimal(const QString &text, QChar separator, double *value)
{
    QByteArray plain;
    plain.reserve(text.size());
    bool digitSeen = false;
    bool separatorSeen = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            plain += char(c.unicode());
            digitSeen = true;
        } else if ((c == QLatin1Char('-') || c == QLatin1Char('+')) && i == 0) {
            plain += char(c.unicode());
        } else if (c == separator && !separatorSeen) {
            plain += '.';
            separatorSeen = true;
        } else {
            return false;
        }
    }
    if (!digitSeen)
        return false;
    bool ok = false;
    *value = QLocale::c().toDouble(QString::fromLatin1(plain), &ok);
    return ok;
}

double parseNumber(const QString &text)
{
    QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    const QChar separator = num::decimalSeparator();
    // A leading "+" is a sign like "-", not a decimal separator.
    QString pattern;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed.at(i);
        const bool sign = c == QLatin1Char('-') || (c == QLatin1Char('+') && i == 0);
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && !sign)
            pattern += c;
    }
    if (pattern.isEmpty())
        pattern = separator;
    trimmed = replaceAll(trimmed, pattern, QString(separator));
    double value = 0;
    return convertDecimal(trimmed, separator, &value) ? value : 0;
}

static QChar upperChar(QChar c)
{
    switch (c.unicode()) {
    case 0x0131: // ı
        return QLatin1Char('I');
    case 'i': // to İ
        return QChar(0x0130);
    case 0x00E7: // ç
        return QChar(0x00C7);
    case 0x011F: // ğ
        return QChar(0x011E);
    case 0x00F6: // ö
        return QChar(0x00D6);
    case 0x00FC: // ü
        return QChar(0x00DC);
    case 0x015F: // ş
        return QChar(0x015E);
    default:
        return asciiUpper(c);
    }
}

static QChar lowerChar(QChar c)
{
    switch (c.unicode()) {
    case 'I': // to ı
        return QChar(0x0131);
    case 0x0130: // İ
        return QLatin1Char('i');
    case 0x00C7: // Ç
        return QChar(0x00E7);
    case 0x011E: // Ğ
        return QChar(0x011F);
    case 0x00D6: // Ö
        return QChar(0x00F6);
    case 0x00DC: // Ü
        return QChar(0x00FC);
    case 0x015E: // Ş
        return QChar(0x015F);
    default:
        return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ? QChar(c.unicode() + 32) : c;
    }
}

QString toTurkishUpper(const QString &text)
{
    QString result = text;
    for (QChar &c : result)
        c = upperChar(c);
    return result;
}

QString toTurkishLower(const QString &text)
{
    QString result = text;
    for (QChar &c : result)
        c = lowerChar(c);
    return result;
}

QString toTurkishTitle(const QString &text)
{
    QString result = text;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const bool wordStart =
            i == 0 || text.at(i - 1) == QLatin1Char(' ') || text.at(i - 1) == QLatin1Char('.');
        result[i] = wordStart ? upperChar(text.at(i)) : lowerChar(text.at(i));
    }
    return result;
}

QString normaliseUnits(const QString &text)
{
    struct Pair {
        QString pattern;
        QString replacement;
        QString core;    // the pattern without its blanks: every step below needs it in the text
        quint32 letters; // the capitals A-Z of the core, one bit each
    };
    auto lettersOf = [](const QString &text) {
        quint32 mask = 0;
        for (const QChar c : text)
            if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                mask |= 1u << (c.unicode() - 'A');
        return mask;
    };
    static const QList<Pair> pairs = [&lettersOf] {
        static const char16_t *const table[][2] = {
            {u" MM ", u" mm "},           {u" G/H", u" g/h"},     {u" CC ", u" cc "},
            {u" MV ", u" mV "},           {u" KW ", u" kW "},     {u"KCAL/H", u"kcal/h"},
            {u"KCAL/SAAT", u"kcal/saat"}, {u" KCAL ", u" kcal "}, {u" PH-CL", u" pH-cl"},
            {u" PH ", u" pH "},           {u" LT/H", u" lt/h"},   {u" LT/SAAT", u" lt/saat"},
            {u" LT ", u" lt "},           {u" KG/CM", u" kg/cm"}, {u" KG/GÜN", u" kg/gün"},
            {u" KG ", u" kg "},           {u" CM ", u" cm "},     {u" GR ", u" gr "},
            {u" CL ", u" cl "},           {u" M ", u" m "},
        };
        QList<Pair> list;
        for (const auto &entry : table) {
            const QString pattern = QString::fromUtf16(entry[0]);
            list.append(
                {pattern, QString::fromUtf16(entry[1]), pattern.trimmed(), lettersOf(pattern)});
        }
        return list;
    }();
    // Replacements only ever take capitals away, so the capitals of the text
    // as given rule out most units without a search.
    const quint32 present = lettersOf(text);
    QString result = text;
    for (const Pair &pair : pairs) {
        if ((pair.letters & present) != pair.letters || !result.contains(pair.core))
            continue;
        const QString &pattern = pair.pattern;
        const QString &replacement = pair.replacement;
        result = replaceAll(result, pattern, replacement);
        if (pattern.endsWith(QLatin1Char(' '))) {
            // The unit before a closing parenthesis, a double quote or at the end.
            const QString body = pattern.chopped(1);
            const QString newBody = replacement.chopped(1);
            for (const QLatin1Char after : {QLatin1Char(')'), QLatin1Char('"')})
                result = replaceAll(result, body + after, newBody + after);
            if (result.endsWith(body))
                result = result.chopped(body.size()) + newBody;
        }
        if (pattern.startsWith(QLatin1Char(' '))) {
            // The unit as the first word.
            const QString head = pattern.mid(1);
            if (result.startsWith(head))
                result = replacement.mid(1) + result.mid(head.size());
        }
    }
    return result;
}

// One pass with the result of the chained replacements: "&" (and the
// temporary character 0x01 the chain uses for it), the double quote, "<" and
// ">" are escaped, "\r\n" becomes the line break, "[" and "]" become tags.
static QString escapeHtml(const QString &text, const QString &lineBreak)
{
    const qsizetype n = text.size();
    // Most texts need nothing escaped: they are handed back without a copy.
    qsizetype first = 0;
    for (; first < n; ++first) {
        const char16_t c = text.at(first).unicode();
        if (c == '&' || c == 0x01 || c == '"' || c == '<' || c == '>' || c == '[' || c == ']' ||
            c == '\r')
            break;
    }
    if (first == n)
        return text;
    QString result;
    result.reserve(n + n / 8 + 8);
    result.append(text.constData(), first);
    for (qsizetype i = first; i < n; ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case '&':
        case 0x01:
            result += u"&amp;"_s;
            break;
        case '"':
            result += u"&quot;"_s;
            break;
        case '<':
            result += u"&lt;"_s;
            break;
        case '>':
            result += u"&gt;"_s;
            break;
        case '[':
            result += QLatin1Char('<');
            break;
        case ']':
            result += QLatin1Char('>');
            break;
        case '\r':
            if (i + 1 < n && text.at(i + 1) == QLatin1Char('\n')) {
                result += lineBreak;
                ++i;
            } else {
                result += c;
            }
            break;
        default:
            result += c;
        }
    }
    return result;
}

QString htmlText(const QString &text)
{
    return escapeHtml(text, u"<BR>"_s);
}

QString htmlTextFlat(const QString &text)
{
    return escapeHtml(text, u" "_s);
}

QString htmlName(const QString &text)
{
    return htmlText(normaliseUnits(text));
}

QString afterLastSlash(const QString &text)
{
    return text.mid(text.lastIndexOf(QLatin1Char('/')) + 1);
}

QSize bmpSize(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {0, 0};
    const QByteArray head = f.read(26);
    if (head.size() < 26 || !head.startsWith("BM"))
        return {0, 0};
    const qint32 width = qFromLittleEndian<qint32>(head.constData() + 18);
    const qint32 height = qFromLittleEndian<qint32>(head.constData() + 22);
    // A negative height marks a picture stored top row first.
    return {width, height < 0 ? -height : height};
}

bool ensureFolder(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    return QDir(folder).exists() || QDir().mkpath(folder);
}
