#include "poolcalc/heaterselection.h"

#include "foundation/numfmt.h"
#include "poolcalc/calculationstate.h"
#include "poolcalc/selection.h"

using namespace Qt::StringLiterals;

namespace pool
{

QString heaterSelectionKey(int heaterKind)
{
    return u"ISITICI"_s + QString::number(heaterKind);
}

bool chooseHeater(CalculationState &state)
{
    const double capacity = state.box(BoxName::ceIsiticiKapasite);
    if (!state.controlEnabled().value(ControlName::btnISITICISEC, true) || isZero(capacity))
        return false;
    CalculationState::UpdateGuard guard(state);
    const int kind = state.list(ListName::cbIsitici);
    const GroupCondition condition =
        buildGroupCondition(state.selection(), heaterSelectionKey(kind));
    HeaterRequirement need;
    need.capacity = capacity;
    need.kind = kind;
    const std::optional<ChosenProduct> chosen = selectHeater(
        condition, need, usesExportPrices(state), state.equipment().at(role::Heater).productCode);
    if (!chosen)
        return false;
    return applyChosenHeater(state, *chosen);
}

bool applyChosenHeater(CalculationState &state, const ChosenProduct &chosen)
{
    CalculationState::UpdateGuard guard(state);
    if (!state.setSlotProduct(role::Heater, chosen.code, chosen.groupCode, chosen.technicalValue,
                              chosen.count))
        return false;

    // The heater valves are sized from the heater: they start over, and a
    // valve chosen for the old heater goes with its caption and count (the
    // offer never charges for a valve the window no longer shows).
    state.clearSlots({role::HeaterValve1, role::HeaterValveLast});
    state.markChanged(true);

    CaptionStyle style;
    style.unitText = u"Adet"_s;
    style.countPrefix = true;
    style.suffix = true;
    style.suffixText = num::formatFloat(u"#.##"_s, chosen.technicalValue);
    style.suffixUnit = u"kcal/h"_s;
    style.takeParam1 = false; // the technical value is the capacity per heater
    fillSlotFromProduct(state, role::Heater, style);

    state.heaterChosen();
    state.rebuildReport();
    return true;
}

} // namespace pool
