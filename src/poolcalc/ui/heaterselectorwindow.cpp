#include "poolcalc/ui/heaterselectorwindow.h"

using namespace Qt::StringLiterals;

namespace pool
{

namespace
{

const QStringList kHeaterColumns{
    QStringLiteral("Kod"),  QStringLiteral("Isıtıcı"),         QStringLiteral("Kapasite"),
    QStringLiteral("Adet"), QStringLiteral("Toplam Kapasite"), QStringLiteral("Maliyet")};

} // namespace

HeaterSelectorWindow::HeaterSelectorWindow(QWidget *parent)
    : SelectorWindow(QStringLiteral("Isıtıcı Seçimi"), kHeaterColumns,
                     withEntry(kHeaterColumns, 4, QStringLiteral("Topam Kapasite")), 5, parent)
{
    setObjectName(QStringLiteral("TFISITICISEC"));
}

} // namespace pool
