/*
 * Handles the disinfection tab: a system for each option, the dosing pumps of the option shown,
 * and the flocculation pump. Each choose function holds an UpdateGuard on the state and runs
 * selectGeneral with a group condition. When the slot changes, it writes the resulting quantity
 * into both the screen box and the slot, then rebuilds the report. Quantities come from
 * capacityCount, which compares a minimum capacity (from the total volume or the filter flow) with
 * the selection's largest dosing pump capacity. updateDosingRows reads the chosen system's
 * three-character pattern to decide which pump rows of the shown option are visible.
 */
#include "poolcalc/disinfectionselection.h"

#include "foundation/numfmt.h"
#include "foundation/text.h"
#include "poolcalc/calculationstate.h"
#include "poolcalc/selection.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace pool
{

namespace
{

const QString &dosingBox(int pump)
{
    static const QString boxes[role::kDosingPumps] = {BoxName::ceDP1, BoxName::ceDP2,
                                                      BoxName::ceDP3};
    // Out-of-range pump indices are clamped, so -1 gives the first box and 5 the last instead of
    // reading past the array.
    return boxes[std::clamp(pump, 0, role::kDosingPumps - 1)];
}

int currentOption(const CalculationState &state)
{
    // Clamped into 0..kGroupSize-1 so the result can safely index disinfectionChoice and the
    // option's slot range.
    return std::clamp(state.tabs().value(TabName::dezenfeksiyon).current, 0, role::kGroupSize - 1);
}

// One unit, or as many as cover `need` when no single unit may be expected to
// (the need is above the largest dosing pump there is). A product without a
// capacity is counted once.
double capacityCount(double need, double maximum, double capacity)
{
    // The negated comparisons also return 1 when a value is NaN. Example: need 25, maximum 10,
    // capacity 10 gives ceil(2.5) = 3 units. The 1e-9 keeps a quotient that is an integer plus
    // rounding noise, such as 2.0000000001, from adding a unit.
    if (!(need > maximum) || !(capacity > 0))
        return 1;
    return std::max(1.0, std::ceil(need / capacity - 1e-9));
}

} // namespace

double minimumDosingCapacity(const CalculationState &state)
{
    // Worked: a total volume of 500 gives 4.0 l/h.
    return 0.008 * state.params().totalVolume;
}

double minimumFlocculationCapacity(const CalculationState &state)
{
    // Reads the filter flow box ceDEBI: a flow of 100 gives 0.2 l/h.
    return 0.002 * state.box(BoxName::ceDEBI);
}

QString dosingPattern(const CalculationState &state, int option)
{
    // The option is not range-checked here; updateDosingRows passes the clamped currentOption.
    const EquipmentSlot &system = state.equipment().at(role::Disinfection1 + option);
    if (!system.isChosen())
        return u"000"_s;
    const std::optional<CatalogueProduct> p = findProduct(system.productCode);
    // Only catalogue type 1 carries a pattern, read from its first parameter. For example, 101
    // becomes "101" and 11 becomes "011", so the result has at least three characters for
    // updateDosingRows to index.
    if (!p || p->tur != 1)
        return u"000"_s;
    return QString::number(std::lround(p->param1)).rightJustified(3, u'0');
}

bool chooseDisinfectionSystem(CalculationState &state, int option)
{
    // Options outside the five tabs are rejected before any state is touched.
    if (option < 0 || option >= role::kGroupSize)
        return false;
    CalculationState::UpdateGuard guard(state);
    // The kind list's index both forms the group key ("DEZSIS" plus the index) and is stored as
    // the option's disinfection choice.
    const int kind = state.list(ListName::cbDS);
    const int slot = role::Disinfection1 + option;
    GeneralSelection sel;
    sel.slot = slot;
    sel.title = u"Dezenfeksiyon sistemi : "_s + state.listText(ListName::cbDS);
    sel.roleFilter = DosingFilter;
    sel.condition = buildGroupCondition(state.selection(), u"DEZSIS"_s + QString::number(kind));
    const bool changed = selectGeneral(state, sel);
    if (changed) {
        // An emptied slot records -1, which updateDosingRows skips when restoring the kind list.
        state.setDisinfectionChoice(option, state.slotChosen(slot) ? kind : -1);
        double quantity = 0;
        if (state.slotChosen(slot)) {
            quantity = 1;
            const std::optional<CatalogueProduct> p =
                findProduct(state.equipment().at(slot).productCode);
            // Type 2 systems are counted by capacity from their first parameter; any other chosen
            // system counts as one unit.
            if (p && p->tur == 2)
                quantity = capacityCount(minimumDosingCapacity(state),
                                         state.selection().maxDosingPumpCapacity(), p->param1);
        }
        state.setBox(quantityBoxOfSlot(slot), quantity);
        state.setSlotQuantity(slot, quantity);
        QList<int> pumps;
        for (int pump = 0; pump < role::kDosingPumps; ++pump)
            pumps << role::dosingPump(pump, option);
        // A new system may need different pumps, so the option's three pump slots are emptied;
        // option 1, for example, clears slots 28, 33 and 38.
        state.clearSlots(pumps);
    }
    // This runs whether or not the choice changed. A filled option other than the last passes
    // option + 2, so option 0 passes 2.
    if (!state.slotCaptions()[size_t(slot)].isEmpty() && option < role::kGroupSize - 1) {
        state.showTabsUpTo(TabName::dezenfeksiyon, option + 2);
    }
    // The rows are refreshed after every selection, with the kind list restored to the shown
    // option's stored kind.
    updateDosingRows(state, true);
    if (changed)
        state.rebuildReport();
    return changed;
}

bool chooseDosingPump(CalculationState &state, int pump)
{
    // A pump whose row the system's pattern hides cannot be chosen.
    if (pump < 0 || pump >= role::kDosingPumps || !state.isVisible(dosingBox(pump)))
        return false;
    CalculationState::UpdateGuard guard(state);
    // The slot comes from the option tab shown, not from a parameter, so the pump belongs to the
    // option on screen.
    const int slot = role::dosingPump(pump, currentOption(state));
    GeneralSelection sel;
    sel.slot = slot;
    sel.title = u"Dozaj Pompası Seç"_s;
    sel.roleFilter = DosingFilter;
    sel.condition = buildGroupCondition(state.selection(), u"DEZSIS7"_s);
    if (!selectGeneral(state, sel))
        return false;
    double quantity = 0;
    // The capacity is the slot's stored parameter rather than a catalogue lookup; an emptied slot
    // gets quantity 0.
    if (state.slotChosen(slot))
        quantity =
            capacityCount(minimumDosingCapacity(state), state.selection().maxDosingPumpCapacity(),
                          state.equipment().at(slot).parameter);
    state.setBox(dosingBox(pump), quantity);
    state.setSlotQuantity(slot, quantity);
    state.rebuildReport();
    return true;
}

bool chooseFlocculationPump(CalculationState &state)
{
    CalculationState::UpdateGuard guard(state);
    const int slot = role::FlocculationPump;
    GeneralSelection sel;
    sel.slot = slot;
    sel.title = u"Flokulasyon Pompası"_s;
    sel.roleFilter = FlocculationFilter;
    // This uses the same DEZSIS7 key as the dosing pumps but FlocculationFilter. It sizes against
    // the flocculation minimum while still comparing with the largest dosing pump capacity.
    sel.condition = buildGroupCondition(state.selection(), u"DEZSIS7"_s);
    if (!selectGeneral(state, sel))
        return false;
    double quantity = 0;
    if (state.slotChosen(slot))
        quantity = capacityCount(minimumFlocculationCapacity(state),
                                 state.selection().maxDosingPumpCapacity(),
                                 state.equipment().at(slot).parameter);
    state.setBox(BoxName::ceFlok, quantity);
    state.setSlotQuantity(slot, quantity);
    state.rebuildReport();
    return true;
}

void updateDosingRows(CalculationState &state, bool restoreKind)
{
    const int option = currentOption(state);
    const QString pattern = dosingPattern(state, option);
    const int kind = state.disinfectionChoice()[size_t(option)];
    // The stored kind is applied only when it is a valid list index, so -1 from an emptied option
    // is skipped.
    if (restoreKind && kind >= 0 && kind < state.listItemCount(ListName::cbDS))
        state.setList(ListName::cbDS, kind);
    bool anyShown = false;
    for (int pump = 0; pump < role::kDosingPumps; ++pump) {
        const int slot = role::dosingPump(pump, option);
        // Character `pump` of the pattern decides the row; "000" hides all three rows.
        const bool shown = pattern.at(pump) == u'1';
        anyShown = anyShown || shown;
        state.setControlVisible(dosingBox(pump), shown);
        const EquipmentSlot &record = state.equipment().at(slot);
        // A hidden row shows 0 in its box, but the slot's stored quantity is left as it is.
        state.setBox(dosingBox(pump), shown ? record.quantity : 0);
        state.setSlotCaption(slot, shown && record.isChosen()
                                       ? captionStylePrefix() + normaliseUnits(record.description)
                                       : QString());
    }
    state.setCaption(ControlName::lbDPKap,
                     u"Dozaj Pompaları İçin En Az Kapasite "_s +
                         num::formatFloat(u"0.0"_s, minimumDosingCapacity(state)) + u" lt/saat"_s);
    // The caption also shows when the kind list is at index 7, whose group key DEZSIS7 is the one
    // the pump choosers use.
    state.setControlVisible(ControlName::lbDPKap, anyShown || state.list(ListName::cbDS) == 7);
}

} // namespace pool
