/*
 * Builds the filter selection window on SelectorWindow with six columns (code, filter, surface,
 * count, speed, cost), a second list made from them by withEntry at positions 2 and 4, and the
 * value 6.
 */
#include "poolcalc/ui/filterselectorwindow.h"

using namespace Qt::StringLiterals;

namespace pool
{

namespace
{

const QStringList kFilterColumns{u"Kod"_s,        u"Filtre"_s,
                                 u"Flt. Alanı"_s, u"Adet"_s,
                                 u"Flt. Hızı"_s,  u"Maliyet"_s};

} // namespace

FilterSelectorWindow::FilterSelectorWindow(QWidget *parent)
    : SelectorWindow(u"Filtre Seçimi"_s, kFilterColumns,
                     withEntry(withEntry(kFilterColumns, 2, u"Filtrasyon Alanı"_s), 4,
                              u"Filtrasyon Hzıı"_s),
                     6, parent)
{
    setObjectName(u"TFFILTRESEC"_s);
}

} // namespace pool
