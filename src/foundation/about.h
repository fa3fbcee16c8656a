#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

// Texts and placement of the about window and the splash.
namespace about
{

inline QString caption()
{
    return QStringLiteral("Hakkında");
}
inline QString year()
{
    return QStringLiteral("2014");
}
inline QString title()
{
    return QStringLiteral("FİYAT KATALOĞU\r\nve HESAP");
}
inline QString okText()
{
    return QStringLiteral("Tamam");
}
inline QString mailSubject()
{
    return QStringLiteral("ORVAK Fiyat Listesi - 2008");
}

// "Son Güncelleme : dd.mm.yyyy" when the date of the last update is valid,
// otherwise empty (the line is hidden).
QString updateLine(const QString &lastUpdateDate);

// The splash sits centred on the screen, 100 pixels above the middle.
QPoint splashPosition(QSize screen, QSize picture);

} // namespace about
