/*
 * Sizes the eight pipe rows of the plant and keeps what depends on their diameters and line counts
 * in step. sizePipes recomputes every row's flow from ceDEBI and the pool shares, then sizes the
 * rows in its scope with sizePipeRow and pipeDiameter. It raises line counts to their minimum and
 * prices new diameters from the pipe table. It then sets drain quantities and vertical overflow
 * drains and calls pipesChanged for drain buttons and valves. pipeBoxLeft is the entry point after
 * the user edits a pipe box.
 */
#include "poolcalc/pipes.h"
#include "foundation/text.h"

#include "foundation/store/store.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace pool
{

namespace
{

// The rows of pipeRows(): four of the main pool, then two of the child pool and two of the massage
// pool.
constexpr int kRowCount = 8;

// Pool and row number of an entry of pipeRows().
PipeScope poolOfRow(int index)
{
    // Indices 0-3 belong to the main pool, 4-5 to the child pool and 6-7 to the massage pool.
    return index < 4 ? PipesMain : index < 6 ? PipesChild : PipesMassage;
}

int numberOfRow(int index)
{
    // Main rows are numbered 1 to 4. Child and massage rows are numbered 2 and 3, so index 4 or 6
    // is row 2 and index 5 or 7 is row 3.
    return index < 4 ? index + 1 : (index % 2 == 0 ? 2 : 3);
}

bool rowInScope(int index, PipeScope scope, int row)
{
    // PipesAll lets every pool through; row 0 then accepts every row of the pool.
    if (scope != PipesAll && poolOfRow(index) != scope)
        return false;
    return row == 0 || numberOfRow(index) == row;
}

// The largest per-line ratio q / v that the largest standard diameter carries.
constexpr double kLargestRatio = (400 / 18.8) * (400 / 18.8);

// A count written into a box: never a negative zero.
double plainCount(double x)
{
    // -0.0 compares equal to 0, so it comes back as +0.0.
    return x == 0 ? 0.0 : x;
}

} // namespace

int pipeDiameter(double flow, double lines, double velocity)
{
    // Fewer than 10⁻⁶ lines gives a per-line flow of 0 and so the smallest diameter.
    const double q = std::fabs(lines) < 1e-6 ? 0.0 : flow / lines;
    double ratio = std::fabs(velocity) < 1e-6 ? 0.0 : q / velocity;
    // This also catches NaN, which fails every comparison.
    if (!(ratio > 0)) // a negative ratio (or none at all) needs no width
        ratio = 0;
    // For example, 50 m³/h on one line at 1.5 m/s gives a ratio of 33.3 and x = 18.8 × 5.77 ≈
    // 108.5, so 110 mm.
    const double x = 18.8 * std::sqrt(ratio);
    for (int d : kStandardPipeDiameters) {
        if (d >= x)
            return d;
    }
    // x above 400 mm, i.e. a ratio above about 452.7, fits no standard diameter.
    return 0;
}

PipeRowSize sizePipeRow(double flow, double velocity, double lines)
{
    PipeRowSize s;
    // A zero, infinite or NaN flow leaves both the diameter and the minimum at 0.
    if (flow == 0 || !std::isfinite(flow))
        return s;
    // The fewest lines that one standard diameter carries. Counting up from
    // one would take forever for a huge flow: start near the answer and
    // step to the exact first count that fits.
    double m = 1;
    if (pipeDiameter(flow, m, velocity) == 0) {
        // For example, 2000 m³/h at 1.5 m/s gives 2000 / (1.5 × 452.7) ≈ 2.95, floored to 2. One
        // line does not fit, so there is no step down. Two lines give a ratio of 666.7, too large;
        // three give 444.4, so the minimum is 3 at 400 mm.
        const double estimate = std::floor(flow / (velocity * kLargestRatio));
        m = std::isfinite(estimate) && estimate > 2 ? estimate : 2;
        // Both loops stop after 64 steps each, so a very large flow ends near the estimate.
        for (int steps = 0; steps < 64 && m > 1 && pipeDiameter(flow, m - 1, velocity) != 0;
             ++steps)
            m -= 1;
        for (int steps = 0; steps < 64 && pipeDiameter(flow, m, velocity) == 0; ++steps)
            m += 1;
    }
    s.minimumLines = m;
    // A line count above the minimum is sized as it stands; at or below the minimum, the minimum
    // sets the diameter.
    s.diameter = m < lines ? pipeDiameter(flow, lines, velocity) : pipeDiameter(flow, m, velocity);
    return s;
}

std::optional<double> pipeTablePrice(int diameter)
{
    const StoreTable *t = catalogueStore().TBBORU;
    // A closed table gives no price; sizePipes then keeps the row's price.
    if (!t->isOpen())
        return std::nullopt;
    // Read without moving the table's cursor: the price window may show it.
    for (int i = 0; i < t->recordCount(); ++i) {
        // The first record with that diameter wins.
        if (t->valueAt(i, u"CAP"_s).toInt() == diameter)
            return t->valueAt(i, u"FIYAT"_s).toDouble();
    }
    return std::nullopt;
}

double pipeRowFlow(const CalculationState &calc, int index, double totalFlow)
{
    // The row's share box is a percentage. Rows of a particular pool are also scaled by that
    // pool's field of computePoolShares.
    const PoolShares shares = calc.computePoolShares();
    const double share = calc.box(pipeRows().at(index).share);
    switch (index) {
    case 0:
    case 2:
        // Indices 0 and 2 take their share of the whole flow: 100 m³/h with a share of 50 gives
        // 50.
        return totalFlow * share / 100;
    case 1:
        return shares.main * totalFlow * share / 100;
    case 3:
        // Main row 4 carries no flow with skimmers.
        return calc.params().hasSkimmers() ? 0.0 : totalFlow * share / 100;
    case 4:
    case 5:
        return shares.child * totalFlow * share / 100;
    default:
        return shares.massage * totalFlow * share / 100;
    }
}

void sizePipes(CalculationState &calc, PipeScope scope, int row)
{
    CalculationState::UpdateGuard guard(calc);
    const QList<PipeRowBoxes> &rows = pipeRows();

    // 1. The diameters (and row 4's line count) before sizing.
    std::array<double, kRowCount> before{};
    // Compared in step 4 to find changed rows, and in step 6 with row 4's line count.
    for (int i = 0; i < kRowCount; ++i)
        before[size_t(i)] = calc.box(rows.at(i).diameter);
    const double linesBefore4 = calc.box(rows.at(3).lines);

    // 2. Every row's flow.
    const double q = calc.box(BoxName::ceDEBI);
    for (int i = 0; i < kRowCount; ++i)
        calc.setBox(rows.at(i).flow, pipeRowFlow(calc, i, q));

    // 3. Diameter and minimum line count of the rows in scope.
    for (int i = 0; i < kRowCount; ++i) {
        // Rows outside the scope keep their diameter and minimum from earlier.
        if (!rowInScope(i, scope, row))
            continue;
        const PipeRowBoxes &r = rows.at(i);
        const PipeRowSize s =
            sizePipeRow(calc.box(r.flow), calc.box(r.velocity), calc.box(r.lines));
        calc.setBox(r.diameter, s.diameter);
        calc.setBox(r.minLines, s.minimumLines);
    }

    // 4. Line counts and prices of every row.
    bool diameterChanged = false;
    bool priceTaken = false;
    std::array<bool, kRowCount> changedRows{};
    for (int i = 0; i < kRowCount; ++i) {
        const PipeRowBoxes &r = rows.at(i);
        const double d = calc.box(r.diameter);
        changedRows[size_t(i)] = d != before[size_t(i)];
        diameterChanged = diameterChanged || changedRows[size_t(i)];
        // A row without a diameter has no lines.
        if (d == 0) {
            calc.setBox(r.lines, 0);
            continue;
        }
        const double minimum = calc.box(r.minLines);
        // The count is only raised to the minimum, never lowered; a minimum of 0 leaves it as it
        // is.
        if (minimum > 0 && calc.box(r.lines) < minimum)
            calc.setBox(r.lines, minimum);
        if (changedRows[size_t(i)]) {
            const std::optional<double> price = pipeTablePrice(int(d));
            // A missing price, a price of 0 or one within 10⁻⁶ of the box leaves the price
            // unchanged and not counted as taken.
            if (price && *price != 0 && std::fabs(*price - calc.box(r.price)) >= 1e-6) {
                calc.setBox(r.price, *price);
                priceTaken = true;
            }
        }
    }

    // 5. Bottom drains follow the suction lines.
    const auto drain = [&](int slot, const QString &box, int rowIndex) {
        // The row's line count goes both into the drain's box and into the slot's quantity.
        const double lines = calc.box(rows.at(rowIndex).lines);
        calc.setBox(box, lines);
        EquipmentSlot record = calc.equipment().at(slot);
        record.quantity = lines;
        calc.setSlot(slot, record);
    };
    // Main, child and massage drains follow row 2 of their pool; the balance tank drain follows
    // main row 1.
    drain(role::MainDrain, BoxName::ceDipSuz, 1);
    drain(role::ChildDrain, BoxName::cecdipsuz, 4);
    drain(role::MassageDrain, BoxName::cemdipsuz, 6);
    drain(role::BalanceTankDrain, BoxName::ceDTDipSuz, 0);

    // 6. The vertical overflow drains follow row 4.
    if (changedRows[3] || calc.box(rows.at(3).lines) != linesBefore4)
        computeVerticalDrains(calc);

    pipesChanged(calc, changedRows);

    // 7. The changed flag and the report.
    if (diameterChanged || priceTaken || calc.changed()) {
        // A calculation already marked changed also gets its report rebuilt here.
        calc.markChanged(true);
        calc.rebuildReport();
    }
}

void computeVerticalDrains(CalculationState &calc)
{
    // List choice 1 gives 50; any other choice gives 35.
    const double r = calc.list(ListName::cbTAGider) == 1 ? 50 : 35;
    const double d = calc.box(BoxName::ceBoru4);
    // For example, ceBoru4 110, ceHat4 1 and r 35 give 55² / 35² ≈ 2.47, × 1.5 ≈ 3.70, rounded up
    // to 4.
    const double count =
        plainCount(std::ceil(calc.box(BoxName::ceHat4) * ((d / 2) * (d / 2) / (r * r)) * 1.5));
    // Only when setBox returns true are the flag and the report touched.
    if (calc.setBox(BoxName::ceTAMiktar, count)) {
        calc.markChanged(true);
        calc.rebuildReport();
    }
}

bool pipeBoxLeft(CalculationState &calc, const QString &name)
{
    for (const PipeRowBoxes &r : pipeRows()) {
        // Rows are checked in order; the first row owning the name decides.
        if (name == r.share || name == r.velocity || name == r.lines) {
            CalculationState::UpdateGuard guard(calc);
            // Line counts are whole lines.
            if (name == r.lines)
                calc.setBox(name, std::round(calc.box(name)));
            // Rows 1 and 4 carry the same share: both are sized again.
            if (name == BoxName::ceOran1 || name == BoxName::ceOran4) {
                // Both shares take the edited value before either row is sized, so rows 1 and 4
                // size with the same share.
                calc.setBox(BoxName::ceOran1, calc.box(name));
                calc.setBox(BoxName::ceOran4, calc.box(name));
                calc.markChanged(true);
                sizePipes(calc, PipesMain, 1);
                sizePipes(calc, PipesMain, 4);
                return true;
            }
            calc.markChanged(true);
            // For example, a third character 'c' and a last digit 2 size row 2 of the child pool
            // only.
            const QChar third = name.at(2).toLower();
            const PipeScope pool = third == QLatin1Char('c')   ? PipesChild
                                   : third == QLatin1Char('m') ? PipesMassage
                                                               : PipesMain;
            sizePipes(calc, pool, name.back().digitValue());
            return true;
        }
        // Lengths and prices do not touch the diameter, so only the report follows.
        if (name == r.length || name == r.price) {
            calc.markChanged(true);
            calc.rebuildReport();
            return true;
        }
    }
    return false;
}

void pipesChanged(CalculationState &calc, const std::array<bool, 8> &changedRows)
{
    CalculationState::UpdateGuard guard(calc);
    const QList<PipeRowBoxes> &rows = pipeRows();
    const auto diameter = [&](int i) { return int(calc.box(rows.at(i).diameter)); };
    const auto lines = [&](int i) { return calc.box(rows.at(i).lines); };

    // A drain button names the diameter of its suction pipe; a drain chosen
    // for another diameter goes.
    const auto drainButton = [&](int slot, const char *withDiameter, const char *without, int d) {
        // Caption keys are "drain" followed by the slot number.
        const QString key = u"drain"_s + QString::number(slot);
        const QString old = calc.captions().value(key);
        const QString caption =
            d >= 1 ? u(withDiameter) + QString::number(d) + u" mm)"_s : u(without);
        calc.setCaption(key, caption);
        // The drain goes when the row has no diameter, or when it is chosen with a quantity and
        // its caption's diameter changed.
        if (d < 1 ||
            (calc.slotChosen(slot) && calc.equipment().at(slot).quantity > 0 && caption != old))
            calc.clearSlots({slot});
        calc.setSlotButtonEnabled(slot, d > 0);
    };

    const int filterType = calc.list(ListName::cbFiltre);
    const double filters = calc.equipment().at(role::Filter).quantity;
    const bool backwash = calc.list(ListName::cbvf1) == 1;

    if (changedRows[0]) {
        calc.clearSlots({role::BalanceTankValve1, role::BalanceTankValveLast});
        // With skimmers the caption is left alone, but the button still follows the diameter of
        // main row 1.
        if (!calc.params().hasSkimmers())
            drainButton(role::BalanceTankDrain, "DEN.TANKI DİP SÜZGECİ (", "DEN.TANKI DİP SÜZGECİ",
                        diameter(0));
        calc.setSlotButtonEnabled(role::BalanceTankDrain, diameter(0) > 0);
    }
    if (changedRows[1]) {
        calc.clearSlots({role::MainPoolValve1 + 1, role::MainPoolValve1 + 2});
        drainButton(role::MainDrain, "HAVUZ DİP SÜZGECİ (", "HAVUZ DİP SÜZGECİ", diameter(1));
    }
    if (changedRows[2]) {
        calc.clearSlots({role::MainPoolValve1, role::HeaterValve1, role::PumpValveLast});
        // Filter valves go with main row 3 for filter type 2, unless there is more than one filter
        // and cbvf1 is 1.
        if (filterType == 2 && !(filters > 1 && backwash))
            calc.clearSlots({role::FilterValves});
    }
    if (changedRows[4]) {
        calc.clearSlots({role::ChildValve1 + 1, role::ChildValve1 + 2});
        drainButton(role::ChildDrain, "ÇOCUK H.DİP SÜZGECİ (", "ÇOCUK HAVUZU DİP SÜZGECİ",
                    diameter(4));
    }
    if (changedRows[5])
        calc.clearSlots({role::ChildValve1});
    if (changedRows[6]) {
        calc.clearSlots({role::MassageValve1 + 1, role::MassageValve1 + 2});
        drainButton(role::MassageDrain, "MASAJ H.DİP SÜZGECİ (", "MASAJ HAVUZU DİP SÜZGECİ",
                    diameter(6));
    }
    if (changedRows[7])
        calc.clearSlots({role::MassageValve1});

    // Chosen valves on the pipes count their lines.
    const auto count = [&](int slot, double value) {
        // Empty slots keep their quantity.
        if (!calc.slotChosen(slot))
            return;
        calc.setBox(quantityBoxOfSlot(slot), value);
        calc.setSlotQuantity(slot, value);
    };
    // Each valve takes the line count of the row it sits on.
    for (int s : {role::BalanceTankValve1, role::BalanceTankValveLast})
        count(s, lines(0));
    for (int s : {role::MainPoolValve1 + 1, role::MainPoolValve1 + 2})
        count(s, lines(1));
    for (int s : {role::MainPoolValve1, role::PumpValveLast})
        count(s, lines(2));
    count(role::ChildValve1, lines(5));
    for (int s : {role::ChildValve1 + 1, role::ChildValve1 + 2})
        count(s, lines(4));
    count(role::MassageValve1, lines(7));
    for (int s : {role::MassageValve1 + 1, role::MassageValve1 + 2})
        count(s, lines(6));
    // Ball or butterfly valves of several filters on a shared backwash:
    // five per discharge line, as when they are chosen.
    if (filterType == 2 && filters > 1 && !backwash)
        count(role::FilterValves, lines(2) * 5);

    // The valve rules on the pipes; a valve that may not stay goes.
    // (An empty slot has nothing to clear.)
    for (int s : {role::MainPoolValve1, role::MainPoolValve1 + 1, role::MainPoolValve1 + 2,
                  role::BalanceTankValve1, role::BalanceTankValveLast, role::ChildValve1,
                  role::ChildValve1 + 1, role::ChildValve1 + 2, role::MassageValve1,
                  role::MassageValve1 + 1, role::MassageValve1 + 2, role::PumpValveLast,
                  role::HeaterValve1})
        calc.applyValveRule(s, calc.valveRuleHolds(s), calc.slotChosen(s));
    // The filter valve rule is applied only for filter type 2 with a filter chosen.
    if (filterType == 2 && calc.slotChosen(role::Filter))
        calc.applyValveRule(role::FilterValves, calc.valveRuleHolds(role::FilterValves),
                            calc.slotChosen(role::FilterValves));
}

} // namespace pool
