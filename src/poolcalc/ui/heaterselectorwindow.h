#pragma once

#include "poolcalc/ui/selectorwindow.h"

namespace pool
{

// "Isıtıcı Seçimi": capacity per heater, count, total capacity and cost.
// Form name: TFISITICISEC.
class HeaterSelectorWindow : public SelectorWindow
{
    Q_OBJECT
public:
    explicit HeaterSelectorWindow(QWidget *parent = nullptr);
};

} // namespace pool
