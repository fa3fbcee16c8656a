// The calculation's hydraulics: circulation and filtration flows, overflow,
// balance tank, nozzles and fittings counted from the pool.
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
// Hydraulics

void CalculationState::defaultCirculationTimes()
{
    // Under TSE the main pool circulation time is a result written by applyTotalFlow, so it is
    // left alone. Child and massage pools get fixed defaults of 2 and 1.
    if (!m_params.isTse())
        setBox(BoxName::ceSS, defaultCirculationTime(m_params.poolTypeIndex));
    if (m_params.hasChild())
        setBox(BoxName::ceSsCocuk, 2);
    if (m_params.hasMassage())
        setBox(BoxName::ceSSMasaj, 1);
}

// always forces the total flow and its cascade even when the total equals the current ceilkdebi
// box.
void CalculationState::computeCirculationFlows(bool always)
{
    for (int i = 0; i < 3; ++i) {
        const PoolGeometry &g = m_params.pool(i);
        double q = 0;
        if (!g.present()) {
            q = 0;
        } else if (!m_params.isTse()) {
            // General method: the flow is the volume over the circulation time; for example, 300
            // over 6 gives 50. safeDiv handles a zero time.
            q = safeDiv(g.volume, box(circulationBox(i)));
        } else {
            // TSE: k is 0.6 for tseDisinfection 1 and 0.5 otherwise. The main pool uses its own
            // type index, the child pool type 3 and the massage pool type 4.
            const double k = m_params.tseDisinfection == 1 ? 0.6 : 0.5;
            const int type = i == 0 ? m_params.poolTypeIndex : i == 1 ? 3 : 4;
            switch (type) {
            case 0:
            case 1:
                // For example, a surface of 100 with k 0.5 gives 44.4.
                q = g.surface * 0.222 / k;
                break;
            case 2:
                q = g.surface * 0.37 / k;
                break;
            case 3:
                q = g.surface / k;
                break;
            case 4:
                q = g.volume * 10;
                break;
            case 5:
            case 6:
                q = g.volume;
                break;
            default:
                q = 0;
            }
        }
        m_circulationFlows[size_t(i)] = q;
    }
    markChanged(true);
    // The summed pool flows become the computed total, not marked as coming from the user.
    applyTotalFlow(m_circulationFlows[0] + m_circulationFlows[1] + m_circulationFlows[2], false,
                   always);
}

PoolShares CalculationState::computePoolShares() const
{
    // Child and massage shares come from their circulation flows. The main pool takes the
    // remainder, so the shares add up to 1.
    const double qm = m_circulationFlows[0], qc = m_circulationFlows[1], qs = m_circulationFlows[2];
    const double sum = qm + qc + qs;
    PoolShares s;
    s.child = isZero(sum) ? 0 : qc / sum;
    s.massage = isZero(sum) ? 0 : qs / sum;
    const bool child = m_params.hasChild(), massage = m_params.hasMassage();
    // Example: flows 40, 10 and 0 with only a child pool give child 0.2, massage 0 and main 0.8.
    // Without child and massage pools the main pool gets 1, whatever the flows.
    if (!child && !massage) {
        s = PoolShares{1, 0, 0};
    } else if (child && massage) {
        s.main = 1 - s.child - s.massage;
    } else if (massage) {
        s.main = 1 - s.massage;
        s.child = 0;
    } else {
        s.main = 1 - s.child;
        s.massage = 0;
    }
    return s;
}

void CalculationState::applyTotalFlow(double total, bool fromUser, bool always)
{
    UpdateGuard guard(*this);
    // A computed total is written to ceilkdebi, and nothing else happens when it already matches
    // and always is false. A total from the user is split over the pools by their current shares
    // instead.
    if (!fromUser) {
        if (!always && nearlyEqual(box(BoxName::ceilkdebi), total))
            return;
        setBox(BoxName::ceilkdebi, total);
    } else {
        const PoolShares s = computePoolShares();
        m_circulationFlows = {total * s.main, total * s.child, total * s.massage};
    }
    markChanged(true);
    // Under TSE the circulation times follow from the flow: volume over the pool's share of the
    // total. For example, 300 over 100 × 0.75 gives 4. A zero total zeroes all three.
    if (m_params.isTse()) {
        if (isZero(total)) {
            for (int i = 0; i < 3; ++i)
                setBox(circulationBox(i), 0);
        } else {
            const PoolShares s = computePoolShares();
            const double shares[3] = {s.main, s.child, s.massage};
            for (int i = 0; i < 3; ++i)
                setBox(circulationBox(i),
                       safeDiv(m_params.pool(i).present() ? m_params.pool(i).volume : 0,
                               total * shares[i]));
        }
    }
    // Any new total flow invalidates the pump, and the pumped flow stays 0 until a pump is chosen
    // again.
    clearSlots({role::Pump});
    applyPumpedFlow(0);
}

