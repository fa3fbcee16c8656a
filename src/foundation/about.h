#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

using namespace Qt::StringLiterals;

// Texts and placement of the about window and the splash.
namespace about
{

inline QString caption()
{
    return u"Hakkında"_s;
}
inline QString year()
{
    return u"2014"_s;
}
inline QString title()
{
    return u"FİYAT KATALOĞU\r\nve HESAP"_s;
}
inline QString okText()
{
    return u"Tamam"_s;
}
inline QString mailSubject()
{
    return u"ORVAK Fiyat Listesi - 2008"_s;
}

// "Son Güncelleme : dd.mm.yyyy" when the date of the last update is valid,
// otherwise empty (the line is hidden).
QString updateLine(const QString &lastUpdateDate);

// The splash sits centred on the screen, 100 pixels above the middle.
QPoint splashPosition(QSize screen, QSize picture);

} // namespace about
