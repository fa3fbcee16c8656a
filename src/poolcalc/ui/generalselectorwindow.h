#pragma once

#include "poolcalc/ui/selectorwindow.h"

namespace pool
{

// "Genel Seçim" (the caption is replaced by the selection's title): code,
// product and price, sorted by price.
// Form name: TFGENELSEC.
class GeneralSelectorWindow : public SelectorWindow
{
    Q_OBJECT
public:
    explicit GeneralSelectorWindow(QWidget *parent = nullptr);
};

} // namespace pool
