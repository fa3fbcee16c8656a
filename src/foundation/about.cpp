/*
 * Builds the about window's last-update line from a display date, and places the splash centred
 * and raised 100 pixels.
 */
#include "foundation/about.h"

#include "foundation/settings.h"

using namespace Qt::StringLiterals;

namespace about
{

QString updateLine(const QString &lastUpdateDate)
{
    const QString date = lastUpdateDisplayDate(lastUpdateDate);
    return date.isEmpty() ? QString() : u"Son Güncelleme : "_s + date;
}

QPoint splashPosition(QSize screen, QSize picture)
{
    // For example, a 1920x1080 screen and a 400x300 picture give (760, 290).
    return QPoint(screen.width() / 2 - picture.width() / 2,
                  screen.height() / 2 - picture.height() / 2 - 100);
}

} // namespace about
