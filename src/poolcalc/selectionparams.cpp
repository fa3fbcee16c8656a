/*
 * Holds the lines of a name=value parameter file and answers key lookups on them. load reads the
 * file and passes its bytes to setText, which decodes them and splits them into m_lines. Every
 * getter goes through value, which takes the first line whose name matches. The typed getters trim
 * that value and fall back to a fixed default when it is empty or absent.
 */
#include "poolcalc/selectionparams.h"

#include "foundation/cp1254.h"
#include "foundation/text.h"

#include <QFile>

#include <algorithm>

using namespace Qt::StringLiterals;

bool SelectionParameters::load(const QString &path)
{
    // Cleared before opening, so a file that cannot be opened keeps no lines from an earlier load,
    // and every key then reads as absent.
    m_lines.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    setText(f.readAll());
    return true;
}

void SelectionParameters::setText(const QByteArray &bytes)
{
    QString text = cp1254::decode(bytes);
    // CRLF is folded first so that a Windows line end gives one break, not two; any lone CR left
    // after that also counts as a break.
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_lines = text.split(QLatin1Char('\n'));
    // A text that ends with a line break splits into a final empty entry, which is dropped here:
    // A=1 and B=2, each followed by a break, give exactly two lines.
    if (!m_lines.isEmpty() && m_lines.constLast().isEmpty())
        m_lines.removeLast();
}

void SelectionParameters::setLines(const QStringList &lines)
{
    m_lines = lines;
}

static qsizetype findKey(const QStringList &lines, const QString &key)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // eq > 0 skips lines without '=' and lines that start with it. The whole name is compared
        // without case, so "tl=" matches the key TL but "TLX=" does not.
        if (eq > 0 && QStringView(line).left(eq).compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString SelectionParameters::value(const QString &key) const
{
    const qsizetype i = findKey(m_lines, key);
    if (i < 0)
        return {};
    const QString &line = m_lines.at(i);
    // Everything after the first '=' is returned untrimmed, so "TL= USD " gives " USD "; any later
    // '=' stays part of the value.
    return line.mid(line.indexOf(QLatin1Char('=')) + 1);
}

bool SelectionParameters::contains(const QString &key) const
{
    return findKey(m_lines, key) >= 0;
}

QString SelectionParameters::trimmedOr(const QString &key, const QString &fallback) const
{
    const QString v = value(key).trimmed();
    return v.isEmpty() ? fallback : v;
}

QString SelectionParameters::currencyCode() const
{
    return trimmedOr(u"TL"_s, u"TL"_s);
}

QString SelectionParameters::currencyName() const
{
    return trimmedOr(u"TL_TANIM"_s, u"Türk Lirası"_s);
}

QString SelectionParameters::currencyNameEnglish() const
{
    return trimmedOr(u"TL_TANIM_ENG"_s, u"Turkish Liras"_s);
}

int SelectionParameters::currencyDecimals() const
{
    // A count outside 0..2 is pulled into range: TL_ONDALIK=5 gives 2 and -1 gives 0.
    return std::clamp(safeToInt(trimmedOr(u"TL_ONDALIK"_s, u"0"_s)), 0,
                      2);
}

QString SelectionParameters::reportText(const QString &key) const
{
    return value(key).trimmed();
}

double SelectionParameters::maxDosingPumpCapacity() const
{
    return parseNumber(trimmedOr(u"MAX_DOZAJ_POMPA_KAPASITE"_s, u"0"_s));
}

QStringList SelectionParameters::disinfectionKinds() const
{
    QStringList kinds;
    // A negative count makes the loop run zero times. An entry missing from the file still adds an
    // empty string, because value returns empty for it.
    const int count = std::min(safeToInt(value(u"_DEZSISADET"_s).trimmed()),
                               kMaxDisinfectionKinds);
    for (int i = 0; i < count; ++i)
        kinds << value(u"_DEZSIS"_s + QString::number(i));
    return kinds;
}
