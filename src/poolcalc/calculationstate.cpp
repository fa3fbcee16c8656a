#include "poolcalc/calculationstate.h"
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

namespace
{

// The circulation time and the realised time of the main, child and massage pool.
const QString &circulationBox(int pool)
{
    static const QString boxes[3] = {BoxName::ceSS, BoxName::ceSsCocuk, BoxName::ceSSMasaj};
    return boxes[pool];
}

const QString &realizedBox(int pool)
{
    static const QString boxes[3] = {BoxName::cessnew, BoxName::cessnewc, BoxName::cessnewm};
    return boxes[pool];
}

// The sections that wait for the pump (and the filter it sizes).
constexpr int kSectionsAfterPump[] = {wizard::Filter,  wizard::Quartz, wizard::Anthracite,
                                      wizard::Zeolite, wizard::Pipes,  wizard::Flocculation};

// The dosing pump (0..2) a quantity box counts, or -1.
int dosingPumpOfBox(const QString &name)
{
    if (name == BoxName::ceDP1)
        return 0;
    if (name == BoxName::ceDP2)
        return 1;
    if (name == BoxName::ceDP3)
        return 2;
    return -1;
}

// Boxes that are results in the TSE method.
bool tseReadOnly(const QString &name)
{
    static const QStringList fixed{BoxName::ceFH, BoxName::ceSS, BoxName::ceSsCocuk,
                                   BoxName::ceSSMasaj, BoxName::ceNozulm2};
    if (fixed.contains(name))
        return true;
    for (const PipeRowBoxes &r : pipeRows()) {
        if (name == r.share || name == r.velocity)
            return true;
    }
    return false;
}

// Boxes whose slot quantity keeps its decimals.
bool keepsDecimals(const QString &box)
{
    return box == BoxName::ceKuvars1 || box == BoxName::ceKuvars2 || box == BoxName::ceKuvars3 ||
           box == BoxName::ceAntrasit || box == BoxName::ceZeolit || box == BoxName::ceizgara;
}

} // namespace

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

// --------------------------------------------------------------------------
// Heater and pump-dependent state

void CalculationState::computeHeaterCapacity()
{
    if (!loading) {
        const double dt = box(BoxName::ceSicaklikFarki);
        const double t = box(BoxName::ceRejimeGirmeSuresi);
        double c = 0;
        if (!isZero(t)) {
            static const double loss[3] = {750, 450, 120};
            const double w = loss[std::clamp(list(ListName::cbHavuzAcik), 0, 2)];
            const double p = dt * params.totalVolume * 1000 * 1.163 / t + params.totalSurface * w;
            c = p * 0.86;
        }
        if (list(ListName::cbIsiticiMode) == 1) {
            const double h = box(BoxName::ceIsiticiSure);
            c = isZero(h) ? 0 : c * 24 / h;
        }
        if (setBox(BoxName::ceIsiticiKapasite, c)) {
            markChanged(true);
            clearSlots({role::Heater});
        }
    }
    controlEnabled.insert(ControlName::btnISITICISEC, !isZero(box(BoxName::ceIsiticiKapasite)));
}

int CalculationState::totalPumps() const
{
    int n = int(std::lround(equipment.at(role::Pump).quantity));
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
    if (!slotChosen(role::Heater)) {
        clearSlots({role::Heater});
        return;
    }
    applyValveRule(role::HeaterValve1, box(BoxName::ceBoru3) > 0 && box(BoxName::ceHat3) > 0, true);
    applyValveRule(role::HeaterValveLast, true, true);
}

