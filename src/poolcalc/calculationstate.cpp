// The calculation: creation, boxes and lists, the changed flag and closing.
// The hydraulics, the equipment rules and the wizard navigation are in
// calculationhydraulics.cpp, calculationequipment.cpp and calculationnavigation.cpp.
#include "poolcalc/calculationstate.h"
#include "poolcalc/calculationboxes.h"
#include "poolcalc/equipmentroles.h"
#include "poolcalc/disinfectionselection.h"
#include "poolcalc/filters.h"
#include "poolcalc/pipes.h"
#include "poolcalc/pumps.h"
#include "poolcalc/recordbytes.h"
#include "poolcalc/selection.h"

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
// Creation

CalculationState::CalculationState()
{
    // Starts with fresh fixed equipment slots, boxes and lists at their defined initial values,
    // and every section visible.
    m_equipment = EquipmentSlot::freshFixedSlots();
    resetBoxesAndLists();
    for (int s = 1; s <= kSectionCount; ++s)
        m_sectionVisible[size_t(s)] = true;
}

void CalculationState::resetBoxesAndLists()
{
    // Both maps are rebuilt from the definitions, so only defined names exist afterwards. box()
    // asserts on exactly that.
    m_boxes.clear();
    for (const BoxDef &b : boxDefinitions())
        m_boxes.insert(b.name, b.initial);
    m_lists.clear();
    for (const ListDef &l : listDefinitions())
        m_lists.insert(l.name, l.initial);
}

void CalculationState::setPipeDefaults()
{
    // Goes through setBox, so each default share and velocity is clamped to its box's range.
    for (const PipeRowBoxes &r : pipeRows()) {
        setBox(r.share, r.defaultShare);
        setBox(r.velocity, r.defaultVelocity);
    }
}

