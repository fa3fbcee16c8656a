#include "poolcalc/ui/generalselectorwindow.h"

using namespace Qt::StringLiterals;

namespace pool
{

namespace
{

const QStringList kGeneralColumns{QStringLiteral("Kod"), QStringLiteral("Eleman"),
                                  QStringLiteral("Fiyat")};

} // namespace

GeneralSelectorWindow::GeneralSelectorWindow(QWidget *parent)
    : SelectorWindow(QStringLiteral("Genel Seçim"), kGeneralColumns, kGeneralColumns, 3, parent)
{
    setObjectName(QStringLiteral("TFGENELSEC"));
}

} // namespace pool
