#pragma once

#include "poolcalc/ui/selectorwindow.h"

namespace pool
{

// "Filtre Seçimi": surface per filter, count, filtration speed and cost.
// Form name: TFFILTRESEC.
class FilterSelectorWindow : public SelectorWindow
{
    Q_OBJECT
public:
    explicit FilterSelectorWindow(QWidget *parent = nullptr);
};

} // namespace pool