void CalculationState::create(const QString &dataFolder, const QDate &today)
{
    // While any UpdateGuard lives, rebuildReport only records a pending rebuild. The outermost
    // guard's destructor then runs it once.
    UpdateGuard guard(*this);
    // A never-saved calculation has its register row removed when it is closed without saving.
    m_neverSaved = true;
    m_lists[ListName::cbPARA] = 0;
    m_slotCaptions.fill(QString());
    m_slotButtonEnabled.fill(true);
    // Drain buttons start disabled, then every valve is disabled. The kValvesWithoutRule loop runs
    // last, so it re-enables those valves after the valve loop.
    for (int s = role::MainDrain; s <= role::BalanceTankDrain; ++s)
        m_slotButtonEnabled[size_t(s)] = false;
    for (int s = 0; s < EquipmentSlot::kFixedSlotCount; ++s) {
        if (role::isValve(s))
            m_slotButtonEnabled[size_t(s)] = false;
    }
    for (int s : role::kValvesWithoutRule)
        m_slotButtonEnabled[size_t(s)] = true;
    m_captions.insert(ControlName::drain7, u"HAVUZ DİP SÜZGECİ SEÇ"_s);
    m_captions.insert(ControlName::drain8, u"ÇOÇUK HAVUZU DİP SÜZGECİ SEÇ"_s);
    m_captions.insert(ControlName::drain9, u"MASAJ HAVUZU DİP SÜZGECİ SEÇ"_s);
    m_captions.insert(ControlName::drain10, u"DENGE TANKI DİP SÜZGECİ SEÇ"_s);

    // Offer texts beside the data folder.
    m_offerTexts.clear();
    const struct {
        const char *file;
        const char *caption;
    } offerFiles[] = {{"on_aciklama.txt", "Ön Açıklama"}, {"son_aciklama.txt", "Son Açıklama"},
                      {"taahhut.txt", "Taahhüt"},         {"taahhut_baslik.txt", "Taahhüt Başlık"},
                      {"odeme.txt", "ÖDEME ŞARTLARI"},    {"garanti.txt", "GARANTİ"}};
    // Offer texts are read from the datatxt folder beside the data folder. With no data folder, or
    // a file that cannot be opened, a caption gets an empty text. Each of the six captions is
    // still inserted.
    const QDir textDir(dataFolder.isEmpty() ? QString()
                                            : QDir(dataFolder).absoluteFilePath(u"../datatxt"_s));
    for (const auto &f : offerFiles) {
        QString text;
        if (!dataFolder.isEmpty()) {
            QFile file(textDir.absoluteFilePath(u(f.file)));
            if (file.open(QIODevice::ReadOnly))
                text = cp1254::decode(file.readAll());
        }
        m_offerTexts.insert(u(f.caption), text);
    }
    m_statusText.clear();
    m_controlEnabled.insert(ControlName::btnProforma, false);
    m_equipment = EquipmentSlot::freshFixedSlots();
    // With no data folder the selection is emptied instead of loading secim.ini.
    if (dataFolder.isEmpty())
        m_selection.setLines({});
    else
        m_selection.load(QDir(dataFolder).absoluteFilePath(u"secim.ini"_s));

    // Local currency and the disinfection kinds.
    m_captions.insert(BoxName::ceTLKUR, u",0.## "_s + m_selection.currencyCode());
    // The disinfection kinds come from the selection just loaded. They are stored in m_dsKinds at
    // the end.
    const QStringList kinds = m_selection.disinfectionKinds();

    // Tabbed pages show their first tab only.
    m_tabs.clear();
    for (const char *t : {"kuvars", "lamba", "dezenfeksiyon", "vana", "merdiven"})
        m_tabs.insert(u(t), TabStrip{});

    // New-calculation defaults.
    resetBoxesAndLists();
    setPipeDefaults();
    // The offer date is kept as the day number of today at midnight.
    m_params.offerDate = toDayNumber(QDateTime(today, QTime(0, 0)));
    m_params.trackingCode.clear();
    m_texts.insert(TextName::edTakip, QString());
    m_circulationFlows = {0, 0, 0};
    m_disinfectionChoice = {-1, -1, -1, -1, -1};
    m_linePricing.fill(LinePricing{});
    m_headings.clear();
    m_controlVisible.insert(ControlName::tabBoruCaplari, false);
    m_controlVisible.insert(BoxName::ceYedekPompa, false);
    m_controlVisible.insert(BoxName::ceIsiticiSure, false);
    m_dsKinds = kinds;
    // Set directly rather than through markChanged, so the lblDegisti caption and m_untouched are
    // left as they are.
    m_changed = false;
}

void CalculationState::startNew(const PoolParametersInput &input)
{
    UpdateGuard guard(*this);
    // buildPoolParameters replaces m_params whole. The offer date and the tracking text are saved
    // first and written back, and the tracking code is cut to kTrackingCodeLength.
    const double offerDate = m_params.offerDate;
    const QString tracking = m_texts.value(TextName::edTakip);
    m_params = buildPoolParameters(input, &m_poolTypeText);
    m_params.offerDate = offerDate;
    m_params.trackingCode = tracking.left(PoolParameters::kTrackingCodeLength);
    initialiseForPool(false);
    // markChanged always clears m_untouched, so the flag is set again after it. requestClose then
    // closes this fresh calculation without asking.
    markChanged(true);
    // Shown as changed, but nothing the user would lose yet.
    m_untouched = true;
}

void CalculationState::startNewForRow(const PoolParametersInput &input, int rowNumber,
                                      const QString &trackingCode, const QString &customerName)
{
    // The register row and tracking text are stored before startNew, which reads edTakip into the
    // parameters.
    m_registerNumber = rowNumber;
    m_texts.insert(TextName::edTakip, trackingCode.left(PoolParameters::kTrackingCodeLength));
    m_customer.name = customerName;
    startNew(input);
}

