/*
 * Estimates the head a pool plant needs and where the chosen pumps run on it. A pipe's inner
 * diameter comes from the wall table, and its water properties from the set temperature. Each
 * run's loss follows Darcy–Weisbach, with the friction factor found by iterating Colebrook–White.
 * headLossModel reads the visible pipe rows, valves, filter, heater and lift from a
 * CalculationState. Its headAt scales every run and the equipment to any total flow, and that
 * gives the system curve. systemDutyPoint then bisects along the pump curve, ordered by rising
 * flow, to find where it meets this curve.
 */
#include "poolcalc/headloss.h"

#include "foundation/numfmt.h"
#include "poolcalc/calculationstate.h"
#include "poolcalc/pipes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace pool
{

// --- Data tables -------------------------------------------------------------------

const std::array<PipeWallRow, 15> &pipeWallTable()
{
    // Nominal walls of PVC-U pressure pipes after EN ISO 1452-2 (MRS 25 MPa):
    // up to Ø 90 the series S 16, S 10 and S 6.3 (design coefficient 2.5),
    // from Ø 110 the series S 20, S 12.5 and S 8 (design coefficient 2.0)
    // make PN 6, PN 10 and PN 16.
    static const std::array<PipeWallRow, 15> table{{
        {50, {1.6, 2.4, 3.7}},
        {63, {2.0, 3.0, 4.7}},
        {75, {2.3, 3.6, 5.6}},
        {90, {2.8, 4.3, 6.7}},
        {110, {2.7, 4.2, 6.6}},
        {125, {3.1, 4.8, 7.4}},
        {140, {3.5, 5.4, 8.3}},
        {160, {4.0, 6.2, 9.5}},
        {200, {4.9, 7.7, 11.9}},
        {225, {5.5, 8.6, 13.4}},
        {250, {6.2, 9.6, 14.8}},
        {280, {6.9, 10.7, 16.6}},
        {315, {7.7, 12.1, 18.7}},
        {355, {8.7, 13.6, 21.1}},
        {400, {9.8, 15.3, 23.7}},
    }};
    return table;
}

std::optional<double> pipeWall(int pressureClass, int outerDiameter)
{
    // The position of the class in kPipePressureClasses picks the wall column, so PN 10 reads
    // column 1.
    const auto cls = std::find(kPipePressureClasses.begin(), kPipePressureClasses.end(),
                               pressureClass);
    if (cls == kPipePressureClasses.end())
        return std::nullopt;
    // Only an exact match on the table's outer diameter gives a wall. A diameter such as 100 gives
    // none.
    for (const PipeWallRow &row : pipeWallTable()) {
        if (row.outerDiameter == outerDiameter)
            return row.wall[size_t(cls - kPipePressureClasses.begin())];
    }
    return std::nullopt;
}

std::optional<double> pipeInnerDiameter(int pressureClass, int outerDiameter)
{
    const std::optional<double> wall = pipeWall(pressureClass, outerDiameter);
    if (!wall)
        return std::nullopt;
    // For example, PN 10 and Ø 110 give 110 − 2 × 4.2 = 101.6 mm.
    return outerDiameter - 2 * *wall;
}

const QList<FittingLoss> &fittingTable()
{
    // Loss coefficients of fully open fittings of the pipe's own size.
    static const QList<FittingLoss> table{
        {Fitting::Valve, u"Küresel / kelebek vana"_s, 0.3},
        {Fitting::CheckValve, u"Çekvalf"_s, 2.0},
        {Fitting::Elbow, u"90° dirsek"_s, 0.9},
    };
    return table;
}

double fittingLossCoefficient(Fitting fitting)
{
    for (const FittingLoss &f : fittingTable()) {
        if (f.fitting == fitting)
            return f.k;
    }
    // A fitting missing from the table adds nothing to a run's k.
    return 0;
}

// --- Water and friction ----------------------------------------------------------

double waterKinematicViscosity(double celsius)
{
    // Dynamic viscosity by the Vogel equation for water,
    // μ = 2.414·10⁻⁵ Pa·s · 10^(247.8 K / (T − 140 K)), and density by the
    // formula of Tanaka et al. (Metrologia 38, 2001) for air-free water.
    const double kelvin = celsius + 273.15;
    // Dividing μ in Pa·s by ρ in kg/m³ gives the result in m²/s.
    const double mu = 2.414e-5 * std::pow(10.0, 247.8 / (kelvin - 140));
    const double t = celsius;
    const double rho = 999.974950 * (1 - (t - 3.983035) * (t - 3.983035) * (t + 301.797) /
                                             (522528.9 * (t + 69.34881)));
    return mu / rho;
}

double darcyFrictionFactor(double reynolds, double relativeRoughness)
{
    // A zero, negative, NaN or infinite Reynolds number gives f = 0, so a run that carries no flow
    // has no friction loss.
    if (!(reynolds > 0) || !std::isfinite(reynolds))
        return 0;
    // For example, Re = 1000 gives f = 64 / 1000 = 0.064.
    if (reynolds < kLaminarReynolds)
        return 64 / reynolds;
    // A negative roughness is treated as smooth pipe. Dividing by 3.7 here lets both formulas
    // below use e directly.
    const double e = std::max(relativeRoughness, 0.0) / 3.7;
    // Start from the explicit Swamee–Jain approximation, then iterate
    // 1/√f = −2·log10(ε/3.7D + 2.51/(Re·√f)) until f settles.
    const double sj = std::log10(e + 5.74 / std::pow(reynolds, 0.9));
    // The Swamee–Jain value, f = 0.25 / log10(…)², starts the iteration close to the root, so it
    // usually settles in a few rounds.
    double f = 0.25 / (sj * sj);
    for (int i = 0; i < 200; ++i) {
        const double x = -2 * std::log10(e + 2.51 / (reynolds * std::sqrt(f)));
        const double next = 1 / (x * x);
        // The stop test is relative to the new value. After 200 rounds without settling, the last
        // iterate is returned.
        const bool settled = std::fabs(next - f) < kFrictionTolerance * next;
        f = next;
        if (settled)
            break;
    }
    return f;
}

// --- Pipe runs ---------------------------------------------------------------------

std::optional<PipeRunLoss> pipeRunLoss(const PipeRunInput &run, const HydraulicSettings &settings,
                                       double kinematicViscosity)
{
    const std::optional<double> inner = pipeInnerDiameter(settings.pressureClass, run.outerDiameter);
    if (!inner)
        return std::nullopt;
    PipeRunLoss r;
    r.row = run.row;
    r.suction = run.suction;
    r.flow = run.flow;
    r.lines = run.lines;
    r.outerDiameter = run.outerDiameter;
    r.innerDiameter = *inner;
    r.length = run.length;
    // k counts one line: the chosen valves plus an elbow allowance that grows with length. For
    // example, 0.5 elbows per metre over 10 m adds 0.5 × 10 × 0.9 = 4.5.
    r.k = run.valveK +
          settings.elbowsPerMetre * run.length * fittingLossCoefficient(Fitting::Elbow);
    // Millimetres become metres and m³/h becomes m³/s. For example, 36 m³/h in a 101.6 mm bore is
    // 0.01 / 0.008107 ≈ 1.23 m/s.
    const double d = r.innerDiameter / 1000;
    const double area = std::numbers::pi * d * d / 4;
    r.velocity = run.flow / 3600 / area;
    // A viscosity that is not positive gives Reynolds 0, and so friction factor 0.
    r.reynolds = kinematicViscosity > 0 ? r.velocity * d / kinematicViscosity : 0;
    r.frictionFactor = darcyFrictionFactor(r.reynolds, settings.roughness / d);
    const double velocityHead = r.velocity * r.velocity / (2 * kGravity);
    r.loss = (r.frictionFactor * r.length / d + r.k) * velocityHead;
    return r;
}

// --- The plant -------------------------------------------------------------------------

namespace
{

// The runs of the model: pipe row (index of pipeRows()), name, suction or
// discharge, the pool it belongs to and the valves that sit on each line.
struct RunRow {
    // The index is the position in pipeRows() whose boxes the run reads.
    int index;
    // The name becomes the run's row label.
    const char *name;
    bool suction;
    PipeScope pool;
    // The pairs are role slots and the fitting each adds to a line's k, counted only when that
    // slot is chosen.
    QList<std::pair<int, Fitting>> valves;
};

const QList<RunRow> &runRows()
{
    static const QList<RunRow> rows{
        {0, "1", true, PipesMain,
         {{role::BalanceTankValve1, Fitting::Valve},
          {role::BalanceTankValveLast, Fitting::CheckValve}}},
        {1, "2", true, PipesMain, {{role::MainPoolValve1 + 1, Fitting::Valve}}},
        {2, "3", false, PipesMain,
         {{role::MainPoolValve1, Fitting::Valve}, {role::PumpValveLast, Fitting::Valve}}},
        {4, "c2", true, PipesChild, {{role::ChildValve1 + 1, Fitting::Valve}}},
        {5, "c3", false, PipesChild, {{role::ChildValve1, Fitting::Valve}}},
        {6, "m2", true, PipesMassage, {{role::MassageValve1 + 1, Fitting::Valve}}},
        {7, "m3", false, PipesMassage, {{role::MassageValve1, Fitting::Valve}}},
    };
    return rows;
}

int listIndex(const CalculationState &calc, const QString &name, int count)
{
    // A list index outside the array is held at its ends: with count 3, −1 reads 0 and 5 reads 2.
    return std::clamp(calc.list(name), 0, count - 1);
}

} // namespace

double requiredHead(const QList<PipeRunLoss> &runs, double equipmentAndLift)
{
    double suction = 0, discharge = 0;
    for (const PipeRunLoss &r : runs) {
        // side refers to one of the two totals, so each side keeps only its largest loss.
        double &side = r.suction ? suction : discharge;
        side = std::max(side, r.loss);
    }
    // For example, suction runs of 1.2 and 0.8, a discharge run of 3.5 and 6.0 of equipment and
    // lift give 1.2 + 3.5 + 6.0 = 10.7.
    return suction + discharge + equipmentAndLift;
}

double HeadLossModel::headAt(double totalFlow) const
{
    // With design flow 50 and total flow 25 the scale is 0.5. A design flow that is not positive
    // gives scale 0, and so only the static lift remains.
    const double scale = designFlow > 0 ? std::max(totalFlow, 0.0) / designFlow : 0;
    QList<PipeRunLoss> scaled;
    for (PipeRunInput in : inputs) {
        // in is a copy, so the model's own inputs keep their design flows.
        in.flow *= scale;
        if (const std::optional<PipeRunLoss> r = pipeRunLoss(in, settings, kinematicViscosity))
            scaled.append(*r);
    }
    // The filter and heater losses scale with the square of the flow, and the static lift does
    // not: at scale 0.5 the equipment loss is a quarter.
    return pool::requiredHead(scaled, (filterLoss + heaterLoss) * scale * scale + staticLift);
}

HeadLossModel headLossModel(const CalculationState &calc)
{
    HeadLossModel m;
    m.settings = calc.hydraulicSettings();
    m.kinematicViscosity = waterKinematicViscosity(m.settings.waterTemperature);
    const double filterFlow = calc.box(BoxName::ceDEBI);
    // A filter flow that is zero, negative or NaN makes the model provisional.
    m.provisional = !(filterFlow > 0);
    m.designFlow = m.provisional ? calc.box(BoxName::ceilkdebi) : filterFlow;

    const QList<PipeRowBoxes> &rows = pipeRows();
    for (const RunRow &rr : runRows()) {
        if ((rr.pool == PipesChild && !calc.params().hasChild()) ||
            (rr.pool == PipesMassage && !calc.params().hasMassage()))
            continue;
        const PipeRowBoxes &boxes = rows.at(rr.index);
        PipeRunInput in;
        in.row = QString::fromLatin1(rr.name);
        in.suction = rr.suction;
        in.lines = calc.box(boxes.lines);
        in.outerDiameter = int(std::lround(calc.box(boxes.diameter)));
        in.length = calc.box(boxes.length);
        double rowFlow = calc.box(boxes.flow);
        if (m.provisional) {
            // Without a pump the rows carry nothing yet: size them as the
            // pipe sizing will for the required flow.
            rowFlow = pipeRowFlow(calc, rr.index, m.designFlow);
            // In provisional mode the box diameter is replaced by the sized one, and the line
            // count is raised to the sizing's minimum.
            const PipeRowSize size = sizePipeRow(rowFlow, calc.box(boxes.velocity), in.lines);
            in.outerDiameter = size.diameter;
            in.lines = std::max(in.lines, size.minimumLines);
        }
        // Rows with no lines, no diameter or no flow are left out of the model.
        if (!(in.lines > 0) || in.outerDiameter <= 0 || !(rowFlow > 0))
            continue;
        // Each line carries an equal share: 40 m³/h over 2 lines is 20 m³/h per line.
        in.flow = rowFlow / in.lines;
        for (const auto &[slot, fitting] : rr.valves) {
            if (calc.slotChosen(slot))
                in.valveK += fittingLossCoefficient(fitting);
        }
        const std::optional<PipeRunLoss> r = pipeRunLoss(in, m.settings, m.kinematicViscosity);
        // A diameter with no wall in the chosen class drops the run. Inputs and runs are appended
        // together, so they stay index-aligned.
        if (!r)
            continue;
        m.inputs.append(in);
        m.runs.append(*r);
    }
    // The filter list index, clamped to 0..2, picks which filterLoss of the settings applies.
    m.filterLoss = m.settings.filterLoss[size_t(listIndex(calc, ListName::cbFiltre, 3))];
    // The heater adds its loss only while the heater slot is chosen.
    m.heaterLoss = calc.slotChosen(role::Heater)
                       ? m.settings.heaterLoss[size_t(listIndex(calc, ListName::cbIsitici, 3))]
                       : 0.0;
    m.staticLift = m.settings.staticLift;
    m.requiredHead = pool::requiredHead(m.runs, m.filterLoss + m.heaterLoss + m.staticLift);
    return m;
}

QList<CurvePoint> systemCurve(const HeadLossModel &model, double maxFlow, int steps)
{
    QList<CurvePoint> out;
    // A maxFlow that is not positive (NaN included) or fewer than one step gives an empty curve.
    if (!(maxFlow > 0) || steps < 1)
        return out;
    for (int i = 0; i <= steps; ++i) {
        // steps + 1 points from 0 to maxFlow. The default of 40 gives 41 points, spaced maxFlow /
        // 40 apart.
        const double q = maxFlow * i / steps;
        out.append({model.headAt(q), q});
    }
    return out;
}

// --- Pumps on the system ------------------------------------------------------------------

QList<CurvePoint> pumpCurveByFlow(const QList<CurvePoint> &curve)
{
    QList<CurvePoint> points = densifyCurve(curve);
    // Equal flows keep the order they had after densifying.
    std::stable_sort(points.begin(), points.end(),
                     [](const CurvePoint &a, const CurvePoint &b) { return a.flow < b.flow; });
    return points;
}

DutyPoint systemDutyPoint(const QList<CurvePoint> &curveByFlow, int pumps,
                          const std::function<double(double)> &systemHead)
{
    DutyPoint d;
    // With an empty curve, no pumps or no system function, the status stays NoPump.
    if (curveByFlow.isEmpty() || pumps < 1 || !systemHead)
        return d;
    // Pump head above the system's head at a point of the curve (> 0 means
    // the pump still has head to spare there).
    auto spare = [&](const CurvePoint &p) { return p.head - systemHead(pumps * p.flow); };
    // The curve's lowest flow is its first point. If the pump falls short there, it is taken as
    // too weak at every flow.
    if (spare(curveByFlow.first()) < 0) {
        d.status = DutyStatus::TooWeak;
        return d;
    }
    for (qsizetype i = 0; i + 1 < curveByFlow.size(); ++i) {
        const CurvePoint a = curveByFlow.at(i);
        const CurvePoint b = curveByFlow.at(i + 1);
        // Segments are skipped until one ends with no spare head. The point before it had spare
        // head of 0 or more, so the crossing lies between them.
        if (spare(b) > 0)
            continue;
        // The crossing lies on this segment: bisect along it.
        auto at = [&](double t) {
            return CurvePoint{a.head + t * (b.head - a.head), a.flow + t * (b.flow - a.flow)};
        };
        double lo = 0, hi = 1;
        // The bisection keeps spare > 0 at lo and ≤ 0 at hi, and stops after 200 halvings or when
        // the interval is 1e-15 wide.
        for (int k = 0; k < 200 && hi - lo > 1e-15; ++k) {
            const double mid = (lo + hi) / 2;
            (spare(at(mid)) > 0 ? lo : hi) = mid;
        }
        const CurvePoint p = at((lo + hi) / 2);
        d.status = DutyStatus::Met;
        // The curve is for one pump, so the total flow is pumps times the flow at the crossing.
        d.point = {p.head, pumps * p.flow};
        return d;
    }
    // This check can succeed only for a one-point curve. With more points, reaching it means every
    // point after the first had spare head left.
    if (spare(curveByFlow.last()) == 0) {
        d.status = DutyStatus::Met;
        d.point = {curveByFlow.last().head, pumps * curveByFlow.last().flow};
        return d;
    }
    d.status = DutyStatus::BeyondCurve;
    return d;
}

PumpOperation pumpOperation(const CalculationState &calc, const HeadLossModel &model,
                            const std::function<QString(const QString &)> &curveOf)
{
    PumpOperation op;
    const EquipmentSlot &pump = calc.equipment().at(role::Pump);
    if (!pump.isChosen())
        return op;
    QString params;
    if (curveOf) {
        // When given, curveOf replaces the catalogue lookup, and the product does not have to
        // exist.
        params = curveOf(pump.productCode);
    } else {
        const std::optional<CatalogueProduct> product = findProduct(pump.productCode);
        if (!product)
            return op;
        params = product->params;
    }
    op.curve = pumpCurveByFlow(parsePumpCurve(params));
    const double count = std::round(pump.quantity);
    // The pump quantity is rounded, and a result below 1 or of 1e6 and up gives 0 pumps, which
    // makes the duty NoPump.
    op.pumps = count >= 1 && count < 1e6 ? int(count) : 0;
    op.duty = systemDutyPoint(op.curve, op.pumps,
                              [&model](double q) { return model.headAt(q); });
    return op;
}

QStringList dutyWarnings(const CalculationState &calc, const PumpOperation &operation)
{
    QStringList out;
    switch (operation.duty.status) {
    // With no pump, no warnings are given.
    case DutyStatus::NoPump:
        break;
    case DutyStatus::TooWeak:
        out << u"Seçili pompa, tesisatın istediği basıncı hiçbir debide sağlayamıyor."_s;
        break;
    case DutyStatus::BeyondCurve:
        out << u"Pompa, eğrisinin bittiği debiden daha sağda çalışır: tesisatın direnci pompa "
               u"eğrisini kesmiyor. Daha küçük bir pompa seçin ya da basma hattını kısın."_s;
        break;
    case DutyStatus::Met: {
        const double required = calc.box(BoxName::ceilkdebi);
        // A duty point that is met can still warn when its flow falls below the required flow
        // ceilkdebi.
        if (operation.duty.point.flow < required)
            out << u"Çalışma noktasındaki debi ("_s +
                       num::formatFloat(u"#,##0.##"_s, operation.duty.point.flow) +
                       u" m³/saat) istenen debinin ("_s +
                       num::formatFloat(u"#,##0.##"_s, required) +
                       u" m³/saat) altında: sirkülasyon süresi sağlanamaz."_s;
        break;
    }
    }
    return out;
}

double headOnCurve(const QList<CurvePoint> &byFlow, double flow)
{
    if (byFlow.isEmpty())
        return 0;
    if (byFlow.size() == 1)
        return byFlow.first().head;
    qsizetype i = 1;
    // The loop picks the first segment whose end flow is at or beyond flow, or the last segment.
    // Flows outside the curve are extrapolated along the end segments.
    while (i + 1 < byFlow.size() && byFlow.at(i).flow < flow)
        ++i;
    const CurvePoint a = byFlow.at(i - 1);
    const CurvePoint b = byFlow.at(i);
    // A segment of zero width returns its end head instead of dividing by zero.
    if (b.flow == a.flow)
        return b.head;
    // For points (0, 10), (10, 8) and (20, 4) as flow and head, flow 15 gives 8 − 5 × 0.4 = 6, and
    // flow 25 gives 2.
    return a.head + (flow - a.flow) * (b.head - a.head) / (b.flow - a.flow);
}

HeadForBox headForPumpBox(double required)
{
    double minimum = 0, maximum = 0;
    // If cePB is not among the box definitions, both limits stay 0 and the value is not held in
    // any range.
    for (const BoxDef &b : boxDefinitions()) {
        if (b.name == BoxName::cePB) {
            minimum = b.minimum;
            maximum = b.maximum;
        }
    }
    HeadForBox h;
    // Up to the next tenth, so the written head never falls short.
    h.value = std::ceil(required * 10 - 1e-9) / 10;
    // The limits apply only when the box defines a range with maximum above minimum.
    if (maximum > minimum && h.value < minimum) {
        h.value = minimum;
        h.belowRange = true;
    } else if (maximum > minimum && h.value > maximum) {
        h.value = maximum;
        h.aboveRange = true;
    }
    return h;
}

} // namespace pool
