/*
 * Works out what a pump chart shows. chartAxis picks a round step and a top for an axis, and
 * axisLabels writes one label for each step from 0 to the top. dutyPoint walks the curve after
 * densifyCurve has filled it in.
 */
#include "poolcalc/pumpchart.h"

#include "foundation/numfmt.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace pool
{

ChartAxis chartAxis(double largest, int maxSteps)
{
    // Zero, negative, NaN or infinite values, and fewer than one step, give the default axis with
    // step 1 and top 1.
    if (!(largest > 0) || !std::isfinite(largest) || maxSteps < 1)
        return {};
    // Room above the largest value, so a curve never runs along the frame.
    const double wanted = largest * 1.05;
    const double raw = wanted / maxSteps;
    // For example, largest 30 with 8 steps gives wanted 31.5, raw 3.9375 and power 1. Factors 1, 2
    // and 2.5 fall short, so the step is 5 and the top is ceil(6.3)·5 = 35.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = power * 10;
    for (double factor : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (power * factor >= raw - 1e-12) {
            step = power * factor;
            break;
        }
    }
    ChartAxis axis;
    axis.step = step;
    // The 1e-9 keeps a quotient such as 7.0000000001, left by division rounding, from adding a
    // whole extra step.
    axis.top = std::ceil(wanted / step - 1e-9) * step;
    return axis;
}

std::optional<CurvePoint> dutyPoint(const QList<CurvePoint> &curve, double head)
{
    for (const CurvePoint &p : densifyCurve(curve)) {
        // Points with zero flow are skipped even when their head is high enough. The first point
        // in curve order wins.
        if (p.head >= head && p.flow > 0)
            return p;
    }
    return std::nullopt;
}

QStringList axisLabels(const ChartAxis &axis)
{
    QStringList labels;
    for (int i = 0; i <= axis.steps(); ++i)
        labels << num::formatFloat(u"0.##"_s, i * axis.step);
    return labels;
}

} // namespace pool