void CalculationState::initialiseForPool(bool isLoading)
{
    UpdateGuard guard(*this);
    // The previous loading and changed flags are kept so they can be restored at the end, also
    // when this runs during a load.
    const bool wasLoading = m_loading;
    const bool wasChanged = m_changed;
    m_loading = isLoading;
    const bool child = m_params.hasChild();
    const bool massage = m_params.hasMassage();

    // 1. Sections and pool rows.
    for (int s = 1; s <= kSectionCount; ++s)
        m_sectionVisible[size_t(s)] = true;
    // hideSection is used here so the Pipes page and its drain buttons are hidden too. The child
    // and massage valve sections below only clear their visibility flag.
    for (int s : kSectionsAfterPump)
        hideSection(s);
    if (!child)
        m_sectionVisible[wizard::ChildValves] = false;
    if (!massage)
        m_sectionVisible[wizard::MassageValves] = false;
    for (const QString &c : {BoxName::ceSsCocuk, BoxName::cessnewc, BoxName::cecdipsuz,
                             ControlName::pipeRowsChild, ControlName::valvesChild})
        m_controlVisible.insert(c, child);
    for (const QString &c : {BoxName::ceSSMasaj, BoxName::cessnewm, BoxName::cemdipsuz,
                             ControlName::pipeRowsMassage, ControlName::valvesMassage})
        m_controlVisible.insert(c, massage);
    if (m_params.hasDrainageManhole)
        m_sectionVisible[wizard::SubmersiblePump] = false;

    // 2. Layout, speed and pipe defaults.
    applyOverflowLayout();
    // Only a new calculation derives a filtration speed and pipe defaults and sizes every pipe. A
    // loaded one keeps its stored boxes.
    if (!isLoading) {
        defaultFiltrationSpeed();
        setPipeDefaults();
        sizePipes(*this, PipesAll, 0);
    }

    // 3. New calculation only.
    if (!isLoading) {
        defaultCirculationTimes();
        computeCirculationFlows(true);
        computeBalanceTank();
        computeOverflowLength();
        defaultNozzleSurface();
    }

    // 4. Dependent state.
    computeHeaterCapacity();
    sparePumpCount();
    pumpChosen();
    filterChosen();
    heaterChosen();
    updateDosingRows(*this, false);
    m_lists[ListName::cbindtur] = m_params.discountApplication;
    goToSection(1, false);
    m_loading = wasLoading;
    // Bringing a loaded calculation up to date is not a change of it.
    if (isLoading)
        markChanged(wasChanged);
}

// --------------------------------------------------------------------------
// Line pricing records

QByteArray LinePricing::toBytes() const
{
    // The record is kSize bytes, zero-filled. The discount kind goes in byte 0, bytes 1 to 7 stay
    // zero, and four doubles go at offsets 8, 16, 24 and 32. fromBytes reads the same offsets, so
    // its input must reach at least 40 bytes.
    QByteArray buf(kSize, '\0');
    buf[0] = char(discountKind);
    poolrec::putDouble(buf, 8, discount);
    poolrec::putDouble(buf, 16, vatRate);
    poolrec::putDouble(buf, 24, weight);
    poolrec::putDouble(buf, 32, volume);
    return buf;
}

LinePricing LinePricing::fromBytes(const char *d)
{
    LinePricing p;
    p.discountKind = quint8(d[0]);
    p.discount = poolrec::getDouble(d, 8);
    p.vatRate = poolrec::getDouble(d, 16);
    p.weight = poolrec::getDouble(d, 24);
    p.volume = poolrec::getDouble(d, 32);
    return p;
}

// --------------------------------------------------------------------------
// Boxes and lists

double CalculationState::box(const QString &name) const
{
    // An unknown name asserts in debug builds and reads as 0 otherwise.
    Q_ASSERT(m_boxes.contains(name));
    return m_boxes.value(name, 0.0);
}

// Unknown names are refused with false, and a non-finite value becomes 0. A value is clamped only
// when the definition has maximum > minimum; equal bounds mean no limit. Returns whether the
// stored value changed. With a range of 0..100, writing 150 stores 100, and writing 150 again
// returns false.
bool CalculationState::setBox(const QString &name, double value)
{
    auto it = m_boxes.find(name);
    if (it == m_boxes.end())
        return false;
    if (!std::isfinite(value))
        value = 0;
    for (const BoxDef &b : boxDefinitions()) {
        if (b.name == name) {
            if (b.maximum > b.minimum)
                value = std::clamp(value, b.minimum, b.maximum);
            break;
        }
    }
    if (*it == value)
        return false;
    *it = value;
    return true;
}

