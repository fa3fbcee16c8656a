#include "poolcalc/pumps.h"
#include "foundation/text.h"

#include "foundation/numfmt.h"
#include "platform/dialogs.h"
#include "poolcalc/calculationstate.h"
#include "poolcalc/selection.h"

namespace pool
{

namespace
{

// The pump valves: discharge valve, suction valve, discharge check valve,
// discharge collector outlet valve.
constexpr int kFirstPumpValve = 77;
constexpr int kLastPumpValve = 80;

} // namespace

QString pumpSelectionKey(double totalFlow)
{
    return totalFlow >= kLargePumpFlow ? u("POMPABUYUK") : u("POMPA");
}

bool choosePump(CalculationState &state)
{
    if (!(state.box(u("ceSS")) > 0)) {
        dialogs().showInfo(u("Sirkülasyon süresi sıfırdan büyük olmalı."));
        return false;
    }
    const double flow = state.box(u("ceilkdebi"));
    if (!(flow > 0)) {
        dialogs().showInfo(u("Debi sıfırdan büyük olmalı."));
        return false;
    }
    CalculationState::UpdateGuard guard(state);
    const GroupCondition condition = buildGroupCondition(state.selection, pumpSelectionKey(flow));
    PumpRequirement need;
    need.head = state.box(u("cePB"));
    need.flow = flow;
    const std::optional<ChosenProduct> chosen =
        selectPump(condition, need, usesExportPrices(state), state.equipment.at(0).productCode);
    if (!chosen)
        return false;
    return applyChosenPump(state, *chosen);
}

bool applyChosenPump(CalculationState &state, const ChosenProduct &chosen)
{
    CalculationState::UpdateGuard guard(state);
    EquipmentSlot &pump = state.equipment[0];
    const QString previous = pump.productCode;
    pump.productCode = chosen.code.left(20);
    pump.groupCode = chosen.groupCode.left(10);
    pump.parameter = chosen.technicalValue;
    pump.quantity = chosen.count;
    if (pump.productCode == previous)
        return false;

    // The pump valves are sized from the pump: their captions and boxes start
    // over; the valve slots keep their products until a rule or a new valve
    // choice changes them.
    for (int v = kFirstPumpValve; v <= kLastPumpValve; ++v) {
        state.slotCaptions[size_t(v)].clear();
        state.setBox(quantityBoxOfSlot(v), 0);
    }
    state.markChanged(true);

    CaptionStyle style;
    style.unitText = u("Adet");
    style.countPrefix = true;
    style.suffix = true;
    style.suffixText = num::formatFloat(u("#.##"), chosen.technicalValue);
    style.suffixUnit = u("m³/h");
    style.takeParam1 = false; // the technical value is the flow per pump
    fillSlotFromProduct(state, 0, style);

    updatePumpDependents(state);
    const EquipmentSlot &now = state.equipment.at(0);
    state.applyPumpedFlow(now.isChosen() ? now.quantity * now.parameter : 0);
    state.rebuildReport();
    return true;
}

void updatePumpDependents(CalculationState &state)
{
    if (!state.slotChosen(0)) {
        state.clearSlots({0});
        return;
    }
    CalculationState::UpdateGuard guard(state);
    for (int section : {3, 10, 18})
        state.showSection(section);
    state.applyValveRule(77, true, true);
    state.applyValveRule(78, true, true);
    state.applyValveRule(79, state.valveRuleHolds(79), true);
    state.applyValveRule(80, state.valveRuleHolds(80), true);
}

void updateSparePumps(CalculationState &state)
{
    const bool spares = state.list(u("cbYedekPompa")) == 0; // "Var"
    state.controlVisible.insert(u("ceYedekPompa"), spares);
    if (state.loading)
        return;
    CalculationState::UpdateGuard guard(state);
    if (spares) {
        if (state.box(u("ceYedekPompa")) <= 0)
            state.setBox(u("ceYedekPompa"), 1);
    } else {
        state.setBox(u("ceYedekPompa"), 0);
    }
    if (!state.slotChosen(0))
        return;
    // One discharge valve, suction valve and check valve per pump, spares
    // included; a chosen valve is priced for as many as its box shows.
    const int total = state.totalPumps();
    for (int v = kFirstPumpValve; v <= 79; ++v) {
        state.setBox(quantityBoxOfSlot(v), total);
        if (state.slotChosen(v) && state.setSlotQuantity(v, total))
            state.rebuildReport();
    }
    state.applyValveRule(79, state.valveRuleHolds(79), true);
    state.applyValveRule(80, state.valveRuleHolds(80), true);
}

} // namespace pool
