/*
 * Builds the wizard's product and command buttons once and answers, against a CalculationState,
 * which button a name means, what it shows, whether it is enabled and shown, and what pressing it
 * does. A selection button finds its slot through a function of the state: a fixed slot, the
 * current page of a tab strip, or a slot the state computes. A command button has no slot function
 * and carries a command instead. pressWizardButton checks visibility and the enabled state before
 * it runs anything. The list lives in a function-local static, so pointers from findWizardButton
 * stay valid for the whole run.
 */
#include "poolcalc/wizardbuttons.h"

#include "platform/pathcase.h"
#include "poolcalc/layoutchange.h"
#include "poolcalc/slotselection.h"
#include "poolcalc/valveselection.h"

#include <QDir>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace pool
{

namespace
{

using SlotOf = std::function<int(const CalculationState &)>;

// A slot function that ignores the state and always returns the same slot.
SlotOf fixed(int slot)
{
    return [slot](const CalculationState &) { return slot; };
}

// The slot follows the current page of tab strip `strip`. The page index is clamped to 0..count-1
// and added to `first`, so with count 3 a page of 5 gives first + 2. count must be at least 1, or
// the clamp bounds are out of order.
SlotOf onTab(int first, const QString &strip, int count)
{
    return [first, strip, count](const CalculationState &s) {
        return first + std::clamp(s.tabs().value(strip).current, 0, count - 1);
    };
}

// The order of appends is the order wizardButtons returns and findWizardButton searches. On a
// duplicate name or caption, the earlier button wins.
QList<WizardButton> makeButtons()
{
    QList<WizardButton> b;
    // Appends a selection button; its command keeps the default SelectSlot. An empty captionKey
    // means no caption override, and an empty visibleKey adds no visibility condition.
    const auto add = [&](const QString &name, int section, SlotOf slot, const QString &caption,
                         const QString &captionKey = {}, const QString &visibleKey = {}) {
        WizardButton w;
        w.name = name;
        w.section = section;
        w.slot = std::move(slot);
        w.caption = caption;
        w.captionKey = captionKey;
        w.visibleKey = visibleKey;
        b.append(w);
    };
    // Appends a command button and leaves its slot function empty. Every reader tests for an empty
    // slot function or returns early for a command before calling it. The tag is read only for
    // flow schemes.
    const auto command = [&](const QString &name, int section, WizardButton::Command c,
                             const QString &caption, const QString &captionKey = {}, int tag = 0) {
        WizardButton w;
        w.name = name;
        w.command = c;
        w.section = section;
        w.caption = caption;
        w.captionKey = captionKey;
        w.tag = tag;
        b.append(w);
    };
    add(u"btnPompaSec"_s, wizard::Pump, fixed(role::Pump), u"POMPA SEÇ"_s);
    add(u"btnFiltreSec"_s, wizard::Filter, fixed(role::Filter), u"FİLTRE SEÇ"_s);
    // The filter valves' caption can be replaced by the state's btnVF1 entry. The button shows
    // only while the filter valve row is visible.
    add(u"btnvf1"_s, wizard::Filter, fixed(role::FilterValves), u"Filtre Vanaları"_s,
        ControlName::btnVF1, ControlName::filterValveRow);
    add(u"btnKuvars"_s, wizard::Quartz, onTab(role::Quartz1, TabName::kuvars, 3),
        u"KUVARS KUMU SEÇ"_s);
    add(u"btnAntrasit"_s, wizard::Anthracite, fixed(role::Anthracite), u"ANTRASİT SEÇ"_s);
    add(u"btnZeolit"_s, wizard::Zeolite, fixed(role::Zeolite), u"ZEOLİT SEÇ"_s);
    add(u"btnBeslemeNozulu"_s, wizard::FeedNozzle, fixed(role::FeedNozzle),
        u"BESLEME NOZULU SEÇ"_s);
    add(u"btnVakumNozulu"_s, wizard::VacuumNozzle, fixed(role::VacuumNozzle),
        u"VAKUM NOZULU SEÇ"_s);
    add(u"btnBetonAraParcasi"_s, wizard::ConcreteInsert, fixed(role::ConcreteInsert),
        u"BETON ARA PARÇASI SEÇ"_s);
    add(u"btnISITICISEC"_s, wizard::Heater, fixed(role::Heater), u"ISITICI SEÇ"_s);
    // The slot comes from overflowSlot, so this button serves whichever overflow part the state's
    // arrangement currently uses.
    add(u"btnIzgara"_s, wizard::Overflow,
        [](const CalculationState &s) { return s.overflowSlot(); }, u"TAŞMA IZGARASI SEÇ"_s,
        ControlName::btnIzgara);
    add(u"btnKose45"_s, wizard::Overflow, fixed(role::Corner45), u"45° Köşe Parçası"_s, {},
        ControlName::cornerProfileRow);
    add(u"btnKose90"_s, wizard::Overflow, fixed(role::Corner90), u"90° Köşe Parçası"_s, {},
        ControlName::cornerProfileRow);
    add(u"btnProfil"_s, wizard::Overflow, fixed(role::CornerProfile), u"Kanal Profili"_s, {},
        ControlName::cornerProfileRow);
    command(u"btnTasmaDegistir"_s, wizard::Overflow, WizardButton::ChangeOverflow,
            u"TAŞMA SİSTEMİNİ DEĞİŞTİR"_s);
    command(u"btnLinerBeton"_s, wizard::Overflow, WizardButton::ToggleConstruction,
            u"LİNER HAVUZ YAP"_s, ControlName::btnLinerBeton);
    add(u"btnSevReg"_s, wizard::LevelRegulator, fixed(role::LevelRegulator),
        u"SEVİYE REGÜLATÖRÜNÜ SEÇ"_s);
    add(u"btnDipSuz"_s, wizard::MainDrains, fixed(role::MainDrain), u"HAVUZ DİP SÜZGECİ SEÇ"_s,
        ControlName::drain7);
    add(u"btncdipsuz"_s, wizard::MainDrains, fixed(role::ChildDrain),
        u"ÇOÇUK HAVUZU DİP SÜZGECİ SEÇ"_s, ControlName::drain8, BoxName::cecdipsuz);
    add(u"btnmdipsuz"_s, wizard::MainDrains, fixed(role::MassageDrain),
        u"MASAJ HAVUZU DİP SÜZGECİ SEÇ"_s, ControlName::drain9, BoxName::cemdipsuz);
    add(u"btnDTDipSuz"_s, wizard::BalanceTankDrain, fixed(role::BalanceTankDrain),
        u"DENGE TANKI DİP SÜZGECİ SEÇ"_s, ControlName::drain10);
    add(u"btnLamba"_s, wizard::Lamps, onTab(role::Lamp1, TabName::lamba, role::kGroupSize),
        u"LAMBA SEÇ"_s);
    add(u"btnTrafo"_s, wizard::Lamps,
        onTab(role::Transformer1, TabName::lamba, role::kGroupSize), u"TRAFO SEÇ"_s);
    add(u"btnDS"_s, wizard::Disinfection,
        onTab(role::Disinfection1, TabName::dezenfeksiyon, role::kGroupSize),
        u"DEZENFEKSİYON SİSTEMİNİ SEÇ"_s);
    // There are three captions and three quantity boxes, one per dosing pump index p. The loop
    // reads dosing[p] and dosingBoxes[p] for p below role::kDosingPumps, so that count must not
    // exceed three.
    const QString dosing[] = {u"pH Dozaj Pompası Seç"_s, u"Klor (Redox) Dozaj Pompası Seç"_s,
                              u"Serbest Klor Dozaj Pompası Seç"_s};
    const QString dosingBoxes[] = {BoxName::ceDP1, BoxName::ceDP2, BoxName::ceDP3};
    for (int p = 0; p < role::kDosingPumps; ++p)
        add(u"btnDP"_s + QString::number(p + 1), wizard::Disinfection,
            [p](const CalculationState &s) { return s.dosingSlot(p); }, dosing[p], {},
            dosingBoxes[p]);
    add(u"btnFlok"_s, wizard::Flocculation, fixed(role::FlocculationPump),
        u"FLOKULASYON POMPASI SEÇ"_s);
    add(u"btnMerdiven"_s, wizard::Ladders,
        onTab(role::Ladder1, TabName::merdiven, role::kGroupSize), u"MERDİVEN SEÇ"_s);
    add(u"btnKPano"_s, wizard::ControlPanel, fixed(role::ControlPanel),
        u"ELEKTRİK KONTROL PANOSU"_s);
    add(u"btnDPompa"_s, wizard::SubmersiblePump, fixed(role::SubmersiblePump),
        u"DALGIÇ POMPA SEÇ"_s);
    const struct {
        const char16_t *name;
        const char16_t *caption;
    } cleaning[] = {{u"btnSupurge", u"HAVUZ SÜPÜRGESİ"},
                    {u"btnHortum1", u"SÜPÜRGE HORTUMU (Adaptörsüz)"},
                    {u"btnHortum2", u"SÜPÜRGE HORTUMU (Adaptörlü)"},
                    {u"btnFirca", u"FIRÇA"},
                    {u"btnKepce", u"KEPÇE"},
                    {u"btnSap1", u"TELESKOPİK SAP (1)"},
                    {u"btnSap2", u"TELESKOPİK SAP (2)"},
                    {u"btnvadap", u"HORTUM ADAPTÖRLERİ"},
                    {u"btnvkonik", u"KİMYASAL MADDE BİDONU"},
                    {u"btnhkelepce", u"KİMYASAL M. BİDON KARIŞTIRICI"},
                    {u"btnvhadap", u"TEST ALETLERİ"}};
    // There are eleven accessories on consecutive slots from Accessory1, and the loop bound must
    // equal the array length. A slot below Chemicals1 belongs to the Cleaning section, and the
    // rest belong to Chemicals.
    for (int i = 0; i < 11; ++i) {
        const int slot = role::Accessory1 + i;
        add(QString::fromUtf16(cleaning[i].name),
            slot < role::Chemicals1 ? wizard::Cleaning : wizard::Chemicals, fixed(slot),
            QString::fromUtf16(cleaning[i].caption));
    }
    const struct {
        int section;
        int first;
        int last;
    } valveSections[] = {{wizard::PoolValves, role::MainPoolValve1, role::MainPoolValveLast},
                         {wizard::ChildValves, role::ChildValve1, role::ChildValveLast},
                         {wizard::MassageValves, role::MassageValve1, role::MassageValveLast},
                         {wizard::PumpValves, role::PumpValve1, role::PumpValveLast},
                         {wizard::HeaterValves, role::HeaterValve1, role::HeaterValveLast},
                         {wizard::BalanceTankValves, role::BalanceTankValve1,
                          role::BalanceTankValveLast}};
    // Adds one button per valve slot in each inclusive range, named by valveButtonName. The
    // caption is left empty so that wizardButtonCaption asks valveButtonCaption for the live
    // caption.
    for (const auto &v : valveSections) {
        for (int slot = v.first; slot <= v.last; ++slot) {
            QString visible;
            // The second and last balance tank valves are shown only while their quantity boxes
            // are visible, and only the first takes the btnVD1 caption entry. If the range held
            // just two slots, the second would match the first test and take cevd2.
            if (slot == role::BalanceTankValve1 + 1)
                visible = BoxName::cevd2;
            else if (slot == role::BalanceTankValveLast)
                visible = BoxName::cevd3;
            add(valveButtonName(slot), v.section, fixed(slot), QString(),
                slot == role::BalanceTankValve1 ? ControlName::btnVD1 : QString(), visible);
        }
    }
    // The general valve button follows the current page of the valve tab strip, across
    // kOtherValves pages.
    add(u"btnVana"_s, wizard::OtherValves,
        onTab(role::OtherValve1, TabName::vana, role::kOtherValves), u"VANA SEÇ"_s);
    // Flow scheme tags 1..3 go to the showFlowScheme callback and pick the picture in
    // flowSchemePicture.
    command(u"btnAkis1"_s, wizard::OtherValves, WizardButton::FlowScheme,
            u"Ev Havuzları için Akış Şeması"_s, {}, 1);
    command(u"btnAkis2"_s, wizard::OtherValves, WizardButton::FlowScheme,
            u"Umumi Havuzlar İçin Akış Şeması"_s, {}, 2);
    command(u"btnAkis3"_s, wizard::OtherValves, WizardButton::FlowScheme,
            u"Bağımsız Ters Yıkamalı Umumi Havuzlar İçin  Akış Şeması"_s, {}, 3);
    return b;
}

} // namespace

const QList<WizardButton> &wizardButtons()
{
    // The language guarantees this is built once, on the first call, and the returned references
    // point into it from then on.
    static const QList<WizardButton> buttons = makeButtons();
    return buttons;
}

// There are three passes, and the first match wins each time: by name without case, then by
// caption, then by the window's row name.
const WizardButton *findWizardButton(const CalculationState &state, const QString &name)
{
    const QList<WizardButton> &all = wizardButtons();
    for (const WizardButton &b : all) {
        if (b.name.compare(name, Qt::CaseInsensitive) == 0)
            return &b;
    }
    for (const WizardButton &b : all) {
        // The caption pass compares exactly, with case. It accepts either the caption shown for
        // the current state or the fixed caption.
        if (wizardButtonCaption(state, b) == name || b.caption == name)
            return &b;
    }
    // "btnSlot" has seven characters, so "btnSlot42" yields 42 and matches the first button whose
    // slot function now returns 42. A tab-following button matches only the slot of its current
    // page. A suffix that is not a number leaves ok false and matches nothing. Command buttons are
    // skipped because they have no slot function.
    if (name.startsWith(u"btnSlot"_s)) {
        bool ok = false;
        const int slot = name.mid(7).toInt(&ok);
        for (const WizardButton &b : all) {
            if (ok && b.slot && b.slot(state) == slot)
                return &b;
        }
    }
    return nullptr;
}

// Captions take precedence in this order: the state's entry for captionKey, then a valve's live
// caption for a slot button with no fixed caption, then the fixed caption.
QString wizardButtonCaption(const CalculationState &state, const WizardButton &button)
{
    if (!button.captionKey.isEmpty() && state.captions().contains(button.captionKey))
        return state.captions().value(button.captionKey);
    if (button.caption.isEmpty() && button.slot)
        return valveButtonCaption(state, button.slot(state));
    return button.caption;
}

bool wizardButtonEnabled(const CalculationState &state, const WizardButton &button)
{
    switch (button.command) {
    // The overflow change follows the state's control map. With no entry for the control, it
    // counts as enabled.
    case WizardButton::ChangeOverflow:
        return state.controlEnabled().value(ControlName::btnTasmaDegistir, true);
    case WizardButton::ToggleConstruction:
    case WizardButton::FlowScheme:
        return true;
    case WizardButton::SelectSlot:
        break;
    }
    // The slot is resolved now and must be a fixed slot, because it indexes slotButtonEnabled. A
    // result of -1 or anything past kFixedSlotCount gives a disabled button.
    const int slot = button.slot(state);
    if (slot < 0 || slot >= EquipmentSlot::kFixedSlotCount)
        return false;
    bool enabled = state.slotButtonEnabled()[size_t(slot)];
    // The heater also needs its own control to be enabled, and a missing entry counts as enabled.
    if (slot == role::Heater)
        enabled = enabled && state.controlEnabled().value(ControlName::btnISITICISEC, true);
    return enabled;
}

bool wizardButtonVisible(const CalculationState &state, const WizardButton &button)
{
    // Flow scheme buttons are shown whatever their section's visibility. Every other button needs
    // its section visible, plus its row when it names one.
    if (button.command == WizardButton::FlowScheme)
        return true;
    if (!state.sectionVisible(button.section))
        return false;
    return button.visibleKey.isEmpty() || state.isVisible(button.visibleKey);
}

bool pressWizardButton(CalculationState &state, const WizardButton &button,
                       const std::function<void(int, const QString &)> &showFlowScheme)
{
    // A button that is hidden or disabled returns false without touching the state.
    if (!wizardButtonVisible(state, button) || !wizardButtonEnabled(state, button))
        return false;
    switch (button.command) {
    case WizardButton::SelectSlot:
        // The slot is resolved at press time, so a tab-following button selects the slot of the
        // page now shown.
        runProgramSelection(state, button.slot(state));
        break;
    case WizardButton::ChangeOverflow:
        changeOverflowSystem(state);
        break;
    case WizardButton::ToggleConstruction:
        toggleConstruction(state);
        break;
    case WizardButton::FlowScheme:
        // With no callback, a flow scheme press does nothing visible but still returns true.
        if (showFlowScheme)
            showFlowScheme(button.tag, wizardButtonCaption(state, button));
        break;
    }
    return true;
}

QString flowSchemePicture(const QString &dataFolder, int tag)
{
    // The relative path is joined to the data folder, so it names an AKIS picture in a DATARSM
    // folder that sits beside the data folder. resolvePathCase then matches the letter case found
    // on disk.
    const QString file = u"../DATARSM/AKIS"_s + QString::number(tag) + u".jpg"_s;
    return resolvePathCase(QDir(dataFolder).absoluteFilePath(file));
}

} // namespace pool
