/*
 * Switches a calculation between the three overflow arrangements and between the two
 * constructions, and clears the products the old layout held. changeOverflowSystem checks the
 * control, asks about saving and calls the chooseOverflowSystem hook. It then hands the choice to
 * applyOverflowArrangement, which does the work under one UpdateGuard. Both changes store the
 * parameters before applyOverflowLayout, recompute what depends on them, mark the calculation
 * changed and rebuild the report.
 */
#include "poolcalc/layoutchange.h"

#include "platform/dialogs.h"
#include "poolcalc/calculationstate.h"
#include "poolcalc/pipes.h"

using namespace Qt::StringLiterals;

namespace pool
{

const QStringList &overflowArrangementTexts()
{
    // The order matches OverflowArrangement: index 0 is SideWeir, 1 TopOverflow, 2 SkimmerSystem.
    static const QStringList texts{u"Yandan Taşmalı Sistem"_s, u"Üstten Taşmalı Sistem"_s,
                                   u"Skimmerli Sistem"_s};
    return texts;
}

OverflowArrangement currentArrangement(const PoolParameters &params)
{
    // Skimmers win over overflowKind. Otherwise kind 0 is SideWeir and any other stored kind reads
    // as TopOverflow.
    if (params.hasSkimmers())
        return SkimmerSystem;
    return params.overflowKind == 0 ? SideWeir : TopOverflow;
}

bool changeOverflowSystem(CalculationState &state)
{
    // A control missing from controlEnabled counts as enabled. A calculation whose parameters
    // report isTse is never changed here.
    if (!state.controlEnabled().value(ControlName::btnTasmaDegistir, true) ||
        state.params().isTse())
        return false;
    if (state.changed()) {
        switch (dialogs().askYesNoCancel(u"Verilerde değişiklik yaptınız. Taşma Sistemini "
                                         u"değiştirmeden önce kaydetmek ister misiniz?"_s)) {
        case Dialogs::Answer::Cancel:
            return false;
        // Without a save hook, Yes goes on unsaved, as No does.
        case Dialogs::Answer::Yes:
            // A save that did not happen stops the change: the user asked
            // for the calculation as it is now to be kept first.
            if (state.hooks().save && !state.hooks().save())
                return false;
            break;
        case Dialogs::Answer::No:
            break;
        }
    }
    const OverflowArrangement from = currentArrangement(state.params());
    if (!state.hooks().chooseOverflowSystem)
        return false;
    const std::optional<int> choice = state.hooks().chooseOverflowSystem(from);
    // A cancelled chooser, an index outside 0..2 or the current arrangement returns false with the
    // state untouched.
    if (!choice || *choice < SideWeir || *choice > SkimmerSystem || *choice == from)
        return false;
    applyOverflowArrangement(state, OverflowArrangement(*choice));
    return true;
}

void applyOverflowArrangement(CalculationState &state, OverflowArrangement to)
{
    const OverflowArrangement from = currentArrangement(state.params());
    // The same arrangement returns before the guard, so nothing is marked changed.
    if (to == from)
        return;
    CalculationState::UpdateGuard guard(state);
    PoolParameters params = state.params();
    // Skimmers are stored as system 1 with kind 0. The channel arrangements are stored as system 0
    // with the enum value as kind, so TopOverflow writes kind 1.
    if (to == SkimmerSystem) {
        params.overflowSystem = 1;
        params.overflowKind = 0;
    } else {
        params.overflowSystem = 0;
        params.overflowKind = quint8(to);
    }
    state.setPoolParameters(params);
    state.applyOverflowLayout();

    if (to == SkimmerSystem) {
        // Main row 4 is the overflow main line. With skimmers its diameter, price, length and line
        // count go to 0, as do the vertical drain count and its price.
        const PipeRowBoxes &row4 = pipeRow(PipesMain, 4);
        for (const QString &b : {row4.diameter, row4.price, row4.length, row4.lines})
            state.setBox(b, 0);
        // Skimmers have no balance tank: its valves and its drain go too.
        state.clearSlots({role::BalanceTankValve1, role::BalanceTankValve1 + 1,
                          role::BalanceTankValveLast, role::BalanceTankDrain});
        state.setBox(BoxName::ceTAMiktar, 0);
        state.setBox(BoxName::ceTAFiyat, 0);
    }
    if (from == SkimmerSystem) {
        state.clearSlots({role::LevelRegulator, role::Skimmer, role::OverflowGrid, role::Corner90,
                          role::CornerProfile, role::BalanceTankDrain});
        // The balance tank drain button names its suction pipe again.
        const double d = state.box(BoxName::ceBoru1);
        // For example, ceBoru1 at 110 gives "DEN.TANKI DİP SÜZGECİ (110 mm)"; below 1 the caption
        // carries no size.
        state.setCaption(ControlName::drain10,
                         d >= 1 ? u"DEN.TANKI DİP SÜZGECİ ("_s + QString::number(d) + u" mm)"_s
                                : u"DEN.TANKI DİP SÜZGECİ"_s);
        // The button's enabled state is only set while the pipe section is visible.
        if (state.sectionVisible(wizard::Pipes))
            state.setSlotButtonEnabled(role::BalanceTankDrain, d > 0);
        // The overflow main line (row 4) and the vertical drains it feeds
        // are sized for the channel at once.
        sizePipes(state, PipesMain, 4);
    } else {
        // Also reached when going to skimmers: the grids and corners of the channel layout are
        // emptied.
        state.clearSlots(
            {role::OverflowGrid, role::Corner45, role::Corner90, role::CornerProfile});
    }
    // The suction valve's hint names the skimmers or the balance tank.
    for (int v : {role::BalanceTankValve1, role::BalanceTankValveLast})
        state.applyValveRule(v, state.valveRuleHolds(v), true);
    // The tank holds water only with an overflow channel.
    state.computeBalanceTank();
    state.computeOverflowLength();
    state.markChanged(true);
    state.rebuildReport();
}

void toggleConstruction(CalculationState &state)
{
    CalculationState::UpdateGuard guard(state);
    PoolParameters params = state.params();
    // Construction 1 becomes 0; any other value becomes 1.
    params.poolConstruction = params.poolConstruction == 1 ? 0 : 1;
    state.setPoolParameters(params);
    state.applyOverflowLayout();
    QList<int> toClear{role::FeedNozzle, role::VacuumNozzle};
    // Every slot index from Lamp1 up to the end of the transformer group is cleared, lamps and
    // transformers alike.
    for (int s = role::Lamp1; s < role::Transformer1 + role::kGroupSize; ++s)
        toClear << s;
    toClear << role::MainDrain << role::ChildDrain << role::MassageDrain << role::BalanceTankDrain;
    state.clearSlots(toClear);
    // A default TabStrip resets the lamp tabs, whose slots were just emptied.
    state.setTabStrip(TabName::lamba, CalculationState::TabStrip{});
    // The balance tank drain is named only when the pool has no skimmers.
    dialogs().showInfo(state.params().hasSkimmers()
                           ? u"Besleme Nozulu, Vakum Nozulu, Lambalar, Trafolar ve Dip "
                             u"Süzgeçlerini yeniden seçmelisiniz."_s
                           : u"Besleme Nozulu, Vakum Nozulu, Lambalar, Trafolar, Dip "
                             u"Süzgeçlerini ve Denge Tankı Dip Süzgecini yeniden seçmelisiniz."_s);
    state.countFeedNozzles();
    state.markChanged(true);
    state.rebuildReport();
}

} // namespace pool
