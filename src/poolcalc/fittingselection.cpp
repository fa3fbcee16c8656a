/*
 * Builds the product selection for each pool-side fitting slot and then applies that slot's
 * follow-up rules. selectionOf turns a slot into a GeneralSelection: a catalogue group key made
 * from a prefix and the pool construction digit, a title, a role filter and the quantity box.
 * chooseFitting passes this selection to selectGeneral inside one UpdateGuard. When the slot
 * changes, it recounts what depends on it: lamps and their transformers, the overflow length and
 * the corners that match the grid, the drain count from the suction lines, and the concrete
 * inserts. countLamps also writes its result back through the state.
 */
#include "poolcalc/fittingselection.h"

#include "poolcalc/calculationstate.h"
#include "poolcalc/selection.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace pool
{

namespace
{

// The lamp slots are kGroupSize consecutive roles starting at Lamp1, and a lamp's tab index is
// slot minus Lamp1.
bool isLamp(int slot)
{
    return slot >= role::Lamp1 && slot < role::Lamp1 + role::kGroupSize;
}

bool isTransformer(int slot)
{
    return slot >= role::Transformer1 && slot < role::Transformer1 + role::kGroupSize;
}

// The lines of the suction pipe a drain sits on.
QString drainLinesBox(int slot)
{
    // Each drain of a pool reads the line count of row 2 of that pool's pipe rows. Any other slot,
    // BalanceTankDrain included, reads row 1 of the main rows.
    switch (slot) {
    case role::MainDrain:
        return pipeRow(PipesMain, 2).lines;
    case role::ChildDrain:
        return pipeRow(PipesChild, 2).lines;
    case role::MassageDrain:
        return pipeRow(PipesMassage, 2).lines;
    default:
        return pipeRow(PipesMain, 1).lines;
    }
}

GeneralSelection selectionOf(const CalculationState &state, int slot)
{
    // The construction number becomes a digit in the catalogue key, so construction 1 and
    // MainDrain give "DIPSUZ1".
    const int c = state.params().poolConstruction;
    const QString digit = QString::number(c);
    const QString kind = poolKindText(c);
    GeneralSelection sel;
    sel.slot = slot;
    sel.refresh = true;
    sel.quantityBox = quantityBoxOfSlot(slot);
    QString key;
    switch (slot) {
    case role::FeedNozzle: {
        // The feed nozzle's key also carries the feed list index: construction 2 with feed 1 gives
        // "BESLEMENOZULU21". Feed 0 picks the "Tabandan" title and any other value picks "Yandan".
        const int feed = state.list(ListName::cbBesleme);
        key = u"BESLEMENOZULU"_s + digit + QString::number(feed);
        sel.title = kind + u" İçin "_s + (feed == 0 ? u"Tabandan"_s : u"Yandan"_s) +
                    u" Besleme Nozulu Seçiniz"_s;
        break;
    }
    case role::VacuumNozzle:
        key = u"VAKUMNOZULU"_s + digit;
        sel.title = kind + u" İçin Vakum Nozulu Seçiniz"_s;
        break;
    case role::ConcreteInsert:
        key = u"BETONARAPARCASI"_s;
        sel.title = u"Beton Ara Parçasını Seçiniz"_s;
        break;
    case role::OverflowGrid:
        key = u"TASMAIZGARASI"_s;
        sel.title = u"Taşma Izgarasını Seçiniz"_s;
        // No quantity box here. chooseFitting fills the grid's and the skimmer's quantity through
        // computeOverflowLength.
        sel.quantityBox.clear();
        break;
    case role::Skimmer:
        key = u"SKIMMER"_s + digit;
        sel.title = kind + u" İçin "_s;
        sel.quantityBox.clear();
        break;
    case role::Corner45:
        key = u"KOSE45"_s;
        sel.title = u"45° Köşe Parçası"_s;
        sel.roleFilter = CornerFilter;
        break;
    case role::Corner90:
        key = u"KOSE90"_s;
        sel.title = u"90° Köşe Parçası"_s;
        sel.roleFilter = CornerFilter;
        break;
    case role::CornerProfile:
        key = u"PROFIL"_s;
        sel.title = u"Taşma Izgarası Kanal Profili"_s;
        break;
    case role::LevelRegulator:
        key = u"SEVREG"_s;
        sel.title = u"Seviye Regülastörü"_s;
        break;
    case role::MainDrain:
        // All four drains share one key, so only the title and the roleFilter tell their
        // selections apart.
        key = u"DIPSUZ"_s + digit;
        sel.title = kind + u" İçin Dip Süzgeci"_s;
        sel.roleFilter = MainDrainFilter;
        break;
    case role::ChildDrain:
        key = u"DIPSUZ"_s + digit;
        sel.title = kind + u" İçin Dip Süzgeci (Çocuk Havuzu)"_s;
        sel.roleFilter = ChildDrainFilter;
        break;
    case role::MassageDrain:
        key = u"DIPSUZ"_s + digit;
        sel.title = kind + u" İçin Dip Süzgeci (Masaj Havuzu)"_s;
        sel.roleFilter = MassageDrainFilter;
        break;
    case role::BalanceTankDrain:
        key = u"DIPSUZ"_s + digit;
        sel.title = kind + u" İçin Dip Süzgeci"_s;
        sel.roleFilter = BalanceTankDrainFilter;
        break;
    default:
        // Any slot that reaches this branch and is not a lamp gets the transformer key and title.
        if (isLamp(slot)) {
            key = u"LAMBA"_s + digit;
            sel.title = kind + u" İçin Lamba"_s;
        } else {
            key = u"TRAFO"_s;
            sel.title = u"Trafoyu seçiniz"_s;
        }
        // The lamp and transformer counts are the program's, not "1".
        sel.quantityBox.clear();
        break;
    }
    // The group condition depends on the state's current selection as well as on the key.
    sel.condition = buildGroupCondition(state.selection(), key);
    return sel;
}

// A corner piece that does not fit the grid chosen now.
void dropMismatchedCorners(CalculationState &state)
{
    // The grid's parameter is the value each chosen corner piece must nearly equal to stay.
    const double grid = state.equipment().at(role::OverflowGrid).parameter;
    QList<int> drop;
    for (int corner : {role::Corner45, role::Corner90}) {
        const EquipmentSlot &c = state.equipment().at(corner);
        // A corner whose parameter is zero is never dropped.
        if (c.isChosen() && !isZero(c.parameter) && !nearlyEqual(c.parameter, grid))
            drop << corner;
    }
    // Both mismatched corners are cleared in a single clearSlots call.
    if (!drop.isEmpty())
        state.clearSlots(drop);
}

} // namespace

QString poolKindText(int poolConstruction)
{
    // Every construction value other than 1 gives the concrete text.
    return poolConstruction == 1 ? u"Liner Havuzlar"_s : u"Beton Havuzlar"_s;
}

bool isFittingSlot(int slot)
{
    // These ranges depend on the numbering of the role constants: FeedNozzle through
    // BalanceTankDrain and Corner45 through LevelRegulator must each be contiguous.
    return (slot >= role::FeedNozzle && slot <= role::BalanceTankDrain) || isLamp(slot) ||
           isTransformer(slot) || (slot >= role::Corner45 && slot <= role::LevelRegulator);
}

bool chooseFitting(CalculationState &state, int slot)
{
    if (!isFittingSlot(slot))
        return false;
    // The guard covers the selection and every follow-up step, so the state sees the whole choice
    // as one update.
    CalculationState::UpdateGuard guard(state);
    const bool changed = selectGeneral(state, selectionOf(state, slot));
    if (isLamp(slot)) {
        const int tab = slot - role::Lamp1;
        // Lamps are recounted only after a change, but the next tab is revealed on every call
        // while this lamp is chosen.
        if (changed)
            countLamps(state, tab);
        // The last lamp tab reveals nothing more. Tab 0 passes 2, which opens the tab after it.
        if (state.slotChosen(slot) && tab < role::kGroupSize - 1) {
            state.showTabsUpTo(TabName::lamba, tab + 2);
        }
        return changed;
    }
    if (!changed)
        return false;
    if (isTransformer(slot)) {
        state.countTransformers(slot - role::Transformer1);
    } else if (slot == role::OverflowGrid || slot == role::Skimmer) {
        // A grid or skimmer chosen after its slot was emptied gets its length
        // or count back instead of a quantity of 0.
        if (state.slotChosen(slot) && isZero(state.equipment().at(slot).quantity))
            state.computeOverflowLength();
        if (slot == role::OverflowGrid)
            dropMismatchedCorners(state);
    } else if (slot >= role::MainDrain && slot <= role::BalanceTankDrain) {
        if (state.slotChosen(slot)) {
            // The drain count is the suction row's line count rounded to a whole number, with a
            // minimum of 1: 2.4 lines gives 2, and 0 gives 1.
            const double lines = std::max(1.0, std::round(state.box(drainLinesBox(slot))));
            state.setBox(quantityBoxOfSlot(slot), lines);
            state.setSlotQuantity(slot, lines);
        }
    } else if (slot == role::VacuumNozzle || slot == role::FeedNozzle) {
        // Choosing either nozzle changes the count of concrete inserts.
        state.countInserts();
    }
    // The report is rebuilt only for a non-lamp slot that changed. The lamp path rebuilds inside
    // countLamps instead.
    state.rebuildReport();
    return true;
}

void countLamps(CalculationState &state, int tab)
{
    // A tab outside 0..kGroupSize-1 is ignored.
    if (tab < 0 || tab >= role::kGroupSize)
        return;
    const int slot = role::Lamp1 + tab;
    // The lighting already supplied is param2 times quantity, summed over the other chosen lamps
    // that are found in the catalogue.
    double others = 0;
    for (int k = 0; k < role::kGroupSize; ++k) {
        const EquipmentSlot &lamp = state.equipment().at(role::Lamp1 + k);
        if (k == tab || !lamp.isChosen())
            continue;
        if (const std::optional<CatalogueProduct> p = findProduct(lamp.productCode))
            others += p->param2 * lamp.quantity;
    }
    double count = 0;
    const std::optional<CatalogueProduct> own =
        state.slotChosen(slot) ? findProduct(state.equipment().at(slot).productCode) : std::nullopt;
    if (own && !isZero(own->param2))
        count = std::ceil((state.params().totalSurface * 500 - others) / own->param2 - 1e-9);
    // The count is at least 1, even when there is no product, param2 is zero, or the other tabs
    // already exceed the need.
    count = std::max(count, 1.0);
    const QString box = quantityBoxOfSlot(slot);
    // The box and slot are written, and the transformers and report redone, only when one of them
    // differs from the count.
    if (state.box(box) != count || state.equipment().at(slot).quantity != count) {
        CalculationState::UpdateGuard guard(state);
        state.setBox(box, count);
        state.setSlotQuantity(slot, count);
        state.countTransformers(tab);
        state.rebuildReport();
    }
}

} // namespace pool
