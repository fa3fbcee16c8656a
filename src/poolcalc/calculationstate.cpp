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
    equipment = EquipmentSlot::freshFixedSlots();
    resetBoxesAndLists();
    for (int s = 1; s <= kSectionCount; ++s)
        m_sectionVisible[size_t(s)] = true;
}

void CalculationState::resetBoxesAndLists()
{
    m_boxes.clear();
    for (const BoxDef &b : boxDefinitions())
        m_boxes.insert(b.name, b.initial);
    m_lists.clear();
    for (const ListDef &l : listDefinitions())
        m_lists.insert(l.name, l.initial);
}

void CalculationState::setPipeDefaults()
{
    for (const PipeRowBoxes &r : pipeRows()) {
        setBox(r.share, r.defaultShare);
        setBox(r.velocity, r.defaultVelocity);
    }
}

void CalculationState::create(const QString &dataFolder, const QDate &today)
{
    UpdateGuard guard(*this);
    controlVisible.insert(ListName::cbIhracat, false);
    neverSaved = true;
    m_lists[ListName::cbPARA] = 0;
    slotCaptions.fill(QString());
    slotButtonEnabled.fill(true);
    for (int s = role::MainDrain; s <= role::BalanceTankDrain; ++s)
        slotButtonEnabled[size_t(s)] = false;
    for (int s = 0; s < EquipmentSlot::kFixedSlotCount; ++s) {
        if (role::isValve(s))
            slotButtonEnabled[size_t(s)] = false;
    }
    for (int s : role::kValvesWithoutRule)
        slotButtonEnabled[size_t(s)] = true;
    captions.insert(ControlName::drain7, u"HAVUZ DİP SÜZGECİ SEÇ"_s);
    captions.insert(ControlName::drain8, u"ÇOÇUK HAVUZU DİP SÜZGECİ SEÇ"_s);
    captions.insert(ControlName::drain9, u"MASAJ HAVUZU DİP SÜZGECİ SEÇ"_s);
    captions.insert(ControlName::drain10, u"DENGE TANKI DİP SÜZGECİ SEÇ"_s);

    // Offer texts beside the data folder.
    offerTexts.clear();
    const struct {
        const char *file;
        const char *caption;
    } offerFiles[] = {{"on_aciklama.txt", "Ön Açıklama"}, {"son_aciklama.txt", "Son Açıklama"},
                      {"taahhut.txt", "Taahhüt"},         {"taahhut_baslik.txt", "Taahhüt Başlık"},
                      {"odeme.txt", "ÖDEME ŞARTLARI"},    {"garanti.txt", "GARANTİ"}};
    const QDir textDir(dataFolder.isEmpty() ? QString()
                                            : QDir(dataFolder).absoluteFilePath(u"../datatxt"_s));
    for (const auto &f : offerFiles) {
        QString text;
        if (!dataFolder.isEmpty()) {
            QFile file(textDir.absoluteFilePath(u(f.file)));
            if (file.open(QIODevice::ReadOnly))
                text = cp1254::decode(file.readAll());
        }
        offerTexts.insert(u(f.caption), text);
    }
    statusText.clear();
    controlEnabled.insert(ControlName::btnProforma, false);
    equipment = EquipmentSlot::freshFixedSlots();
    if (dataFolder.isEmpty())
        selection.setLines({});
    else
        selection.load(QDir(dataFolder).absoluteFilePath(u"secim.ini"_s));

    // Local currency and the disinfection kinds.
    captions.insert(BoxName::ceTLKUR, u",0.## "_s + selection.currencyCode());
    const QStringList kinds = selection.disinfectionKinds();

    // Tabbed pages show their first tab only.
    tabs.clear();
    for (const char *t : {"kuvars", "lamba", "dezenfeksiyon", "vana", "merdiven"})
        tabs.insert(u(t), TabStrip{});

    // New-calculation defaults.
    resetBoxesAndLists();
    setPipeDefaults();
    params.offerDate = toDayNumber(QDateTime(today, QTime(0, 0)));
    params.trackingCode.clear();
    texts.insert(TextName::edTakip, QString());
    circulationFlows = {0, 0, 0};
    disinfectionChoice = {-1, -1, -1, -1, -1};
    linePricing.fill(LinePricing{});
    headings.clear();
    controlVisible.insert(ControlName::tabBoruCaplari, false);
    controlVisible.insert(BoxName::ceYedekPompa, false);
    controlVisible.insert(BoxName::ceIsiticiSure, false);
    m_dsKinds = kinds;
    changed = false;
}

