// The calculation's equipment rules: what follows the heater and the pump, the
// equipment list, its slots and their cascades.
#include "poolcalc/calculationstate.h"
#include "poolcalc/calculationboxes.h"
#include "poolcalc/equipmentroles.h"
#include "poolcalc/disinfectionselection.h"
#include "poolcalc/filters.h"
#include "poolcalc/pipes.h"
#include "poolcalc/pumps.h"
#include "poolcalc/recordbytes.h"

#include "foundation/cp1254.h"
#include "foundation/numfmt.h"
#include "foundation/text.h"
#include "poolcalc/prices.h"
#include "platform/dialogs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace pool
{

using namespace boxes;

// --------------------------------------------------------------------------
// Heater and pump-dependent state

void CalculationState::computeHeaterCapacity()
{
    // While loading, the stored capacity is kept as it is; only the enabled state of the heater
    // button below is refreshed from it.
    if (!m_loading) {
        const double dt = box(BoxName::ceSicaklikFarki);
        const double t = box(BoxName::ceRejimeGirmeSuresi);
        double c = 0;
        if (!isZero(t)) {
            // The surface loss factor is picked by cbHavuzAcik, and an index outside 0..2 is
            // clamped to the nearest end.
            static const double loss[3] = {750, 450, 120};
            const double w = loss[std::clamp(list(ListName::cbHavuzAcik), 0, 2)];
            // Example: dt 10, volume 100, t 24 and surface 50 with factor 750 give 48458.3 + 37500
            // = 85958.3, so c = 73924.2. A zero warm-up time leaves c at 0.
            const double p =
                dt * m_params.totalVolume * 1000 * 1.163 / t + m_params.totalSurface * w;
            c = p * 0.86;
        }
        // In heater mode 1 the capacity is rescaled by 24 over the heating hours: h 12 doubles it,
        // and h 0 gives 0 instead of dividing by zero.
        if (list(ListName::cbIsiticiMode) == 1) {
            const double h = box(BoxName::ceIsiticiSure);
            c = isZero(h) ? 0 : c * 24 / h;
        }
        // A changed capacity no longer fits the chosen heater, so that slot is cleared and the
        // state marked changed.
        if (setBox(BoxName::ceIsiticiKapasite, c)) {
            markChanged(true);
            clearSlots({role::Heater});
        }
    }
    m_controlEnabled.insert(ControlName::btnISITICISEC, !isZero(box(BoxName::ceIsiticiKapasite)));
}

int CalculationState::totalPumps() const
{
    // The pump quantity is rounded to whole pumps. Spare pumps are added only while cbYedekPompa
    // is at index 0.
    int n = int(std::lround(m_equipment.at(role::Pump).quantity));
    if (list(ListName::cbYedekPompa) == 0)
        n += int(std::lround(box(BoxName::ceYedekPompa)));
    return n;
}

void CalculationState::sparePumpCount()
{
    updateSparePumps(*this);
}

void CalculationState::pumpChosen()
{
    updatePumpDependents(*this);
}

void CalculationState::filterChosen()
{
    updateFilterDependents(*this);
}

void CalculationState::heaterChosen()
{
    // An unchosen heater clears its slot, and clearOneSlot then clears and disables both heater
    // valves.
    if (!slotChosen(role::Heater)) {
        clearSlots({role::Heater});
        return;
    }
    // The first heater valve also needs the main delivery pipe diameter and line count. The last
    // one is enabled as soon as a heater is chosen.
    applyValveRule(role::HeaterValve1, box(BoxName::ceBoru3) > 0 && box(BoxName::ceHat3) > 0, true);
    applyValveRule(role::HeaterValveLast, true, true);
}

void CalculationState::applyValveRule(int slot, bool enabled, bool clearWhenDisabled)
{
    // Only fixed slots have button and caption entries; other indices are ignored.
    if (slot < 0 || slot >= EquipmentSlot::kFixedSlotCount)
        return;
    const bool was = m_slotButtonEnabled[size_t(slot)];
    m_slotButtonEnabled[size_t(slot)] = enabled;
    // Enabling drops a leftover hint only when the button was disabled before, so the caption of
    // an already enabled slot stays.
    if (enabled) {
        if (!was)
            m_slotCaptions[size_t(slot)].clear();
        return;
    }
    // This style text and QChar(2) are put before every non-empty hint.
    const QString style = u"Arial,9,clRed,clWhite,,b"_s + QChar(2);
    const bool pump = slotChosen(role::Pump);
    // Hints about pipes start by asking for the circulation pump while none is chosen.
    const QString prefix = pump ? QString() : u"Sirkülasyon pompasını seçin; "_s;
    QString hint;
    switch (slot) {
    case role::MainPoolValve1:
        hint = prefix + u"Ana Basma Boru çapı ve hat sayısını belirleyin."_s;
        break;
    case role::MainPoolValve1 + 1:
    case role::MainPoolValve1 + 2:
        hint = prefix + u"Havuz Dip Emiş Boru çapı ve hat sayısını belirleyin."_s;
        break;
    case role::PumpValve1:
    case role::PumpValve1 + 1:
        hint = u"Sirkülasyon pompasını seçin."_s;
        break;
    case role::PumpValve1 + 2:
        hint = u"Pompa sayısı birden fazla iken seçebilirsiniz."_s;
        break;
    case role::PumpValveLast:
        hint = prefix + u"Pompa sayısı birden fazla iken Ana Basma Boru çapı ile Hat sayısını "
                        u"belirlediğinizde seçebilirsiniz."_s;
        break;
    case role::BalanceTankValve1:
        hint = prefix + (m_params.hasSkimmers()
                             ? u"Skimmer Emiş Boru çapı ve hat sayısını belirleyin."_s
                             : u"Denge Tankı Dip Emiş Boru çapı ve hat sayısını belirleyin."_s);
        break;
    case role::BalanceTankValveLast:
        hint = prefix + u"Denge Tankı Dip Emiş Boru çapı ve hat sayısını belirleyin."_s;
        break;
    case role::FilterValves: {
        const EquipmentSlot &f = m_equipment.at(role::Filter);
        // When none of the three cases applies (several filters with cbvf1 not at 0), the hint
        // stays empty and the caption is cleared.
        if (!f.isChosen() || !(f.quantity > 0))
            hint = u"Öncelikle Filtreyi seçmelisiniz."_s;
        else if (std::lround(f.quantity) != 1 && list(ListName::cbvf1) == 0)
            hint = u"Ana Basma Boru çapını ve hat sayısını belirlemelisiniz."_s;
        else if (std::lround(f.quantity) == 1)
            hint = u"Ana basma boru çapını belirlemelisiniz."_s;
        break;
    }
    case role::HeaterValve1:
        hint = prefix + u"Ana Basma Boru çapı ve hat sayısını belirleyin ve kullanacağınız "
                        u"ısıtıcıyı seçin."_s;
        break;
    case role::HeaterValveLast:
        hint = u"Isıtıcıyı seçin."_s;
        break;
    case role::ChildValve1:
        hint = prefix + u"Çocuk Havuzu Ana Basma Boru çapı ve hat sayısını belirleyin."_s;
        break;
    case role::ChildValve1 + 1:
    case role::ChildValve1 + 2:
        hint = prefix + u"Çocuk Havuzu Dip Emiş Boru çapı ve hat sayısını belirleyin."_s;
        break;
    case role::MassageValve1:
        hint = prefix + u"Masaj Havuzu Ana Basma Boru çapı ve hat sayısını belirleyin."_s;
        break;
    case role::MassageValve1 + 1:
    case role::MassageValve1 + 2:
        hint = prefix + u"Masaj Havuzu Dip Emiş Boru çapı ve hat sayısını belirleyin."_s;
        break;
    default:
        break;
    }
    // The button is already marked disabled above, so clearOneSlot takes the kept-hint path for
    // the valve and does not re-check its rule.
    if (clearWhenDisabled)
        clearSlots({slot});
    m_slotCaptions[size_t(slot)] = hint.isEmpty() ? QString() : style + hint;
}

// --------------------------------------------------------------------------
// Equipment list

bool CalculationState::slotChosen(int slot) const
{
    // Negative or past-the-end slots count as not chosen.
    return slot >= 0 && slot < m_equipment.size() && m_equipment.at(slot).isChosen();
}

bool CalculationState::setSlotQuantity(int slot, double value)
{
    if (slot < 0 || slot >= m_equipment.size())
        return false;
    // Exact comparison. An equal value leaves the change mark alone, and the return tells callers
    // whether to refresh dependents.
    if (m_equipment[slot].quantity == value)
        return false;
    m_equipment[slot].quantity = value;
    markChanged(true);
    return true;
}

int CalculationState::storeSlot(const EquipmentSlot &record)
{
    int index;
    // A record whose kind names an existing fixed slot replaces that slot in place. Any other kind
    // is appended as an extra entry. The index used is returned.
    if (record.kind < EquipmentSlot::kFixedSlotCount && record.kind < m_equipment.size()) {
        index = record.kind;
        m_equipment[index] = record;
    } else {
        m_equipment.append(record);
        index = int(m_equipment.size() - 1);
    }
    markChanged(true);
    return index;
}

int CalculationState::findByProductCode(const QString &code) const
{
    for (int i = 0; i < m_equipment.size(); ++i) {
        // Returns the first matching slot, or -1 when none has the code.
        if (m_equipment.at(i).productCode == code)
            return i;
    }
    return -1;
}

bool CalculationState::valveRuleHolds(int slot) const
{
    // A pipe row counts as set when both its diameter and its line count are positive.
    const auto pipe = [&](PipeScope pool, int row) {
        const PipeRowBoxes &r = pipeRow(pool, row);
        return box(r.diameter) > 0 && box(r.lines) > 0;
    };
    switch (slot) {
    case role::MainPoolValve1:
        return pipe(PipesMain, 3);
    case role::MainPoolValve1 + 1:
    case role::MainPoolValve1 + 2:
        return pipe(PipesMain, 2);
    case role::PumpValve1:
    case role::PumpValve1 + 1:
        return slotChosen(role::Pump);
    case role::PumpValve1 + 2:
        return slotChosen(role::Pump) && totalPumps() > 1;
    case role::PumpValveLast:
        // For example, two pumps and a set main delivery row 3 enable this valve; a single pump
        // never does.
        return slotChosen(role::Pump) && totalPumps() >= 2 && pipe(PipesMain, 3);
    case role::BalanceTankValve1:
    case role::BalanceTankValveLast:
        return pipe(PipesMain, 1);
    case role::FilterValves: {
        const EquipmentSlot &f = m_equipment.at(role::Filter);
        if (!f.isChosen() || !(f.quantity > 0))
            return false;
        // Unless cbFiltre is at index 2, a chosen filter with a positive quantity is enough. At
        // index 2 a single filter needs ceBoru3, and several filters need cbvf1 at 1 or main
        // delivery row 3.
        if (list(ListName::cbFiltre) != 2)
            return true;
        if (std::lround(f.quantity) == 1)
            return box(BoxName::ceBoru3) > 0;
        return list(ListName::cbvf1) == 1 || pipe(PipesMain, 3);
    }
    case role::HeaterValve1:
        return slotChosen(role::Heater) && pipe(PipesMain, 3);
    case role::HeaterValveLast:
        return slotChosen(role::Heater);
    case role::ChildValve1:
        return pipe(PipesChild, 3);
    case role::ChildValve1 + 1:
    case role::ChildValve1 + 2:
        return pipe(PipesChild, 2);
    case role::MassageValve1:
        return pipe(PipesMassage, 3);
    case role::MassageValve1 + 1:
    case role::MassageValve1 + 2:
        return pipe(PipesMassage, 2);
    default:
        return true; // 76, 82, 91, 95 and every non-valve slot
    }
}

void CalculationState::setQuantityBox(int s, double value)
{
    const QString name = quantityBoxOfSlot(s);
    if (name.isEmpty())
        return;
    // The dosing pump boxes show the current option only.
    const int option = role::dosingOptionOf(s);
    // For example, a pump of option 1 leaves the box untouched while disinfection tab 0 is
    // current.
    if (option >= 0 && option != m_tabs.value(TabName::dezenfeksiyon).current)
        return;
    // The overflow grid and skimmer slots write their box only under the overflow kind they belong
    // to.
    if (s == role::OverflowGrid && m_params.hasSkimmers())
        return;
    if (s == role::Skimmer && !m_params.hasSkimmers())
        return;
    setBox(name, value);
}

void CalculationState::clearSlots(const QList<int> &slotNumbers)
{
    UpdateGuard guard(*this);
    // Work list: clearing one slot may append dependent slots, which are then cleared in turn
    // until none are left. A slot appended twice is cleared twice.
    QList<int> pending = slotNumbers;
    bool pumpCleared = false;
    while (!pending.isEmpty()) {
        const int s = pending.takeFirst();
        // Only fixed slots are cleared; any number is still checked for the pump.
        if (s >= 0 && s < EquipmentSlot::kFixedSlotCount)
            clearOneSlot(s, pending);
        pumpCleared = pumpCleared || s == role::Pump;
    }
    markChanged(true);
    // Without a pump the filter flow is 0, which clears the filter and all
    // that follows it.
    if (pumpCleared)
        applyPumpedFlow(0);
}

void CalculationState::clearOneSlot(int s, QList<int> &pending)
{
    // The product is dropped first. The slot-specific cascade below then queues follow-up slots in
    // pending.
    m_equipment[s].clearProduct();
    const size_t i = size_t(s);
    switch (s) {
    case role::Pump:
        m_slotCaptions[i].clear();
        // The realised circulation times of all three pools drop to 0.
        for (int p = 0; p < 3; ++p)
            setBox(realizedBox(p), 0);
        for (int h : kSectionsAfterPump)
            hideSection(h);
        // The filter and the flocculation pump are cleared along with the pump.
        pending << role::Filter << role::FlocculationPump;
        // The pump valves wait for a pump and say so.
        for (int v = role::PumpValve1; v <= role::PumpValveLast; ++v) {
            applyValveRule(v, false, false);
            setQuantityBox(v, 0);
            pending << v;
        }
        // The spare pump choice goes back to index 1, where totalPumps adds no spares. Its count
        // box is zeroed and hidden.
        m_lists[ListName::cbYedekPompa] = 1;
        setBox(BoxName::ceYedekPompa, 0);
        m_controlVisible.insert(BoxName::ceYedekPompa, false);
        break;
    case role::Filter:
        m_slotCaptions[i].clear();
        setBox(BoxName::cefhnew, 0);
        // The hidden filter valve row keeps no hint.
        m_controlVisible.insert(ControlName::filterValveRow, false);
        // The button is disabled directly rather than through applyValveRule, which would write a
        // hint.
        m_slotButtonEnabled[role::FilterValves] = false;
        m_slotCaptions[role::FilterValves].clear();
        setBox(BoxName::cevf1, 0);
        // The filter valves, the three quartz layers, zeolite and anthracite are queued, and the
        // quartz tab strip is reset to its default.
        pending << role::FilterValves << role::Quartz1 << role::Quartz1 + 1 << role::Quartz1 + 2
                << role::Zeolite << role::Anthracite;
        m_tabs[TabName::kuvars] = TabStrip{};
        for (int h : {wizard::Quartz, wizard::Zeolite, wizard::Anthracite})
            hideSection(h);
        break;
    case role::OverflowGrid:
        // With skimmers, the grid box holds the skimmer count written by writeGridValue, so it is
        // kept here.
        setBox(BoxName::ceizgara, m_params.hasSkimmers() ? box(BoxName::ceizgara) : 0);
        m_slotCaptions[i].clear();
        pending << role::CornerProfile;
        break;
    case role::Skimmer:
        // This mirrors the grid case: the shared box is zeroed only when skimmers are the overflow
        // kind.
        if (m_params.hasSkimmers())
            setBox(BoxName::ceizgara, 0);
        m_slotCaptions[i].clear();
        break;
    case role::Heater:
        m_slotCaptions[i].clear();
        // Both heater valves lose caption, box value and enabled button, and are queued so that
        // their products go too.
        for (int v : {role::HeaterValve1, role::HeaterValveLast}) {
            m_slotCaptions[size_t(v)].clear();
            setQuantityBox(v, 0);
            m_slotButtonEnabled[size_t(v)] = false;
            pending << v;
        }
        break;
    default:
        // A valve keeps its hint while its button is disabled; an enabled
        // one loses its caption and its rule is looked at again.
        if (!role::isValve(s)) {
            m_slotCaptions[i].clear();
        } else if (m_slotButtonEnabled[i]) {
            m_slotCaptions[i].clear();
            // An enabled valve whose rule no longer holds is disabled with its hint but not
            // cleared again.
            if (!valveRuleHolds(s))
                applyValveRule(s, false, false);
        }
        // An option takes its dosing pumps along, a lamp its transformer.
        if (s >= role::Disinfection1 && s < role::Disinfection1 + role::kGroupSize) {
            // Every dosing pump of this option is queued. For example, the option at Disinfection1
            // + 1 queues dosingPump(p, 1) for each p.
            for (int pump = 0; pump < role::kDosingPumps; ++pump)
                pending << role::dosingPump(pump, s - role::Disinfection1);
        } else if (s >= role::Lamp1 && s < role::Lamp1 + role::kGroupSize) {
            // The transformer at the same offset as the lamp is queued.
            pending << (role::Transformer1 + s - role::Lamp1);
        }
        // Last, the quantity box of the slot is zeroed, subject to the checks in setQuantityBox.
        setQuantityBox(s, 0);
        break;
    }
}

} // namespace pool