// A name without a definition counts as read-only, so editBox refuses it. A TSE pool adds
// tseReadOnly's boxes.
bool CalculationState::boxReadOnly(const QString &name) const
{
    for (const BoxDef &b : boxDefinitions()) {
        if (b.name == name) {
            if (b.alwaysReadOnly)
                return true;
            return m_params.isTse() && tseReadOnly(name);
        }
    }
    return true;
}

QString CalculationState::text(const QString &name) const
{
    // A name that maps to a customer field is read from the customer record, and anything else
    // from m_texts.
    const int field = Customer::fieldOf(name);
    return field >= 0 ? m_customer[Customer::Field(field)] : m_texts.value(name);
}

void CalculationState::editText(const QString &name, const QString &text)
{
    UpdateGuard guard(*this);
    if (const int field = Customer::fieldOf(name); field >= 0)
        m_customer[Customer::Field(field)] = text;
    else
        m_texts.insert(name, text);
    // The tracking code is also copied into the parameters, cut to the allowed length.
    if (name == TextName::edTakip)
        m_params.trackingCode = text.left(PoolParameters::kTrackingCodeLength);
    markChanged(true);
    rebuildReport();
}

void CalculationState::editOfferDate(const QDate &date)
{
    // An invalid date, or the same day again, changes nothing and rebuilds nothing.
    if (!date.isValid())
        return;
    const double day = toDayNumber(QDateTime(date, QTime(0, 0)));
    if (day == m_params.offerDate)
        return;
    UpdateGuard guard(*this);
    m_params.offerDate = day;
    markChanged(true);
    rebuildReport();
}

void CalculationState::chooseTab(const QString &strip, int index)
{
    Q_ASSERT(TabName::all().contains(strip));
    // operator[] adds a default strip for an unknown name; only the debug assert guards against
    // one.
    m_tabs[strip].current = index;
    if (strip == TabName::dezenfeksiyon)
        updateDosingRows(*this, true);
}

int CalculationState::overflowSlot() const
{
    return m_params.hasSkimmers() ? role::Skimmer : role::OverflowGrid;
}

int CalculationState::dosingSlot(int pump) const
{
    // The same dosing pump maps to a different slot depending on the disinfection tab currently
    // shown.
    return role::dosingPump(pump, m_tabs.value(TabName::dezenfeksiyon).current);
}

int CalculationState::listItemCount(const QString &name) const
{
    if (name == ListName::cbDS)
        return int(m_dsKinds.size());
    for (const ListDef &l : listDefinitions()) {
        if (l.name == name)
            return l.items.isEmpty() ? 2 : int(l.items.size()); // check boxes: 0 or 1
    }
    return 0;
}

QString CalculationState::listText(const QString &name) const
{
    // The disinfection kind list draws on the selection's kinds. An index outside them yields an
    // empty text through value().
    if (name == ListName::cbDS)
        return m_dsKinds.value(list(name));
    if (name == ListName::cbPARA && list(name) == 2)
        return m_selection.currencyCode() + u" olarak"_s;
    for (const ListDef &l : listDefinitions()) {
        if (l.name == name)
            return l.items.value(list(name));
    }
    return {};
}

namespace
{

// A count or an amount of a product of the wizard: never below zero.
bool isQuantityBox(const QString &name)
{
    // The set is built once, on first use, from the fixed names plus each slot's quantity box,
    // without duplicates.
    static const QStringList names = [] {
        QStringList n{BoxName::ceYedekPompa, BoxName::ceTAMiktar, BoxName::ceDP1, BoxName::ceDP2,
                      BoxName::ceDP3};
        for (int s = 0; s < EquipmentSlot::kFixedSlotCount; ++s) {
            const QString box = quantityBoxOfSlot(s);
            if (!box.isEmpty() && !n.contains(box))
                n << box;
        }
        return n;
    }();
    return names.contains(name);
}

bool isVelocityBox(const QString &name)
{
    for (const PipeRowBoxes &r : pipeRows()) {
        if (name == r.velocity)
            return true;
    }
    return false;
}

} // namespace

