/*
 * Chooses the circulation pump and keeps what depends on it in step. choosePump checks the
 * circulation time and flow, builds the group condition and system curve, and hands the selector's
 * pick to applyChosenPump. applyChosenPump writes the pump slot, clears the pump valves and writes
 * the caption. It then calls updatePumpDependents, feeds the pumped flow back to the state and
 * rebuilds the report. updateSparePumps keeps the spare count box and the valve quantities matched
 * to the total number of pumps.
 */
#include "poolcalc/pumps.h"
#include "foundation/text.h"

#include "foundation/numfmt.h"
#include "platform/dialogs.h"
#include "poolcalc/calculationstate.h"
#include "poolcalc/headloss.h"
#include "poolcalc/selection.h"

using namespace Qt::StringLiterals;

namespace pool
{

QString pumpSelectionKey(double totalFlow)
{
    return totalFlow >= kLargePumpFlow ? u"POMPABUYUK"_s : u"POMPA"_s;
}

bool choosePump(CalculationState &state)
{
    // The negated comparison also rejects a NaN circulation time, not only zero or negative ones.
    if (!(state.box(BoxName::ceSS) > 0)) {
        dialogs().showInfo(u"Sirkülasyon süresi sıfırdan büyük olmalı."_s);
        return false;
    }
    const double flow = state.box(BoxName::ceilkdebi);
    if (!(flow > 0)) {
        dialogs().showInfo(u"Debi sıfırdan büyük olmalı."_s);
        return false;
    }
    CalculationState::UpdateGuard guard(state);
    const GroupCondition condition = buildGroupCondition(state.selection(), pumpSelectionKey(flow));
    PumpRequirement need;
    need.head = state.box(BoxName::cePB);
    need.flow = flow;
    // Far enough to the right for the candidates that need several pumps.
    need.systemCurve = systemCurve(headLossModel(state), 4 * flow, 80);
    // The current pump code is passed on so the selector opens with that pump's row current when
    // it is still listed.
    const std::optional<ChosenProduct> chosen = selectPump(
        condition, need, usesExportPrices(state), state.equipment().at(role::Pump).productCode);
    if (!chosen)
        return false;
    return applyChosenPump(state, *chosen);
}

bool applyChosenPump(CalculationState &state, const ChosenProduct &chosen)
{
    CalculationState::UpdateGuard guard(state);
    // When setSlotProduct returns false, the valves, caption, pumped flow and report are all left
    // as they were.
    if (!state.setSlotProduct(role::Pump, chosen.code, chosen.groupCode, chosen.technicalValue,
                              chosen.count))
        return false;

    // The pump valves are sized from the pump: they start over, and a valve
    // chosen for the old pump goes with its caption and count.
    QList<int> valves;
    // The loop includes PumpValveLast, so every pump valve slot is cleared.
    for (int v = role::PumpValve1; v <= role::PumpValveLast; ++v)
        valves << v;
    state.clearSlots(valves);
    state.markChanged(true);

    CaptionStyle style;
    style.unitText = u"Adet"_s;
    style.countPrefix = true;
    style.suffix = true;
    style.suffixText = num::formatFloat(u"#.##"_s, chosen.technicalValue);
    style.suffixUnit = u"m³/h"_s;
    // Keeping takeParam1 off leaves the slot's parameter at the flow per pump from the duty point
    // rather than the catalogue's param1.
    style.takeParam1 = false; // the technical value is the flow per pump
    fillSlotFromProduct(state, role::Pump, style);

    updatePumpDependents(state);
    const EquipmentSlot &now = state.equipment().at(role::Pump);
    // The pumped flow is the number of pumps times the flow per pump. For example, 2 pumps at 35
    // m³/h give 70. An unchosen slot gives 0.
    state.applyPumpedFlow(now.isChosen() ? now.quantity * now.parameter : 0);
    state.rebuildReport();
    return true;
}

void updatePumpDependents(CalculationState &state)
{
    if (!state.slotChosen(role::Pump)) {
        state.clearSlots({role::Pump});
        return;
    }
    CalculationState::UpdateGuard guard(state);
    for (int section : {wizard::Filter, wizard::Pipes, wizard::Flocculation})
        state.showSection(section);
    // The first two pump valves always get their rule applied with true. The last two depend on
    // valveRuleHolds.
    state.applyValveRule(role::PumpValve1, true, true);
    state.applyValveRule(role::PumpValve1 + 1, true, true);
    state.applyValveRule(role::PumpValve1 + 2, state.valveRuleHolds(role::PumpValve1 + 2), true);
    state.applyValveRule(role::PumpValveLast, state.valveRuleHolds(role::PumpValveLast), true);
}

void updateSparePumps(CalculationState &state)
{
    // Index 0 of the spare pump list is "Var", anything else counts as none.
    const bool spares = state.list(ListName::cbYedekPompa) == 0; // "Var"
    state.setControlVisible(BoxName::ceYedekPompa, spares);
    // While a file is loading, only the visibility of the count box changes. The stored count and
    // valve quantities stay as loaded.
    if (state.loading())
        return;
    CalculationState::UpdateGuard guard(state);
    if (spares) {
        if (state.box(BoxName::ceYedekPompa) <= 0)
            state.setBox(BoxName::ceYedekPompa, 1);
    } else {
        state.setBox(BoxName::ceYedekPompa, 0);
    }
    if (!state.slotChosen(role::Pump))
        return;
    // One discharge valve, suction valve and check valve per pump, spares
    // included; a chosen valve is priced for as many as its box shows.
    const int total = state.totalPumps();
    // The strict < leaves PumpValveLast's quantity untouched. Only its rule is reapplied below.
    for (int v = role::PumpValve1; v < role::PumpValveLast; ++v) {
        state.setBox(quantityBoxOfSlot(v), total);
        // The report is rebuilt only for a chosen valve whose setSlotQuantity call returns true.
        if (state.slotChosen(v) && state.setSlotQuantity(v, total))
            state.rebuildReport();
    }
    // The rules of the last two valves are reapplied after the quantities, so they see the new
    // pump total.
    state.applyValveRule(role::PumpValve1 + 2, state.valveRuleHolds(role::PumpValve1 + 2), true);
    state.applyValveRule(role::PumpValveLast, state.valveRuleHolds(role::PumpValveLast), true);
}

} // namespace pool
