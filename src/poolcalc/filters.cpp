#include "poolcalc/filters.h"
#include "foundation/text.h"

#include "foundation/store/store.h"
#include "platform/dialogs.h"
#include "poolcalc/calculationstate.h"
#include "poolcalc/selection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pool
{

namespace
{

constexpr int kFilterSlot = 1;
constexpr int kFilterValveSlot = 84;

int valveType(const CalculationState &state)
{
    return state.list(u("cbFiltre"));
}

// Whether the catalogue says the product is gone. A catalogue that cannot be
// read says nothing: the calculation keeps what it holds.
bool missingFromCatalogue(const QString &code)
{
    StoreTable *products = catalogueStore().TBURUNHESAP;
    if (!products->isOpen() && !products->open())
        return false;
    return !findProduct(code).has_value();
}

QString valveButtonCaption(int type)
{
    return type == MultiportValveSeparate ? u("Çokyollu Vana") : u("Filtre Vanaları");
}

} // namespace

QString filterSelectionKey(const PoolParameters &params)
{
    return u("FILTRE") + QString::number(params.calcMethod) +
           QString::number(params.filterMediaLayers);
}

bool chooseFilter(CalculationState &state)
{
    CalculationState::UpdateGuard guard(state);
    const GroupCondition condition =
        buildGroupCondition(state.selection, filterSelectionKey(state.params));
    FilterRequirement need;
    need.area = state.box(u("ceFA"));
    need.flow = state.box(u("ceDEBI"));
    need.valveType = valveType(state);
    const std::optional<ChosenProduct> chosen = selectFilter(
        condition, need, usesExportPrices(state), state.equipment.at(kFilterSlot).productCode);
    if (!chosen)
        return false;
    return applyChosenFilter(state, *chosen);
}

bool applyChosenFilter(CalculationState &state, const ChosenProduct &chosen)
{
    CalculationState::UpdateGuard guard(state);
    EquipmentSlot &filter = state.equipment[kFilterSlot];
    const QString previous = filter.productCode;
    filter.productCode = chosen.code.left(20);
    filter.groupCode = chosen.groupCode.left(10);
    filter.parameter = chosen.technicalValue;
    filter.quantity = chosen.count;
    if (filter.productCode == previous)
        return false;

    // The filter valves are sized from the filters: their caption and box
    // start over, the slot keeps its product until a rule or a new choice.
    state.slotCaptions[kFilterValveSlot].clear();
    state.setBox(u("cevf1"), 0);
    state.markChanged(true);

    CaptionStyle style;
    style.unitText = u("Adet");
    style.countPrefix = true;
    style.takeParam1 = false; // the technical value is the chosen diameter
    fillSlotFromProduct(state, kFilterSlot, style);

    if (state.params.isTse())
        state.computeBalanceTank(); // the filter vessels count in the tank
    updateFilterDependents(state);
    if (state.slotChosen(kFilterSlot)) {
        const EquipmentSlot &now = state.equipment.at(kFilterSlot);
        state.setBox(u("cefhnew"),
                     realizedFiltrationSpeed(state.box(u("ceDEBI")), now.parameter, now.quantity));
    }
    state.rebuildReport();
    return true;
}

void updateFilterDependents(CalculationState &state)
{
    const EquipmentSlot &filter = state.equipment.at(kFilterSlot);
    if (!filter.isChosen() || missingFromCatalogue(filter.productCode)) {
        state.clearSlots({kFilterSlot});
        return;
    }
    CalculationState::UpdateGuard guard(state);
    const double filters = filter.quantity;
    switch (valveType(state)) {
    case MultiportValveFitted:
        // The multiport valve comes with the filter.
        state.controlVisible.insert(u("filterValveRow"), false);
        state.slotCaptions[kFilterValveSlot].clear();
        state.setBox(u("cevf1"), 0);
        state.clearSlots({kFilterValveSlot});
        break;
    case MultiportValveSeparate:
        state.controlVisible.insert(u("filterValveRow"), true);
        state.captions.insert(u("btnVF1"), valveButtonCaption(MultiportValveSeparate));
        state.controlVisible.insert(u("cbvf1"), false);
        state.setBox(u("cevf1"), 0);
        // The separate multiport valve needs no pipe: its button is always
        // usable, also after ball valves had disabled it.
        state.applyValveRule(kFilterValveSlot, true, true);
        break;
    default:
        state.controlVisible.insert(u("cbvf1"), filters > 1);
        state.captions.insert(u("btnVF1"), valveButtonCaption(BallOrButterflyValves));
        state.controlVisible.insert(u("filterValveRow"), true);
        state.setBox(u("cevf1"), 0);
        state.applyValveRule(kFilterValveSlot, state.valveRuleHolds(kFilterValveSlot), true);
        break;
    }
    for (int section : {4, 6, 5})
        state.showSection(section);
}

double realizedFiltrationSpeed(double flow, double diameter, double count)
{
    const double radius = diameter / 2000;
    return safeDiv(flow, std::numbers::pi * radius * radius * count);
}

void backwashChanged(CalculationState &state)
{
    if (state.loading)
        return;
    CalculationState::UpdateGuard guard(state);
    state.clearSlots({kFilterValveSlot});
    if (valveType(state) == BallOrButterflyValves)
        state.applyValveRule(kFilterValveSlot, state.valveRuleHolds(kFilterValveSlot), true);
    state.rebuildReport();
}

double backwashValveDiameter(double flow, double filters)
{
    static const double standard[] = {50,  63,  75,  90,  110, 125, 140, 160,
                                      200, 225, 250, 280, 315, 355, 400};
    if (isZero(filters))
        return 0;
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
    const EquipmentSlot &filter = state.equipment.at(kFilterSlot);
    const std::optional<CatalogueProduct> product =
        filter.isChosen() ? findProduct(filter.productCode) : std::nullopt;
    if (!product) {
        s.message = u("Filtre seçmeden bu işlemi yapamazsınız.");
        return s;
    }
    const double n = filter.quantity;
    if (!(n > 0)) {
        s.message = u("Filtre sayısı girilmeden bu işlemi yapamazsınız.");
        return s;
    }
    const int type = valveType(state);
    if (type == MultiportValveSeparate) {
        const Connection inlet = inletConnection(product->params);
        s.key = u("CYVANA");
        s.diameter = inlet.size;
        s.quantity = std::round(inlet.count * n);
    } else if (type == BallOrButterflyValves) {
        s.key = u("VF1");
        if (std::lround(n) != 1 && state.list(u("cbvf1")) == 1) {
            // Every filter backwashed on its own: five valves per filter.
            s.diameter = backwashValveDiameter(state.box(u("ceDEBI")), n);
            s.quantity = std::round(n * 5);
        } else if (std::lround(n) != 1) {
            s.diameter = state.box(u("ceBoru3"));
            s.quantity = state.box(u("ceHat3")) * 5;
        } else {
            s.diameter = state.box(u("ceBoru3"));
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
    if (size.key.isEmpty())
        return false;
    CalculationState::UpdateGuard guard(state);
    GeneralSelection selection;
    selection.slot = kFilterValveSlot;
    selection.title = valveButtonCaption(valveType(state));
    selection.roleFilter = ValveFilter;
    selection.valveDiameter = size.diameter;
    selection.condition = buildGroupCondition(state.selection, size.key);
    if (!selectGeneral(state, selection))
        return false;
    state.setBox(u("cevf1"), size.quantity);
    state.setSlotQuantity(kFilterValveSlot, size.quantity);
    state.rebuildReport();
    return true;
}

bool chooseFilterMedium(CalculationState &state, FilterMedium medium)
{
    GeneralSelection selection;
    int quartzTab = 0;
    switch (medium) {
    case QuartzSand:
        quartzTab = std::clamp(state.tabs.value(u("kuvars")).current, 0, 2);
        selection.slot = 11 + quartzTab;
        selection.title = u("Kuvars Kumu seçiniz");
        selection.condition = buildGroupCondition(state.selection, u("KUVARS"));
        break;
    case Anthracite:
        selection.slot = 14;
        selection.title = u("Antrasit seçiniz");
        selection.condition = buildGroupCondition(state.selection, u("ANTRASIT"));
        break;
    case Zeolite:
        selection.slot = 15;
        selection.title = u("Zeolit seçiniz");
        selection.condition = buildGroupCondition(state.selection, u("ZEOLIT"));
        break;
    }
    selection.quantityBox = quantityBoxOfSlot(selection.slot);
    selection.refresh = true;
    CalculationState::UpdateGuard guard(state);
    const bool changed = selectGeneral(state, selection);
    if (medium == QuartzSand && quartzTab < 2 && state.slotChosen(selection.slot)) {
        CalculationState::TabStrip &tabs = state.tabs[u("kuvars")];
        tabs.visibleCount = std::max(tabs.visibleCount, quartzTab + 2);
    }
    return changed;
}

} // namespace pool
