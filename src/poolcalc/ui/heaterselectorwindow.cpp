/*
 * Hands SelectorWindow the heater window's title, its six column captions, a withEntry variant of
 * them and the index 5, then sets the form's object name.
 */
#include "poolcalc/ui/heaterselectorwindow.h"

using namespace Qt::StringLiterals;

namespace pool
{

namespace
{

const QStringList kHeaterColumns{
    u"Kod"_s,  u"Isıtıcı"_s,         u"Kapasite"_s,
    u"Adet"_s, u"Toplam Kapasite"_s, u"Maliyet"_s};

} // namespace

HeaterSelectorWindow::HeaterSelectorWindow(QWidget *parent)
    : SelectorWindow(u"Isıtıcı Seçimi"_s, kHeaterColumns,
                     withEntry(kHeaterColumns, 4, u"Topam Kapasite"_s), 5, parent)
{
    setObjectName(u"TFISITICISEC"_s);
}

} // namespace pool
