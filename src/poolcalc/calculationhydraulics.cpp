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
    if (!params.isTse())
        setBox(BoxName::ceSS, defaultCirculationTime(params.poolTypeIndex));
    if (params.hasChild())
        setBox(BoxName::ceSsCocuk, 2);
    if (params.hasMassage())
        setBox(BoxName::ceSSMasaj, 1);
}

void CalculationState::computeCirculationFlows()
{
    for (int i = 0; i < 3; ++i) {
        const PoolGeometry &g = params.pool(i);
        double q = 0;
        if (!g.present()) {
            q = 0;
        } else if (!params.isTse()) {
            q = safeDiv(g.volume, box(circulationBox(i)));
        } else {
            const double k = params.tseDisinfection == 1 ? 0.6 : 0.5;
            const int type = i == 0 ? params.poolTypeIndex : i == 1 ? 3 : 4;
            switch (type) {
            case 0:
            case 1:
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
        circulationFlows[size_t(i)] = q;
    }
    markChanged(true);
    applyTotalFlow(circulationFlows[0] + circulationFlows[1] + circulationFlows[2], false);
}

PoolShares CalculationState::computePoolShares() const
{
    const double qm = circulationFlows[0], qc = circulationFlows[1], qs = circulationFlows[2];
    const double sum = qm + qc + qs;
    PoolShares s;
    s.child = isZero(sum) ? 0 : qc / sum;
    s.massage = isZero(sum) ? 0 : qs / sum;
    const bool child = params.hasChild(), massage = params.hasMassage();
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

void CalculationState::applyTotalFlow(double total, bool fromUser)
{
    UpdateGuard guard(*this);
    if (!fromUser) {
        if (nearlyEqual(box(BoxName::ceilkdebi), total))
            return;
        setBox(BoxName::ceilkdebi, total);
    } else {
        const PoolShares s = computePoolShares();
        circulationFlows = {total * s.main, total * s.child, total * s.massage};
    }
    markChanged(true);
    if (params.isTse()) {
        if (isZero(total)) {
            for (int i = 0; i < 3; ++i)
                setBox(circulationBox(i), 0);
        } else {
            const PoolShares s = computePoolShares();
            const double shares[3] = {s.main, s.child, s.massage};
            for (int i = 0; i < 3; ++i)
                setBox(circulationBox(i),
                       safeDiv(params.pool(i).present() ? params.pool(i).volume : 0,
                               total * shares[i]));
        }
    }
    clearSlots({role::Pump});
    applyPumpedFlow(0);
}

void CalculationState::applyPumpedFlow(double pumped)
{
    UpdateGuard guard(*this);
    if (box(BoxName::ceDEBI) != pumped) {
        setBox(BoxName::ceDEBI, pumped);
        markChanged(true);
        clearSlots({role::Filter});
        computeRequiredFilterArea();
        sizePipes(*this, PipesAll, 0);
        computeBalanceTank();
        // The skimmers take the flow as well as the surface.
        if (params.hasSkimmers())
            computeOverflowLength();
    }
    const PoolShares s = computePoolShares();
    const double shares[3] = {s.main, s.child, s.massage};
    for (int i = 0; i < 3; ++i) {
        double t = 0;
        if (slotChosen(role::Pump) && params.pool(i).present())
            t = safeDiv(params.pool(i).volume, pumped * shares[i]);
        setBox(realizedBox(i), t);
    }
    captions.insert(ControlName::lblFlokKapasite, u"En Az Kapasite "_s +
                                                      num::formatFloat(u"0.0"_s, 0.002 * pumped) +
                                                      u" lt/saat"_s);
}

void CalculationState::defaultFiltrationSpeed()
{
    double speed;
    if (params.isTse()) {
        if (params.waterKind == 1)
            speed = 20;
        else
            speed = params.filterMediaLayers == 1 ? 50 : 30;
    } else {
        speed = params.poolTypeIndex > 2 ? 50 : 35;
    }
    if (setBox(BoxName::ceFH, speed))
        markChanged(true);
    computeRequiredFilterArea();
}

void CalculationState::computeRequiredFilterArea()
{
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
    const PoolGeometry &m = params.mainPool;
    s.rows.append(row(u"Havuz"_s, m.surface, m.volume, m.perimeter));
    if (params.hasChild()) {
        const PoolGeometry &c = params.childPool;
        s.rows.append(row(u"Çocuk"_s, c.surface, c.volume, c.perimeter));
    }
    if (params.hasMassage()) {
        const PoolGeometry &g = params.massagePool;
        s.rows.append(row(u"Masaj"_s, g.surface, g.volume, g.perimeter));
    }
    s.hasTotals = params.hasChild() || params.hasMassage();
    if (s.hasTotals)
        s.totals = row(u"Toplam"_s, params.totalSurface, params.totalVolume, params.totalPerimeter);
    s.overflowText = params.hasSkimmers()       ? u"Skimmerli"_s
                     : params.overflowKind == 1 ? u"Üstten"_s
                                                : u"Yandan"_s;
    s.constructionText = params.poolConstruction == 1 ? u"Liner Havuz"_s : u"Beton Havuz"_s;
    s.filterText = params.filterMediaLayers == 1 ? u"Çok Katmanlı"_s : u"Tek Katmanlı"_s;
    if (params.isTse())
        s.methodText = poolTypeText + u"\r\nHesaplar TSE 11899'a ("_s +
                       (params.tseDisinfection == 1 ? u"Ozonlu Sistem, "_s : u"Klorlu Sistem, "_s) +
                       (params.waterKind == 1 ? u"Deniz Suyu)"_s : u"Tatlı Su)"_s) +
                       u" göre yapılacaktır."_s;
    else
        s.methodText = poolTypeText + u"\r\nHesaplar Genel Yönteme Göre yapılacaktır."_s;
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
    const bool skimmers = params.hasSkimmers();
    const bool sideWeir = !skimmers && params.overflowKind == 0;
    m_sectionVisible[wizard::Overflow] = !sideWeir;
    m_sectionVisible[wizard::LevelRegulator] = skimmers;
    m_sectionVisible[wizard::BalanceTankDrain] = !skimmers;
    captions.insert(ControlName::section12, sectionHeading(wizard::Overflow, skimmers));
    captions.insert(ControlName::btnIzgara, skimmers ? u"SKİMMER SEÇ"_s : u"TAŞMA IZGARASI SEÇ"_s);
    captions.insert(BoxName::ceizgara, skimmers ? u"0 adet"_s : u"0 m"_s);
    controlVisible.insert(ControlName::cornerProfileRow, !skimmers);
    controlVisible.insert(ControlName::pipeRow4, !skimmers);
    controlVisible.insert(ControlName::verticalDrains, !skimmers);
    controlVisible.insert(BoxName::ceDengeTanki, !skimmers);
    captions.insert(ControlName::pipeRow1,
                    skimmers ? u"Skimmer Emiş"_s : u"Denge Tankı Dip Emiş"_s);
    captions.insert(ControlName::section29, sectionHeading(wizard::BalanceTankValves, skimmers));
    captions.insert(ControlName::btnVD1,
                    skimmers ? u"Skimmer Emiş Vanası"_s : u"Denge Tankı Emiş Vanası"_s);
    controlVisible.insert(BoxName::cevd2, !skimmers);
    controlVisible.insert(BoxName::cevd3, !skimmers);
    if (skimmers) {
        setBox(BoxName::cevd2, 0);
        setBox(BoxName::cevd3, 0);
    }
    controlEnabled.insert(ControlName::btnTasmaDegistir, !params.isTse());
    captions.insert(ControlName::btnLinerBeton,
                    params.poolConstruction == 1 ? u"BETON HAVUZ YAP"_s : u"LİNER HAVUZ YAP"_s);
}

void CalculationState::writeGridValue(double grid)
{
    if (params.hasSkimmers()) {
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
    if (params.hasSkimmers()) {
        writeGridValue(tolerantCeil(std::max(box(BoxName::ceDEBI) / 6, params.totalSurface / 35)));
    } else if (params.overflowKind == 0) {
        writeGridValue(0);
    } else {
        writeGridValue(tolerantCeil(params.totalPerimeter * 1.03));
    }
}

void CalculationState::computeBalanceTank()
{
    const double a = params.totalSurface;
    double v = 0;
    if (params.hasSkimmers()) {
        v = 0; // skimmers take the water straight back: no balance tank
    } else if (!params.isTse()) {
        v = 0.07 * a;
    } else if (slotChosen(role::Filter)) {
        const double q = box(BoxName::ceDEBI);
        const double perimeter = params.totalPerimeter;
        const double d = equipment.at(role::Filter).parameter;
        const double n = equipment.at(role::Filter).quantity;
        v = a * 0.075 / 4.5 + 0.052 * a * std::pow(10.0, -0.144 * safeDiv(q, perimeter)) +
            n * std::numbers::pi * (d / 2) * (d / 2) * 6e-6;
    }
    if (setBox(BoxName::ceDengeTanki, v))
        markChanged(true);
}

void CalculationState::defaultNozzleSurface()
{
    double a = 10;
    if (params.isTse())
        a = params.mainDepth <= 1.35 ? 8 : 6;
    setBox(BoxName::ceNozulm2, a);
    countFeedNozzles();
}

void CalculationState::countFeedNozzles()
{
    const double a = box(BoxName::ceNozulm2);
    double count = 0;
    if (a > 0) {
        for (int i = 0; i < 3; ++i) {
            if (params.pool(i).present())
                count += tolerantCeil(params.pool(i).surface / a);
        }
    }
    const bool boxChanged = setBox(BoxName::ceNozul, count);
    const bool slotChanged = setSlotQuantity(role::FeedNozzle, count);
    if (boxChanged || slotChanged)
        countInserts();
}

void CalculationState::countInserts()
{
    const double vacuum = equipment.at(role::VacuumNozzle).quantity;
    const double feed = equipment.at(role::FeedNozzle).quantity;
    const double inserts = list(ListName::cbBesleme) == 0 ? vacuum : feed + vacuum;
    setBox(BoxName::ceBetonAraParcasi, inserts);
    if (setSlotQuantity(role::ConcreteInsert, inserts))
        rebuildReport();
}

void CalculationState::countTransformers(int tab)
{
    if (tab < 0 || tab >= role::kGroupSize)
        return;
    const EquipmentSlot &lamp = equipment.at(role::Lamp1 + tab);
    const EquipmentSlot &trafo = equipment.at(role::Transformer1 + tab);
    double count = 0;
    if (trafo.isChosen())
        count = tolerantCeil(safeDiv(lamp.parameter * lamp.quantity, trafo.parameter));
    setBox(quantityBoxOfSlot(role::Transformer1 + tab), count);
    if (setSlotQuantity(role::Transformer1 + tab, count))
        rebuildReport();
}

} // namespace pool
