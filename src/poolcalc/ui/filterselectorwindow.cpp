#include "poolcalc/ui/filterselectorwindow.h"

using namespace Qt::StringLiterals;

namespace pool
{

namespace
{

const QStringList kFilterColumns{QStringLiteral("Kod"),        QStringLiteral("Filtre"),
                                 QStringLiteral("Flt. Alanı"), QStringLiteral("Adet"),
                                 QStringLiteral("Flt. Hızı"),  QStringLiteral("Maliyet")};

} // namespace

FilterSelectorWindow::FilterSelectorWindow(QWidget *parent)
    : SelectorWindow(QStringLiteral("Filtre Seçimi"), kFilterColumns,
                     withEntry(withEntry(kFilterColumns, 2, QStringLiteral("Filtrasyon Alanı")), 4,
                              QStringLiteral("Filtrasyon Hzıı")),
                     6, parent)
{
    setObjectName(QStringLiteral("TFFILTRESEC"));
}

} // namespace pool
