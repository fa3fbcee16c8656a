/*
 * Builds the lines of an online index with three menus and an optional offer list, and turns such
 * lines into the bytes a server would send.
 */
#pragma once

// Online index texts for tests: a signed index with news, ticker texts and
// offers, written as the maker's server would send it (Windows-1254).

#include "foundation/cp1254.h"

#include <QStringList>

namespace testonline
{

using namespace Qt::StringLiterals;

// The number fills the N line, MO holds the offer count, and each offer becomes a numbered O line:
// two offers give MO=2, O-1 and O-2.
inline QStringList signedIndex(const QString &number, const QStringList &offers = {})
{
    QStringList lines{
        u"W = ORVAK Fiyat Listesi"_s,
        u"T= 01.03.2024"_s,
        u"N ="_s + number,
        u"MA=3"_s,
        u"M1=D|Duyurular|6"_s,
        u"M1-1=2002|01.03.2024|Yeni katalog|http://orvak.test/katalog.ZIP?v=2"_s,
        u"M1-2=2003|02.03.2024|Gelecek sürüm|http://orvak.test/x.htm"_s,
        u"M1-3=1999|03.03.2024|Program|http://orvak.test/kur.exe"_s,
        u"M1-4=2001|04.03.2024|Paket|orvak.test/paket/tum.upz"_s,
        u"M1-5=2002|05.03.2024|Yazın|bilgi@orvak.test"_s,
        u"M2=K|Kayan|3"_s,
        u"M2-1=<zclWhite><H10,1>Havuz  Pompaları <B2,G01>"_s,
        u"M2-2=<zclBlue>  Düz  yazı  "_s,
        u"M2-3=<F1><B9>Bağsız<B2,G02>"_s,
        u"M3=X|Diğer|1"_s,
        u"M3-1=2002|01.01.2024|gizli|x"_s,
        u"MO=%1"_s.arg(offers.size()),
    };
    for (qsizetype i = 0; i < offers.size(); ++i)
        lines << u"O-%1=%2"_s.arg(i + 1).arg(offers.at(i));
    return lines;
}

inline QByteArray indexBytes(const QStringList &lines)
{
    // A final CRLF is added after the join, so the last line ends like the others.
    return cp1254::encode(lines.join(u"\r\n"_s) + u"\r\n"_s);
}

} // namespace testonline