void CalculationState::applyValveRule(int slot, bool enabled, bool clearWhenDisabled)
{
    if (slot < 0 || slot >= EquipmentSlot::kFixedSlotCount)
        return;
    const bool was = slotButtonEnabled[size_t(slot)];
    slotButtonEnabled[size_t(slot)] = enabled;
    if (enabled) {
        if (!was)
            slotCaptions[size_t(slot)].clear();
        return;
    }
    const QString style = u"Arial,9,clRed,clWhite,,b"_s + QChar(2);
    const bool pump = slotChosen(role::Pump);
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
        hint = prefix + (params.hasSkimmers()
                             ? u"Skimmer Emiş Boru çapı ve hat sayısını belirleyin."_s
                             : u"Denge Tankı Dip Emiş Boru çapı ve hat sayısını belirleyin."_s);
        break;
    case role::BalanceTankValveLast:
        hint = prefix + u"Denge Tankı Dip Emiş Boru çapı ve hat sayısını belirleyin."_s;
        break;
    case role::FilterValves: {
        const EquipmentSlot &f = equipment.at(role::Filter);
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
    if (clearWhenDisabled)
        clearSlots({slot});
    slotCaptions[size_t(slot)] = hint.isEmpty() ? QString() : style + hint;
}

// --------------------------------------------------------------------------
// Equipment list

bool CalculationState::slotChosen(int slot) const
{
    return slot >= 0 && slot < equipment.size() && equipment.at(slot).isChosen();
}

bool CalculationState::setSlotQuantity(int slot, double value)
{
    if (slot < 0 || slot >= equipment.size())
        return false;
    if (equipment[slot].quantity == value)
        return false;
    equipment[slot].quantity = value;
    markChanged(true);
    return true;
}

int CalculationState::storeSlot(const EquipmentSlot &record)
{
    int index;
    if (record.kind < EquipmentSlot::kFixedSlotCount && record.kind < equipment.size()) {
        index = record.kind;
        equipment[index] = record;
    } else {
        equipment.append(record);
        index = int(equipment.size() - 1);
    }
    markChanged(true);
    return index;
}

int CalculationState::findByProductCode(const QString &code) const
{
    for (int i = 0; i < equipment.size(); ++i) {
        if (equipment.at(i).productCode == code)
            return i;
    }
    return -1;
}

bool CalculationState::valveRuleHolds(int slot) const
{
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
        return slotChosen(role::Pump) && totalPumps() >= 2 && pipe(PipesMain, 3);
    case role::BalanceTankValve1:
    case role::BalanceTankValveLast:
        return pipe(PipesMain, 1);
    case role::FilterValves: {
        const EquipmentSlot &f = equipment.at(role::Filter);
        if (!f.isChosen() || !(f.quantity > 0))
            return false;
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
    if (option >= 0 && option != tabs.value(TabName::dezenfeksiyon).current)
        return;
    if (s == role::OverflowGrid && params.hasSkimmers())
        return;
    if (s == role::Skimmer && !params.hasSkimmers())
        return;
    setBox(name, value);
}

void CalculationState::clearSlots(const QList<int> &slotNumbers)
{
    UpdateGuard guard(*this);
    QList<int> pending = slotNumbers;
    bool pumpCleared = false;
    while (!pending.isEmpty()) {
        const int s = pending.takeFirst();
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
    equipment[s].clearProduct();
    const size_t i = size_t(s);
    switch (s) {
    case role::Pump:
        slotCaptions[i].clear();
        for (int p = 0; p < 3; ++p)
            setBox(realizedBox(p), 0);
        for (int h : kSectionsAfterPump)
            hideSection(h);
        pending << role::Filter << role::FlocculationPump;
        // The pump valves wait for a pump and say so.
        for (int v = role::PumpValve1; v <= role::PumpValveLast; ++v) {
            applyValveRule(v, false, false);
            setQuantityBox(v, 0);
            pending << v;
        }
        m_lists[ListName::cbYedekPompa] = 1;
        setBox(BoxName::ceYedekPompa, 0);
        controlVisible.insert(BoxName::ceYedekPompa, false);
        break;
    case role::Filter:
        slotCaptions[i].clear();
        setBox(BoxName::cefhnew, 0);
        // The hidden filter valve row keeps no hint.
        controlVisible.insert(ControlName::filterValveRow, false);
        slotButtonEnabled[role::FilterValves] = false;
        slotCaptions[role::FilterValves].clear();
        setBox(BoxName::cevf1, 0);
        pending << role::FilterValves << role::Quartz1 << role::Quartz1 + 1 << role::Quartz1 + 2
                << role::Zeolite << role::Anthracite;
        tabs[TabName::kuvars] = TabStrip{};
        for (int h : {wizard::Quartz, wizard::Zeolite, wizard::Anthracite})
            hideSection(h);
        break;
    case role::OverflowGrid:
        setBox(BoxName::ceizgara, params.hasSkimmers() ? box(BoxName::ceizgara) : 0);
        slotCaptions[i].clear();
        pending << role::CornerProfile;
        break;
    case role::Skimmer:
        if (params.hasSkimmers())
            setBox(BoxName::ceizgara, 0);
        slotCaptions[i].clear();
        break;
    case role::Heater:
        slotCaptions[i].clear();
        for (int v : {role::HeaterValve1, role::HeaterValveLast}) {
            slotCaptions[size_t(v)].clear();
            setQuantityBox(v, 0);
            slotButtonEnabled[size_t(v)] = false;
            pending << v;
        }
        break;
    default:
        // A valve keeps its hint while its button is disabled; an enabled
        // one loses its caption and its rule is looked at again.
        if (!role::isValve(s)) {
            slotCaptions[i].clear();
        } else if (slotButtonEnabled[i]) {
            slotCaptions[i].clear();
            if (!valveRuleHolds(s))
                applyValveRule(s, false, false);
        }
        // An option takes its dosing pumps along, a lamp its transformer.
        if (s >= role::Disinfection1 && s < role::Disinfection1 + role::kGroupSize) {
            for (int pump = 0; pump < role::kDosingPumps; ++pump)
                pending << role::dosingPump(pump, s - role::Disinfection1);
        } else if (s >= role::Lamp1 && s < role::Lamp1 + role::kGroupSize) {
            pending << (role::Transformer1 + s - role::Lamp1);
        }
        setQuantityBox(s, 0);
        break;
    }
}

// --------------------------------------------------------------------------
// Sections and navigation

bool CalculationState::sectionVisible(int section) const
{
    return section >= 1 && section <= kSectionCount && m_sectionVisible[size_t(section)];
}

void CalculationState::showSection(int section)
{
    if (section < 1 || section > kSectionCount)
        return;
    m_sectionVisible[size_t(section)] = true;
    if (section == wizard::Pipes) {
        controlVisible.insert(ControlName::pageBorular, true);
        slotButtonEnabled[role::MainDrain] = box(BoxName::ceBoru2) > 0;
        slotButtonEnabled[role::BalanceTankDrain] = box(BoxName::ceBoru1) > 0;
        slotButtonEnabled[role::ChildDrain] = box(BoxName::cecBoru2) > 0;
        slotButtonEnabled[role::MassageDrain] = box(BoxName::cemBoru2) > 0;
    }
}

void CalculationState::hideSection(int section)
{
    if (section < 1 || section > kSectionCount)
        return;
    m_sectionVisible[size_t(section)] = false;
    if (section == wizard::Pipes) {
        controlVisible.insert(ControlName::pageBorular, false);
        for (int s = role::MainDrain; s <= role::BalanceTankDrain; ++s)
            slotButtonEnabled[size_t(s)] = false;
    }
}

bool CalculationState::sectionDone(int n) const
{
    return n >= 1 && n <= kSectionCount && wizardSection(n).done(*this);
}

QStringList CalculationState::stepListTexts() const
{
    QStringList out;
    const bool skimmers = params.hasSkimmers();
    for (int n = 1; n <= kSectionCount; ++n) {
        QString text;
        if (n == wizard::Overflow)
            text = skimmers ? u"Skimmer"_s : u"Taşma Izgarası"_s;
        else if (n == wizard::BalanceTankValves)
            text = skimmers ? u"Skimmer Vanası"_s : u"Denge Tankı Vanaları"_s;
        else
            text = toTurkishTitle(sectionHeading(n, skimmers).trimmed());
        out << QString(QChar(n)) + text;
    }
    return out;
}

void CalculationState::goToSection(int index, bool onlyIfVisible)
{
    if (index < 0 || index >= kSectionCount)
        return;
    if (onlyIfVisible && !sectionVisible(index + 1))
        return;
    currentSection = index + 1;
    m_backEnabled = index > 0;
    m_nextEnabled = index < kSectionCount - 1;
}

void CalculationState::next()
{
    for (int s = currentSection + 1; s <= kSectionCount; ++s) {
        if (sectionVisible(s)) {
            goToSection(s - 1, false);
            return;
        }
    }
}

void CalculationState::back()
{
    for (int s = currentSection - 1; s >= 1; --s) {
        if (sectionVisible(s)) {
            goToSection(s - 1, false);
            return;
        }
    }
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