void CalculationState::startNew(const PoolParametersInput &input)
{
    UpdateGuard guard(*this);
    const double offerDate = params.offerDate;
    const QString tracking = texts.value(TextName::edTakip);
    params = buildPoolParameters(input, &poolTypeText);
    params.offerDate = offerDate;
    params.trackingCode = tracking.left(PoolParameters::kTrackingCodeLength);
    initialiseForPool(false);
    markChanged(true);
}

void CalculationState::startNewForRow(const PoolParametersInput &input, int rowNumber,
                                      const QString &trackingCode, const QString &customerName)
{
    registerNumber = rowNumber;
    texts.insert(TextName::edTakip, trackingCode.left(PoolParameters::kTrackingCodeLength));
    customer.name = customerName;
    startNew(input);
}

void CalculationState::initialiseForPool(bool isLoading)
{
    UpdateGuard guard(*this);
    const bool wasLoading = loading;
    const bool wasChanged = changed;
    loading = isLoading;
    const bool child = params.hasChild();
    const bool massage = params.hasMassage();

    // 1. Sections and pool rows.
    for (int s = 1; s <= kSectionCount; ++s)
        m_sectionVisible[size_t(s)] = true;
    for (int s : kSectionsAfterPump)
        hideSection(s);
    if (!child)
        m_sectionVisible[wizard::ChildValves] = false;
    if (!massage)
        m_sectionVisible[wizard::MassageValves] = false;
    for (const QString &c : {BoxName::ceSsCocuk, BoxName::cessnewc, BoxName::cecdipsuz,
                             ControlName::pipeRowsChild, ControlName::valvesChild})
        controlVisible.insert(c, child);
    for (const QString &c : {BoxName::ceSSMasaj, BoxName::cessnewm, BoxName::cemdipsuz,
                             ControlName::pipeRowsMassage, ControlName::valvesMassage})
        controlVisible.insert(c, massage);
    if (params.hasDrainageManhole)
        m_sectionVisible[wizard::SubmersiblePump] = false;

    // 2. Layout, speed and pipe defaults.
    applyOverflowLayout();
    if (!isLoading) {
        defaultFiltrationSpeed();
        setPipeDefaults();
        sizePipes(*this, PipesAll, 0);
    }

    // 3. New calculation only.
    if (!isLoading) {
        defaultCirculationTimes();
        computeCirculationFlows();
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
    m_lists[ListName::cbindtur] = params.discountApplication;
    goToSection(1, false);
    loading = wasLoading;
    // Bringing a loaded calculation up to date is not a change of it.
    if (isLoading)
        markChanged(wasChanged);
}

// --------------------------------------------------------------------------
// Line pricing records

QByteArray LinePricing::toBytes() const
{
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
    Q_ASSERT(m_boxes.contains(name));
    return m_boxes.value(name, 0.0);
}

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

bool CalculationState::boxReadOnly(const QString &name) const
{
    for (const BoxDef &b : boxDefinitions()) {
        if (b.name == name) {
            if (b.alwaysReadOnly)
                return true;
            return params.isTse() && tseReadOnly(name);
        }
    }
    return true;
}

QString CalculationState::text(const QString &name) const
{
    const int field = Customer::fieldOf(name);
    return field >= 0 ? customer[Customer::Field(field)] : texts.value(name);
}

void CalculationState::editText(const QString &name, const QString &text)
{
    UpdateGuard guard(*this);
    if (const int field = Customer::fieldOf(name); field >= 0)
        customer[Customer::Field(field)] = text;
    else
        texts.insert(name, text);
    if (name == TextName::edTakip)
        params.trackingCode = text.left(PoolParameters::kTrackingCodeLength);
    markChanged(true);
    rebuildReport();
}

void CalculationState::chooseTab(const QString &strip, int index)
{
    Q_ASSERT(TabName::all().contains(strip));
    tabs[strip].current = index;
    if (strip == TabName::dezenfeksiyon)
        updateDosingRows(*this, true);
}

int CalculationState::overflowSlot() const
{
    return params.hasSkimmers() ? role::Skimmer : role::OverflowGrid;
}

int CalculationState::dosingSlot(int pump) const
{
    return role::dosingPump(pump, tabs.value(TabName::dezenfeksiyon).current);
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
    if (name == ListName::cbDS)
        return m_dsKinds.value(list(name));
    if (name == ListName::cbPARA && list(name) == 2)
        return selection.currencyCode() + u" olarak"_s;
    for (const ListDef &l : listDefinitions()) {
        if (l.name == name)
            return l.items.value(list(name));
    }
    return {};
}

bool CalculationState::editBox(const QString &name, double value)
{
    if (!m_boxes.contains(name) || boxReadOnly(name))
        return false;
    UpdateGuard guard(*this);
    const double before = box(name);
    setBox(name, value);
    const double now = box(name);
    if (now == before)
        return true;

    // Circulation times: flows follow in the general method.
    for (int i = 0; i < 3; ++i) {
        if (name == circulationBox(i)) {
            markChanged(true);
            if (!params.isTse())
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
        if (!loading)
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
    if (name == BoxName::ceizgara) {
        if (params.hasSkimmers()) {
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
        if (!keepsDecimals(name)) {
            q = std::round(now);
            setBox(name, q);
        }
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

    if (offers::priceBoxEdited(*this, name, before))
        return true;
    // Remaining boxes: vertical drains, balance tank.
    markChanged(true);
    rebuildReport();
    return true;
}

bool CalculationState::chooseListItem(const QString &name, int index)
{
    if (!m_lists.contains(name) || index < 0 || index >= listItemCount(name))
        return false;
    if (m_lists.value(name) == index)
        return true;
    UpdateGuard guard(*this);
    const int previous = m_lists.value(name);
    m_lists[name] = index;

    if (name == ListName::cbYedekPompa) {
        markChanged(true);
        controlVisible.insert(BoxName::ceYedekPompa, index == 0);
        if (!loading)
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
            controlVisible.insert(BoxName::ceIsiticiSure, index == 1);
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
    changed = flag;
    if (flag) {
        captions.insert(ControlName::lblDegisti, u"Değişti  "_s);
        controlEnabled.insert(ControlName::btnProforma, true);
    } else {
        captions.insert(ControlName::lblDegisti, QString());
    }
}

QString CalculationState::windowCaption() const
{
    return u"Havuz Hesapları ("_s + (filePath.isEmpty() ? u"Yeni"_s : filePath) + u")"_s;
}

bool CalculationState::requestClose()
{
    if (changed) {
        switch (dialogs().askYesNoCancel(
            u"Verilerde değişiklik yaptınız. Kaydetmek ister misiniz?"_s)) {
        case Dialogs::Answer::Yes:
            // A failed save keeps the window open so that nothing is lost.
            if (!hooks.save || !hooks.save())
                return false;
            break;
        case Dialogs::Answer::Cancel:
            return false;
        case Dialogs::Answer::No:
            if (neverSaved && calculationRegister)
                calculationRegister->removeRow(registerNumber);
            break;
        }
    } else if (neverSaved && calculationRegister) {
        calculationRegister->removeRow(registerNumber);
    }
    equipment.clear();
    selection.setLines({});
    return true;
}

CalculationState::UpdateGuard::~UpdateGuard()
{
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
    ++m_reportBuilds;
    if (hooks.rebuildReport)
        hooks.rebuildReport();
}

} // namespace pool
