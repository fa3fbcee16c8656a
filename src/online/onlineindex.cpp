/*
 * Holds the index as its lines in order and finds a value by the first line that carries its name.
 * fromText() splits and cleans a text, and the constructor and append() add lines. indexLines()
 * records the line on which each new name first appears; value() and count() read through that
 * map. builtInLines() produces the lines of a default signed index in the same format.
 */
#include "online/onlineindex.h"

#include "foundation/text.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace online
{

const QString OnlineIndex::Signature = u"ORVAK Fiyat Listesi"_s;

OnlineIndex::OnlineIndex(const QStringList &lines)
{
    append(lines);
}

OnlineIndex OnlineIndex::fromText(const QString &text)
{
    static const QRegularExpression breaks(u"\r\n|\n|\r"_s);
    QStringList lines = text.split(breaks);
    // The break that ends the last line leaves an empty piece: "a\r\nb\r\n" gives "a" and "b".
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString &line : lines)
        line = cleanLine(line);
    return OnlineIndex(lines);
}

QString OnlineIndex::cleanLine(const QString &line)
{
    QString s = line;
    // " = " is replaced first, so "N = 5" becomes "N=5" in one step.
    s.replace(u" = "_s, u"="_s);
    s.replace(u"= "_s, u"="_s);
    s.replace(u" ="_s, u"="_s);
    return s;
}

bool OnlineIndex::isSigned() const
{
    return value(u"W"_s) == Signature;
}

QString OnlineIndex::value(const QString &name) const
{
    const auto it = m_first.constFind(name);
    if (it == m_first.cend())
        return {};
    const QString &line = m_lines.at(*it);
    // The value is everything after the first "=": "A=b=c" gives "b=c".
    return line.mid(line.indexOf(u'=') + 1);
}

int OnlineIndex::count(const QString &name) const
{
    return boundedCount(value(name), m_lines.size());
}

int OnlineIndex::boundedCount(const QString &text, qsizetype max)
{
    bool ok = false;
    // " 7 " gives 7, "x" and "-3" give 0, and 1000000 on an index of 50 lines gives 50.
    const qlonglong n = text.trimmed().toLongLong(&ok);
    if (!ok || n < 0)
        return 0;
    return int(qMin<qlonglong>(n, max));
}

void OnlineIndex::append(const QStringList &lines)
{
    const qsizetype from = m_lines.size();
    m_lines += lines;
    indexLines(from);
}

void OnlineIndex::indexLines(qsizetype from)
{
    for (qsizetype i = from; i < m_lines.size(); ++i) {
        const QString &line = m_lines.at(i);
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString name = line.left(eq);
        // A name already seen keeps its first line, so appended lines never override earlier
        // values; lines without "=" are kept but never looked up.
        if (!m_first.contains(name))
            m_first.insert(name, i);
    }
}

QStringList OnlineIndex::builtInLines(const QString &today, const QString &webSite,
                                      const QString &email)
{
    // Each ticker string may end in a "<B..,link>" tag, whose text after the comma
    // IndexView::tickerLink() reads as the link.
    const QString head = u"<zclWhite><H10,1><FVerdana,14,clBlack,b><A1,clGray><CclBlue>ORVAK"_s;
    const QStringList ticker{
        u"<zclWhite><H10,1><FVerdana,14,clBlue,b><A1,clGray>O R V A K    <FArial,14,clBlack,bi> \" H a v u z   T e k n o l o j i s i \""_s,
        head + u"<S12><CclBlack><A1,clBlack>'ın Web sitesine bağlan...("_s + webSite + u")<B49,İ"_s + webSite + u">"_s,
        head + u"<FArial,12,clBlack,b><A1,clSilver>'a e-posta yolla...("_s + email + u")<B34,P"_s + email + u">"_s,
        u"<zclBlue><H10,1><FArial Black,14,clWhite,><A1,clGray>YÜZME ve SÜS HAVUZLARI İÇİN PROJE, TAAHHÜT ve DANIŞMANLIK"_s,
        u"<zclAqua><H10,1><FTimes New Roman TUR,16,clNavy,b><A1,clTeal>Y ü z m e   H a v u z u   İ n ş a a t l a r ı "_s,
        u"<zclBlue><H10,1><FVerdana,16,clYellow,b><A1,clBlack>Masaj Havuzları Fıskiye Sistemleri"_s,
        u"<zclGreen><H10,1><FVerdana,16,clWhite,b><A1,clBlack>H a v u z  P o m p a l a r ı <B2,G01>"_s,
        u"<zclYellow><H10,1><FArial,16,clBlack,b><A1,clSilver>CTP'den Mamul Havuz Kum Filtreleri <B2,G02>"_s,
        u"<zclWhite><H10,1><FVerdana,16,clBlue,b><A1,clGray>Plastik Küresel Vanalar ve Çekvalfler, Plastik Rakorlar<B2,G13>"_s,
        u"<zclNavy><H10,1><FVerdana,16,clAqua,b><A1,clBlack>Yüzme Havuzları ve Süs Havuzları için Sualtı Aydınlatma Lambaları ve Trafola<B2,G05>"_s,
        u"<zclFuchsia><H10,1><FArial,16,clYellow,b><A1,clGray>Taşma Izgaraları, Skimmerler, Besleme Nozulları, Dip Süzgeçleri<B2,G03>"_s,
        u"<zclLime><H10,1><FVerdana,16,clBlack,b><A1,clWhite>Ç o k  Y o l l u  F i l t r e  V a n a l a r ı<B2,G0205>"_s,
        u"<zclWhite><H10,1><FArial,16,clRed,b><A1,clBlack>Otomatik Klor (redox) ve pH Kontrol Sistemleri <B2,G0>"_s,
        u"<zclAqua><H10,1><FArial,16,clBlack,b><A1,clSilver>O l i m p i k   H a v u z   A k s e s u a r l a r ı<B2,G14>"_s,
        u"<zclBlack><H10,1><FVerdana,16,clWhite,><A1,clGray>H a v u z   M e r d i v e n l e r i<B2,G0301>"_s,
        u"<zclWhite><H10,1><FArial,16,clBlue,b><A1,clGray>H a v u z   K i m y a s a l l a r ı <B2,G07>"_s,
        u"<zclBlack><H10,1><FArial,16,clLime,b><A1,clGreen>YÜZME & MASAJ HAVUZLARI, SAUNA EKİPMAN VE AKSESUARLARI İTHALATI VE SATIŞI"_s,
    };
    // The counts match the lines that follow: two news entries under M1 and one M2-k line per
    // ticker text, numbered from 1. The news entries carry version 2002, so the view shows them.
    QStringList lines{
        u"W="_s + Signature,
        u"T="_s + today,
        u"N=1"_s,
        u"B=ORVAK Fiyat Listesi Online Bilgi"_s,
        u"MA=2"_s,
        u"M1=D|Duyurular|2"_s,
        u"M1-1=2002|"_s + today + u"|ORVAK'ın internet sitesine bağlanın|"_s + webSite,
        u"M1-2=2002|"_s + today + u"|ORVAK'a e-posta yollayın...|"_s + email,
        u"M2=K|Kayan Yazılar|%1"_s.arg(ticker.size()),
    };
    for (qsizetype i = 0; i < ticker.size(); ++i)
        lines << u"M2-%1="_s.arg(i + 1) + ticker.at(i);
    return lines;
}

} // namespace online
