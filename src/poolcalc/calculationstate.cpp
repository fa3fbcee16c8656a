#include "poolcalc/calculationstate.h"
#include "poolcalc/filters.h"
#include "poolcalc/pipes.h"
#include "poolcalc/pumps.h"
#include "poolcalc/recordbytes.h"

#include "foundation/cp1254.h"
#include "foundation/numfmt.h"
#include "foundation/text.h"
#include "offers/prices.h"
#include "platform/dialogs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pool
{

namespace
{

const char *const kBoxCirculation[3] = {"ceSS", "ceSsCocuk", "ceSSMasaj"};
const char *const kBoxRealized[3] = {"cessnew", "cessnewc", "cessnewm"};

// Boxes that are results in the TSE method.
bool tseReadOnly(const QString &name)
{
    static const QStringList fixed{u("ceFH"), u("ceSS"), u("ceSsCocuk"), u("ceSSMasaj"),
                                   u("ceNozulm2")};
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
    return box.startsWith(u("ceKuvars")) || box == u("ceAntrasit") || box == u("ceZeolit") ||
           box == u("ceizgara");
}

} // namespace

// --------------------------------------------------------------------------
// Creation

CalculationState::CalculationState()
{
    equipment = EquipmentSlot::freshFixedSlots();
    resetBoxesAndLists();
    for (int s = 1; s <= kSectionCount; ++s)
        m_sectionVisible[s] = true;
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
    controlVisible.insert(u("cbIhracat"), false);
    neverSaved = true;
    m_lists[u("cbPARA")] = 0;
    slotCaptions.fill(QString());
    slotButtonEnabled.fill(true);
    for (int s : {7, 8, 9, 10})
        slotButtonEnabled[s] = false;
    for (int s = 73; s <= 86; ++s)
        slotButtonEnabled[s] = false;
    for (int s = 88; s <= 95; ++s)
        slotButtonEnabled[s] = false;
    for (int s : {76, 82, 91, 95})
        slotButtonEnabled[s] = true;
    captions.insert(u("drain7"), u("HAVUZ DİP SÜZGECİ SEÇ"));
    captions.insert(u("drain8"), u("ÇOÇUK HAVUZU DİP SÜZGECİ SEÇ"));
    captions.insert(u("drain9"), u("MASAJ HAVUZU DİP SÜZGECİ SEÇ"));
    captions.insert(u("drain10"), u("DENGE TANKI DİP SÜZGECİ SEÇ"));

    // Offer texts beside the data folder.
    offerTexts.clear();
    const struct {
        const char *file;
        const char *caption;
    } offerFiles[] = {{"on_aciklama.txt", "Ön Açıklama"}, {"son_aciklama.txt", "Son Açıklama"},
                      {"taahhut.txt", "Taahhüt"},         {"taahhut_baslik.txt", "Taahhüt Başlık"},
                      {"odeme.txt", "ÖDEME ŞARTLARI"},    {"garanti.txt", "GARANTİ"}};
    const QDir textDir(dataFolder.isEmpty() ? QString()
                                            : QDir(dataFolder).absoluteFilePath(u("../datatxt")));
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
    controlEnabled.insert(u("btnProforma"), false);
    equipment = EquipmentSlot::freshFixedSlots();
    if (dataFolder.isEmpty())
        selection.setLines({});
    else
        selection.load(QDir(dataFolder).absoluteFilePath(u("secim.ini")));

    // Local currency and the disinfection kinds.
    captions.insert(u("ceTLKUR"), u(",0.## ") + selection.currencyCode());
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
    texts.insert(u("edTakip"), QString());
    circulationFlows = {0, 0, 0};
    disinfectionChoice = {-1, -1, -1, -1, -1};
    linePricing.fill(LinePricing{});
    headings.clear();
    controlVisible.insert(u("tabBoruCaplari"), false);
    controlVisible.insert(u("ceYedekPompa"), false);
    controlVisible.insert(u("ceIsiticiSure"), false);
    m_dsKinds = kinds;
    changed = false;
}

void CalculationState::startNew(const PoolParametersInput &input)
{
    UpdateGuard guard(*this);
    const double offerDate = params.offerDate;
    const QString tracking = texts.value(u("edTakip"));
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
    texts.insert(u("edTakip"), trackingCode.left(PoolParameters::kTrackingCodeLength));
    texts.insert(u("Edit1"), customerName);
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
        m_sectionVisible[s] = true;
    for (int s : {3, 4, 5, 6, 10, 18})
        hideSection(s);
    if (!child)
        m_sectionVisible[25] = false;
    if (!massage)
        m_sectionVisible[26] = false;
    for (const char *c : {"ceSsCocuk", "cessnewc", "cecdipsuz", "pipeRowsChild", "valvesChild"})
        controlVisible.insert(u(c), child);
    for (const char *c : {"ceSSMasaj", "cessnewm", "cemdipsuz", "pipeRowsMassage", "valvesMassage"})
        controlVisible.insert(u(c), massage);
    if (params.hasDrainageManhole)
        m_sectionVisible[21] = false;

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
    m_lists[u("cbindtur")] = params.discountApplication;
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

int CalculationState::listItemCount(const QString &name) const
{
    if (name == u("cbDS"))
        return int(m_dsKinds.size());
    for (const ListDef &l : listDefinitions()) {
        if (l.name == name)
            return l.items.isEmpty() ? 2 : int(l.items.size()); // check boxes: 0 or 1
    }
    return 0;
}

QString CalculationState::listText(const QString &name) const
{
    if (name == u("cbDS"))
        return m_dsKinds.value(list(name));
    if (name == u("cbPARA") && list(name) == 2)
        return selection.currencyCode() + u(" olarak");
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
        if (name == u(kBoxCirculation[i])) {
            markChanged(true);
            if (!params.isTse())
                computeCirculationFlows();
            return true;
        }
    }
    if (name == u("ceilkdebi")) {
        markChanged(true);
        applyTotalFlow(now, true);
        return true;
    }
    if (name == u("cePB")) {
        clearSlots({0});
        rebuildReport();
        return true;
    }
    if (name == u("ceFH")) {
        markChanged(true);
        computeRequiredFilterArea();
        return true;
    }
    if (name == u("ceNozulm2")) {
        markChanged(true);
        countFeedNozzles();
        return true;
    }
    if (name == u("ceYedekPompa")) {
        markChanged(true);
        if (!loading)
            sparePumpCount();
        return true;
    }
    if (name == u("ceSicaklikFarki") || name == u("ceRejimeGirmeSuresi") ||
        name == u("ceIsiticiSure")) {
        markChanged(true);
        computeHeaterCapacity();
        return true;
    }
    if (name == u("ceVakumNozulu")) {
        setSlotQuantity(3, std::round(now));
        setBox(name, std::round(now));
        countInserts();
        rebuildReport();
        return true;
    }

    // Pipe rows.
    if (pipeBoxLeft(*this, name))
        return true;

    // Quantity boxes.
    int slot = -1;
    if (name == u("ceizgara")) {
        if (params.hasSkimmers()) {
            slot = 6;
        } else {
            setSlotQuantity(5, now);
            setBox(u("ceprofil"), 2 * now);
            setSlotQuantity(98, 2 * now);
            rebuildReport();
            return true;
        }
    } else if (name == u("ceDP1") || name == u("ceDP2") || name == u("ceDP3")) {
        const int option = tabs.value(u("dezenfeksiyon")).current;
        slot = (name == u("ceDP1") ? 27 : name == u("ceDP2") ? 32 : 37) + option;
    } else {
        for (int s = 0; s < EquipmentSlot::kFixedSlotCount; ++s) {
            if (quantityBoxOfSlot(s) == name) {
                slot = s;
                break;
            }
        }
    }
    if (slot >= 0) {
        double q = now;
        if (!keepsDecimals(name)) {
            q = std::round(now);
            setBox(name, q);
        }
        const bool slotChanged = setSlotQuantity(slot, q);
        if (slotChanged) {
            if (slot >= 42 && slot <= 46)
                countTransformers(slot - 42);
            if (slot == 2)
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

    if (name == u("cbYedekPompa")) {
        markChanged(true);
        controlVisible.insert(u("ceYedekPompa"), index == 0);
        if (!loading)
            sparePumpCount();
        rebuildReport();
    } else if (name == u("cbFiltre")) {
        clearSlots({1});
        rebuildReport();
    } else if (name == u("cbBesleme")) {
        markChanged(true);
        countInserts();
    } else if (name == u("cbTAGider")) {
        markChanged(true);
        computeVerticalDrains(*this);
    } else if (name == u("cbIsiticiMode") || name == u("cbHavuzAcik") || name == u("cbIsitici")) {
        if (name == u("cbIsiticiMode"))
            controlVisible.insert(u("ceIsiticiSure"), index == 1);
        markChanged(true);
        computeHeaterCapacity();
    } else if (name == u("cbvf1")) {
        backwashChanged(*this);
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
        setBox(u("ceSS"), defaultCirculationTime(params.poolTypeIndex));
    if (params.hasChild())
        setBox(u("ceSsCocuk"), 2);
    if (params.hasMassage())
        setBox(u("ceSSMasaj"), 1);
}

void CalculationState::computeCirculationFlows()
{
    for (int i = 0; i < 3; ++i) {
        const PoolGeometry &g = params.pool(i);
        double q = 0;
        if (!g.present()) {
            q = 0;
        } else if (!params.isTse()) {
            q = safeDiv(g.volume, box(u(kBoxCirculation[i])));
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
        if (nearlyEqual(box(u("ceilkdebi")), total))
            return;
        setBox(u("ceilkdebi"), total);
    } else {
        const PoolShares s = computePoolShares();
        circulationFlows = {total * s.main, total * s.child, total * s.massage};
    }
    markChanged(true);
    if (params.isTse()) {
        if (isZero(total)) {
            for (const char *b : kBoxCirculation)
                setBox(u(b), 0);
        } else {
            const PoolShares s = computePoolShares();
            const double shares[3] = {s.main, s.child, s.massage};
            for (int i = 0; i < 3; ++i)
                setBox(u(kBoxCirculation[i]),
                       safeDiv(params.pool(i).present() ? params.pool(i).volume : 0,
                               total * shares[i]));
        }
    }
    clearSlots({0});
    applyPumpedFlow(0);
}

void CalculationState::applyPumpedFlow(double pumped)
{
    UpdateGuard guard(*this);
    if (box(u("ceDEBI")) != pumped) {
        setBox(u("ceDEBI"), pumped);
        markChanged(true);
        clearSlots({1});
        computeRequiredFilterArea();
        sizePipes(*this, PipesAll, 0);
        computeBalanceTank();
    }
    const PoolShares s = computePoolShares();
    const double shares[3] = {s.main, s.child, s.massage};
    for (int i = 0; i < 3; ++i) {
        double t = 0;
        if (slotChosen(0) && params.pool(i).present())
            t = safeDiv(params.pool(i).volume, pumped * shares[i]);
        setBox(u(kBoxRealized[i]), t);
    }
    captions.insert(u("lblFlokKapasite"), u("En Az Kapasite ") +
                                              num::formatFloat(u("0.0"), 0.002 * pumped) +
                                              u(" lt/saat"));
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
    if (setBox(u("ceFH"), speed))
        markChanged(true);
    computeRequiredFilterArea();
}

void CalculationState::computeRequiredFilterArea()
{
    const double area = safeDiv(box(u("ceDEBI")), box(u("ceFH")));
    if (setBox(u("ceFA"), area)) {
        markChanged(true);
        clearSlots({1});
    }
}

PoolSummary CalculationState::summary() const
{
    const auto fmt = [](double v, const char *unit) {
        return num::formatFloat(u("#,##0.##"), v) + u(unit);
    };
    const auto row = [&](const QString &label, double a, double v, double p) {
        return PoolSummaryRow{label, fmt(a, " m²"), fmt(v, " m³"), fmt(p, " m")};
    };
    PoolSummary s;
    const PoolGeometry &m = params.mainPool;
    s.rows.append(row(u("Havuz"), m.surface, m.volume, m.perimeter));
    if (params.hasChild()) {
        const PoolGeometry &c = params.childPool;
        s.rows.append(row(u("Çocuk"), c.surface, c.volume, c.perimeter));
    }
    if (params.hasMassage()) {
        const PoolGeometry &g = params.massagePool;
        s.rows.append(row(u("Masaj"), g.surface, g.volume, g.perimeter));
    }
    s.hasTotals = params.hasChild() || params.hasMassage();
    if (s.hasTotals)
        s.totals = row(u("Toplam"), params.totalSurface, params.totalVolume, params.totalPerimeter);
    s.overflowText = params.hasSkimmers()       ? u("Skimmerli")
                     : params.overflowKind == 1 ? u("Üstten")
                                                : u("Yandan");
    s.constructionText = params.poolConstruction == 1 ? u("Liner Havuz") : u("Beton Havuz");
    s.filterText = params.filterMediaLayers == 1 ? u("Çok Katmanlı") : u("Tek Katmanlı");
    if (params.isTse())
        s.methodText = poolTypeText + u("\r\nHesaplar TSE 11899'a (") +
                       (params.tseDisinfection == 1 ? u("Ozonlu Sistem, ") : u("Klorlu Sistem, ")) +
                       (params.waterKind == 1 ? u("Deniz Suyu)") : u("Tatlı Su)")) +
                       u(" göre yapılacaktır.");
    else
        s.methodText = poolTypeText + u("\r\nHesaplar Genel Yönteme Göre yapılacaktır.");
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
    m_sectionVisible[12] = !sideWeir;
    m_sectionVisible[13] = skimmers;
    m_sectionVisible[15] = !skimmers;
    captions.insert(u("section12"), sectionHeading(12, skimmers));
    captions.insert(u("btnIzgara"), skimmers ? u("SKİMMER SEÇ") : u("TAŞMA IZGARASI SEÇ"));
    captions.insert(u("ceizgara"), skimmers ? u("0 adet") : u("0 m"));
    controlVisible.insert(u("cornerProfileRow"), !skimmers);
    controlVisible.insert(u("pipeRow4"), !skimmers);
    controlVisible.insert(u("verticalDrains"), !skimmers);
    controlVisible.insert(u("ceDengeTanki"), !skimmers);
    captions.insert(u("pipeRow1"), skimmers ? u("Skimmer Emiş") : u("Denge Tankı Dip Emiş"));
    captions.insert(u("section29"), sectionHeading(29, skimmers));
    captions.insert(u("btnVD1"),
                    skimmers ? u("Skimmer Emiş Vanası") : u("Denge Tankı Emiş Vanası"));
    controlVisible.insert(u("cevd2"), !skimmers);
    controlVisible.insert(u("cevd3"), !skimmers);
    if (skimmers) {
        setBox(u("cevd2"), 0);
        setBox(u("cevd3"), 0);
    }
    controlEnabled.insert(u("btnTasmaDegistir"), !params.isTse());
    captions.insert(u("btnLinerBeton"),
                    params.poolConstruction == 1 ? u("BETON HAVUZ YAP") : u("LİNER HAVUZ YAP"));
}

void CalculationState::writeGridValue(double grid)
{
    if (params.hasSkimmers()) {
        setBox(u("ceizgara"), grid);
        setSlotQuantity(6, grid);
        setBox(u("ceprofil"), 0);
        setSlotQuantity(98, 0);
    } else {
        setBox(u("ceizgara"), grid);
        setSlotQuantity(5, grid);
        setBox(u("ceprofil"), 2 * grid);
        setSlotQuantity(98, 2 * grid);
    }
}

void CalculationState::computeOverflowLength()
{
    if (params.hasSkimmers()) {
        writeGridValue(tolerantCeil(std::max(box(u("ceDEBI")) / 6, params.totalSurface / 35)));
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
    if (!params.isTse()) {
        v = 0.07 * a;
    } else if (slotChosen(1)) {
        const double q = box(u("ceDEBI"));
        const double perimeter = params.totalPerimeter;
        const double d = equipment.at(1).parameter;
        const double n = equipment.at(1).quantity;
        v = a * 0.075 / 4.5 + 0.052 * a * std::pow(10.0, -0.144 * safeDiv(q, perimeter)) +
            n * std::numbers::pi * (d / 2) * (d / 2) * 6e-6;
    }
    if (setBox(u("ceDengeTanki"), v))
        markChanged(true);
}

void CalculationState::defaultNozzleSurface()
{
    double a = 10;
    if (params.isTse())
        a = params.mainDepth <= 1.35 ? 8 : 6;
    setBox(u("ceNozulm2"), a);
    countFeedNozzles();
}

void CalculationState::countFeedNozzles()
{
    const double a = box(u("ceNozulm2"));
    double count = 0;
    if (a > 0) {
        for (int i = 0; i < 3; ++i) {
            if (params.pool(i).present())
                count += tolerantCeil(params.pool(i).surface / a);
        }
    }
    const bool boxChanged = setBox(u("ceNozul"), count);
    const bool slotChanged = setSlotQuantity(2, count);
    if (boxChanged || slotChanged)
        countInserts();
}

void CalculationState::countInserts()
{
    const double vacuum = equipment.at(3).quantity;
    const double feed = equipment.at(2).quantity;
    const double inserts = list(u("cbBesleme")) == 0 ? vacuum : feed + vacuum;
    setBox(u("ceBetonAraParcasi"), inserts);
    if (setSlotQuantity(4, inserts))
        rebuildReport();
}

void CalculationState::countTransformers(int tab)
{
    if (tab < 0 || tab > 4)
        return;
    const EquipmentSlot &lamp = equipment.at(42 + tab);
    const EquipmentSlot &trafo = equipment.at(47 + tab);
    double count = 0;
    if (trafo.isChosen())
        count = tolerantCeil(safeDiv(lamp.parameter * lamp.quantity, trafo.parameter));
    setBox(u("ceTrafo") + QString::number(tab + 1), count);
    if (setSlotQuantity(47 + tab, count))
        rebuildReport();
}

// --------------------------------------------------------------------------
// Heater and pump-dependent state

void CalculationState::computeHeaterCapacity()
{
    if (!loading) {
        const double dt = box(u("ceSicaklikFarki"));
        const double t = box(u("ceRejimeGirmeSuresi"));
        double c = 0;
        if (!isZero(t)) {
            static const double loss[3] = {750, 450, 120};
            const double w = loss[std::clamp(list(u("cbHavuzAcik")), 0, 2)];
            const double p = dt * params.totalVolume * 1000 * 1.163 / t + params.totalSurface * w;
            c = p * 0.86;
        }
        if (list(u("cbIsiticiMode")) == 1) {
            const double h = box(u("ceIsiticiSure"));
            c = isZero(h) ? 0 : c * 24 / h;
        }
        if (setBox(u("ceIsiticiKapasite"), c)) {
            markChanged(true);
            clearSlots({21});
        }
    }
    controlEnabled.insert(u("btnISITICISEC"), !isZero(box(u("ceIsiticiKapasite"))));
}

int CalculationState::totalPumps() const
{
    int n = int(std::lround(equipment.at(0).quantity));
    if (list(u("cbYedekPompa")) == 0)
        n += int(std::lround(box(u("ceYedekPompa"))));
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
    if (!slotChosen(21)) {
        clearSlots({21});
        return;
    }
    applyValveRule(85, box(u("ceBoru3")) > 0 && box(u("ceHat3")) > 0, true);
    applyValveRule(86, true, true);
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
    const QString style = u("Arial,9,clRed,clWhite,,b") + QChar(2);
    const bool pump = slotChosen(0);
    const QString prefix = pump ? QString() : u("Sirkülasyon pompasını seçin; ");
    QString hint;
    switch (slot) {
    case 73:
        hint = prefix + u("Ana Basma Boru çapı ve hat sayısını belirleyin.");
        break;
    case 74:
    case 75:
        hint = prefix + u("Havuz Dip Emiş Boru çapı ve hat sayısını belirleyin.");
        break;
    case 77:
    case 78:
        hint = u("Sirkülasyon pompasını seçin.");
        break;
    case 79:
        hint = u("Pompa sayısı birden fazla iken seçebilirsiniz.");
        break;
    case 80:
        hint = prefix + u("Pompa sayısı birden fazla iken Ana Basma Boru çapı ile Hat sayısını "
                          "belirlediğinizde seçebilirsiniz.");
        break;
    case 81:
        hint = prefix + (params.hasSkimmers()
                             ? u("Skimmer Emiş Boru çapı ve hat sayısını belirleyin.")
                             : u("Denge Tankı Dip Emiş Boru çapı ve hat sayısını belirleyin."));
        break;
    case 83:
        hint = prefix + u("Denge Tankı Dip Emiş Boru çapı ve hat sayısını belirleyin.");
        break;
    case 84: {
        const EquipmentSlot &f = equipment.at(1);
        if (!f.isChosen() || !(f.quantity > 0))
            hint = u("Öncelikle Filtreyi seçmelisiniz.");
        else if (std::lround(f.quantity) != 1 && list(u("cbvf1")) == 0)
            hint = u("Ana Basma Boru çapını ve hat sayısını belirlemelisiniz.");
        else if (std::lround(f.quantity) == 1)
            hint = u("Ana basma boru çapını belirlemelisiniz.");
        break;
    }
    case 85:
        hint = prefix + u("Ana Basma Boru çapı ve hat sayısını belirleyin ve kullanacağınız "
                          "ısıtıcıyı seçin.");
        break;
    case 86:
        hint = u("Isıtıcıyı seçin.");
        break;
    case 88:
        hint = prefix + u("Çocuk Havuzu Ana Basma Boru çapı ve hat sayısını belirleyin.");
        break;
    case 89:
    case 90:
        hint = prefix + u("Çocuk Havuzu Dip Emiş Boru çapı ve hat sayısını belirleyin.");
        break;
    case 92:
        hint = prefix + u("Masaj Havuzu Ana Basma Boru çapı ve hat sayısını belirleyin.");
        break;
    case 93:
    case 94:
        hint = prefix + u("Masaj Havuzu Dip Emiş Boru çapı ve hat sayısını belirleyin.");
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
    case 73:
        return pipe(PipesMain, 3);
    case 74:
    case 75:
        return pipe(PipesMain, 2);
    case 77:
    case 78:
        return slotChosen(0);
    case 79:
        return slotChosen(0) && totalPumps() > 1;
    case 80:
        return slotChosen(0) && totalPumps() >= 2 && pipe(PipesMain, 3);
    case 81:
    case 83:
        return pipe(PipesMain, 1);
    case 84: {
        const EquipmentSlot &f = equipment.at(1);
        if (!f.isChosen() || !(f.quantity > 0))
            return false;
        if (list(u("cbFiltre")) != 2)
            return true;
        if (std::lround(f.quantity) == 1)
            return box(u("ceBoru3")) > 0;
        return list(u("cbvf1")) == 1 || pipe(PipesMain, 3);
    }
    case 85:
        return slotChosen(21) && pipe(PipesMain, 3);
    case 86:
        return slotChosen(21);
    case 88:
        return pipe(PipesChild, 3);
    case 89:
    case 90:
        return pipe(PipesChild, 2);
    case 92:
        return pipe(PipesMassage, 3);
    case 93:
    case 94:
        return pipe(PipesMassage, 2);
    default:
        return true; // 76, 82, 91, 95 and every non-valve slot
    }
}

void CalculationState::setQuantityBox(int slot, double value)
{
    const QString name = quantityBoxOfSlot(slot);
    if (name.isEmpty())
        return;
    // The disinfection pump boxes show the current option only.
    if (slot >= 27 && slot <= 41 && (slot - 27) % 5 != tabs.value(u("dezenfeksiyon")).current)
        return;
    if (slot == 5 && params.hasSkimmers())
        return;
    if (slot == 6 && !params.hasSkimmers())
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
        pumpCleared = pumpCleared || s == 0;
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
    case 0:
        slotCaptions[i].clear();
        for (const char *b : kBoxRealized)
            setBox(u(b), 0);
        for (int h : {3, 4, 6, 5, 10, 18})
            hideSection(h);
        pending << 1 << 100;
        for (int v = 77; v <= 80; ++v) {
            slotButtonEnabled[size_t(v)] = false;
            slotCaptions[size_t(v)].clear();
            setQuantityBox(v, 0);
            pending << v;
        }
        m_lists[u("cbYedekPompa")] = 1;
        setBox(u("ceYedekPompa"), 0);
        controlVisible.insert(u("ceYedekPompa"), false);
        break;
    case 1:
        slotCaptions[i].clear();
        setBox(u("cefhnew"), 0);
        // The hidden filter valve row keeps no hint.
        controlVisible.insert(u("filterValveRow"), false);
        slotButtonEnabled[84] = false;
        slotCaptions[84].clear();
        setBox(u("cevf1"), 0);
        pending << 84 << 11 << 12 << 13 << 15 << 14;
        tabs[u("kuvars")] = TabStrip{};
        for (int h : {4, 6, 5})
            hideSection(h);
        break;
    case 5:
        setBox(u("ceizgara"), params.hasSkimmers() ? box(u("ceizgara")) : 0);
        slotCaptions[i].clear();
        pending << 98;
        break;
    case 6:
        if (params.hasSkimmers())
            setBox(u("ceizgara"), 0);
        slotCaptions[i].clear();
        break;
    case 21:
        slotCaptions[i].clear();
        for (int v : {85, 86}) {
            slotCaptions[size_t(v)].clear();
            setQuantityBox(v, 0);
            slotButtonEnabled[size_t(v)] = false;
            pending << v;
        }
        break;
    default:
        // A valve keeps its hint while its button is disabled; an enabled
        // one loses its caption and its rule is looked at again.
        if (!((s >= 73 && s <= 86) || (s >= 88 && s <= 95))) {
            slotCaptions[i].clear();
        } else if (slotButtonEnabled[i]) {
            slotCaptions[i].clear();
            if (!valveRuleHolds(s))
                applyValveRule(s, false, false);
        }
        if (s >= 22 && s <= 26)
            pending << (s + 5) << (s + 10) << (s + 15);
        else if (s >= 42 && s <= 46)
            pending << (s + 5);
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
    if (section == 10) {
        controlVisible.insert(u("pageBorular"), true);
        slotButtonEnabled[7] = box(u("ceBoru2")) > 0;
        slotButtonEnabled[10] = box(u("ceBoru1")) > 0;
        slotButtonEnabled[8] = box(u("cecBoru2")) > 0;
        slotButtonEnabled[9] = box(u("cemBoru2")) > 0;
    }
}

void CalculationState::hideSection(int section)
{
    if (section < 1 || section > kSectionCount)
        return;
    m_sectionVisible[size_t(section)] = false;
    if (section == 10) {
        controlVisible.insert(u("pageBorular"), false);
        for (int s : {7, 8, 9, 10})
            slotButtonEnabled[size_t(s)] = false;
    }
}

bool CalculationState::sectionDone(int n) const
{
    const auto all = [&](int from, int to) {
        for (int s = from; s <= to; ++s) {
            if (!slotChosen(s))
                return false;
        }
        return true;
    };
    const auto any = [&](int from, int to) {
        for (int s = from; s <= to; ++s) {
            if (slotChosen(s))
                return true;
        }
        return false;
    };
    switch (n) {
    case 1:
        return true;
    case 2:
        return slotChosen(0);
    case 3:
        return slotChosen(1);
    case 4:
        return slotChosen(11);
    case 5:
        return slotChosen(14);
    case 6:
        return slotChosen(15);
    case 7:
        return slotChosen(2);
    case 8:
        return slotChosen(3);
    case 9:
        return slotChosen(4);
    case 10: {
        QList<PipeRowBoxes> rows;
        for (int r = 1; r <= 4; ++r) {
            if (r == 4 && !hasOverflowChannel())
                continue;
            rows << pipeRow(PipesMain, r);
        }
        if (params.hasChild())
            rows << pipeRow(PipesChild, 2) << pipeRow(PipesChild, 3);
        if (params.hasMassage())
            rows << pipeRow(PipesMassage, 2) << pipeRow(PipesMassage, 3);
        for (const PipeRowBoxes &r : rows) {
            if (!(box(r.length) > 0 && box(r.lines) > 0 && box(r.price) > 0))
                return false;
        }
        return true;
    }
    case 11:
        return slotChosen(21);
    case 12:
        return slotChosen(5) || slotChosen(6);
    case 13:
        return slotChosen(99);
    case 14:
        return slotChosen(7) && (!params.hasChild() || slotChosen(8)) &&
               (!params.hasMassage() || slotChosen(9));
    case 15:
        return slotChosen(10);
    case 16:
        return slotChosen(42);
    case 17:
        return slotChosen(22);
    case 18:
        return slotChosen(100);
    case 19:
        return slotChosen(16);
    case 20:
        return slotChosen(101);
    case 21:
        return slotChosen(102);
    case 22:
        return any(52, 59);
    case 23:
        return any(60, 62);
    case 24:
        return all(73, 76);
    case 25:
        return all(88, 91);
    case 26:
        return all(92, 95);
    case 27:
        return all(77, 80);
    case 28:
        return all(85, 86);
    case 29:
        return all(81, 83);
    case 30:
        return slotChosen(63);
    case 31:
    case 32:
    case 35:
        return equipment.size() > 104;
    case 33:
        return hooks.mechanicalRowCount && hooks.mechanicalRowCount() > 0;
    case 34:
        return hooks.electricalRowCount && hooks.electricalRowCount() > 0;
    default:
        return false;
    }
}

QStringList CalculationState::stepListTexts() const
{
    QStringList out;
    const bool skimmers = params.hasSkimmers();
    for (int n = 1; n <= kSectionCount; ++n) {
        QString text;
        if (n == 12)
            text = skimmers ? u("Skimmer") : u("Taşma Izgarası");
        else if (n == 29)
            text = skimmers ? u("Skimmer Vanası") : u("Denge Tankı Vanaları");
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
        captions.insert(u("lblDegisti"), u("Değişti  "));
        controlEnabled.insert(u("btnProforma"), true);
    } else {
        captions.insert(u("lblDegisti"), QString());
    }
}

QString CalculationState::windowCaption() const
{
    return u("Havuz Hesapları (") + (filePath.isEmpty() ? u("Yeni") : filePath) + u(")");
}

bool CalculationState::requestClose()
{
    if (changed) {
        switch (dialogs().askYesNoCancel(
            u("Verilerde değişiklik yaptınız. Kaydetmek ister misiniz?"))) {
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
