#pragma once

#include "poolcalc/ui/selectorwindow.h"

#include <functional>
#include <optional>

class PumpCurveChart;

namespace pool
{

// "Pompa Seçimi": head and flow at the duty point, count and cost; beside the
// product page the performance chart of the selected pump with its duty point.
// Form name: TFPOMPASEC.
class PumpSelectorWindow : public SelectorWindow
{
    Q_OBJECT
public:
    explicit PumpSelectorWindow(QWidget *parent = nullptr);

    // The PARAMS text of a product (its curve); by default the catalogue's.
    using CurveSource = std::function<QString(const QString &code)>;
    void setCurveSource(CurveSource source) { m_curveSource = std::move(source); }

    PumpCurveChart *chart() const { return m_chart; }

protected:
    void rowShown(std::optional<int> row) override;

private:
    PumpCurveChart *m_chart;
    CurveSource m_curveSource;
};

} // namespace pool
