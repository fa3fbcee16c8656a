#pragma once

#include "poolcalc/selection.h"

#include <QList>
#include <QString>

#include <optional>

// What the performance chart of a pump shows: head (mSS) against flow
// (m³/saat), with scales a reader can follow and the duty point of the
// calculation.
namespace pool
{

// One axis of the chart: from 0 to `top` in steps of `step`, the step being
// 1, 2 or 5 times a power of ten.
struct ChartAxis {
    double step = 1;
    double top = 1;
    int steps() const { return step > 0 ? int(top / step + 0.5) : 0; }
    bool operator==(const ChartAxis &) const = default;
};

// The axis from 0 that holds `largest` (with a little room above it) in at
// most `maxSteps` steps.
ChartAxis chartAxis(double largest, int maxSteps = 8);

// The duty point of a pump for a head: the first point of its curve, with
// the points in between filled in, whose head reaches the head and whose
// flow is above 0. None when the pump does not reach the head.
std::optional<CurvePoint> dutyPoint(const QList<CurvePoint> &curve, double head);

// The scale labels of an axis: "0", "2,5", "5", ... with the program's
// decimal separator.
QStringList axisLabels(const ChartAxis &axis);

} // namespace pool
