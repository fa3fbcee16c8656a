/*
 * Drives the filter section: the filter choice, the state that depends on it, the sizing and
 * choice of filter valves, and the filter media. chooseFilter builds a requirement from the area
 * and flow boxes and passes the selector's result to applyChosenFilter. That function writes slot
 * 1, resets the filter valve caption and box, and calls updateFilterDependents. The valve type
 * list cbFiltre decides whether the valve row is hidden, offers one multiport valve, or offers
 * ball or butterfly valves. sizeFilterValves works out the diameter and count that
 * chooseFilterValves then selects by.
 */
#include "poolcalc/filters.h"
#include "foundation/text.h"

#include "foundation/store/store.h"
#include "platform/dialogs.h"
#include "poolcalc/calculationstate.h"
#include "poolcalc/selection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace pool
{

namespace
{

int valveType(const CalculationState &state)
{
    return state.list(ListName::cbFiltre);
}

// Whether the catalogue says the product is gone. A catalogue that cannot be
// read says nothing: the calculation keeps what it holds.
bool missingFromCatalogue(const QString &code)
{
    StoreTable *products = catalogueStore().TBURUNHESAP;
    // If the product table cannot be opened, the product counts as present, so an unreadable
    // catalogue does not empty the filter slot.
    if (!products->isOpen() && !products->open())
        return false;
    return !findProduct(code).has_value();
}

QString valveButtonCaption(int type)
{
    // Every type other than the separate multiport valve, including the fitted one, gets the
    // "Filtre Vanaları" caption.
    return type == MultiportValveSeparate ? u"Çokyollu Vana"_s : u"Filtre Vanaları"_s;
}

} // namespace

QString filterSelectionKey(const PoolParameters &params)
{
    // Example: calcMethod 0 and filterMediaLayers 1 give "FILTRE01".
    return u"FILTRE"_s + QString::number(params.calcMethod) +
           QString::number(params.filterMediaLayers);
}

bool chooseFilter(CalculationState &state)
{
    CalculationState::UpdateGuard guard(state);
    const GroupCondition condition =
        buildGroupCondition(state.selection(), filterSelectionKey(state.params()));
    FilterRequirement need;
    need.area = state.box(BoxName::ceFA);
    need.flow = state.box(BoxName::ceDEBI);
    need.valveType = valveType(state);
    const std::optional<ChosenProduct> chosen = selectFilter(
        condition, need, usesExportPrices(state), state.equipment().at(role::Filter).productCode);
    // When no product comes back, nothing is written and no change is reported.
    if (!chosen)
        return false;
    return applyChosenFilter(state, *chosen);
}

bool applyChosenFilter(CalculationState &state, const ChosenProduct &chosen)
{
    CalculationState::UpdateGuard guard(state);
    // When setSlotProduct reports no change, nothing below runs, so the valves, caption, balance
    // tank and report stay as they were.
    if (!state.setSlotProduct(role::Filter, chosen.code, chosen.groupCode, chosen.technicalValue,
                              chosen.count))
        return false;

    // The filter valves are sized from the filters: their caption and box
    // start over, the slot keeps its product until a rule or a new choice.
    state.setSlotCaption(role::FilterValves, QString());
    state.setBox(BoxName::cevf1, 0);
    state.markChanged(true);

    CaptionStyle style;
    style.unitText = u"Adet"_s;
    style.countPrefix = true;
    style.takeParam1 = false; // the technical value is the chosen diameter
    fillSlotFromProduct(state, role::Filter, style);

    if (state.params().isTse())
        state.computeBalanceTank(); // the filter vessels count in the tank
    updateFilterDependents(state);
    // The speed uses the vessel diameter from the parameter and the filter count from the
    // quantity. For example, 100 m³/h through two 1000 mm filters gives about 63.7 m/h.
    if (state.slotChosen(role::Filter)) {
        const EquipmentSlot &now = state.equipment().at(role::Filter);
        state.setBox(BoxName::cefhnew, realizedFiltrationSpeed(state.box(BoxName::ceDEBI),
                                                               now.parameter, now.quantity));
    }
    state.rebuildReport();
    return true;
}

void updateFilterDependents(CalculationState &state)
{
    const EquipmentSlot &filter = state.equipment().at(role::Filter);
    // This returns before the guard is taken, leaving the valve row untouched; clearSlots handles
    // emptying the filter.
    if (!filter.isChosen() || missingFromCatalogue(filter.productCode)) {
        state.clearSlots({role::Filter});
        return;
    }
    CalculationState::UpdateGuard guard(state);
    const double filters = filter.quantity;
    switch (valveType(state)) {
    case MultiportValveFitted:
        // The multiport valve comes with the filter.
        state.setControlVisible(ControlName::filterValveRow, false);
        state.setSlotCaption(role::FilterValves, QString());
        state.setBox(BoxName::cevf1, 0);
        state.clearSlots({role::FilterValves});
        break;
    case MultiportValveSeparate:
        state.setControlVisible(ControlName::filterValveRow, true);
        state.setCaption(ControlName::btnVF1, valveButtonCaption(MultiportValveSeparate));
        state.setControlVisible(ListName::cbvf1, false);
        state.setBox(BoxName::cevf1, 0);
        // The separate multiport valve needs no pipe: its button is always
        // usable, also after ball valves had disabled it.
        state.applyValveRule(role::FilterValves, true, true);
        break;
    default:
        // The backwash list is shown only for more than one filter, and the button state comes
        // from the valve rule.
        state.setControlVisible(ListName::cbvf1, filters > 1);
        state.setCaption(ControlName::btnVF1, valveButtonCaption(BallOrButterflyValves));
        state.setControlVisible(ControlName::filterValveRow, true);
        state.setBox(BoxName::cevf1, 0);
        state.applyValveRule(role::FilterValves, state.valveRuleHolds(role::FilterValves), true);
        break;
    }
    // All three media sections are shown whatever the valve type.
    for (int section : {wizard::Quartz, wizard::Zeolite, wizard::Anthracite})
        state.showSection(section);
}

double realizedFiltrationSpeed(double flow, double diameter, double count)
{
    // Millimetres become a radius in metres, so 1000 mm gives 0.5 m. safeDiv handles the zero
    // surface that a zero diameter or count produces.
    const double radius = diameter / 2000;
    return safeDiv(flow, std::numbers::pi * radius * radius * count);
}

void backwashChanged(CalculationState &state)
{
    // Skipped while a file is loading, so the filter valves read from the file are not cleared
    // when the tick box is set.
    if (state.loading())
        return;
    CalculationState::UpdateGuard guard(state);
    state.clearSlots({role::FilterValves});
    // Only ball or butterfly valves get their rule re-applied; the multiport types keep their
    // button state.
    if (valveType(state) == BallOrButterflyValves)
        state.applyValveRule(role::FilterValves, state.valveRuleHolds(role::FilterValves), true);
    state.rebuildReport();
}

double backwashValveDiameter(double flow, double filters)
{
    static const double standard[] = {50,  63,  75,  90,  110, 125, 140, 160,
                                      200, 225, 250, 280, 315, 355, 400};
    // Zero filters returns 0 instead of dividing by zero; a negative ratio is clamped to 0 before
    // the square root.
    if (isZero(filters))
        return 0;
    // Example: flow 100 and two filters give 100/2/2.5 = 20 and √20 ≈ 4.47, so the need is about
    // 84.1 and 90 is returned. A need above 400 falls through to 0.
    const double need = 18.8 * std::sqrt(std::max(0.0, flow / filters / 2.5));
    for (double d : standard) {
        if (d >= need)
            return d;
    }
    return 0;
}

FilterValveSizing sizeFilterValves(const CalculationState &state)
{
    FilterValveSizing s;
    const EquipmentSlot &filter = state.equipment().at(role::Filter);
    const std::optional<CatalogueProduct> product =
        filter.isChosen() ? findProduct(filter.productCode) : std::nullopt;
    // A product missing from the catalogue stops the sizing with the same message as an empty
    // slot.
    if (!product) {
        s.message = u"Filtre seçmeden bu işlemi yapamazsınız."_s;
        return s;
    }
    const double n = filter.quantity;
    // The negated test also stops a NaN quantity.
    if (!(n > 0)) {
        s.message = u"Filtre sayısı girilmeden bu işlemi yapamazsınız."_s;
        return s;
    }
    const int type = valveType(state);
    if (type == MultiportValveSeparate) {
        // The valves follow the product's inlet connection: an inlet count of 1 and three filters
        // gives three valves of the inlet size.
        const Connection inlet = inletConnection(product->params);
        s.key = u"CYVANA"_s;
        s.diameter = inlet.size;
        s.quantity = std::round(inlet.count * n);
    } else if (type == BallOrButterflyValves) {
        s.key = u"VF1"_s;
        // Filter counts are compared after rounding, so 1.4 filters take the single-filter branch
        // with five valves. Index 1 of cbvf1 selects separate backwash.
        if (std::lround(n) != 1 && state.list(ListName::cbvf1) == 1) {
            // Every filter backwashed on its own: five valves per filter.
            s.diameter = backwashValveDiameter(state.box(BoxName::ceDEBI), n);
            s.quantity = std::round(n * 5);
        } else if (std::lround(n) != 1) {
            // Without separate backwash, the size comes from the ceBoru3 pipe box and the count
            // from ceHat3: for example, a ceHat3 of 2 gives 10 valves.
            s.diameter = state.box(BoxName::ceBoru3);
            s.quantity = state.box(BoxName::ceHat3) * 5;
        } else {
            s.diameter = state.box(BoxName::ceBoru3);
            s.quantity = 5;
        }
    }
    // A fitted multiport valve has no filter valves to size.
    return s;
}

bool chooseFilterValves(CalculationState &state)
{
    const FilterValveSizing size = sizeFilterValves(state);
    if (!size.message.isEmpty()) {
        dialogs().showInfo(size.message);
        return false;
    }
    // An empty key means the fitted multiport valve, which has no valves to choose.
    if (size.key.isEmpty())
        return false;
    CalculationState::UpdateGuard guard(state);
    GeneralSelection selection;
    selection.slot = role::FilterValves;
    selection.title = valveButtonCaption(valveType(state));
    selection.roleFilter = ValveFilter;
    selection.valveDiameter = size.diameter;
    selection.condition = buildGroupCondition(state.selection(), size.key);
    if (!selectGeneral(state, selection))
        return false;
    // The computed count is written only after a successful selection, into both the box and the
    // slot.
    state.setBox(BoxName::cevf1, size.quantity);
    state.setSlotQuantity(role::FilterValves, size.quantity);
    state.rebuildReport();
    return true;
}

bool chooseFilterMedium(CalculationState &state, FilterMedium medium)
{
    GeneralSelection selection;
    int quartzTab = 0;
    switch (medium) {
    case QuartzSand:
        // The quartz tab index is clamped to 0..2, so the slot is always one of 11..13.
        quartzTab = std::clamp(state.tabs().value(TabName::kuvars).current, 0, 2);
        selection.slot = role::Quartz1 + quartzTab;
        selection.title = u"Kuvars Kumu seçiniz"_s;
        selection.condition = buildGroupCondition(state.selection(), u"KUVARS"_s);
        break;
    case Anthracite:
        selection.slot = role::Anthracite;
        selection.title = u"Antrasit seçiniz"_s;
        selection.condition = buildGroupCondition(state.selection(), u"ANTRASIT"_s);
        break;
    case Zeolite:
        selection.slot = role::Zeolite;
        selection.title = u"Zeolit seçiniz"_s;
        selection.condition = buildGroupCondition(state.selection(), u"ZEOLIT"_s);
        break;
    }
    selection.quantityBox = quantityBoxOfSlot(selection.slot);
    selection.refresh = true;
    CalculationState::UpdateGuard guard(state);
    const bool changed = selectGeneral(state, selection);
    // The next tab is revealed when the slot is filled, not only when it changed, so confirming a
    // filled tab still shows the next; tab 0 passes 2.
    if (medium == QuartzSand && quartzTab < 2 && state.slotChosen(selection.slot)) {
        state.showTabsUpTo(TabName::kuvars, quartzTab + 2);
    }
    return changed;
}

} // namespace pool