void CalculationState::applyPumpedFlow(double pumped)
{
    UpdateGuard guard(*this);
    // Exact comparison: only a different pumped flow clears the filter and recomputes the filter
    // area, pipes and balance tank, plus the overflow when there are skimmers.
    if (box(BoxName::ceDEBI) != pumped) {
        setBox(BoxName::ceDEBI, pumped);
        markChanged(true);
        clearSlots({role::Filter});
        computeRequiredFilterArea();
        sizePipes(*this, PipesAll, 0);
        computeBalanceTank();
        // The skimmers take the flow as well as the surface.
        if (m_params.hasSkimmers())
            computeOverflowLength();
    }
    const PoolShares s = computePoolShares();
    const double shares[3] = {s.main, s.child, s.massage};
    // Realised times are volume over the pumped share. For example, 300 at a pumped 100 with share
    // 0.75 gives 4. They are 0 without a chosen pump or for an absent pool.
    for (int i = 0; i < 3; ++i) {
        double t = 0;
        if (slotChosen(role::Pump) && m_params.pool(i).present())
            t = safeDiv(m_params.pool(i).volume, pumped * shares[i]);
        setBox(realizedBox(i), t);
    }
    // The caption shows 0.002 times the pumped flow with one decimal; a pumped 100 reads 0.2.
    m_captions.insert(ControlName::lblFlokKapasite, u"En Az Kapasite "_s +
                                                        num::formatFloat(u"0.0"_s, 0.002 * pumped) +
                                                        u" lt/saat"_s);
}

void CalculationState::defaultFiltrationSpeed()
{
    double speed;
    // TSE picks 20 for water kind 1, otherwise 50 for filterMediaLayers 1 and 30 for the rest. The
    // general method uses 50 above pool type index 2 and 35 otherwise.
    if (m_params.isTse()) {
        if (m_params.waterKind == 1)
            speed = 20;
        else
            speed = m_params.filterMediaLayers == 1 ? 50 : 30;
    } else {
        speed = m_params.poolTypeIndex > 2 ? 50 : 35;
    }
    if (setBox(BoxName::ceFH, speed))
        markChanged(true);
    // This runs even when the speed is unchanged, so the area always follows ceDEBI.
    computeRequiredFilterArea();
}

void CalculationState::computeRequiredFilterArea()
{
    // For example, a pumped 100 at speed 50 gives 2. A new area clears the chosen filter.
    const double area = safeDiv(box(BoxName::ceDEBI), box(BoxName::ceFH));
    if (setBox(BoxName::ceFA, area)) {
        markChanged(true);
        clearSlots({role::Filter});
    }
}

PoolSummary CalculationState::summary() const
{
    const auto fmt = [](double v, const char *unit) {
        return num::formatFloat(u"#,##0.##"_s, v) + u(unit);
    };
    const auto row = [&](const QString &label, double a, double v, double p) {
        return PoolSummaryRow{label, fmt(a, " m²"), fmt(v, " m³"), fmt(p, " m")};
    };
    PoolSummary s;
    const PoolGeometry &m = m_params.mainPool;
    s.rows.append(row(u"Havuz"_s, m.surface, m.volume, m.perimeter));
    if (m_params.hasChild()) {
        const PoolGeometry &c = m_params.childPool;
        s.rows.append(row(u"Çocuk"_s, c.surface, c.volume, c.perimeter));
    }
    if (m_params.hasMassage()) {
        const PoolGeometry &g = m_params.massagePool;
        s.rows.append(row(u"Masaj"_s, g.surface, g.volume, g.perimeter));
    }
    // A totals row is added only when a child or massage pool exists.
    s.hasTotals = m_params.hasChild() || m_params.hasMassage();
    if (s.hasTotals)
        s.totals =
            row(u"Toplam"_s, m_params.totalSurface, m_params.totalVolume, m_params.totalPerimeter);
    // Skimmers take precedence over the overflow kind in this text.
    s.overflowText = m_params.hasSkimmers()       ? u"Skimmerli"_s
                     : m_params.overflowKind == 1 ? u"Üstten"_s
                                                  : u"Yandan"_s;
    s.constructionText = m_params.poolConstruction == 1 ? u"Liner Havuz"_s : u"Beton Havuz"_s;
    s.filterText = m_params.filterMediaLayers == 1 ? u"Çok Katmanlı"_s : u"Tek Katmanlı"_s;
    if (m_params.isTse())
        s.methodText =
            m_poolTypeText + u"\r\nHesaplar TSE 11899'a ("_s +
            (m_params.tseDisinfection == 1 ? u"Ozonlu Sistem, "_s : u"Klorlu Sistem, "_s) +
            (m_params.waterKind == 1 ? u"Deniz Suyu)"_s : u"Tatlı Su)"_s) +
            u" göre yapılacaktır."_s;
    else
        s.methodText = m_poolTypeText + u"\r\nHesaplar Genel Yönteme Göre yapılacaktır."_s;
    return s;
}