QString negativeQuantityMessage()
{
    return u"Miktar sıfırdan küçük olamaz."_s;
}

QString negativeVelocityMessage()
{
    return u"Hız sıfırdan küçük olamaz."_s;
}

bool CalculationState::editBox(const QString &name, double value)
{
    // Returns false only for an unknown or read-only box. Every other edit is reported as handled,
    // including a refused one.
    if (!m_boxes.contains(name) || boxReadOnly(name))
        return false;
    // A negative count or velocity is refused; the box keeps its value.
    if (value < 0 && (isQuantityBox(name) || isVelocityBox(name))) {
        // The negative value is dropped and only a message is shown. The box keeps its value.
        dialogs().showInfo(isVelocityBox(name) ? negativeVelocityMessage()
                                               : negativeQuantityMessage());
        return true;
    }
    UpdateGuard guard(*this);
    // setBox may clamp the value, so before and after are compared. An edit clamped back to the
    // old value does nothing.
    const double before = box(name);
    setBox(name, value);
    const double now = box(name);
    if (now == before)
        return true;

    // Circulation times: flows follow in the general method.
    for (int i = 0; i < 3; ++i) {
        if (name == circulationBox(i)) {
            markChanged(true);
            if (!m_params.isTse())
                computeCirculationFlows();
            return true;
        }
    }
    if (name == BoxName::ceilkdebi) {
        markChanged(true);
        applyTotalFlow(now, true);
        return true;
    }
    if (name == BoxName::cePB) {
        clearSlots({role::Pump});
        rebuildReport();
        return true;
    }
    if (name == BoxName::ceFH) {
        markChanged(true);
        computeRequiredFilterArea();
        return true;
    }
    if (name == BoxName::ceNozulm2) {
        markChanged(true);
        countFeedNozzles();
        return true;
    }
    if (name == BoxName::ceYedekPompa) {
        markChanged(true);
        if (!m_loading)
            sparePumpCount();
        return true;
    }
    if (name == BoxName::ceSicaklikFarki || name == BoxName::ceRejimeGirmeSuresi ||
        name == BoxName::ceIsiticiSure) {
        markChanged(true);
        computeHeaterCapacity();
        return true;
    }
    if (name == BoxName::ceVakumNozulu) {
        // The vacuum nozzle count is rounded to a whole number in both the slot and the box before
        // inserts are recounted.
        setSlotQuantity(role::VacuumNozzle, std::round(now));
        setBox(name, std::round(now));
        countInserts();
        rebuildReport();
        return true;
    }

    // Pipe rows.
    if (pipeBoxLeft(*this, name))
        return true;

    // Quantity boxes.
    int target = -1;
    // With skimmers, this box is the skimmer count. Otherwise it sets the grid quantity and two
    // corner profiles per grid: 5 grids give ceprofil and the corner profile slot 10.
    if (name == BoxName::ceizgara) {
        if (m_params.hasSkimmers()) {
            target = role::Skimmer;
        } else {
            setSlotQuantity(role::OverflowGrid, now);
            setBox(BoxName::ceprofil, 2 * now);
            setSlotQuantity(role::CornerProfile, 2 * now);
            rebuildReport();
            return true;
        }
    } else if (const int pump = dosingPumpOfBox(name); pump >= 0) {
        target = dosingSlot(pump);
    } else {
        for (int s = 0; s < EquipmentSlot::kFixedSlotCount; ++s) {
            if (quantityBoxOfSlot(s) == name) {
                target = s;
                break;
            }
        }
    }
    if (target >= 0) {
        double q = now;
        // Boxes that do not keep decimals are rounded before reaching the slot, for example 2.6
        // becomes 3. The box is rewritten with the rounded value.
        if (!keepsDecimals(name)) {
            q = std::round(now);
            setBox(name, q);
        }
        // Follow-up work runs only when the slot changed. A lamp recounts the transformers of its
        // group (Lamp1 + 2 is group 2), and feed nozzles recount inserts.
        const bool slotChanged = setSlotQuantity(target, q);
        if (slotChanged) {
            if (target >= role::Lamp1 && target < role::Lamp1 + role::kGroupSize)
                countTransformers(target - role::Lamp1);
            if (target == role::FeedNozzle)
                countInserts();
            rebuildReport();
        }
        return true;
    }

    // Price boxes are handled by offers::priceBoxEdited, which gets the old value. Any other box
    // only marks the calculation changed and rebuilds.
    if (offers::priceBoxEdited(*this, name, before))
        return true;
    // Remaining boxes: vertical drains, balance tank.
    markChanged(true);
    rebuildReport();
    return true;
}

