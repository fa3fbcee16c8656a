/*
 * Sizes and selects the valves of the pool's circuits. The kValves table ties each valve slot to
 * its button name and caption, and a button name leads to its slot and to the key used in the
 * catalogue search. sizeValve derives a diameter and a quantity for each slot from pipe rows, the
 * chosen pump or heater, or volume thresholds; when a needed product is missing or has no sizes,
 * it returns a message instead. chooseValve then runs a general selection limited to valves of
 * that diameter and stores the quantity in the slot and in its box.
 */
#include "poolcalc/valveselection.h"

#include "foundation/text.h"
#include "platform/dialogs.h"
#include "poolcalc/calculationstate.h"
#include "poolcalc/filters.h"
#include "poolcalc/selection.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace pool
{

namespace
{

// name is matched case-insensitively against button names, and caption is the default title.
struct ValveRow {
    int slot;
    const char16_t *name;
    const char16_t *caption;
};

constexpr ValveRow kValves[] = {
    {role::MainPoolValve1, u"btnvh1", u"Havuz Ana Hat Gidiş Vanası"},
    {role::MainPoolValve1 + 1, u"btnvh2", u"Havuz Dip Emiş Vanası"},
    {role::MainPoolValve1 + 2, u"btnvh3", u"Havuz Dip Boşaltma Vanası"},
    {role::MainPoolValveLast, u"btnvh4", u"Havuz Vakum Vanası"},
    {role::PumpValve1, u"btnvp1", u"Pompa Basma Vanası"},
    {role::PumpValve1 + 1, u"btnvp2", u"Pompa Emiş Vanası"},
    {role::PumpValve1 + 2, u"btnvp3", u"Pompa Basma Çekvalfi"},
    {role::PumpValveLast, u"btnvp4", u"Basma Kolektörü Çıkış Vanası"},
    {role::BalanceTankValve1, u"btnvd1", u"Denge Tankı Emiş Vanası"},
    {role::BalanceTankValve1 + 1, u"btnvd2", u"Denge Tankı Dip Boşaltma Vanası"},
    {role::BalanceTankValveLast, u"btnvd3", u"Denge Tankı Emiş Çekvalfi"},
    {role::FilterValves, u"btnvf1", u"Filtre Vanaları"},
    {role::HeaterValve1, u"btnvi1", u"Isıtıcı By-Pass Vanası"},
    {role::HeaterValveLast, u"btnvi2", u"Isıtıcı Giriş-Çıkış Vanaları"},
    {role::ChildValve1, u"btnvhc1", u"Çocuk Hav.Ana Hat Gidiş Vanası"},
    {role::ChildValve1 + 1, u"btnvhc2", u"Çocuk Havuzu Dip Emiş Vanası"},
    {role::ChildValve1 + 2, u"btnvhc3", u"Çocuk Hav.Dip Boşaltma Vanası"},
    {role::ChildValveLast, u"btnvhc4", u"Çocuk Havuzu Vakum Vanası"},
    {role::MassageValve1, u"btnvhm1", u"Masaj Hav.Ana Hat Gidiş Vanası"},
    {role::MassageValve1 + 1, u"btnvhm2", u"Masaj Havuzu Dip Emiş Vanası"},
    {role::MassageValve1 + 2, u"btnvhm3", u"Masaj Hav.Dip Boşaltma Vanası"},
    {role::MassageValveLast, u"btnvhm4", u"Masaj Havuzu Vakum Vanası"},
};

// Linear search over the table; slots not in it give null.
const ValveRow *rowOf(int slot)
{
    for (const ValveRow &r : kValves) {
        if (r.slot == slot)
            return &r;
    }
    return nullptr;
}

// Diameter and line count of a pipe row.
ValveSizing onPipe(const CalculationState &state, PipeScope pool, int row)
{
    const PipeRowBoxes &r = pipeRow(pool, row);
    ValveSizing s;
    s.diameter = state.box(r.diameter);
    s.quantity = state.box(r.lines);
    return s;
}

ValveSizing pumpValve(const CalculationState &state, bool suction)
{
    ValveSizing s;
    const EquipmentSlot &pump = state.equipment().at(role::Pump);
    // A missing or unchosen pump ends sizing with a message, and callers treat a non-empty message
    // as failure.
    const std::optional<CatalogueProduct> p =
        pump.isChosen() ? findProduct(pump.productCode) : std::nullopt;
    if (!p) {
        s.message = u"Pompa seçmeden bu işlemi yapamazsınız."_s;
        return s;
    }
    // param1 holds the suction size and param2 the discharge size, in inches; zero after
    // conversion counts as undefined.
    s.diameter = inchToMillimetres(suction ? p->param1 : p->param2);
    if (isZero(s.diameter)) {
        s.message = u"Pompanın emiş/basma çapları hatalı/tanımlanmamış."_s;
        return s;
    }
    // One valve per pump.
    s.quantity = state.totalPumps();
    return s;
}

ValveSizing heaterInletValves(const CalculationState &state)
{
    ValveSizing s;
    const EquipmentSlot &heater = state.equipment().at(role::Heater);
    const std::optional<CatalogueProduct> p =
        heater.isChosen() ? findProduct(heater.productCode) : std::nullopt;
    if (!p) {
        s.message = u"Isıtıcı seçmeden bu işlemi yapamazsınız."_s;
        return s;
    }
    const Connection inlet = inletConnection(p->params);
    // A zero inlet size is kept as 0 without conversion, which leads to the message below.
    s.diameter = isZero(inlet.size) ? 0 : inchToMillimetres(inlet.size);
    if (isZero(s.diameter)) {
        s.message = u"Isıtıcının giriş/çıkış çapları hatalı/tanımlanmamış."_s;
        return s;
    }
    // Quantity is param2 × inlet connections × heater count, rounded: 1 × 2 × 3 gives 6.
    s.quantity = std::round(p->param2 * inlet.count * heater.quantity);
    return s;
}

} // namespace

QString valveButtonName(int slot)
{
    const ValveRow *r = rowOf(slot);
    // Unknown slots give an empty name.
    return r ? QString::fromUtf16(r->name) : QString();
}

int valveSlotOfButton(const QString &buttonName)
{
    for (const ValveRow &r : kValves) {
        if (buttonName.compare(QString::fromUtf16(r.name), Qt::CaseInsensitive) == 0)
            return r.slot;
    }
    // -1 when no table name matches.
    return -1;
}

QString valveKeyOfButton(const QString &buttonName)
{
    // Strips a leading "btn" in any case and uppercases the rest, with any İ turned into I, so
    // "btnvh1" becomes "VH1".
    QString name = buttonName;
    if (name.startsWith(u"btn"_s, Qt::CaseInsensitive))
        name = name.mid(3);
    return toTurkishUpper(name).replace(u'İ', u'I');
}

QString valveButtonCaption(const CalculationState &state, int slot)
{
    // These two captions come from the state's captions, with the table text as fallback.
    if (slot == role::BalanceTankValve1)
        return state.captions().value(ControlName::btnVD1, u"Denge Tankı Emiş Vanası"_s);
    if (slot == role::FilterValves)
        return state.captions().value(ControlName::btnVF1, u"Filtre Vanaları"_s);
    const ValveRow *r = rowOf(slot);
    return r ? QString::fromUtf16(r->caption) : QString();
}

double vacuumValveDiameter(double volume)
{
    // Thresholds are exclusive: 749 gives 75, 750 gives 90, and 1500 or more gives 110.
    if (volume < 200)
        return 63;
    if (volume < 750)
        return 75;
    if (volume < 1500)
        return 90;
    return 110;
}

double balanceTankDrainValveDiameter(double totalVolume)
{
    // 499 gives 50, 500 gives 63, and 1500 or more gives 75.
    if (totalVolume < 500)
        return 50;
    if (totalVolume < 1500)
        return 63;
    return 75;
}

ValveSizing sizeValve(const CalculationState &state, int slot)
{
    ValveSizing s;
    switch (slot) {
    // Row 3 of the main pipes sizes the main line, the collector outlet and the heater bypass; the
    // bypass takes the heater count as its quantity instead of the line count.
    case role::MainPoolValve1:
    case role::PumpValveLast:
    case role::HeaterValve1:
        s = onPipe(state, PipesMain, 3);
        if (slot == role::HeaterValve1)
            s.quantity = state.equipment().at(role::Heater).quantity;
        break;
    case role::MainPoolValve1 + 1:
    case role::MainPoolValve1 + 2:
        s = onPipe(state, PipesMain, 2);
        break;
    case role::MainPoolValveLast:
        s.diameter = vacuumValveDiameter(state.params().mainPool.volume);
        s.quantity = 1;
        break;
    // The discharge valve and the check valve use the discharge size; the suction valve uses the
    // suction size.
    case role::PumpValve1:
    case role::PumpValve1 + 2:
        s = pumpValve(state, false);
        break;
    case role::PumpValve1 + 1:
        s = pumpValve(state, true);
        break;
    case role::BalanceTankValve1:
    case role::BalanceTankValveLast:
        s = onPipe(state, PipesMain, 1);
        break;
    case role::BalanceTankValve1 + 1:
        s.diameter = balanceTankDrainValveDiameter(state.params().totalVolume);
        s.quantity = 1;
        break;
    case role::HeaterValveLast:
        s = heaterInletValves(state);
        break;
    case role::ChildValve1:
        s = onPipe(state, PipesChild, 3);
        break;
    case role::ChildValve1 + 1:
    case role::ChildValve1 + 2:
        s = onPipe(state, PipesChild, 2);
        break;
    case role::ChildValveLast:
        s.diameter = vacuumValveDiameter(state.params().childPool.volume);
        s.quantity = 1;
        break;
    case role::MassageValve1:
        s = onPipe(state, PipesMassage, 3);
        break;
    case role::MassageValve1 + 1:
    case role::MassageValve1 + 2:
        s = onPipe(state, PipesMassage, 2);
        break;
    case role::MassageValveLast:
        s.diameter = vacuumValveDiameter(state.params().massagePool.volume);
        s.quantity = 1;
        break;
    // Slots outside the switch, including FilterValves, return an empty sizing with no key and no
    // message.
    default:
        return s;
    }
    // The group key is set only for sizings without a message.
    if (s.message.isEmpty())
        s.key = valveKeyOfButton(valveButtonName(slot));
    return s;
}

bool selectValve(CalculationState &state, const QString &buttonName)
{
    const int slot = valveSlotOfButton(buttonName);
    // An unknown button name shows a message and selects nothing.
    if (slot < 0) {
        dialogs().showInfo(buttonName + u" hatalı"_s);
        return false;
    }
    return chooseValve(state, slot);
}

bool chooseValve(CalculationState &state, int slot)
{
    // Filter valves follow their own selection path and are never sized here.
    if (slot == role::FilterValves)
        return chooseFilterValves(state);
    if (!rowOf(slot))
        return false;
    const ValveSizing size = sizeValve(state, slot);
    // A sizing message stops the process before any selection is made.
    if (!size.message.isEmpty()) {
        dialogs().showInfo(size.message);
        return false;
    }
    CalculationState::UpdateGuard guard(state);
    GeneralSelection sel;
    sel.slot = slot;
    sel.title = valveButtonCaption(state, slot);
    sel.roleFilter = ValveFilter;
    sel.valveDiameter = size.diameter;
    // The search condition combines the current selection with the valve's key.
    sel.condition = buildGroupCondition(state.selection(), size.key);
    if (!selectGeneral(state, sel))
        return false;
    // A slot left unchosen after the selection gets quantity 0 in both its box and the slot.
    const double quantity = state.slotChosen(slot) ? size.quantity : 0;
    state.setBox(quantityBoxOfSlot(slot), quantity);
    state.setSlotQuantity(slot, quantity);
    // The report is rebuilt only after both quantities are stored.
    state.rebuildReport();
    return true;
}

} // namespace pool