// --------------------------------------------------------------------------
// Overflow, balance tank, nozzles

double CalculationState::tolerantCeil(double x) const
{
    // A count that is a whole number up to the rounding noise of the product
    // that made it stays that number.
    return std::ceil(x - 1e-9);
}

void CalculationState::applyOverflowLayout()
{
    const bool skimmers = m_params.hasSkimmers();
    // A side weir means no skimmers and overflow kind 0, which is the only case that hides the
    // overflow section.
    const bool sideWeir = !skimmers && m_params.overflowKind == 0;
    m_sectionVisible[wizard::Overflow] = !sideWeir;
    m_sectionVisible[wizard::LevelRegulator] = skimmers;
    m_sectionVisible[wizard::BalanceTankDrain] = !skimmers;
    m_captions.insert(ControlName::section12, sectionHeading(wizard::Overflow, skimmers));
    m_captions.insert(ControlName::btnIzgara,
                      skimmers ? u"SKİMMER SEÇ"_s : u"TAŞMA IZGARASI SEÇ"_s);
    m_captions.insert(BoxName::ceizgara, skimmers ? u"0 adet"_s : u"0 m"_s);
    m_controlVisible.insert(ControlName::cornerProfileRow, !skimmers);
    m_controlVisible.insert(ControlName::pipeRow4, !skimmers);
    m_controlVisible.insert(ControlName::verticalDrains, !skimmers);
    m_controlVisible.insert(BoxName::ceDengeTanki, !skimmers);
    m_captions.insert(ControlName::pipeRow1,
                      skimmers ? u"Skimmer Emiş"_s : u"Denge Tankı Dip Emiş"_s);
    m_captions.insert(ControlName::section29, sectionHeading(wizard::BalanceTankValves, skimmers));
    m_captions.insert(ControlName::btnVD1,
                      skimmers ? u"Skimmer Emiş Vanası"_s : u"Denge Tankı Emiş Vanası"_s);
    m_controlVisible.insert(BoxName::cevd2, !skimmers);
    m_controlVisible.insert(BoxName::cevd3, !skimmers);
    // With skimmers, the hidden cevd2 and cevd3 boxes are also zeroed.
    if (skimmers) {
        setBox(BoxName::cevd2, 0);
        setBox(BoxName::cevd3, 0);
    }
    // The overflow kind can be changed only in the general method.
    m_controlEnabled.insert(ControlName::btnTasmaDegistir, !m_params.isTse());
    m_captions.insert(ControlName::btnLinerBeton,
                      m_params.poolConstruction == 1 ? u"BETON HAVUZ YAP"_s : u"LİNER HAVUZ YAP"_s);
}

void CalculationState::writeGridValue(double grid)
{
    // With skimmers the value is the skimmer count and there is no corner profile. Otherwise it is
    // the grid length and the profile is twice that; for example, grid 31 gives profile 62.
    if (m_params.hasSkimmers()) {
        setBox(BoxName::ceizgara, grid);
        setSlotQuantity(role::Skimmer, grid);
        setBox(BoxName::ceprofil, 0);
        setSlotQuantity(role::CornerProfile, 0);
    } else {
        setBox(BoxName::ceizgara, grid);
        setSlotQuantity(role::OverflowGrid, grid);
        setBox(BoxName::ceprofil, 2 * grid);
        setSlotQuantity(role::CornerProfile, 2 * grid);
    }
}