bool CalculationState::chooseListItem(const QString &name, int index)
{
    // The index must be inside listItemCount. Choosing the current item returns true with no side
    // effects.
    if (!m_lists.contains(name) || index < 0 || index >= listItemCount(name))
        return false;
    if (m_lists.value(name) == index)
        return true;
    UpdateGuard guard(*this);
    const int previous = m_lists.value(name);
    m_lists[name] = index;

    if (name == ListName::cbYedekPompa) {
        markChanged(true);
        // The spare pump count box is shown only for item 0.
        m_controlVisible.insert(BoxName::ceYedekPompa, index == 0);
        if (!m_loading)
            sparePumpCount();
        rebuildReport();
    } else if (name == ListName::cbFiltre) {
        clearSlots({role::Filter});
        rebuildReport();
    } else if (name == ListName::cbBesleme) {
        markChanged(true);
        countInserts();
    } else if (name == ListName::cbTAGider) {
        markChanged(true);
        computeVerticalDrains(*this);
    } else if (name == ListName::cbIsiticiMode || name == ListName::cbHavuzAcik ||
               name == ListName::cbIsitici) {
        if (name == ListName::cbIsiticiMode)
            m_controlVisible.insert(BoxName::ceIsiticiSure, index == 1);
        markChanged(true);
        computeHeaterCapacity();
    } else if (name == ListName::cbvf1) {
        backwashChanged(*this);
    } else if (name == ListName::cbDS) {
        markChanged(true);
        updateDosingRows(*this, false);
        rebuildReport();
    } else if (!offers::priceListChanged(*this, name, previous)) {
        markChanged(true);
        rebuildReport();
    }
    return true;
}

// --------------------------------------------------------------------------
// Changed flag, caption, closing, report rebuilds

void CalculationState::markChanged(bool flag)
{
    // m_untouched is cleared for both values. The proforma button is only ever enabled here, never
    // disabled.
    m_changed = flag;
    m_untouched = false;
    if (flag) {
        m_captions.insert(ControlName::lblDegisti, u"Değişti  "_s);
        m_controlEnabled.insert(ControlName::btnProforma, true);
    } else {
        m_captions.insert(ControlName::lblDegisti, QString());
    }
}

QString CalculationState::windowCaption() const
{
    return u"Havuz Hesapları ("_s + (m_filePath.isEmpty() ? u"Yeni"_s : m_filePath) + u")"_s;
}

// Returns whether the window may close. Closing clears the equipment and the selection.
bool CalculationState::requestClose()
{
    // A new calculation nobody has touched closes as after "No".
    if (m_changed && !m_untouched) {
        switch (dialogs().askYesNoCancel(
            u"Verilerde değişiklik yaptınız. Kaydetmek ister misiniz?"_s)) {
        case Dialogs::Answer::Yes:
            // A failed save keeps the window open so that nothing is lost.
            if (!m_hooks.save || !m_hooks.save())
                return false;
            break;
        case Dialogs::Answer::Cancel:
            return false;
        case Dialogs::Answer::No:
            // Answering No for a calculation never saved also removes its register row. An
            // untouched or unchanged one is removed without asking.
            if (m_neverSaved && m_calculationRegister)
                m_calculationRegister->removeRow(m_registerNumber);
            break;
        }
    } else if (m_neverSaved && m_calculationRegister) {
        m_calculationRegister->removeRow(m_registerNumber);
    }
    m_equipment.clear();
    m_selection.setLines({});
    return true;
}

