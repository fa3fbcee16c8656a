/*
 * Builds the general selection window on SelectorWindow, passing the code, item and price list for
 * both column arguments, with the value 3.
 */
#include "poolcalc/ui/generalselectorwindow.h"

using namespace Qt::StringLiterals;

namespace pool
{

namespace
{

const QStringList kGeneralColumns{u"Kod"_s, u"Eleman"_s,
                                  u"Fiyat"_s};

} // namespace

GeneralSelectorWindow::GeneralSelectorWindow(QWidget *parent)
    : SelectorWindow(u"Genel Seçim"_s, kGeneralColumns, kGeneralColumns, 3, parent)
{
    setObjectName(u"TFGENELSEC"_s);
}

} // namespace pool