void CalculationState::computeOverflowLength()
{
    if (m_params.hasSkimmers()) {
        // Skimmers: the larger of flow over 6 and surface over 35, rounded up. For example, flow
        // 100 and surface 200 give max(16.67, 5.71), which becomes 17.
        writeGridValue(
            tolerantCeil(std::max(box(BoxName::ceDEBI) / 6, m_params.totalSurface / 35)));
    } else if (m_params.overflowKind == 0) {
        writeGridValue(0);
    } else {
        // Top overflow: the perimeter plus 3 percent. For example, 50 gives 51.5, which rounds up
        // to 52.
        writeGridValue(tolerantCeil(m_params.totalPerimeter * 1.03));
    }
}

void CalculationState::computeBalanceTank()
{
    const double a = m_params.totalSurface;
    double v = 0;
    if (m_params.hasSkimmers()) {
        v = 0; // skimmers take the water straight back: no balance tank
    } else if (!m_params.isTse()) {
        // General method: 0.07 times the surface; for example, 200 gives 14.
        v = 0.07 * a;
    } else if (slotChosen(role::Filter)) {
        const double q = box(BoxName::ceDEBI);
        const double perimeter = m_params.totalPerimeter;
        const double d = m_equipment.at(role::Filter).parameter;
        const double n = m_equipment.at(role::Filter).quantity;
        v = a * 0.075 / 4.5 + 0.052 * a * std::pow(10.0, -0.144 * safeDiv(q, perimeter)) +
            n * std::numbers::pi * (d / 2) * (d / 2) * 6e-6;
    }
    if (setBox(BoxName::ceDengeTanki, v))
        markChanged(true);
}

void CalculationState::defaultNozzleSurface()
{
    double a = 10;
    // TSE: 8 for a main depth up to 1.35 and 6 beyond it. The general method keeps 10.
    if (m_params.isTse())
        a = m_params.mainDepth <= 1.35 ? 8 : 6;
    setBox(BoxName::ceNozulm2, a);
    // The nozzle count is refreshed straight away from the new surface per nozzle.
    countFeedNozzles();
}

void CalculationState::countFeedNozzles()
{
    const double a = box(BoxName::ceNozulm2);
    double count = 0;
    if (a > 0) {
        for (int i = 0; i < 3; ++i) {
            // Each pool is rounded up on its own. For example, surfaces 200 and 15 at 10 per
            // nozzle give 20 + 2 = 22.
            if (m_params.pool(i).present())
                count += tolerantCeil(m_params.pool(i).surface / a);
        }
    }
    const bool boxChanged = setBox(BoxName::ceNozul, count);
    const bool slotChanged = setSlotQuantity(role::FeedNozzle, count);
    // Inserts are recounted when either the box or the slot quantity changed.
    if (boxChanged || slotChanged)
        countInserts();
}

void CalculationState::countInserts()
{
    const double vacuum = m_equipment.at(role::VacuumNozzle).quantity;
    const double feed = m_equipment.at(role::FeedNozzle).quantity;
    // With cbBesleme at 0 only vacuum nozzles need inserts; otherwise feed and vacuum nozzles
    // together.
    const double inserts = list(ListName::cbBesleme) == 0 ? vacuum : feed + vacuum;
    setBox(BoxName::ceBetonAraParcasi, inserts);
    // The report is rebuilt only when the insert slot quantity actually changed.
    if (setSlotQuantity(role::ConcreteInsert, inserts))
        rebuildReport();
}

void CalculationState::countTransformers(int tab)
{
    // Tabs outside the lamp group are ignored.
    if (tab < 0 || tab >= role::kGroupSize)
        return;
    const EquipmentSlot &lamp = m_equipment.at(role::Lamp1 + tab);
    const EquipmentSlot &trafo = m_equipment.at(role::Transformer1 + tab);
    double count = 0;
    // The count is lamp parameter times lamp quantity over the transformer parameter, rounded up.
    // For example, 4 lamps of 300 on a transformer of 1000 give 2. Without a chosen transformer
    // the count is 0.
    if (trafo.isChosen())
        count = tolerantCeil(safeDiv(lamp.parameter * lamp.quantity, trafo.parameter));
    setBox(quantityBoxOfSlot(role::Transformer1 + tab), count);
    if (setSlotQuantity(role::Transformer1 + tab, count))
        rebuildReport();
}

} // namespace pool