CalculationState::UpdateGuard::~UpdateGuard()
{
    // Guards nest by depth. Only the outermost one runs a rebuild, once, however many were
    // requested inside it.
    if (--m_state.m_guardDepth == 0 && m_state.m_rebuildPending) {
        m_state.m_rebuildPending = false;
        m_state.rebuildReport();
    }
}

void CalculationState::rebuildReport()
{
    if (m_guardDepth > 0) {
        m_rebuildPending = true;
        return;
    }
    // m_reportBuilds counts only builds that actually ran, not the deferred requests.
    ++m_reportBuilds;
    if (m_hooks.rebuildReport)
        m_hooks.rebuildReport();
}

} // namespace pool

// --------------------------------------------------------------------------
// Program writes of the data

namespace pool
{

void CalculationState::setSlot(int index, const EquipmentSlot &record)
{
    Q_ASSERT(index >= 0 && index < m_equipment.size());
    m_equipment[index] = record;
}

void CalculationState::removeItem(int index)
{
    Q_ASSERT(index >= 0 && index < m_equipment.size());
    m_equipment.removeAt(index);
}

bool CalculationState::setSlotProduct(int slot, const QString &code, const QString &groupCode,
                                      double parameter, double quantity)
{
    // The slot index is not checked. The code is cut to 20 characters and the group to 10. Returns
    // true only when the product code changed, even if the other fields changed.
    EquipmentSlot &record = m_equipment[slot];
    const QString previous = record.productCode;
    record.productCode = code.left(20);
    record.groupCode = groupCode.left(10);
    record.parameter = parameter;
    record.quantity = quantity;
    return record.productCode != previous;
}

void CalculationState::setDisinfectionChoice(int option, int kind)
{
    m_disinfectionChoice[size_t(option)] = kind;
}

void CalculationState::setText(const QString &name, const QString &text)
{
    if (const int field = Customer::fieldOf(name); field >= 0)
        m_customer[Customer::Field(field)] = text;
    else
        m_texts.insert(name, text);
}

void CalculationState::setLinePricing(int entry, const LinePricing &pricing)
{
    m_linePricing[size_t(entry)] = pricing;
}

void CalculationState::setHeadingPageBreak(int index, bool on)
{
    Q_ASSERT(index >= 0 && index < m_headings.size());
    m_headings[index].pageBreak = on;
}

int CalculationState::markHeadingSeen(const QString &text)
{
    // Texts are matched after cutting them to 255 characters. A known heading is marked seen and
    // its index returned. A new one is appended as seen, with no page break.
    const QString t = text.left(255);
    for (int i = 0; i < m_headings.size(); ++i) {
        if (m_headings[i].text == t) {
            m_headings[i].seen = true;
            return i;
        }
    }
    m_headings.append(ReportHeading{t, true, false});
    return int(m_headings.size()) - 1;
}

void CalculationState::clearHeadingsSeen()
{
    for (ReportHeading &h : m_headings)
        h.seen = false;
}

void CalculationState::setSlotCaption(int slot, const QString &caption)
{
    m_slotCaptions[size_t(slot)] = caption;
}

void CalculationState::setSlotButtonEnabled(int slot, bool enabled)
{
    m_slotButtonEnabled[size_t(slot)] = enabled;
}

void CalculationState::setTabStrip(const QString &strip, const TabStrip &tabs)
{
    Q_ASSERT(TabName::all().contains(strip));
    m_tabs.insert(strip, tabs);
}

void CalculationState::showTabsUpTo(const QString &strip, int count)
{
    Q_ASSERT(TabName::all().contains(strip));
    TabStrip &tabs = m_tabs[strip];
    // The visible tab count only ever grows here.
    tabs.visibleCount = std::max(tabs.visibleCount, count);
}

void CalculationState::markSaved(const QString &path)
{
    // After saving, the calculation is unchanged and the proforma button is enabled. Clearing
    // m_neverSaved stops requestClose from removing the register row.
    m_filePath = path;
    markChanged(false);
    m_controlEnabled.insert(ControlName::btnProforma, true);
    m_neverSaved = false;
}

CalculationState::Record CalculationState::record() const
{
    // Brace initialisation fills Record in member order, so this list must follow the declaration
    // of Record. Boxes and lists are not part of it.
    return {m_params,   m_poolTypeText, m_circulationFlows, m_disinfectionChoice,
            m_customer, m_texts,        m_offerTexts,       m_linePricing,
            m_headings, m_equipment,    m_slotCaptions,     m_slotButtonEnabled,
            m_captions};
}

void CalculationState::loadFrom(const Record &record)
{
    // Copies the stored state as it is, without recomputing anything. initialiseLoadedPool brings
    // the derived state up to date afterwards.
    m_params = record.params;
    m_poolTypeText = record.poolTypeText;
    m_circulationFlows = record.circulationFlows;
    m_disinfectionChoice = record.disinfectionChoice;
    m_customer = record.customer;
    m_texts = record.texts;
    m_offerTexts = record.offerTexts;
    m_linePricing = record.linePricing;
    m_headings = record.headings;
    m_equipment = record.equipment;
    m_slotCaptions = record.slotCaptions;
    m_slotButtonEnabled = record.slotButtonEnabled;
    m_captions = record.captions;
}

void CalculationState::initialiseLoadedPool(const QStringList &keptCaptions)
{
    // Boxes, lists, equipment, slot captions, button states and the kept captions are saved first.
    // initialiseForPool(true) may overwrite them, and they are restored afterwards.
    QHash<QString, double> boxes;
    for (const BoxDef &b : boxDefinitions())
        boxes.insert(b.name, box(b.name));
    QHash<QString, int> lists;
    for (const ListDef &l : listDefinitions())
        lists.insert(l.name, list(l.name));
    const QList<EquipmentSlot> equipment = m_equipment;
    const auto slotCaptions = m_slotCaptions;
    const auto enabled = m_slotButtonEnabled;
    QHash<QString, QString> captions;
    for (const QString &caption : keptCaptions)
        captions.insert(caption, m_captions.value(caption));

    initialiseForPool(true);

    for (auto it = boxes.cbegin(); it != boxes.cend(); ++it) {
        // Only differing boxes are written back, through setBox, so each restored value is clamped
        // to its current range.
        if (box(it.key()) != it.value())
            setBox(it.key(), it.value());
    }
    for (auto it = lists.cbegin(); it != lists.cend(); ++it) {
        if (list(it.key()) != it.value())
            setList(it.key(), it.value());
    }
    m_equipment = equipment;
    m_slotCaptions = slotCaptions;
    m_slotButtonEnabled = enabled;
    for (auto it = captions.cbegin(); it != captions.cend(); ++it)
        m_captions.insert(it.key(), it.value());

    // What the file does not store follows from what it does: the rows the
    // lists show or hide, the drain buttons from their suction pipes, the
    // drain rows from their slots and the dosing pump rows of the option shown.
    m_controlVisible.insert(BoxName::ceIsiticiSure, list(ListName::cbIsiticiMode) == 1);
    m_controlVisible.insert(BoxName::ceYedekPompa, list(ListName::cbYedekPompa) == 0);
    // Showing the Pipes section again recomputes the drain buttons from their pipe boxes, over the
    // button states just restored.
    if (sectionVisible(wizard::Pipes))
        showSection(wizard::Pipes);
    for (int s : {role::ChildDrain, role::MassageDrain}) {
        const EquipmentSlot &drain = m_equipment.at(s);
        // The child and massage drain quantities are copied into their boxes. A chosen drain
        // without a caption gets one from its description.
        setQuantityBox(s, drain.quantity);
        if (drain.isChosen() && m_slotCaptions[size_t(s)].isEmpty())
            m_slotCaptions[size_t(s)] = captionStylePrefix() + normaliseUnits(drain.description);
    }
    updateDosingRows(*this, false);
}

} // namespace pool
